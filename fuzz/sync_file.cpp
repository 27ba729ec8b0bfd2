// A .syc file of synchronous groups read, written and read again; its groups moved on a desk,
// edited by the list keys, and its lines given as answers to the channel prompt.

#include "effects/sync_groups.h"
#include "fuzz_support.h"

#include <algorithm>

using namespace corvela;
using namespace corvela::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto input = inputFile(data, size, "show.syc");
    const auto groups = taken([&] { return readSyncFile(input); });
    Desk& desk = fresh<Desk>();
    if (groups) {
        require(writtenAndRead(*groups, "written.syc", writeSyncFile, readSyncFile) == *groups,
            "synchronous groups change when written and read again");
        for (SyncGroup group : *groups) {
            applySyncGroup(desk, group, static_cast<int>(size % 256));
            for (const char key : {'1', '\r', '5', '\x7f', '\r', 'i'}) {
                if (key == '\r')
                    syncEnter(desk, group);
                else if (key == '\x7f')
                    syncDelete(group);
                else if (key == 'i')
                    syncInsertLine(group);
                else
                    syncTypeDigit(group, key);
                require(group.selected < static_cast<int>(group.lines.size()), "the selection left the list");
            }
            require(writtenAndRead(std::vector{group}, "edited.syc", writeSyncFile, readSyncFile).size() == 1,
                "an edited group is not read back as one group");
        }
    }
    // The same bytes typed at the channel prompt: only channels 1..510, never a huge list.
    const std::string answer(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 200));
    const SyncAnswer parsed = parseSyncAnswer(desk, answer);
    require(parsed.lines.size() <= kChannelCount + 1, "an answer made more lines than there are channels");
    for (const std::string& line : parsed.lines)
        require(line.empty() || isChannel(syncMemberNumber(line).value_or(0)), "an answer made the line " + line);
    return 0;
}
