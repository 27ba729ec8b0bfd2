/*
 * Checks a fixture that a reader returned against the program's limits. It then takes each mode
 * through the library a patch at channel 1 would load, written to a file and read back. Channels
 * and capabilities are bounded first, then the indices each mode and head use, and a failed
 * require aborts, so modeFunctions only ever sees indices already checked. Each mode patches a
 * desk that fresh resets, so no earlier mode's patch carries over.
 */
#pragma once
// Shared by the two fixture readers' targets: what a fixture read must hold, and the library a
// patch makes of each mode, written and read back.

#include "console/library.h"
#include "fixtures/fixture.h"
#include "fixtures/fixture_patch.h"
#include "fuzz_support.h"

namespace corvela::fuzz {

inline void checkFixture(const Fixture& fixture)
{
    require(!fixture.modes.empty(), "a fixture without modes was read");
    require(fixture.channels.size() <= kMaxFixtureChannels, "more channels than allowed");
    for (const FixtureChannel& channel : fixture.channels) {
        require(channel.capabilities.size() <= kMaxCapabilities, "more capabilities than allowed");
        for (const FixtureCapability& capability : channel.capabilities) {
            // Both ends must lie within 0 to 255, and min must not exceed max.
            require(capability.min >= 0 && capability.max <= 255 && capability.min <= capability.max,
                "a capability range outside 0-255 was taken");
            require(capability.value >= capability.min && capability.value <= capability.max,
                "a named value outside its capability");
        }
    }
    for (const FixtureMode& mode : fixture.modes) {
        require(!mode.channels.empty() && mode.channels.size() <= kMaxModeChannels, "a mode of no or too many channels");
        for (int index : mode.channels)
            require(index >= 0 && static_cast<std::size_t>(index) < fixture.channels.size(), "a mode names no channel");
        for (const FixtureHead& head : mode.heads) {
            // Head positions index into the mode's channel list, not into fixture.channels, so the
            // bound is the mode's size.
            for (int position : head.channels)
                require(position >= 0 && static_cast<std::size_t>(position) < mode.channels.size(), "a head outside its mode");
        }
        // What a patch at channel 1 loads must come back from a library file unchanged.
        const auto functions = modeFunctions(fixture, mode);
        // Reset for every mode, so each patch starts from a default desk.
        Desk& desk = fresh<Desk, 0>();
        const auto written = applyLibrary(desk, functions, 1);
        const auto file = scratchFolder() / "patch.bib";
        writeLibrary(file, desk, 1, written.back());
        const auto read = mustTake([&] { return readLibrary(file); }, "the program refuses the library a patch made");
        require(read.size() == written.size(), "a patched library changes its length");
        // Compared position by position, so a read that shifts or reorders the functions fails
        // here even when the lengths agree.
        for (std::size_t channel = 0; channel < read.size(); ++channel) {
            require(read[channel].name == functions[channel].name, "a patched function name changes in its file");
            require(read[channel].values == functions[channel].values, "patched named values change in their file");
        }
        const std::string title = fixtureTitle(fixture);
        require(title.find_first_of("\r\n") == std::string::npos, "a stored name of two lines");
        // A "?" after conversion to Windows-1252 counts as lost only when neither the manufacturer
        // nor the model already held one; a literal question mark passes.
        require(utf8ToWindows1252(title).find('?') == std::string::npos || fixture.manufacturer.find('?') != std::string::npos ||
                fixture.model.find('?') != std::string::npos,
            "a stored name turned a character into \"?\"");
    }
}

} // namespace corvela::fuzz
