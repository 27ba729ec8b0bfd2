#pragma once
// Channel lists typed by the operator: one number ("3"), numbers separated by commas
// ("12,14,17") or a range ("5-20"). Mixing commas and a dash is refused.

#include <string>
#include <vector>

namespace corvela {

// The parts of a text between the separators; an empty text is one empty part.
std::vector<std::string> splitAt(const std::string& text, char separator);

enum class ChannelListForm { Single, List, Range };

enum class ChannelListError {
    None,
    Empty,
    MixedSeparators, // both "," and "-"
    NotANumber,      // a part before the dash, or of a list, is no number
    RangeEndNotANumber,
    OutOfRange, // a number outside 1..510
};

struct ChannelList {
    ChannelListForm form = ChannelListForm::Single;
    std::vector<int> channels; // in the order they are to be handled; empty for a reversed range
    ChannelListError error = ChannelListError::None;
    bool ok() const { return error == ChannelListError::None; }
};

// Every number is checked before the list is given back, so nothing is half applied.
ChannelList parseChannelList(const std::string& text);

// "a-b": two channels 1..510, the first not after the second.
struct ChannelRange {
    long long first = 0;
    long long last = 0;
};
enum class RangeParse { Ok, NoDash, NotANumber, OutOfRange };
RangeParse parseChannelRange(const std::string& text, ChannelRange& range);

} // namespace corvela
