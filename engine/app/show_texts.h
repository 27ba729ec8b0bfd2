#pragma once
// The texts of the whole show (saving, opening, the close question, the recovery show), in the
// four languages. "%1" stands for what the caller puts in.

#include "app/language.h"

#include <string>

namespace corvela {

enum class ShowText {
    ShowFilter,          // the open and save dialogs: "Show|show.ini"
    ShowNotSaved,        // before the fault
    ShowNotOpened,       // before the fault
    PartsLeftOut,        // %1: the parts' names
    UnsavedWorkQuestion, // %1: the list of what is unsaved
    SaveAll,
    CloseWithoutSaving,
    Cancel,
    UnsavedScenes,
    UnsavedTable,        // %1: the table's letter
    UnsavedDevices,
    UnsavedGroups,
    UnsavedLedPar,
    UnsavedSyncGroups,
    UnsavedMacros,
    UnsavedFunctionKeys,
    RecoveryQuestion,
    AutosaveFailed,      // before the fault, in the status bar
    NoRecentShows,
    ShowMissing,         // %1: the folder
    UnsavedSoundSettings,
    Count
};

const std::string& showText(Language language, ShowText text);

} // namespace corvela
