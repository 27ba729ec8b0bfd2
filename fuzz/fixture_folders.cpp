// The fixture folders the operator added (fixtures.ini): read, written back, read again.

#include "fixtures/fixture_catalogue.h"
#include "fuzz_support.h"

using namespace corvela;
using namespace corvela::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto folders = taken([&] { return readFixtureFolders(inputFile(data, size, "fixtures.ini")); });
    if (!folders)
        return 0;
    const auto again = writtenAndRead(*folders, "again.ini", writeFixtureFolders, readFixtureFolders);
    require(again == *folders, "the fixture folders change when written and read again");
    return 0;
}
