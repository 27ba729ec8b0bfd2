/*
 * Turns the operator's text for a window's fader channels, trackball channels and plus-joined
 * channel lists into numbers, checking every entry before any is kept. Each parser reports a fault
 * in its result and then assigns no channels.
 */
#include "devices/fader_assignment.h"

#include "console/channel_list.h"
#include "devices/groups.h"
#include "files/line_text.h"
#include "files/text_file.h"
#include "output/desk.h"

namespace corvela {

namespace {

// A refused assignment keeps the defaults: no channels and the list "0".
FaderAssignment refused(AssignmentFault fault)
{
    FaderAssignment assignment;
    assignment.fault = fault;
    return assignment;
}

} // namespace

FaderAssignment parseFaderAssignment(const std::string& text, int columns)
{
    FaderAssignment assignment;
    // Only a blank text or one parseInteger reads as 0 ends here, giving list "0" with no fault;
    // "3-7" and "3,4" go on.
    if (isBlank(text) || parseInteger(text) == 0)
        return assignment;
    if (const auto dash = text.find('-'); dash != std::string::npos) {
        const auto first = parseInteger(text.substr(0, dash));
        const auto last = parseInteger(text.substr(dash + 1));
        if (!first || !last)
            return refused(AssignmentFault::RangeBoundNotANumber);
        // With 20 columns, "1-20" spans 19 and gives 20 channels, while "1-21" spans 20 and is too
        // many. This runs before the reversed check, so "7-3" has a negative span and falls
        // through to no channels.
        if (*last > kChannelCount || *last - *first >= columns)
            return refused(AssignmentFault::TooMany);
        if (*last < *first)
            return assignment;
        // A lower bound under 1, as in "0-5", is out of range.
        if (*first < 1)
            return refused(AssignmentFault::OutOfRange);
        for (long long channel = *first; channel <= *last; ++channel)
            assignment.channels.push_back(static_cast<int>(channel));
    } else {
        const auto parts = splitAt(text, ',');
        for (const auto& part : parts) {
            const auto channel = parseInteger(part);
            if (!channel)
                return refused(AssignmentFault::EntryNotANumber);
            if (!isChannel(*channel))
                return refused(AssignmentFault::OutOfRange);
            assignment.channels.push_back(static_cast<int>(*channel));
        }
        // Counted only after every entry was checked, so a bad entry is reported before a too-long
        // list; repeated entries stay as typed.
        if (assignment.channels.size() > static_cast<std::size_t>(columns))
            return refused(AssignmentFault::TooMany);
    }
    // Rebuilt from the numbers, so "3-5" is kept as "3,4,5".
    assignment.list = channelListText(assignment.channels);
    return assignment;
}

TrackballAnswer parseTrackballAnswer(const std::string& text)
{
    TrackballAnswer answer;
    const auto parts = splitAt(text, ',');
    // Three or more parts are reported as NotANumber.
    if (parts.size() > 2) {
        answer.fault = TrackballAnswer::Fault::NotANumber;
        return answer;
    }
    std::vector<int> numbers;
    for (const auto& part : parts) {
        const auto number = parseInteger(part);
        if (!number) {
            answer.fault = TrackballAnswer::Fault::NotANumber;
            return answer;
        }
        if (*number < 0 || *number > kChannelCount) {
            answer.fault = TrackballAnswer::Fault::OutOfRange;
            return answer;
        }
        numbers.push_back(static_cast<int>(*number));
    }
    answer.x = numbers[0];
    // A single part leaves y empty, so "5" sets only X, while "5,6" gives X 5 and Y 6.
    if (numbers.size() == 2)
        answer.y = numbers[1];
    return answer;
}

PlusAnswer parsePlusAnswer(const std::string& text, std::size_t most)
{
    PlusAnswer answer;
    for (const auto& part : splitAt(text, '+')) {
        const auto number = parseInteger(part);
        if (!number) {
            answer.fault = PlusAnswer::Fault::NotANumber;
            answer.channels.clear();
            return answer;
        }
        // Refuses the piece after `most`: with `most` 3, "1+13+25+37" fails on 37 and clears the
        // list.
        if (!isChannel(*number) || answer.channels.size() == most) {
            answer.fault = PlusAnswer::Fault::OutOfRange;
            answer.channels.clear();
            return answer;
        }
        answer.channels.push_back(static_cast<int>(*number));
    }
    return answer;
}

} // namespace corvela
