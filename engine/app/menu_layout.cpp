#include "app/menu_layout.h"

#include <utility>

namespace corvela {

namespace {

MenuEntry command(std::string key, std::string germanCaption) {
    MenuEntry entry;
    entry.key = std::move(key);
    entry.germanCaption = std::move(germanCaption);
    return entry;
}

// A caption that no language changes.
MenuEntry fixedCommand(std::string key, std::string germanCaption) {
    MenuEntry entry = command(std::move(key), std::move(germanCaption));
    entry.captionFromLanguageTable = false;
    return entry;
}

MenuEntry submenu(std::string key, std::string germanCaption, std::vector<MenuEntry> children) {
    MenuEntry entry = command(std::move(key), std::move(germanCaption));
    entry.kind = MenuEntryKind::Submenu;
    entry.children = std::move(children);
    return entry;
}

MenuEntry separator() {
    MenuEntry entry;
    entry.kind = MenuEntryKind::Separator;
    return entry;
}

MenuEntry hidden(MenuEntry entry) {
    entry.visible = false;
    return entry;
}

MenuEntry disabled(MenuEntry entry) {
    entry.enabled = false;
    return entry;
}

MenuEntry checkable(MenuEntry entry, bool checkedAtStart) {
    entry.checkable = true;
    entry.checkedAtStart = checkedAtStart;
    return entry;
}

MenuEntry radio(MenuEntry entry, std::string group, bool checkedAtStart) {
    entry = checkable(std::move(entry), checkedAtStart);
    entry.radioGroup = std::move(group);
    return entry;
}

std::vector<MenuEntry> buildMenuBar() {
    std::vector<MenuEntry> bar;

    bar.push_back(submenu("menuFile", "&Datei",
                          {command("menuSaveStartSettings", "&Start-Einstellungen speichern"),
                           command("menuSaveGroups", "&Gruppen speichern"),
                           command("menuLoadGroups", "Gruppen &laden"),
                           command("menuDataDirectory", "&Aktuelles Verzeichnis"),
                           separator(),
                           command("menuQuit", "Programm b&eenden")}));

    // The chosen language is checked when the language is applied, not at start.
    bar.push_back(submenu("menuLanguage", "&Land",
                          {radio(fixedCommand("menuGerman", "&Deutschland"), "language", false),
                           radio(fixedCommand("menuEnglish", "&England/USA"), "language", false),
                           radio(fixedCommand("menuFrench", "&France"), "language", false),
                           radio(fixedCommand("menuSpanish", "E&spaña"), "language", false)}));

    bar.push_back(submenu("menuLibraries", "&Bibliotheken",
                          {command("menuLoadedLibraries", "&Geladene Bibliotheken"),
                           command("menuCreateLibrary", "Bibliothek &erstellen"),
                           command("menuLoadLibrary", "Bibliothek &laden"),
                           command("menuEditLibrary", "Bibliothek e&ditieren"),
                           command("menuDeleteLibrary", "Bibliothek lö&schen"),
                           command("menuDeleteAllLibraries", "&Alle Bibliotheken aus dem RAM löschen")}));

    MenuEntry dmx = submenu("menuDmx", "D&MX",
                            {command("mnuStart", "DMX &Start"),
                             command("mnuStop", "DM&X Freeze"),
                             separator(),
                             command("menuMoveChannels", "Kanäle &verschieben"),
                             hidden(command("menuCopyChannels", "Kanäle &kopieren"))});
    dmx.captionFromLanguageTable = false;
    bar.push_back(std::move(dmx));

    bar.push_back(submenu(
        "menuPrograms", "&Programme",
        {command("menuCreateScene", "&Szenen erstellen"),
         command("menuRecallScene", "S&zenen abrufen"),
         command("menuSaveScenes", "Szenen s&peichern"),
         command("menuLoadScenes", "Szenen la&den"),
         command("menuAddScenes", "Szenen &hinzuladen"),
         separator(),
         command("menuCreateSequence", "Seque&nz erstellen"),
         submenu("menuSaveSequence", "S&equenz speichern",
                 {command("menuSaveSequenceA", "Sequenztabelle &a"),
                  command("menuSaveSequenceB", "Sequenztabelle &b"),
                  command("menuSaveSequenceC", "Sequenztabelle &c"),
                  command("menuSaveSequenceD", "Sequenztabelle &d")}),
         submenu("menuLoadSequence", "Se&quenz laden",
                 {command("menuLoadSequenceA", "Nach Sequenztabelle &a"),
                  command("menuLoadSequenceB", "Nach Sequenztabelle &b"),
                  command("menuLoadSequenceC", "Nach Sequenztabelle &c"),
                  command("menuLoadSequenceD", "Nach Sequenztabelle &d")}),
         separator(),
         command("menuMacros", "&Makros"),
         separator(),
         command("menuAutomaticOn", "Automatik e&in"),
         command("menuAutomaticOff", "Automatik a&us"),
         separator(),
         checkable(command("menuAutostartSequenceA", "Sequenz-A Autosta&rt"), false)}));

    bar.push_back(submenu(
        "menuOptions", "&Optionen",
        {submenu("menuPassword", "&Passwort",
                 {command("menuProtectProgram", "Programm schüt&zen"),
                  command("menuNewPassword", "&Neues Passwort"),
                  command("menuDeletePassword", "Passwort &löschen")}),
         submenu("menuSceneChange", "&Szenenwechsel",
                 {radio(command("menuSceneChangeAutomatic", "&Automatisch"), "sceneChange", false),
                  radio(command("menuSceneChangeConfirmed", "Mit &Bestätigung"), "sceneChange", true)}),
         disabled(hidden(command("menuZoomIn", "Form Zoom &+"))),
         hidden(command("menuZoomOut", "Form Zoom &-")),
         command("menuFont", "Schrift&art"),
         command("menuBackgroundColor", "Hintergrund-&Farben"),
         command("menuFrameBackgroundColor", "Hintergrundfarbe &Hauptfenster"),
         separator(),
         // The trailing blank belongs to the caption.
         hidden(radio(fixedCommand("menuChannels255", "&255 DMX-Kanäle "), "channels", false)),
         hidden(radio(fixedCommand("menuChannels510", "&510 DMX-Kanäle"), "channels", true)),
         checkable(fixedCommand("menuZoom", "&Zoom"), false)}));

    bar.push_back(submenu("menuDevice", "&Gerät",
                          {command("menuNewDevice", "&Neues Gerät"),
                           command("menuSaveDevice", "Gerät &speichern"),
                           command("menuLoadDevice", "Gerät &laden"),
                           command("menuLoadDeviceGroup", "&Gerätegruppe laden")}));

    std::vector<MenuEntry> windows{command("menuCascade", "Über&lappend"),
                                   command("menuTileSideBySide", "&Nebeneinander"),
                                   command("menuTileStacked", "&Untereinander"),
                                   command("menuMinimizeAll", "&Minimieren"),
                                   separator(),
                                   command("menuShowConsole", "&Hauptpult"),
                                   command("menuShowTrackball", "&Trackballfenster"),
                                   command("menuShowSceneDesk", "&Szenenpult"),
                                   command("menuShowSequenceA", "Sequenztabelle &a"),
                                   command("menuShowSequenceB", "Sequenztabelle &b"),
                                   command("menuShowSequenceC", "Sequenztabelle &c"),
                                   command("menuShowSequenceD", "Sequenztabelle &d"),
                                   command("menuShowSyncGroups", "Synchrongruppen"),
                                   command("menuShowFunctionKeys", "Funktionstastenbelegung"),
                                   fixedCommand("menuShowLedPar", "&LED-PARL"),
                                   fixedCommand("menuShowStage", "Sta&ge")};
    for (int group = 1; group <= 9; ++group) {
        const std::string number = std::to_string(group);
        windows.push_back(fixedCommand("menuShowGroup" + number, "G&" + number));
    }
    windows.push_back(fixedCommand("menuShowGroup10", "G1&0"));
    windows.push_back(fixedCommand("menuShowUniverse", "&Universe"));
    bar.push_back(submenu("menuWindow", "&Fenster", std::move(windows)));

    bar.push_back(submenu("menuSound", "Musi&ksteuerung",
                          {command("menuSoundControl", "Musiksteuerung per &Soundkarte"),
                           command("menuManualBeat", "Manueller &Beat")}));

    bar.push_back(submenu("menuHelp", "&Hilfe",
                          {command("menuManual", "&Anleitung"),
                           fixedCommand("menuAbout", "&Corvela")}));

    MenuEntry blackout = command("MenuBO", "Blackou&t");
    blackout.showsPicture = true;
    bar.push_back(std::move(blackout));
    return bar;
}

void collect(const std::vector<MenuEntry>& entries, std::vector<const MenuEntry*>& out) {
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntryKind::Separator) {
            continue;
        }
        out.push_back(&entry);
        collect(entry.children, out);
    }
}

} // namespace

const std::vector<MenuEntry>& frameMenuBar() {
    static const std::vector<MenuEntry> bar = buildMenuBar();
    return bar;
}

std::vector<const MenuEntry*> frameMenuEntries() {
    std::vector<const MenuEntry*> entries;
    collect(frameMenuBar(), entries);
    return entries;
}

const MenuEntry* findFrameMenuEntry(std::string_view key) {
    for (const MenuEntry* entry : frameMenuEntries()) {
        if (entry->key == key) {
            return entry;
        }
    }
    return nullptr;
}

} // namespace corvela
