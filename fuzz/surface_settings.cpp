// surfaces.ini, the control surfaces' ports and bindings: read, written and read again.

#include "fuzz_support.h"
#include "surfaces/surface_bindings.h"

using namespace corvela;
using namespace corvela::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The fuzz bytes become the whole surfaces.ini, so any line, key or binding text reaches the
    // reader.
    const auto input = inputFile(data, size, "surfaces.ini");
    // A refused input ends the run without a finding; only settings the reader takes are checked
    // further.
    if (const auto settings = taken([&] { return readSurfaceSettings(input); })) {
        // Each binding the reader lets through must name an existing control before the whole
        // settings are compared after the round trip.
        for (const auto& binding : settings->bindings)
            require(validControl(binding.control), "a binding read names a control that does not exist");
        require(writtenAndRead(*settings, "surfaces.ini", writeSurfaceSettings, readSurfaceSettings) == *settings,
            "surface settings change when written and read again");
    }
    return 0;
}
