#pragma once
// The channels of a group or device window, as the operator types them ("3-7", "12,14,17") or a
// file holds them, and the trackball channels typed for a window ("5" or "5,6").

#include <optional>
#include <string>
#include <vector>

namespace corvela {

inline constexpr int kGroupColumns = 20;
inline constexpr int kDeviceColumns = 60;

enum class AssignmentFault {
    None,
    TooMany,             // a range of `columns` channels or more, more entries than columns, or above 510
    RangeBoundNotANumber,
    EntryNotANumber,
    OutOfRange,          // an entry outside 1..510
};

struct FaderAssignment {
    AssignmentFault fault = AssignmentFault::None;
    std::string list = "0";    // as it is kept and saved: the channels joined by commas, "0" for none
    std::vector<int> channels; // column 1 first
    bool ok() const { return fault == AssignmentFault::None; }
};

// Empty text and "0" name no channels, and so does a reversed range ("7-3"). A range spans
// fewer than `columns` channels. Every entry is checked before anything is given back, so a
// refused list assigns nothing.
FaderAssignment parseFaderAssignment(const std::string& text, int columns);

// "5" (only the X channel) or "5,6" (X and Y); both 0..510, 0 meaning none.
struct TrackballAnswer {
    enum class Fault { None, NotANumber, OutOfRange } fault = Fault::None;
    int x = 0;
    std::optional<int> y;
};
TrackballAnswer parseTrackballAnswer(const std::string& text);

// "1+13+25": the first piece and every piece in order; a single number is a list of one.
struct PlusAnswer {
    enum class Fault { None, NotANumber, OutOfRange } fault = Fault::None;
    std::vector<int> channels;
};
PlusAnswer parsePlusAnswer(const std::string& text, std::size_t most);

} // namespace corvela
