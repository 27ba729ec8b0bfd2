// Group files (.gpf) read, written and read again; the sibling controller's older group files
// (.grd) are only read.

#include "devices/fader_assignment.h"
#include "devices/group_files.h"
#include "fuzz_support.h"

using namespace corvela;
using namespace corvela::fuzz;

// Input the current-format reader refuses skips the round trip; the same bytes are then tried on
// their own as an older group file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto input = inputFile(data, size, "input.gpf");
    if (const auto content = taken([&] { return readGroupFile(input, GroupFileKind::Current); })) {
        GroupSetups groups = initialGroupSetups();
        Desk& desk = fresh<Desk>();
        GroupChoice all;
        // Every entry of the choice is set, so the whole content read is applied to the groups and
        // the desk before they are written.
        all.fill(true);
        applyGroupFile(groups, desk, *content, all);
        // The groups are written with the same desk the content was applied to and read back as a
        // current group file; that result must equal what was first read.
        const auto again = writtenAndRead(groups, "written.gpf",
            [&](const std::filesystem::path& file, const GroupSetups& setups) { writeGroupFile(file, setups, desk); },
            [](const std::filesystem::path& file) { return readGroupFile(file, GroupFileKind::Current); });
        require(again == *content, "a group file changes when written and read again");
    }
    if (const auto older = taken([&] { return readGroupFile(input, GroupFileKind::Older); })) {
        // Whatever else an older file holds, its group and mode lists have these fixed sizes, and
        // no group may list more channels than kGroupColumns.
        require(older->groups.size() == 4 && older->modes.size() == 60, "an older group file of another size");
        for (const auto& group : older->groups)
            require(group.channels.size() <= static_cast<std::size_t>(kGroupColumns), "more than 20 faders in a group");
    }
    return 0;
}
