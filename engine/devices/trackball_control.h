#pragma once
// The stand-alone trackball window's logic: one X and one Y channel of the whole universe, each
// with up to 60 further channels driven alongside, moved by mouse or arrow keys.

#include "devices/column_levels.h"
#include "output/desk.h"

#include <string>
#include <vector>

namespace corvela {

inline constexpr std::size_t kTrackballExtraChannels = 60;

enum class ArrowKey { Left, Right, Up, Down };

struct TrackballControl {
    int xChannel = 0; // 0: none
    int yChannel = 0;
    std::vector<int> extraX; // driven like the X channel
    std::vector<int> extraY;
    std::string xAnswer; // the last answers, offered again
    std::string yAnswer;
    bool dragging = false; // while set, the ball leaves the levels alone
    BallPosition ball{116, kBallTopOffset};

    bool assigned() const { return isChannel(xChannel) && isChannel(yChannel); }
    // The ball at a mouse position in the area (left button held); false when no channels are set.
    bool moveByMouse(Desk& desk, int x, int y);
    // An arrow key, one step or ten with Shift; false when no channels are set.
    bool moveByKey(Desk& desk, ArrowKey key, bool shift);
    // The ball goes where the levels of the X and Y channels put it, unless it is being dragged.
    void followLevels(const Desk& desk);

private:
    void writeLevels(Desk& desk) const;
};

} // namespace corvela
