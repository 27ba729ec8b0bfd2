#pragma once
// What can be wrong with a data file, told in each of the four languages.

#include <string>
#include <vector>

namespace corvela {

enum class FileFault {
    Other, // a reason given as text; shown as it is
    DoesNotExist,
    CannotReach,
    LinkLeadsNowhere,
    LinkLoop,
    CannotFollowLink,
    IsAFolder,
    NotAPlainFile,
    CannotOpen,
    ReadError,
    ReadOnly,
    CannotWrite,
    WriteError,
    CannotReplace,
    CannotKeepDamagedCopy,
    EndsTooEarly,
    GoesOnAfterLastValue,
    NotAWholeNumber,
    OutsideRange,
    NotAChannelFlag,
    NotAFunctionKey,
    NotAFaderReference,
    TooManyScenes,
    LibraryStartsWithChannel,
    TooManyNamedValues,
    NoSceneFileNamed,
    SceneFileNotFound,
    NotASceneNumber,
    SceneNotInSceneFile,
    NotATime,
    NotAChannelList,
    NotTrueOrFalse,
    NotAChannelBlock,
    NotAGroupFile,
    NotASequenceLetter,
    NotARealNumber,
    TextTooLong,
    NotAPasswordLine,
    NotAMacroFigure,
    NotThePointHeader,
    TooManyPoints,
    NotASyncMember,
    TooManySyncGroups,
    TooManySyncLines,
    NotAPicture,
    TooManyLedParDesks,
    NotADeskChannel,
    ScenesDoNotFitAfterList,
    NotASurfaceWord,
};

inline constexpr FileFault kLastFileFault = FileFault::NotASurfaceWord;

// The reason in a language (1 German, 2 English, 3 French, 4 Spanish; any other code English);
// {1}, {2}, ... in the text stand for the details in order.
std::string fileFaultText(FileFault fault, const std::vector<std::string>& details, int languageCode);

// "line" in a language, for "file, line 12: reason".
std::string lineWord(int languageCode);

} // namespace corvela
