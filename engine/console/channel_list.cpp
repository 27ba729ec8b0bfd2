/*
 * Parses channel texts typed by the operator. parseChannelList sorts the text by its separators
 * and checks every number before it returns, clearing any channels already gathered when a later
 * part fails. parseChannelRange is a stricter "a-b" check that hands back both numbers even when
 * they are out of range.
 */
#include "console/channel_list.h"

#include "files/text_file.h"
#include "output/desk.h"

namespace corvela {

std::vector<std::string> splitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        // Two separators in a row, or a separator at either end, give empty parts: "3,,4" gives
        // "3", "" and "4".
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

RangeParse parseChannelRange(const std::string& text, ChannelRange& range)
{
    // Only the first dash splits the text; everything after it must parse as one number.
    const auto dash = text.find('-');
    if (dash == std::string::npos)
        return RangeParse::NoDash;
    const auto first = parseInteger(text.substr(0, dash));
    const auto last = parseInteger(text.substr(dash + 1));
    if (!first || !last)
        return RangeParse::NotANumber;
    // The range is set before the bounds check, so the caller sees the numbers on OutOfRange too.
    range = {*first, *last};
    if (!isChannel(*first) || !isChannel(*last) || *last < *first)
        return RangeParse::OutOfRange;
    return RangeParse::Ok;
}

ChannelList parseChannelList(const std::string& text)
{
    ChannelList list;
    if (text.find_first_not_of(" \t") == std::string::npos) {
        list.error = ChannelListError::Empty;
        return list;
    }
    const bool comma = text.find(',') != std::string::npos;
    const auto dash = text.find('-');
    if (comma && dash != std::string::npos) {
        list.error = ChannelListError::MixedSeparators;
        return list;
    }
    if (dash != std::string::npos) {
        list.form = ChannelListForm::Range;
        const auto first = parseInteger(text.substr(0, dash));
        if (!first) {
            list.error = ChannelListError::NotANumber;
            return list;
        }
        const auto last = parseInteger(text.substr(dash + 1));
        if (!last) {
            list.error = ChannelListError::RangeEndNotANumber;
            return list;
        }
        // This is checked before the bounds, so "600-3" gives an empty list with no error rather
        // than OutOfRange.
        if (*last < *first)
            return list; // a reversed range names no channel
        if (!isChannel(*first) || !isChannel(*last)) {
            list.error = ChannelListError::OutOfRange;
            return list;
        }
        for (long long channel = *first; channel <= *last; ++channel)
            list.channels.push_back(static_cast<int>(channel));
        return list;
    }
    list.form = comma ? ChannelListForm::List : ChannelListForm::Single;
    for (const auto& part : splitAt(text, ',')) {
        const auto channel = parseInteger(part);
        if (!channel) {
            list.error = ChannelListError::NotANumber;
            // Earlier valid parts are discarded, so the caller never applies half a list.
            list.channels.clear();
            return list;
        }
        if (!isChannel(*channel)) {
            list.error = ChannelListError::OutOfRange;
            list.channels.clear();
            return list;
        }
        list.channels.push_back(static_cast<int>(*channel));
    }
    return list;
}

} // namespace corvela
