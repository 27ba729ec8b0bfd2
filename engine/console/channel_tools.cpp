#include "console/channel_tools.h"

namespace corvela {

ChannelList invertChannels(Desk& desk, const std::string& answer, int& lastInverted)
{
    ChannelList list = parseChannelList(answer);
    if (!list.ok())
        return list;
    for (int channel : list.channels) {
        desk.invertChannel(channel);
        if (list.form != ChannelListForm::Range)
            lastInverted = channel;
    }
    return list;
}

bool moveFits(long long first, long long last, long long target)
{
    return isChannel(first) && isChannel(last) && first <= last && isChannel(target) && isChannel(target + last - first);
}

void moveChannels(Desk& desk, int first, int last, int target, const SceneDataMove& sceneData)
{
    const auto moveOne = [&](int source, int destination) {
        desk.functionName[destination] = desk.functionName[source];
        desk.functionName[source].clear();
        auto& from = desk.namedValues[source];
        auto& to = desk.namedValues[destination];
        for (std::size_t slot = 0; slot < from.size(); ++slot) {
            if (from[slot].name.empty())
                continue;
            to[slot] = from[slot];
            from[slot] = NamedValue{};
        }
        if (sceneData)
            sceneData(source, destination);
    };
    const int count = last - first;
    if (target < first) {
        for (int k = 0; k <= count; ++k)
            moveOne(first + k, target + k);
    } else if (target > first) {
        for (int k = count; k >= 0; --k)
            moveOne(first + k, target + k);
    }
}

} // namespace corvela
