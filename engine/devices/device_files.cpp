/*
 * Reads and writes device files and device group lists, and builds device file names. A device
 * file holds the name, channel list, trackball X and Y channels, area colour and visibility.
 * Channel blocks in the library shape follow, then "Ende" and the window place. readDeviceFile
 * only collects the blocks; applyDeviceFunctions later writes them onto the desk.
 */
#include "devices/device_files.h"

#include "console/library.h"
#include "devices/fader_assignment.h"
#include "files/line_text.h"
#include "files/text_file.h"

#include <map>
#include <set>

namespace corvela {

namespace {

// A number line that may be empty: empty keeps the default.
long long optionalNumber(LineCursor& cursor, long long min, long long max, long long absent)
{
    // Peeking first lets a blank line be consumed and give the default, while a number line is
    // still read through the normal range check.
    const auto line = cursor.peek();
    if (line && line->find_first_not_of(' ') == std::string::npos) {
        cursor.text();
        return absent;
    }
    return cursor.integer(min, max);
}

} // namespace

// Unlike libraries, each block keeps its own channel number. The visibility line is case-sensitive
// "True" or "False".
DeviceFileContent readDeviceFile(const std::filesystem::path& file)
{
    LineCursor cursor(file);
    DeviceFileContent content;
    auto& device = content.device;
    device.name = storableName(cursor.text());
    const std::string list = cursor.text();
    const FaderAssignment assignment = parseFaderAssignment(list, kDeviceColumns);
    if (!assignment.ok())
        cursor.fail(FileFault::NotAChannelList, {list, std::to_string(kDeviceColumns)});
    device.channels = assignment.channels;
    device.xChannel = static_cast<int>(optionalNumber(cursor, 0, kChannelCount, 0));
    device.yChannel = static_cast<int>(optionalNumber(cursor, 0, kChannelCount, 0));
    device.areaColour = static_cast<ColourNumber>(optionalNumber(cursor, 0, kLargestColour, 0));
    const std::string visible = cursor.text();
    if (visible != "True" && visible != "False")
        cursor.fail(FileFault::NotTrueOrFalse, {visible});
    device.areaVisible = visible == "True";

    // Channel blocks up to "Ende"; a file may end without it (no place then).
    std::set<int> seen;
    while (!cursor.atEnd()) {
        std::string line = cursor.text();
        if (line == kEndMark) {
            // After "Ende" there is either nothing more or exactly four place numbers. A width of
            // 0 means no place is kept.
            if (cursor.atEnd())
                return content;
            WindowPlace place;
            place.left = static_cast<int>(cursor.integer(-100000, 100000));
            place.width = static_cast<int>(cursor.integer(0, 100000));
            place.top = static_cast<int>(cursor.integer(-100000, 100000));
            place.height = static_cast<int>(cursor.integer(0, 100000));
            cursor.requireEnd();
            if (place.width > 0)
                content.place = place;
            return content;
        }
        if (!startsChannel(line))
            cursor.fail(FileFault::NotAChannelBlock, {line});
        // The text after the "Channel" prefix must be a channel in 1..510.
        const auto channel = parseInteger(line.substr(kChannelMark.size()));
        if (!channel || !isChannel(*channel))
            cursor.fail(FileFault::NotAChannelBlock, {line});
        DeviceFunction block;
        block.channel = static_cast<int>(*channel);
        block.function.name = storableName(cursor.text());
        // Peeking leaves the closing "Channel" or "Ende" line for the outer loop to read.
        while (const auto next = cursor.peek()) {
            if (*next == kEndMark || startsChannel(*next))
                break;
            if (block.function.values.size() == static_cast<std::size_t>(kNamedValueSlots))
                cursor.fail(FileFault::TooManyNamedValues, {std::to_string(kNamedValueSlots)});
            NamedValue value;
            value.name = storableName(cursor.text());
            value.value = static_cast<std::uint8_t>(cursor.integer(0, 255));
            block.function.values.push_back(value);
        }
        content.functions.push_back(std::move(block));
    }
    return content;
}

// A block is written for each channel of the list that lies in 1..510, under its own number. The
// place is always written; the reader drops it when the width is 0.
void writeDeviceFile(const std::filesystem::path& file, const DeviceSetup& device, const Desk& desk,
    const WindowPlace& place)
{
    std::vector<std::string> lines;
    lines.push_back(storableName(device.name));
    lines.push_back(channelListText(device.channels));
    lines.push_back(std::to_string(device.xChannel));
    lines.push_back(std::to_string(device.yChannel));
    lines.push_back(std::to_string(device.areaColour & kLargestColour));
    lines.push_back(device.areaVisible ? "True" : "False");
    for (const int channel : device.channels) {
        if (isChannel(channel))
            appendChannelBlock(lines, desk, channel, channel);
    }
    lines.push_back(kEndMark);
    for (const int number : {place.left, place.width, place.top, place.height})
        lines.push_back(std::to_string(number));
    writeTextLines(file, lines);
}

void applyDeviceFunctions(Desk& desk, const std::vector<DeviceFunction>& functions)
{
    // Slots after a block's last value are cleared, as in applyLibrary.
    for (const auto& block : functions) {
        desk.functionName.set(block.channel, block.function.name);
        auto& slots = desk.namedValues[block.channel];
        for (std::size_t slot = 0; slot < slots.size(); ++slot)
            slots[slot] = slot < block.function.values.size() ? block.function.values[slot] : NamedValue{};
    }
}

std::vector<std::string> readDeviceGroupFile(const std::filesystem::path& file)
{
    std::vector<std::string> files;
    // Blank lines are dropped and the rest are kept as written.
    for (const auto& line : readTextLines(file)) {
        if (line.find_first_not_of(' ') != std::string::npos)
            files.push_back(line);
    }
    return files;
}

void writeDeviceGroupFile(const std::filesystem::path& file, const std::vector<std::filesystem::path>& deviceFiles)
{
    std::vector<std::string> lines;
    for (const auto& deviceFile : deviceFiles)
        lines.push_back(oneLine(deviceFile.generic_string()));
    writeTextLines(file, lines);
}

// Drops slashes, backslashes and control characters, then removes ".." pairs until none remain.
// Leading dots and spaces and trailing spaces are cut, and the result is capped at 200 characters.
// Example: "../A/B. " becomes "AB.". An empty result becomes "Geraet".
std::string deviceFileStem(const std::string& name)
{
    std::string stem;
    for (const char c : oneLine(windows1252Form(name, '_'))) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            continue;
        stem += c;
    }
    for (auto dots = stem.find(".."); dots != std::string::npos; dots = stem.find(".."))
        stem.erase(dots, 2);
    const auto first = stem.find_first_not_of(". ");
    stem = first == std::string::npos ? std::string() : stem.substr(first);
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    return stem.empty() ? std::string("Geraet") : firstCharacters(stem, 200);
}

std::filesystem::path deviceFileOf(const std::filesystem::path& folder, const std::string& stem, DeviceFileKind kind)
{
    // The stem is cleaned again here, so callers may pass a raw device name.
    const char* extension = kind == DeviceFileKind::Device ? ".grt" : kind == DeviceFileKind::IconPosition ? ".sgd" : ".bmp";
    return folder / (deviceFileStem(stem) + extension);
}

} // namespace corvela
