#pragma once
// Messages of the scene commands that the language table has no slot for, in the four languages.

#include "app/language.h"

#include <string>

namespace corvela {

enum class SceneMessage {
    FileNotLoaded,        // before the file's own fault
    FileNotSaved,         // before the write fault
    AddDoesNotFit,        // %1 scenes in the file, %2 free
    NothingToSave,
    MembershipFileMissing, // %1 the file
    MembershipsNotParked,  // before the write fault
    MembershipsNotRestored // before the read fault
};

// The message with %1 and %2 replaced by the arguments.
std::string sceneMessage(Language language, SceneMessage message, const std::string& first = {},
    const std::string& second = {});

} // namespace corvela
