#pragma once
// Messages the desk adds to the numbered texts: refusals of input that would otherwise have
// been taken silently or half-way.

#include "app/language.h"

#include <string>
#include <vector>

namespace corvela {

enum class ExtraText {
    FolderMissing,       // data directory that does not exist
    AllValuesUsed,       // no free named-value slot on the channel
    ReservedValueName,   // a named value called "Channel..." or "Ende"
    ChannelOutOfRange,   // a channel number outside 1..510
    CharactersNotStorable, // %1 the typed or chosen characters Windows-1252 cannot hold
    // Scene files and fader memberships; %1 and %2 stand for the numbers or the file.
    SceneFileNotLoaded,         // before the file's own fault
    SceneFileNotSaved,          // before the write fault
    ScenesDoNotFit,             // %1 scenes in the file, %2 free up to scene 500
    NoScenesToSave,
    MembershipFileMissing,      // %1 the file
    MembershipsNotParked,       // before the write fault
    MembershipsNotRestored,     // before the read fault
    // Sequence tables.
    SequenceFileNotLoaded,      // before the file's own fault
    SequenceFileNotSaved,       // before the write fault
    SequenceScenesOfSeveralFiles,
    SequenceWithoutSceneFile,
    SequenceBadStep,            // %1 the table's letter, %2 the row, %3 the fault
    SequenceRowNotInSceneFile,  // %1 the table's letter, %2 the row, %3 its scene, %4 the scenes the file holds
    // The desk's own tools.
    NoTextEditor,               // the desktop names no editor for plain text
    NoBrowserForManual,         // %1 the manual file the desktop could not open
    // Macro editor.
    MacroFigureDone,            // the hint once a figure's points are made
    // Devices and groups.
    TooManyDevices,             // 100 devices were made in this run
    NewDeviceNamePreset,        // the preset of a new device's name, before its number
    DeviceNameMenu,             // a device window's menu item that renames the device
    DeviceNameTitle,
    DeviceNamePrompt,
    AtMostChannels,             // %1 the window's columns; the highest channel is 510
    ListEntryNotTaken,          // a range bound or list entry that is not a number
    FileNotThere,               // %1 the file
    DeviceFilesMissing,         // %1 the device files a device group names that are not there
    DevicesNotLoaded,           // before the fault of one device file of a group
    DevicesLoadedAlready,       // %1 devices of the group are loaded: add copies (yes) or leave them (no)?
    GroupsNotLoaded,            // before the group file's own fault
    // Function keys.
    FunctionKeyTableNotLoaded,  // before the file's own fault
    FunctionKeyTableNotSaved,   // before the write fault
    FunctionKeyNotCalled,       // %1 the key (F3), %2 the level; before the reason
    FunctionKeyWithoutTable,    // the row names a sequence file but no table A-D
    // Password.
    PasswordReserved,           // the no-password marker typed as a password
    PasswordNotSaved,           // before the write fault; the password in force stays
    PasswordFileNotRead,        // before the read fault; the password in force stays
    // Sound control.
    SoundInputMissing,          // no recording device
    SoundInputFailed,           // %1 what the sound system reported
    SoundRateNotValid,          // %1 the text of the rate box
    SoundNotANumber,            // %1 the text typed into the band editor
    SoundSettingsNotSaved,      // before the write fault
    // LED-PAR colour desks.
    TooManyLedParDesks,         // the 49 desks are made
    LedParDesksDoNotFit,        // %1 desks in the file, %2 free
    LedParDesksNotLoaded,       // before the file's own fault
    LedParDesksNotSaved,        // before the write fault
    // The operator's data folder, before the desk starts.
    OperatorFolderNotPrepared,  // %1 the folder, %2 what failed
    ShippedPicturesNotAdded,    // %1 the folder, %2 what failed
    ShippedDataMissing,         // %1 the folders looked in
    OperatorFolderUnknown,      // neither XDG_DATA_HOME nor HOME gives a folder
    LineBreakNotStorable,       // a typed or chosen text holding a line break, for a one-line value of a file
};

const std::string& extraText(Language language, ExtraText text);
// The text with %1, %2, ... replaced by the values in order.
std::string extraText(Language language, ExtraText text, const std::vector<std::string>& values);

} // namespace corvela
