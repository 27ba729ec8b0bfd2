/*
 * Reads and writes group files line by line in one fixed order: ten lines per group, then one
 * visibility line per group, then each channel's mode, followed in the current layout by its
 * function name. readGroupFile checks the line count first and then reads every value through a
 * LineCursor with bounds. applyGroupFile copies a read file into the groups and the desk.
 */
#include "devices/group_files.h"

#include "devices/fader_assignment.h"
#include "files/line_text.h"
#include "files/text_file.h"

namespace corvela {

namespace {

constexpr int kOlderGroups = 4;
constexpr int kOlderChannels = 60;
constexpr int kBlockLines = 10;
constexpr long long kLargestCoordinate = 100000;

// Current: 10 × 11 + 2 × 510 = 1130 lines; older: 4 × 11 + 60 = 104. Each group's 11 lines are its
// block of 10 plus its visibility line.
std::size_t expectedLines(GroupFileKind kind)
{
    return kind == GroupFileKind::Current ? kGroupCount * (kBlockLines + 1) + 2 * kChannelCount
                                          : kOlderGroups * (kBlockLines + 1) + kOlderChannels;
}

GroupSetup readBlock(LineCursor& cursor)
{
    GroupSetup group;
    group.name = storableName(cursor.text());
    const std::string list = cursor.text();
    const FaderAssignment assignment = parseFaderAssignment(list, kGroupColumns);
    // A list parseFaderAssignment refuses, such as one with 21 entries, is reported through the
    // cursor on its own line, with the list and the 20-column limit.
    if (!assignment.ok())
        cursor.fail(FileFault::NotAChannelList, {list, std::to_string(kGroupColumns)});
    group.channels = assignment.channels;
    group.xChannel = static_cast<int>(cursor.integer(0, kChannelCount));
    group.yChannel = static_cast<int>(cursor.integer(0, kChannelCount));
    group.areaColour = static_cast<ColourNumber>(cursor.integer(0, kLargestColour));
    group.place.width = static_cast<int>(cursor.integer(0, kLargestCoordinate));
    group.place.height = static_cast<int>(cursor.integer(0, kLargestCoordinate));
    group.place.left = static_cast<int>(cursor.integer(-kLargestCoordinate, kLargestCoordinate));
    group.place.top = static_cast<int>(cursor.integer(-kLargestCoordinate, kLargestCoordinate));
    group.place.state = static_cast<int>(cursor.integer(kWindowMaximised, kWindowNormal));
    return group;
}

} // namespace

GroupFileContent readGroupFile(const std::filesystem::path& file, GroupFileKind kind)
{
    std::vector<std::string> lines = readTextLines(file);
    // Blank lines after the last value do not count; a file of the other layout is named for what it is.
    std::size_t used = lines.size();
    // Drops only empty or all-space lines, and never below the expected count, so a short file
    // keeps its real length for the message.
    while (used > expectedLines(kind) && lines[used - 1].find_first_not_of(' ') == std::string::npos)
        --used;
    if (used != expectedLines(kind))
        throw FileError(file, 0, FileFault::NotAGroupFile, {std::to_string(used), std::to_string(expectedLines(kind))});
    LineCursor cursor(file, std::move(lines));
    const int groups = kind == GroupFileKind::Current ? kGroupCount : kOlderGroups;
    const int channels = kind == GroupFileKind::Current ? kChannelCount : kOlderChannels;
    GroupFileContent content;
    for (int group = 0; group < groups; ++group)
        content.groups.push_back(readBlock(cursor));
    for (auto& group : content.groups)
        group.areaVisible = cursor.integer(0, 1) == 1;
    for (int channel = 1; channel <= channels; ++channel) {
        // Modes are 0, 1 or 2; in the current layout each is followed by that channel's function
        // name.
        content.modes.push_back(static_cast<ChannelMode>(cursor.integer(0, 2)));
        if (kind == GroupFileKind::Current)
            content.functionNames.push_back(storableName(cursor.text()));
    }
    cursor.requireEnd();
    return content;
}

void writeGroupFile(const std::filesystem::path& file, const GroupSetups& groups, const Desk& desk)
{
    std::vector<std::string> lines;
    lines.reserve(expectedLines(GroupFileKind::Current));
    for (const auto& group : groups) {
        lines.push_back(storableName(group.name));
        lines.push_back(channelListText(group.channels));
        // areaColour is masked to 24 bits, so it reads back within 0..kLargestColour.
        for (const long long number : {static_cast<long long>(group.xChannel), static_cast<long long>(group.yChannel),
                 static_cast<long long>(group.areaColour & kLargestColour), static_cast<long long>(group.place.width),
                 static_cast<long long>(group.place.height), static_cast<long long>(group.place.left),
                 static_cast<long long>(group.place.top), static_cast<long long>(group.place.state)})
            lines.push_back(std::to_string(number));
    }
    for (const auto& group : groups)
        lines.push_back(group.areaVisible ? "1" : "0");
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        // The desk's channels are indexed from 1, matching the file's channel 1 first.
        lines.push_back(std::to_string(static_cast<int>(desk.mode[channel])));
        lines.push_back(storableName(desk.functionName[channel]));
    }
    writeTextLines(file, lines);
}

void applyGroupFile(GroupSetups& groups, Desk& desk, const GroupFileContent& content, const GroupChoice& chosen)
{
    // An older file has four groups, so only G1 to G4 can change.
    for (std::size_t group = 0; group < content.groups.size() && group < groups.size(); ++group) {
        // Taken before the copy so the file's visibility reaches unchosen groups too; a chosen
        // group takes everything else, its place included.
        const bool visible = content.groups[group].areaVisible;
        if (chosen[group])
            groups[group] = content.groups[group];
        groups[group].areaVisible = visible;
    }
    // An older file's 60 modes set channels 1 to 60 and leave the rest; its empty name list leaves
    // every function name as it was.
    for (std::size_t index = 0; index < content.modes.size(); ++index)
        desk.mode[index + 1] = content.modes[index];
    for (std::size_t index = 0; index < content.functionNames.size(); ++index)
        desk.functionName.set(index + 1, content.functionNames[index]);
}

} // namespace corvela
