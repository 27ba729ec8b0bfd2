#pragma once
// The macro file (.mkr): one slot's figure, channel lists and points. The reader reads the whole
// file and returns it only when every value is in range; otherwise it throws FileError.

#include "effects/macro_runner.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvela {

// Ranges of the values a file may hold.
inline constexpr int kMaxMacroCoordinate = 1000;     // click coordinates; 1000 for X: not set
inline constexpr int kMaxMacroRadius = 2000;
inline constexpr double kMaxMacroFactor = 100.0;     // +-, X and Y factor
inline constexpr double kMaxMacroScalePercent = 1000.0; // +-, X and Y scale in percent
inline constexpr int kMaxMacroPointValue = 100000;   // +-, a point of the table

struct MacroFileContent {
    MacroFigure figure = MacroFigure::None;
    std::optional<MacroPoint> first;
    std::optional<MacroPoint> second;
    int radius = 0;
    std::string panText;
    std::string tiltText;
    int playbackRow = 1;
    double xFactor = 1.0;
    double yFactor = 1.0;
    double xScalePercent = 100.0;
    double yScalePercent = 100.0;
    std::vector<MacroPoint> points;
    bool operator==(const MacroFileContent&) const = default;
};

MacroFileContent readMacroFile(const std::filesystem::path& file);
void writeMacroFile(const std::filesystem::path& file, const MacroFileContent& content);

// A slot as its file holds it; a channel list with a bad entry is written as the channels in use.
MacroFileContent macroFileContent(const MacroSlot& slot);
// Puts a file's content into a slot; offsets, enabled state and marker stay.
void loadMacroFile(MacroSlot& slot, const MacroFileContent& content);

// Factors and scales are written and read by realNumberText and parseRealNumber (files/real_number.h).

} // namespace corvela
