/*
 * Maps a column's fader position to levels and labels for group and device windows, and places the
 * trackball ball. Mastered channels show their output level and a master-scaled selection.
 * writeColumnLevel and releaseColumnFlash move every global-linked channel together and keep
 * globalLevel and globalChannel in step.
 */
#include "devices/column_levels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace corvela {

int columnShownLevel(const Desk& desk, int channel)
{
    return desk.mode[channel] == ChannelMode::Mastered ? desk.output[channel] : desk.level[channel];
}

std::string columnLabel(const Desk& desk, int channel)
{
    if (!isChannel(channel))
        return "0";
    return std::string(1, desk.flag[channel]) + std::to_string(columnShownLevel(desk, channel));
}

int columnSelection(const Desk& desk, int channel, int position)
{
    // Example: master 128 at position 0 gives 255 - 255 × 128 / 255 = 127.
    if (isChannel(channel) && desk.mode[channel] == ChannelMode::Mastered)
        return static_cast<int>(std::nearbyint(255.0 - (255.0 - position) * desk.master() / 255.0));
    return position;
}

void writeColumnLevel(Desk& desk, int channel, int position)
{
    if (!isChannel(channel))
        return;
    const auto level = static_cast<std::uint8_t>(desk.levelForPosition(channel, position));
    desk.level[channel] = level;
    if (desk.mode[channel] == ChannelMode::GlobalLinked) {
        desk.globalLevel = level;
        // Each linked channel converts the same position through its own levelForPosition, so an
        // inverted channel moves the other way.
        for (int linked = 1; linked <= kChannelCount; ++linked) {
            if (desk.mode[linked] == ChannelMode::GlobalLinked)
                desk.level[linked] = static_cast<std::uint8_t>(desk.levelForPosition(linked, position));
        }
    } else if (channel == desk.globalChannel + 1) {
        desk.globalLevel = level;
    }
}

void releaseColumnFlash(Desk& desk, int channel)
{
    if (!isChannel(channel))
        return;
    if (desk.mode[channel] != ChannelMode::GlobalLinked) {
        desk.level[channel] = desk.flashBackup[channel];
        return;
    }
    for (int linked = 1; linked <= kChannelCount; ++linked) {
        if (desk.mode[linked] == ChannelMode::GlobalLinked)
            desk.level[linked] = desk.flashBackup[linked];
    }
    desk.globalChannel = channel - 1;
    desk.globalLevel = desk.level[channel];
}

// x from 8..263 maps to 0..255 and y from 19..274 to 11..266.
BallPosition ballForMouse(int x, int y)
{
    return {std::clamp(x, 8, 263) - 8, std::clamp(y, 19, 274) - 8};
}

BallPosition ballForLevels(const Desk& desk, int xChannel, int yChannel)
{
    return {std::abs(desk.faderReference[xChannel] - desk.level[xChannel]),
        std::abs(desk.faderReference[yChannel] - desk.level[yChannel]) + kBallTopOffset};
}

} // namespace corvela
