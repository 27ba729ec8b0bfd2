// A stage layout file (.stg) read, written and read again.

#include "devices/stage_plan.h"
#include "fuzz_support.h"

using namespace corvela;
using namespace corvela::fuzz;

// Any bytes are handed to the reader as a stage layout file; nothing here builds a layout.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto input = inputFile(data, size, "show.stg");
    // A refused input ends the run without a finding; only a layout the reader takes must then
    // keep its size and survive the round trip.
    if (const auto place = taken([&] { return readStageLayoutFile(input); })) {
        require(place->width > 0 && place->height > 0, "a stage window without size was taken");
        // The whole place must come back equal after writing and reading, not only its size.
        require(writtenAndRead(*place, "written.stg", writeStageLayoutFile, readStageLayoutFile) == *place,
            "a stage layout changes when written and read again");
    }
    return 0;
}
