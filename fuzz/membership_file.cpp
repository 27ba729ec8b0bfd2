// A channel's .fdr membership file read, written and read again.

#include "fuzz_support.h"
#include "scenes/scene_files.h"

using namespace corvela;
using namespace corvela::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MembershipFlags flags;
    try {
        flags = readMembershipFile(inputFile(data, size, "Fader4.fdr"));
    } catch (const FileError&) {
        return 0;
    }
    const auto file = scratchFolder() / "written.fdr";
    writeMembershipFile(file, flags);
    const MembershipFlags again =
        mustTake([&] { return readMembershipFile(file); }, "the program refuses its own membership file");
    require(again == flags, "memberships change when written and read again");
    return 0;
}
