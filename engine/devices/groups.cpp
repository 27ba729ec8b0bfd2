/*
 * Builds the default group setups, named G1 to G10, and the text a channel list is kept in.
 */
#include "devices/groups.h"

namespace corvela {

GroupSetups initialGroupSetups()
{
    GroupSetups setups;
    for (int group = 0; group < kGroupCount; ++group)
        setups[static_cast<std::size_t>(group)].name = "G" + std::to_string(group + 1);
    return setups;
}

std::string channelListText(const std::vector<int>& channels)
{
    std::string list;
    for (const int channel : channels)
        list += (list.empty() ? "" : ",") + std::to_string(channel);
    // {3,4,5} gives "3,4,5"; no channels gives "0".
    return channels.empty() ? "0" : list;
}

} // namespace corvela
