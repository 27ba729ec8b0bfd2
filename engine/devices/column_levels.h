#pragma once
// What a fader column of a group or device window shows and writes, and the trackball area's
// ball: the same fader convention as the console (position 0 at the top, level = |reference - position|).

#include "output/desk.h"

#include <string>

namespace corvela {

// The level a column's label shows: the output level for a mastered channel, else the level.
int columnShownLevel(const Desk& desk, int channel);
// The channel flag followed by the shown level.
std::string columnLabel(const Desk& desk, int channel);
// Upper end of the selection bar beside the fader: the position, or the master-scaled one.
int columnSelection(const Desk& desk, int channel, int position);
// The operator moved a fader to a position: the channel's level follows, and a global-linked
// channel carries every global-linked channel with it.
void writeColumnLevel(Desk& desk, int channel, int position);
// Flash button released: the level before the press comes back; a global-linked channel brings
// back every global-linked channel and becomes the global channel.
void releaseColumnFlash(Desk& desk, int channel);

// The ball: left edge 0..255, top edge 11..266 inside the trackball area.
inline constexpr int kBallTopOffset = 11;
struct BallPosition {
    int left = 0;
    int top = kBallTopOffset;
    bool operator==(const BallPosition&) const = default;
};
// A mouse position inside the area, clamped to where the ball can go.
BallPosition ballForMouse(int x, int y);
// Where the ball stands for the levels of its X and Y channels (both 1..510).
BallPosition ballForLevels(const Desk& desk, int xChannel, int yChannel);
// Fader positions the ball gives its X and Y channels; a normal channel is 255 at the left and top.
inline int xPositionOfBall(const BallPosition& ball) { return ball.left; }
inline int yPositionOfBall(const BallPosition& ball) { return ball.top - kBallTopOffset; }

} // namespace corvela
