/*
 * Edits whole channels on the Desk. invertChannels relies on parseChannelList to reject a faulty
 * answer before any channel changes. moveChannels expects a range that moveFits has already
 * approved, plus a callback for the scene data. SixteenBitAxis turns one fader position into a
 * coarse and a fine channel level.
 */
#include "console/channel_tools.h"

#include "files/text_file.h"

namespace corvela {

ChannelList invertChannels(Desk& desk, const std::string& answer, int& lastInverted)
{
    ChannelList list = parseChannelList(answer);
    if (!list.ok())
        return list;
    for (int channel : list.channels) {
        desk.invertChannel(channel);
        // With a list, the last channel in typed order is the one left in lastInverted.
        if (list.form != ChannelListForm::Range)
            lastInverted = channel;
    }
    return list;
}

bool moveFits(long long first, long long last, long long target)
{
    // target + last - first is the last destination: moving 500-510 to 505 would end at 515, so it
    // does not fit.
    return isChannel(first) && isChannel(last) && first <= last && isChannel(target) && isChannel(target + last - first);
}

void moveChannels(Desk& desk, int first, int last, int target, const SceneDataMove& sceneData)
{
    const auto moveOne = [&](int source, int destination) {
        desk.functionName.set(destination, desk.functionName[source]);
        desk.functionName.set(source, "");
        auto& from = desk.namedValues[source];
        auto& to = desk.namedValues[destination];
        for (std::size_t slot = 0; slot < from.size(); ++slot) {
            // Only named slots move; a destination slot whose source slot is empty keeps its own
            // value.
            if (from[slot].name.empty())
                continue;
            to[slot] = from[slot];
            from[slot] = NamedValue{};
        }
        if (sceneData)
            sceneData(source, destination);
    };
    const int count = last - first;
    // Moving down copies from the front and moving up copies from the back, so overlapping
    // channels are read before they are overwritten. For example, moving 1-3 to 2 moves 3 to 4,
    // then 2 to 3, then 1 to 2. A target equal to first moves nothing.
    if (target < first) {
        for (int k = 0; k <= count; ++k)
            moveOne(first + k, target + k);
    } else if (target > first) {
        for (int k = count; k >= 0; --k)
            moveOne(first + k, target + k);
    }
}

} // namespace corvela

namespace corvela {

void SixteenBitAxis::apply(Desk& desk, int position) const
{
    if (!active())
        return;
    // The sign is dropped: a position of -40000 becomes 40000, which gives coarse 156 and fine 64.
    const auto split = split16(position < 0 ? -position : position);
    desk.level[coarse] = static_cast<std::uint8_t>(split.coarse);
    desk.level[fine] = static_cast<std::uint8_t>(split.fine);
}

std::optional<SixteenBitAxis> axisFromTexts(const std::string& coarse, const std::string& fine)
{
    const auto read = [](const std::string& text) -> std::optional<int> {
        const auto number = parseInteger(text);
        if (number && (*number == -1 || isChannel(*number)))
            return static_cast<int>(*number);
        return std::nullopt;
    };
    const auto coarseChannel = read(coarse);
    const auto fineChannel = read(fine);
    // A "-1" in one text and a channel in the other still gives an axis, but an inactive one.
    if (!coarseChannel || !fineChannel)
        return std::nullopt;
    return SixteenBitAxis{*coarseChannel, *fineChannel};
}

} // namespace corvela
