#pragma once
// Whole-channel operations: inverting channels and moving channels to other numbers together
// with their names, named values and scene data.

#include "console/channel_list.h"
#include "output/desk.h"

#include <functional>
#include <optional>
#include <string>

namespace corvela {

// Inverts the channels the answer names, or none when any part of it is wrong. A single number
// or a list sets the last channel inverted; a range leaves it.
ChannelList invertChannels(Desk& desk, const std::string& answer, int& lastInverted);

// Moves channels first..last so that first lands on target. Overlapping ranges move in the
// order that keeps every channel. sceneData moves the stored scene values and memberships of
// one channel to another.
using SceneDataMove = std::function<void(int source, int destination)>;
void moveChannels(Desk& desk, int first, int last, int target, const SceneDataMove& sceneData);

// Every channel of the source and of the target range lies in 1..510.
bool moveFits(long long first, long long last, long long target);

// The 16-bit pan/tilt split: coarse byte and fine byte of a 16-bit value.
struct Split16 {
    int coarse = 0;
    int fine = 0;
};
constexpr Split16 split16(int value)
{
    return {value / 256, value % 256};
}

} // namespace corvela

namespace corvela {

// One axis of the 16-bit pan/tilt window: a coarse and a fine channel; -1 switches it off.
struct SixteenBitAxis {
    int coarse = -1;
    int fine = -1;

    bool active() const { return coarse != -1 && fine != -1; }
    // Fader position -65535 (top) .. 0 (bottom) onto the two channels.
    void apply(Desk& desk, int position) const;
};

// The channel pair typed for an axis; "-1" (a cancelled prompt) switches the axis off.
// Nothing when either text is neither "-1" nor a channel 1..510.
std::optional<SixteenBitAxis> axisFromTexts(const std::string& coarse, const std::string& fine);

} // namespace corvela
