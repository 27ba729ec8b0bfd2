// Fixture definitions as .qxf XML: any input is read or refused with a reason; what is read
// holds together and patches into a library that reads back the same.

#include "fixture_support.h"

using namespace corvela;
using namespace corvela::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    try {
        checkFixture(parseQxfFixture(content, "input.qxf"));
    } catch (const FixtureRefused& refused) {
        require(refused.fault().file == "input.qxf", "a refusal names another file");
    }
    return 0;
}
