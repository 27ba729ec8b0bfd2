#pragma once
// The frame window's menu bar as data: the user interface builds its menus from
// this, in this order, and gives each action the item's key as objectName. The
// key is also the control key of the item's caption in the language table
// (language.h), window "DMXMDI".
//
// Keys, menu by menu ("-" is a separator, ">" a submenu):
//   menuFile: menuSaveStartSettings, menuSaveGroups, menuLoadGroups, menuDataDirectory, -,
//     menuSaveShow, menuOpenShow, menuRecentShows > (filled with the last shows), -, menuQuit
//   menuLanguage: menuGerman, menuEnglish, menuFrench, menuSpanish
//   menuLibraries: menuLoadedLibraries, menuCreateLibrary, menuLoadLibrary, menuEditLibrary,
//     menuDeleteLibrary, menuDeleteAllLibraries, -, menuFixtureLibrary
//   menuDmx: mnuStart, mnuStop, -, menuMoveChannels, menuCopyChannels (hidden)
//   menuPrograms: menuCreateScene, menuRecallScene, menuSaveScenes, menuLoadScenes,
//     menuAddScenes, -, menuCreateSequence, menuSaveSequence > menuSaveSequenceA..D,
//     menuLoadSequence > menuLoadSequenceA..D, -, menuMacros, -, menuAutomaticOn,
//     menuAutomaticOff, -, menuAutostartSequenceA
//   menuOptions: menuPassword > (menuProtectProgram, menuNewPassword, menuDeletePassword),
//     menuSceneChange > (menuSceneChangeAutomatic, menuSceneChangeConfirmed), menuZoomIn,
//     menuZoomOut, menuFont, menuBackgroundColor, menuFrameBackgroundColor, -,
//     menuChannels255, menuChannels510, menuZoom, -, menuNetworkOutput,
//     menuControlSurfaces, menuLearn
//   menuDevice: menuNewDevice, menuSaveDevice, menuLoadDevice, menuLoadDeviceGroup,
//     menuFixtureLibraryDevices
//   menuWindow: menuCascade, menuTileSideBySide, menuTileStacked, menuMinimizeAll, -,
//     menuShowConsole, menuShowTrackball, menuShowSceneDesk, menuShowSequenceA..D,
//     menuShowSyncGroups, menuShowFunctionKeys, menuShowLedPar, menuShowStage,
//     menuShowGroup1..menuShowGroup10, menuShowUniverse
//   menuSound: menuSoundControl, menuManualBeat
//   menuHelp: menuManual, menuAbout
//   MenuBO (a command on the bar itself, shown with a picture)
//
// menuCopyChannels has no command and stays hidden; it exists because the language
// table gives it captions.

#include <string>
#include <string_view>
#include <vector>

namespace corvela {

enum class MenuEntryKind { Command, Submenu, Separator };

// The part of the program a command belongs to. Once a part is built, every one of its
// commands has a handler; None: a command that never gets one.
enum class MenuFeature {
    None,
    Frame,
    Console,
    Libraries,
    Scenes,
    Sequences,
    Macros,
    Password,
    Devices,
    Groups,       // the group file commands
    GroupWindows, // showing the ten group windows
    Trackball,
    SyncGroups,
    FunctionKeys,
    LedPar,
    Stage,
    Sound,
    ManualBeat,
    NetworkOutput,
    Show, // saving and opening a whole show
    Surfaces, // MIDI and OSC control surfaces
};

struct MenuEntry {
    MenuEntryKind kind = MenuEntryKind::Command;
    std::string key;           // objectName; empty for a separator
    std::string germanCaption; // "&" marks the access key
    // false: the caption is the same in every language and the language table has no
    // row for it (the four language items, the group windows, ...).
    bool captionFromLanguageTable = true;
    bool visible = true;
    // As designed. Every item exists from the start; the user interface disables
    // the items whose command is not built yet on top of this.
    bool enabled = true;
    bool checkable = false;
    bool checkedAtStart = false;
    // Items sharing a non-empty group are exclusive: checking one unchecks the others.
    std::string radioGroup;
    bool showsPicture = false;        // the blackout command on the menu bar
    std::vector<MenuEntry> children;  // entries of a submenu, in order
    MenuFeature feature = MenuFeature::None; // commands only
};

// The top-level entries of the frame's menu bar, in order: submenus, and the
// blackout command as the last entry.
const std::vector<MenuEntry>& frameMenuBar();

// Every entry with a key (menus, submenus and commands), depth first in menu order.
std::vector<const MenuEntry*> frameMenuEntries();

// The entry with this key, or nullptr.
const MenuEntry* findFrameMenuEntry(std::string_view key);

} // namespace corvela
