/*
 * Moves the trackball's ball by mouse drag or arrow keys and writes its X and Y positions as desk
 * levels of the X channel, the Y channel and each extra channel. followLevels works the other way
 * and puts the ball where the X and Y levels place it. Once a mouse move has set dragging,
 * followLevels leaves the ball alone.
 */
#include "devices/trackball_control.h"

#include <cstdlib>

namespace corvela {

bool TrackballControl::moveByMouse(Desk& desk, int x, int y)
{
    if (!assigned())
        return false;
    // With dragging set, followLevels stops replacing the ball the mouse has just placed.
    dragging = true;
    ball = ballForMouse(x, y);
    writeLevels(desk);
    return true;
}

bool TrackballControl::moveByKey(Desk& desk, ArrowKey key, bool shift)
{
    if (!assigned())
        return false;
    // One step, and with Shift nine more only where they fit whole.
    auto& left = ball.left;
    auto& top = ball.top;
    switch (key) {
    case ArrowKey::Right:
        if (left <= 254)
            ++left;
        // X stays within 0..255. For example, at 245 Shift gives 246 and then 255, but at 250 only
        // the single step to 251 is taken.
        if (shift && left <= 246)
            left += 9;
        break;
    case ArrowKey::Left:
        if (left >= 1)
            --left;
        if (shift && left >= 9)
            left -= 9;
        break;
    case ArrowKey::Down:
        // Top is bounded at 266 going down and at kBallTopOffset going up; unlike X, the Shift
        // jump is only tried when the single step was taken.
        if (top <= 265) {
            ++top;
            if (shift && top <= 255)
                top += 9;
        }
        break;
    case ArrowKey::Up:
        if (top > kBallTopOffset) {
            --top;
            if (shift && top >= 20)
                top -= 9;
        }
        break;
    }
    writeLevels(desk);
    return true;
}

void TrackballControl::writeLevels(Desk& desk) const
{
    const auto write = [&desk](int channel, int position) {
        // Channels that fail isChannel, such as 0 for none, are skipped and get no level.
        if (isChannel(channel))
            desk.level[channel] = static_cast<std::uint8_t>(desk.levelForPosition(channel, position));
    };
    write(xChannel, xPositionOfBall(ball));
    write(yChannel, yPositionOfBall(ball));
    for (const int channel : extraX)
        write(channel, xPositionOfBall(ball));
    for (const int channel : extraY)
        write(channel, yPositionOfBall(ball));
}

void TrackballControl::followLevels(const Desk& desk)
{
    if (!dragging && assigned())
        ball = ballForLevels(desk, xChannel, yChannel);
}

} // namespace corvela
