/*
 * Reads, writes and applies channel function libraries, and checks named values typed into the
 * edit grid. A library is a series of blocks, each a "Channel" line, a function name and
 * name/value line pairs, ended by "Ende". readLibrary and appendChannelBlock keep that shape, and
 * applyLibrary lays the blocks onto consecutive channels.
 */
#include "console/library.h"

#include "files/line_text.h"
#include "files/text_file.h"

namespace corvela {

// The number on each "Channel" line is never read; blocks are placed by order alone. A name line
// equal to "Ende" or starting with "Channel" closes the block, which is why isStorableValueName
// refuses such names.
std::vector<ChannelFunction> readLibrary(const std::filesystem::path& file)
{
    LineCursor in(file);
    std::vector<ChannelFunction> library;
    std::string line = in.text();
    if (!startsChannel(line))
        in.fail(FileFault::LibraryStartsWithChannel);
    for (;;) {
        // line is a "Channel" line here.
        ChannelFunction function;
        function.name = storableName(in.text());
        for (;;) {
            line = in.text();
            if (line == kEndMark || startsChannel(line))
                break;
            if (function.values.size() == static_cast<std::size_t>(kNamedValueSlots))
                in.fail(FileFault::TooManyNamedValues, {std::to_string(kNamedValueSlots)});
            NamedValue value;
            value.name = storableName(line);
            value.value = static_cast<std::uint8_t>(in.integer(0, 255));
            function.values.push_back(value);
        }
        library.push_back(std::move(function));
        // A "Channel" line ends the inner loop already read, so the next pass starts its block
        // directly with the name.
        if (line == kEndMark)
            return library;
    }
}

void appendChannelBlock(std::vector<std::string>& lines, const Desk& desk, int channel, int shownNumber)
{
    lines.push_back(kChannelMark + " " + std::to_string(shownNumber));
    lines.push_back(storableName(desk.functionName[channel]));
    for (const auto& value : desk.namedValues[channel]) {
        if (value.name.empty())
            continue;
        lines.push_back(storableName(value.name));
        lines.push_back(std::to_string(value.value));
    }
}

// Without ownNumbers, channels 20..22 are written as blocks 1, 2 and 3.
void writeLibrary(const std::filesystem::path& file, const Desk& desk, int first, int last, bool ownNumbers)
{
    std::vector<std::string> out;
    for (int channel = first; channel <= last; ++channel)
        appendChannelBlock(out, desk, channel, ownNumbers ? channel : channel - first + 1);
    out.push_back(kEndMark);
    writeTextLines(file, out);
}

// Stops at channel 510, dropping the remaining functions. Example: start 509 with four functions
// writes only 509 and 510. A start outside 1..510 writes nothing.
std::vector<int> applyLibrary(Desk& desk, const std::vector<ChannelFunction>& library, int start)
{
    std::vector<int> written;
    int channel = start;
    for (const auto& function : library) {
        if (!isChannel(channel))
            break;
        desk.functionName.set(channel, function.name);
        auto& slots = desk.namedValues[channel];
        for (std::size_t slot = 0; slot < slots.size(); ++slot)
            slots[slot] = slot < function.values.size() ? function.values[slot] : NamedValue{};
        written.push_back(channel);
        ++channel;
    }
    return written;
}

// Only slot 0 is checked as the sign that a channel is in use.
int proposedStartChannel(const Desk& desk)
{
    for (int channel = 1; channel < kChannelCount; ++channel) {
        if (desk.namedValues[channel][0].name.empty() && desk.namedValues[channel + 1][0].name.empty())
            return channel;
    }
    return 0;
}

void resetChannelFunction(Desk& desk, int channel)
{
    desk.functionName.set(channel, "Fader" + std::to_string(channel));
    desk.namedValues[channel].fill(NamedValue{});
}

bool isStorableValueName(const std::string& name)
{
    return !name.empty() && !startsChannel(name) && name != kEndMark;
}

// Two passes: every row is checked before any is stored, so a fault leaves the channel unchanged.
// Rows past the slot count are ignored.
EditResult applyEditedValues(Desk& desk, int channel, const std::vector<EditedValue>& rows, int& faultyRow)
{
    std::vector<std::pair<std::size_t, NamedValue>> accepted;
    for (std::size_t row = 0; row < rows.size() && row < static_cast<std::size_t>(kNamedValueSlots); ++row) {
        const auto& edited = rows[row];
        if (edited.name.find_first_not_of(' ') == std::string::npos)
            continue;
        // Set before each check, so on a fault it holds the failing row.
        faultyRow = static_cast<int>(row);
        if (!isStorableValueName(edited.name))
            return EditResult::BadName;
        const auto value = parseInteger(edited.value);
        if (!value || *value < 0 || *value > 255)
            return EditResult::BadValue;
        accepted.push_back({row, {storableName(edited.name), static_cast<std::uint8_t>(*value)}});
    }
    for (const auto& [row, value] : accepted)
        desk.namedValues[channel][row] = value;
    faultyRow = -1;
    return EditResult::Applied;
}

} // namespace corvela
