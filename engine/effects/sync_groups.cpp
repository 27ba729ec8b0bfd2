/*
 * Keeps each synchronous group's members as the text lines its window shows, and turns those lines
 * into channel levels with applySyncGroup. Member lines are built in one form, " <channel>)
 * <function name>", by syncMemberLine. parseSyncAnswer uses it for a prompt answer, and syncEnter
 * gives an entry line the same form by appending the ") name" part. The key handlers start from
 * keyLine, which returns the selected index when it is inside the list and otherwise appends " "
 * and returns 0. readSyncFile and writeSyncFile pass every text through oneLine, so what is
 * written reads back as the same name and lines. nextSyncPanelPlace and arrangedSyncPanelPlace
 * compute where the group panels sit, four to a row.
 */
#include "effects/sync_groups.h"

#include "files/line_text.h"
#include "files/text_file.h"

#include <algorithm>
#include <cstdlib>

namespace corvela {

namespace {

// The number value of an entry line: leading blanks skipped, a line that is no number counts 0.
long long entryNumber(const std::string& line)
{
    return parseInteger(line).value_or(0);
}

// The line the keys work on; with none selected a line " " is appended and the first one used.
std::size_t keyLine(SyncGroup& group)
{
    if (group.selected >= 0 && group.selected < static_cast<int>(group.lines.size()))
        return static_cast<std::size_t>(group.selected);
    group.lines.push_back(" ");
    return 0;
}

} // namespace

std::optional<long long> syncMemberNumber(const std::string& line)
{
    // Only the text before the first ")" is parsed, so " 12) Dimmer" passes " 12" to parseInteger,
    // and a ")" inside the function name does not matter.
    const auto bracket = line.find(')');
    if (bracket == std::string::npos)
        return std::nullopt;
    return parseInteger(line.substr(0, bracket));
}

bool isSyncMemberLine(const std::string& line)
{
    return line.find(')') != std::string::npos;
}

std::string syncMemberLine(const Desk& desk, int channel)
{
    // functionName is indexed by the channel unchecked, so callers check it with isChannel first,
    // as parseSyncAnswer and syncEnter do; channel 12 gives " 12) " followed by functionName[12].
    return " " + std::to_string(channel) + ") " + desk.functionName[static_cast<std::size_t>(channel)];
}

bool applySyncGroup(Desk& desk, const SyncGroup& group, int value)
{
    for (const std::string& line : group.lines) {
        // Members after the first entry line are never reached, while members above it have
        // already been set; the true result tells the caller the scan was cut short.
        if (!isSyncMemberLine(line))
            return true;
        const auto channel = syncMemberNumber(line);
        // A member line with no number, or with a number isChannel rejects, is skipped without
        // ending the scan.
        if (!channel || !isChannel(*channel))
            continue;
        const auto index = static_cast<std::size_t>(*channel);
        // Worked numbers: with reference 255 and value 200 the level is 255 - 55 = 200, rising
        // with the fader; with reference 0 it is 255 - 200 = 55, falling as the fader rises.
        desk.level[index] = static_cast<std::uint8_t>(255 - std::abs(desk.faderReference[index] - value));
    }
    return false;
}

SyncAnswer parseSyncAnswer(const Desk& desk, const std::string& answer)
{
    SyncAnswer result;
    std::string items = answer;
    // "2-9" is spelt out as "2,3,4,5,6,7,8,9" and then goes through the same comma loop as a typed
    // list.
    if (const auto dash = answer.find('-'); dash != std::string::npos) {
        const auto first = parseInteger(answer.substr(0, dash));
        const auto last = parseInteger(answer.substr(dash + 1));
        if (!first || !last) {
            result.fault = SyncAnswer::Fault::NotANumber;
            return result;
        }
        // "9-2" ends here with no lines and no fault, and also without the trailing empty line.
        if (*last < *first)
            return result; // an empty list
        // Checked before the range is spelt out, so a typo never builds a huge list.
        if (!isChannel(*first) || !isChannel(*last)) {
            result.fault = SyncAnswer::Fault::OutsideRange;
            return result;
        }
        items.clear();
        for (long long channel = *first; channel <= *last; ++channel)
            items += (channel == *first ? "" : ",") + std::to_string(channel);
    }
    std::size_t start = 0;
    // An empty item, such as an empty answer, "1,,2" or a trailing comma in "1,", ends the parse
    // here with the lines read so far and no trailing empty line.
    while (true) {
        const auto comma = items.find(',', start);
        const std::string item = items.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (item.empty())
            return result;
        const auto channel = parseInteger(item);
        if (!channel) {
            result.fault = SyncAnswer::Fault::NotANumber;
            return result;
        }
        // The first bad item ends the parse, and the member lines built before it stay in result
        // next to the fault.
        if (!isChannel(*channel)) {
            result.fault = SyncAnswer::Fault::OutsideRange;
            return result;
        }
        result.lines.push_back(syncMemberLine(desk, static_cast<int>(*channel)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // The trailing empty line is added only when every item was read.
    result.lines.emplace_back();
    return result;
}

void syncInsertLine(SyncGroup& group)
{
    const std::size_t line = keyLine(group);
    // The new blank goes before the key line, which moves down by one; the selection then points
    // at the new blank, e.g. lines [" 1) A", " "] with selection 1 become [" 1) A", " ", " "] with
    // selection 1.
    group.lines.insert(group.lines.begin() + static_cast<std::ptrdiff_t>(line), " ");
    group.selected = static_cast<int>(line);
}

void syncTypeDigit(SyncGroup& group, char digit)
{
    std::string& line = group.lines[keyLine(group)];
    // Digits go only onto an entry line, and only while its number is at most kChannelCount; " "
    // counts 0 and takes digits, while a member line takes none.
    if (!isSyncMemberLine(line) && entryNumber(line) <= kChannelCount)
        line += digit;
}

void syncEnter(const Desk& desk, SyncGroup& group)
{
    const std::size_t index = keyLine(group);
    // This is computed after keyLine, so a " " appended there is seen as the last line.
    const bool last = index + 1 == group.lines.size();
    std::string& line = group.lines[index];
    if (isSyncMemberLine(line)) {
        // On a member line Enter only makes sure an entry line follows when it is the last line;
        // the selection stays as it is.
        if (last)
            group.lines.push_back(" ");
        return;
    }
    const long long channel = entryNumber(line);
    if (!isChannel(channel))
        return;
    // The entry line already starts with a blank, so " 12" becomes " 12) " plus the function name,
    // the same text syncMemberLine builds.
    line += ") " + desk.functionName[static_cast<std::size_t>(channel)];
    // When the entry was the last line, a new blank entry line is added, so the selection set
    // below, index + 1, always names an existing line.
    if (last)
        group.lines.push_back(" ");
    group.selected = static_cast<int>(index + 1);
}

void syncDelete(SyncGroup& group)
{
    const std::size_t index = keyLine(group);
    // A first press blanks a line that has text, and only a press on a line that is already " "
    // removes it.
    if (group.lines[index] != " ") {
        group.lines[index] = " ";
        return;
    }
    group.lines.erase(group.lines.begin() + static_cast<std::ptrdiff_t>(index));
    // When a single line is left after the erase, a blank line is added after it.
    if (group.lines.size() == 1)
        group.lines.push_back(" ");
    // The selection is clamped to the last line so it never points past the end after the erase.
    if (group.selected >= static_cast<int>(group.lines.size()))
        group.selected = static_cast<int>(group.lines.size()) - 1;
}

std::vector<SyncGroup> readSyncFile(const std::filesystem::path& file)
{
    std::vector<std::string> lines = readTextLines(file);
    // Trailing blank lines are not read as further groups, because the outer loop stops at the
    // count of lines before them.
    const std::size_t used = linesBeforeTrailingBlanks(lines);
    LineCursor cursor(file, std::move(lines));
    std::vector<SyncGroup> groups;
    while (static_cast<std::size_t>(cursor.lineNumber()) < used) {
        SyncGroup group;
        // A lone CR inside a line is no line end of ours: it is kept as the blank it is written as.
        group.name = oneLine(cursor.text());
        // The check runs when group number kMaxSyncGroupsInFile + 1 begins, so exactly that many
        // groups are accepted.
        if (static_cast<int>(groups.size()) == kMaxSyncGroupsInFile)
            cursor.fail(FileFault::TooManySyncGroups, {std::to_string(kMaxSyncGroupsInFile)});
        group.lines.clear();
        // This loop runs up to the end of the file, so a group with no "endsync" takes every
        // remaining line.
        while (!cursor.atEnd()) {
            std::string line = oneLine(cursor.text());
            if (line == kSyncGroupEnd)
                break;
            // Entry lines are taken as they stand, while a member line must name a channel that
            // isChannel accepts; a number that does not parse counts as 0.
            if (isSyncMemberLine(line) && !isChannel(syncMemberNumber(line).value_or(0)))
                cursor.fail(FileFault::NotASyncMember, {line});
            // The check comes before the push, so a group may hold exactly kMaxSyncLinesPerGroup
            // lines.
            if (static_cast<int>(group.lines.size()) == kMaxSyncLinesPerGroup)
                cursor.fail(FileFault::TooManySyncLines, {std::to_string(kMaxSyncLinesPerGroup)});
            group.lines.push_back(std::move(line));
        }
        // A group without lines keeps the entry line of a new group.
        if (group.lines.empty())
            group.lines.emplace_back(" ");
        groups.push_back(std::move(group));
    }
    return groups;
}

void writeSyncFile(const std::filesystem::path& file, const std::vector<SyncGroup>& groups)
{
    std::vector<std::string> lines;
    for (const SyncGroup& group : groups) {
        // Each group is written as its name, its lines and "endsync", in the order readSyncFile
        // expects.
        lines.push_back(oneLine(group.name));
        for (const std::string& line : group.lines)
            lines.push_back(oneLine(line));
        lines.emplace_back(kSyncGroupEnd);
    }
    writeTextLines(file, lines);
}

ControlPlace nextSyncPanelPlace(int count, ControlPlace previous)
{
    // A new row starts for counts 5, 9, 13, 17 and 21; count 5 gets top 336, and count 21 gets 5 *
    // 336 = 1680.
    if (count > 1 && count <= 21 && (count - 1) % 4 == 0)
        return {0, kSyncPanelHeight * (count - 1) / 4};
    // The first panel goes to the left edge at the previous panel's height; any other count,
    // including counts above 21, goes one panel width to the right of the previous one.
    if (count == 1)
        return {0, previous.top};
    return {previous.left + kSyncPanelWidth, previous.top};
}

ControlPlace arrangedSyncPanelPlace(int index)
{
    // Index 5 lands in column 1 and row 1, at left 216 and top 336.
    return {kSyncPanelWidth * (index % 4), kSyncPanelHeight * (index / 4)};
}

} // namespace corvela
