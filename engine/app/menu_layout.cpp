/*
 * Builds the frame's menu bar once, as a tree of MenuEntry values, the first time frameMenuBar is
 * called, and keeps it in a function-local static for the rest of the run. Small builders return
 * modified copies, so flags like hidden, disabled, checkable and radio can be wrapped around a
 * command in any combination. frameMenuEntries walks the tree depth first into a flat list of
 * pointers into that static tree, leaving out separators. findFrameMenuEntry searches that list by
 * key.
 */
#include "app/menu_layout.h"

#include <utility>

namespace corvela {

namespace {

using enum MenuFeature;

// Base of the other builders. An entry starts as a visible, enabled Command whose caption comes
// from the language table, so a plain command needs only its feature, key and German caption.
MenuEntry command(MenuFeature feature, std::string key, std::string germanCaption) {
    MenuEntry entry;
    entry.key = std::move(key);
    entry.germanCaption = std::move(germanCaption);
    entry.feature = feature;
    return entry;
}

// A caption that no language changes.
MenuEntry fixedCommand(MenuFeature feature, std::string key, std::string germanCaption) {
    MenuEntry entry = command(feature, std::move(key), std::move(germanCaption));
    entry.captionFromLanguageTable = false;
    return entry;
}

// Built on command with feature None, because a submenu runs nothing itself. Its children are what
// collect descends into.
MenuEntry submenu(std::string key, std::string germanCaption, std::vector<MenuEntry> children) {
    MenuEntry entry = command(None, std::move(key), std::move(germanCaption));
    entry.kind = MenuEntryKind::Submenu;
    entry.children = std::move(children);
    return entry;
}

// Key and caption stay empty. collect skips separators, so they never show up in frameMenuEntries
// and an empty key cannot find them.
MenuEntry separator() {
    MenuEntry entry;
    entry.kind = MenuEntryKind::Separator;
    return entry;
}

// hidden and disabled take the entry by value and return the changed copy, so they nest freely:
// disabled(hidden(x)) clears both flags.
MenuEntry hidden(MenuEntry entry) {
    entry.visible = false;
    return entry;
}

MenuEntry disabled(MenuEntry entry) {
    entry.enabled = false;
    return entry;
}

// radio goes through here, so every radio item is also checkable.
MenuEntry checkable(MenuEntry entry, bool checkedAtStart) {
    entry.checkable = true;
    entry.checkedAtStart = checkedAtStart;
    return entry;
}

// Exclusivity rests only on the shared group string; for example, the four language items all use
// "language". buildMenuBar passes true for at most one item per group: menuSceneChangeConfirmed in
// "sceneChange" and menuChannels510 in "channels".
MenuEntry radio(MenuEntry entry, std::string group, bool checkedAtStart) {
    entry = checkable(std::move(entry), checkedAtStart);
    entry.radioGroup = std::move(group);
    return entry;
}

// Appends the top-level entries in the order the bar shows them, with each submenu's children
// written inline in display order. A duplicate key would leave findFrameMenuEntry returning only
// the first one in depth-first order.
std::vector<MenuEntry> buildMenuBar() {
    std::vector<MenuEntry> bar;

    // menuRecentShows is a submenu built with no children, so frameMenuEntries yields the submenu
    // itself but nothing under it.
    bar.push_back(submenu("menuFile", "&Datei",
                          {command(Console, "menuSaveStartSettings", "&Start-Einstellungen speichern"),
                           command(Groups, "menuSaveGroups", "&Gruppen speichern"),
                           command(Groups, "menuLoadGroups", "Gruppen &laden"),
                           command(Frame, "menuDataDirectory", "&Aktuelles Verzeichnis"),
                           separator(),
                           command(Show, "menuSaveShow", "Show s&ichern"),
                           command(Show, "menuOpenShow", "Show ö&ffnen"),
                           submenu("menuRecentShows", "&Zuletzt geöffnete Shows", {}),
                           separator(),
                           command(Frame, "menuQuit", "Programm b&eenden")}));

    // The chosen language is checked when the language is applied, not at start.
    bar.push_back(submenu("menuLanguage", "&Land",
                          {radio(fixedCommand(Frame, "menuGerman", "&Deutschland"), "language", false),
                           radio(fixedCommand(Frame, "menuEnglish", "&England/USA"), "language", false),
                           radio(fixedCommand(Frame, "menuFrench", "&France"), "language", false),
                           radio(fixedCommand(Frame, "menuSpanish", "E&spaña"), "language", false)}));

    bar.push_back(submenu("menuLibraries", "&Bibliotheken",
                          {command(Libraries, "menuLoadedLibraries", "&Geladene Bibliotheken"),
                           command(Libraries, "menuCreateLibrary", "Bibliothek &erstellen"),
                           command(Libraries, "menuLoadLibrary", "Bibliothek &laden"),
                           command(Libraries, "menuEditLibrary", "Bibliothek e&ditieren"),
                           command(Libraries, "menuDeleteLibrary", "Bibliothek lö&schen"),
                           command(Libraries, "menuDeleteAllLibraries", "&Alle Bibliotheken aus dem RAM löschen"),
                           separator(),
                           command(Libraries, "menuFixtureLibrary", "Geräte&bibliothek...")}));

    // Kept as a variable so the flag can be cleared on the submenu alone after submenu() returns.
    // Its children keep the default, so mnuStart and the other items still take their captions
    // from the language table.
    MenuEntry dmx = submenu("menuDmx", "D&MX",
                            {command(Console, "mnuStart", "DMX &Start"),
                             command(Console, "mnuStop", "DM&X Freeze"),
                             separator(),
                             command(Console, "menuMoveChannels", "Kanäle &verschieben"),
                             hidden(command(None, "menuCopyChannels", "Kanäle &kopieren"))});
    dmx.captionFromLanguageTable = false;
    bar.push_back(std::move(dmx));

    // The sequence save and load submenus nest one level deeper. collect lists each parent before
    // its children, so menuSaveSequence comes just before menuSaveSequenceA..D.
    bar.push_back(submenu(
        "menuPrograms", "&Programme",
        {command(Scenes, "menuCreateScene", "&Szenen erstellen"),
         command(Scenes, "menuRecallScene", "S&zenen abrufen"),
         command(Scenes, "menuSaveScenes", "Szenen s&peichern"),
         command(Scenes, "menuLoadScenes", "Szenen la&den"),
         command(Scenes, "menuAddScenes", "Szenen &hinzuladen"),
         separator(),
         command(Sequences, "menuCreateSequence", "Seque&nz erstellen"),
         submenu("menuSaveSequence", "S&equenz speichern",
                 {command(Sequences, "menuSaveSequenceA", "Sequenztabelle &a"),
                  command(Sequences, "menuSaveSequenceB", "Sequenztabelle &b"),
                  command(Sequences, "menuSaveSequenceC", "Sequenztabelle &c"),
                  command(Sequences, "menuSaveSequenceD", "Sequenztabelle &d")}),
         submenu("menuLoadSequence", "Se&quenz laden",
                 {command(Sequences, "menuLoadSequenceA", "Nach Sequenztabelle &a"),
                  command(Sequences, "menuLoadSequenceB", "Nach Sequenztabelle &b"),
                  command(Sequences, "menuLoadSequenceC", "Nach Sequenztabelle &c"),
                  command(Sequences, "menuLoadSequenceD", "Nach Sequenztabelle &d")}),
         separator(),
         command(Macros, "menuMacros", "&Makros"),
         separator(),
         command(Sequences, "menuAutomaticOn", "Automatik e&in"),
         command(Sequences, "menuAutomaticOff", "Automatik a&us"),
         separator(),
         checkable(command(Sequences, "menuAutostartSequenceA", "Sequenz-A Autosta&rt"), false)}));

    // menuZoomIn is both hidden and disabled, while menuZoomOut is only hidden. The two channel
    // radios are hidden but still form the "channels" group. menuZoom is checkable with no group,
    // so checking it unchecks nothing else.
    bar.push_back(submenu(
        "menuOptions", "&Optionen",
        {submenu("menuPassword", "&Passwort",
                 {command(Password, "menuProtectProgram", "Programm schüt&zen"),
                  command(Password, "menuNewPassword", "&Neues Passwort"),
                  command(Password, "menuDeletePassword", "Passwort &löschen")}),
         submenu("menuSceneChange", "&Szenenwechsel",
                 {radio(command(Scenes, "menuSceneChangeAutomatic", "&Automatisch"), "sceneChange", false),
                  radio(command(Scenes, "menuSceneChangeConfirmed", "Mit &Bestätigung"), "sceneChange", true)}),
         disabled(hidden(command(Frame, "menuZoomIn", "Form Zoom &+"))),
         hidden(command(Frame, "menuZoomOut", "Form Zoom &-")),
         command(Console, "menuFont", "Schrift&art"),
         command(Frame, "menuBackgroundColor", "Hintergrund-&Farben"),
         command(Frame, "menuFrameBackgroundColor", "Hintergrundfarbe &Hauptfenster"),
         separator(),
         // The trailing blank belongs to the caption.
         hidden(radio(fixedCommand(Frame, "menuChannels255", "&255 DMX-Kanäle "), "channels", false)),
         hidden(radio(fixedCommand(Frame, "menuChannels510", "&510 DMX-Kanäle"), "channels", true)),
         checkable(fixedCommand(Frame, "menuZoom", "&Zoom"), false),
         separator(),
         command(NetworkOutput, "menuNetworkOutput", "&Netzwerkausgabe"),
         command(Surfaces, "menuControlSurfaces", "MIDI/&OSC"),
         command(Surfaces, "menuLearn", "MIDI l&ernen")}));

    bar.push_back(submenu("menuDevice", "&Gerät",
                          {command(Devices, "menuNewDevice", "&Neues Gerät"),
                           command(Devices, "menuSaveDevice", "Gerät &speichern"),
                           command(Devices, "menuLoadDevice", "Gerät &laden"),
                           command(Devices, "menuLoadDeviceGroup", "&Gerätegruppe laden"),
                           command(Devices, "menuFixtureLibraryDevices", "Geräte&bibliothek...")}));

    // A local vector, so the ten group-window commands can be appended after the fixed items
    // before it becomes the Window submenu.
    std::vector<MenuEntry> windows{command(Frame, "menuCascade", "Über&lappend"),
                                   command(Frame, "menuTileSideBySide", "&Nebeneinander"),
                                   command(Frame, "menuTileStacked", "&Untereinander"),
                                   command(Frame, "menuMinimizeAll", "&Minimieren"),
                                   separator(),
                                   command(Console, "menuShowConsole", "&Hauptpult"),
                                   command(Trackball, "menuShowTrackball", "&Trackballfenster"),
                                   command(Scenes, "menuShowSceneDesk", "&Szenenpult"),
                                   command(Sequences, "menuShowSequenceA", "Sequenztabelle &a"),
                                   command(Sequences, "menuShowSequenceB", "Sequenztabelle &b"),
                                   command(Sequences, "menuShowSequenceC", "Sequenztabelle &c"),
                                   command(Sequences, "menuShowSequenceD", "Sequenztabelle &d"),
                                   command(SyncGroups, "menuShowSyncGroups", "Synchrongruppen"),
                                   command(FunctionKeys, "menuShowFunctionKeys", "Funktionstastenbelegung"),
                                   fixedCommand(LedPar, "menuShowLedPar", "&LED-PARL"),
                                   fixedCommand(Stage, "menuShowStage", "Sta&ge")};
    // Groups 1 to 9 put the access key on their digit; for example, group 3 gives key
    // menuShowGroup3 and caption "G&3".
    for (int group = 1; group <= 9; ++group) {
        const std::string number = std::to_string(group);
        windows.push_back(fixedCommand(GroupWindows, "menuShowGroup" + number, "G&" + number));
    }
    // Group 10 is added by hand so its access key falls on the 0. The loop's "G&" + number would
    // give "G&10" and put it on the 1.
    windows.push_back(fixedCommand(GroupWindows, "menuShowGroup10", "G1&0"));
    windows.push_back(fixedCommand(Console, "menuShowUniverse", "&Universe"));
    bar.push_back(submenu("menuWindow", "&Fenster", std::move(windows)));

    bar.push_back(submenu("menuSound", "Musi&ksteuerung",
                          {command(Sound, "menuSoundControl", "Musiksteuerung per &Soundkarte"),
                           command(ManualBeat, "menuManualBeat", "Manueller &Beat")}));

    bar.push_back(submenu("menuHelp", "&Hilfe",
                          {command(Frame, "menuManual", "&Anleitung"),
                           fixedCommand(Frame, "menuAbout", "&Corvela")}));

    // The only command placed on the bar itself rather than in a submenu. It is appended last and
    // has no children, so it is the final entry of both frameMenuBar and frameMenuEntries.
    MenuEntry blackout = command(Console, "MenuBO", "Blackou&t");
    blackout.showsPicture = true;
    bar.push_back(std::move(blackout));
    return bar;
}

// Pre-order walk: an entry goes in before its children, so the list starts menuFile,
// menuSaveStartSettings, menuSaveGroups. A separator is skipped together with anything under it.
// The pointers point into the vector passed in and stay valid only while that vector is unchanged.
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

// Initialized once on the first call, and C++ makes that initialization thread-safe. The
// reference, and every pointer frameMenuEntries derives from it, stays valid until the static is
// destroyed at exit.
const std::vector<MenuEntry>& frameMenuBar() {
    static const std::vector<MenuEntry> bar = buildMenuBar();
    return bar;
}

// Walks the whole tree again on every call. The result holds pointers into frameMenuBar's entries,
// not copies.
std::vector<const MenuEntry*> frameMenuEntries() {
    std::vector<const MenuEntry*> entries;
    collect(frameMenuBar(), entries);
    return entries;
}

// A linear search that rebuilds the flat list on each lookup, returning the first match in
// depth-first order. An empty key matches nothing, because separators are skipped and every other
// entry has a key.
const MenuEntry* findFrameMenuEntry(std::string_view key) {
    for (const MenuEntry* entry : frameMenuEntries()) {
        if (entry->key == key) {
            return entry;
        }
    }
    return nullptr;
}

} // namespace corvela
