#pragma once
// Channel function libraries (.bib): the function name and named values of a run of channels,
// saved once and loaded at any start channel.

#include "output/desk.h"

#include <filesystem>
#include <string>
#include <vector>

namespace corvela {

// The markers of a channel's block of functions, in libraries and device files alike.
inline const std::string kChannelMark = "Channel";
inline const std::string kEndMark = "Ende";
inline bool startsChannel(const std::string& line)
{
    return line.compare(0, kChannelMark.size(), kChannelMark) == 0;
}


struct ChannelFunction {
    std::string name;
    std::vector<NamedValue> values; // at most 50
};

// Reads a whole library; throws FileError naming the line of the first fault.
std::vector<ChannelFunction> readLibrary(const std::filesystem::path& file);

// Writes channels first..last; the channels are numbered from 1, or with their own numbers
// when ownNumbers is set (the start library of all 510 channels).
// One channel's block as library and device files keep it: "Channel" and the number shown, the
// function name, then name and value of every named value in use.
void appendChannelBlock(std::vector<std::string>& lines, const Desk& desk, int channel, int shownNumber);
void writeLibrary(const std::filesystem::path& file, const Desk& desk, int first, int last, bool ownNumbers = false);

// Puts the library onto the channels from start on, up to channel 510; returns the channels
// written. Slots after the last value of a channel are cleared.
std::vector<int> applyLibrary(Desk& desk, const std::vector<ChannelFunction>& library, int start);

// The first channel c in 1..509 where neither c nor c + 1 has a named value; 0 if none.
int proposedStartChannel(const Desk& desk);

// Function name "Fader" + number and no named values.
void resetChannelFunction(Desk& desk, int channel);

// A name that would be read back as file structure ("Channel..." or "Ende") cannot be a named value.
bool isStorableValueName(const std::string& name);

// The named values typed into the edit grid: row r becomes slot r; blank rows keep their slot.
struct EditedValue {
    std::string name;
    std::string value;
};
enum class EditResult { Applied, BadValue, BadName };
// Checks every row before anything is stored; on a fault returns its row (0-based) in faultyRow.
EditResult applyEditedValues(Desk& desk, int channel, const std::vector<EditedValue>& rows, int& faultyRow);

} // namespace corvela
