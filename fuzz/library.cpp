// Channel function libraries (.bib): a library read is put on the desk, written as a library
// of its channels and as the start library of all 510, and both must read back the same.

#include "console/library.h"
#include "fuzz_support.h"

using namespace corvela;
using namespace corvela::fuzz;

namespace {

// The named values a channel holds; unused slots (no name) are not part of a library.
template <typename Values>
std::vector<NamedValue> heldValues(const Values& values)
{
    std::vector<NamedValue> held;
    for (const auto& value : values) {
        // The named slots keep their order, so two lists match only when the same names and values
        // come in the same order.
        if (!value.name.empty())
            held.push_back(value);
    }
    return held;
}

// Checks every channel from first to last inclusive, comparing function names exactly and named
// values without their unnamed slots; what names the file in the message.
void sameChannels(const Desk& written, const Desk& read, int first, int last, const char* what)
{
    for (int channel = first; channel <= last; ++channel) {
        require(read.functionName[channel] == written.functionName[channel],
            std::string("a function name changes in the ") + what);
        require(heldValues(read.namedValues[channel]) == heldValues(written.namedValues[channel]),
            std::string("named values change in the ") + what);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<ChannelFunction> library;
    // A refused library shows as FileError, which ends the run; any other exception passes
    // through.
    try {
        library = readLibrary(inputFile(data, size, "input.bib"));
    } catch (const FileError&) {
        return 0;
    }
    require(!library.empty(), "a library without channels was read");
    for (const auto& function : library)
        require(function.values.size() <= static_cast<std::size_t>(kNamedValueSlots), "more named values than slots");

    Desk& desk = fresh<Desk, 0>();
    // applyLibrary returns the channels it filled, and the first library entry must land on
    // channel 1.
    const std::vector<int> channels = applyLibrary(desk, library, 1);
    require(!channels.empty() && channels.front() == 1, "a library did not start at its first channel");
    const int last = channels.back();
    // Channel n is compared with library entry n - 1, from channel 1 up to the last channel
    // filled.
    for (int channel = 1; channel <= last; ++channel) {
        const ChannelFunction& function = library[static_cast<std::size_t>(channel - 1)];
        require(desk.functionName[channel] == function.name &&
                heldValues(desk.namedValues[channel]) == heldValues(function.values),
            "a channel does not hold what the library gave it");
    }

    const auto part = scratchFolder() / "part.bib";
    // This library covers only channels 1..last, and it is read back and applied from channel 1
    // onto another fresh desk.
    writeLibrary(part, desk, 1, last);
    Desk& fromPart = fresh<Desk, 1>();
    applyLibrary(fromPart, mustTake([&] { return readLibrary(part); }, "the program refuses its own library"), 1);
    sameChannels(desk, fromPart, 1, last, "library");

    const auto start = scratchFolder() / "default.bib";
    // The start library spans every channel, so the channels the input library left untouched are
    // compared as well.
    writeLibrary(start, desk, 1, kChannelCount, true);
    Desk& fromStart = fresh<Desk, 2>();
    const auto startLibrary = mustTake([&] { return readLibrary(start); }, "the program refuses its own start library");
    applyLibrary(fromStart, startLibrary, 1);
    sameChannels(desk, fromStart, 1, kChannelCount, "start library");
    return 0;
}
