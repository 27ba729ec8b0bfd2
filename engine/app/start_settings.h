#pragma once
// The start settings: window geometry and states, font, language, function keys and channel
// flags, read from "corvela.ini" (or the older "ostrel.ini") and written back on request.

#include "app/language.h"
#include "app/window_state.h"
#include "files/text_file.h"
#include "output/desk.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace corvela {

inline constexpr int kGroupWindows = 10;
inline constexpr int kFunctionKeys = 120;
inline constexpr int kStartSettingsLines = 605;

struct WindowGeometry {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    bool operator==(const WindowGeometry&) const = default;
};

struct StartSettings {
    WindowGeometry console, trackball, sceneDesk, startScreen;
    std::array<WindowGeometry, kGroupWindows> groups{};
    std::string fontCharset, fontSize, fontName, fontStyle;
    std::string languageLine = "1";
    std::array<int, kGroupWindows> groupStates{};
    int trackballState = kWindowNormal;
    int consoleState = kWindowNormal;
    int sceneDeskState = kWindowNormal;
    WindowGeometry membershipList;
    std::string dataDirectory;
    std::string lastSequenceFile;
    std::array<int, 12> functionKeys{};
    int functionKeysRead = 0; // how many of them the file gave before a fault
    int channelRange = kFullChannelRange;
    bool autostartSequenceA = false;
    PerChannel<char> flags{};

    StartSettings();
    bool operator==(const StartSettings&) const = default;
};

// A start file read as far as it is sound: the values before its first faulty line, the
// initial values after it, and the fault.
template <typename Values>
struct PartialRead {
    Values values{};
    std::optional<FileError> fault;
};

// Reads "corvela.ini"; lines 94, 95 and the channel flags may be missing in older files.
PartialRead<StartSettings> readStartSettingsAsFarAsSound(const std::filesystem::path& file);
// The same, but throws FileError naming the line of the first fault.
StartSettings readStartSettings(const std::filesystem::path& file);
// Reads the older 63-line "ostrel.ini"; values it lacks keep their initial values.
PartialRead<StartSettings> readLegacySettingsAsFarAsSound(const std::filesystem::path& file);
void writeStartSettings(const std::filesystem::path& file, const StartSettings& settings);

// A function-key assignment: 0 none, 1..4999 a scene key, 10001..10120 the sequence key of that
// table row + 10000.
inline constexpr int kLastSceneKey = 4999;
inline constexpr int kFirstSequenceKey = 10001;
inline constexpr int kLastSequenceKey = 10000 + kFunctionKeys;
constexpr bool isFunctionKeyAssignment(long long value)
{
    return (value >= 0 && value <= kLastSceneKey) || (value >= kFirstSequenceKey && value <= kLastSequenceKey);
}

using FunctionKeyTable = std::array<int, kFunctionKeys + 1>; // index 1..120
PartialRead<FunctionKeyTable> readFunctionKeysAsFarAsSound(const std::filesystem::path& file);
FunctionKeyTable readFunctionKeys(const std::filesystem::path& file);
void writeFunctionKeys(const std::filesystem::path& file, const FunctionKeyTable& keys);

// Where a window stands and how it is shown.
struct WindowPlacement {
    WindowGeometry geometry;
    int state = kWindowNormal;
};

struct FontChoice {
    std::string family;
    int pointSize = 0;
    bool bold = false;
    bool italic = false;
};

// What the open windows hand over when the operator saves the start settings.
struct OpenWindows {
    WindowPlacement console;
    WindowPlacement sceneDesk;
    WindowGeometry membershipList;
    FontChoice font;
    Language language = Language::German;
};

// The start settings to write: the open windows, the data folder, the function keys 1-12 and the
// desk's channel range and flags over the settings read at start; everything else is kept.
StartSettings startSettingsToSave(StartSettings settings, const OpenWindows& windows,
    const std::string& dataDirectory, const FunctionKeyTable& functionKeys, const Desk& desk);

// Channel flags go to the desk; an inverted flag inverts the fader.
void applyChannelFlags(const StartSettings& settings, Desk& desk);

} // namespace corvela
