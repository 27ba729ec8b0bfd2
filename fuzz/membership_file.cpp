// A channel's .fdr membership file read, written and read again.

#include "fuzz_support.h"
#include "scenes/scene_files.h"

using namespace corvela;
using namespace corvela::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto input = inputFile(data, size, "Fader4.fdr");
    // Only flags the reader accepts are written to a second file, and reading that file must give
    // exactly the same flags.
    if (const auto flags = taken([&] { return readMembershipFile(input); })) {
        require(writtenAndRead(*flags, "written.fdr", writeMembershipFile, readMembershipFile) == *flags,
            "memberships change when written and read again");
    }
    return 0;
}
