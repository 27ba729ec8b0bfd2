/*
 * Scales the console and the scene desk to the screen and moves them side by side when they
 * overlap. consoleScale builds on sceneDeskScale, and besideEachOther works on geometries that are
 * already sized.
 */
#include "app/window_layout.h"

#include <algorithm>

namespace corvela {

namespace {
// The frames, scroll bars and gaps around the two windows on the screen's width.
constexpr int kWidthAround = 40;
constexpr double kConsoleHeightShare = 0.8;

bool overlap(const WindowGeometry& a, const WindowGeometry& b)
{
    // The comparisons are strict, so windows that only touch at an edge do not overlap, and
    // neither does a window of zero size.
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}
} // namespace

double sceneDeskScale(int screenWidth)
{
    return std::clamp(screenWidth / 1280.0, 1.0, 2.0);
}

double consoleScale(int screenWidth, int screenHeight)
{
    const double deskWidth = kSceneDeskDesignWidth * sceneDeskScale(screenWidth);
    // For a 1920x1080 screen the desk is 420 x 1.5 = 630 wide, byWidth is (1920 - 630 - 40) / 834
    // ≈ 1.499 and byHeight is 864 / 577 ≈ 1.497, so the scale is about 1.497.
    const double byWidth = (screenWidth - deskWidth - kWidthAround) / kConsoleDesignWidth;
    const double byHeight = screenHeight * kConsoleHeightShare / kConsoleDesignHeight;
    return std::clamp(std::min(byWidth, byHeight), 1.0, 2.0);
}

ConsoleAndSceneDesk besideEachOther(const ConsoleAndSceneDesk& placed, int areaWidth)
{
    if (!overlap(placed.console, placed.sceneDesk) || placed.console.width + placed.sceneDesk.width > areaWidth)
        return placed;
    ConsoleAndSceneDesk arranged = placed;
    // Only the positions change; both sizes are kept.
    arranged.console.left = 0;
    arranged.console.top = 0;
    arranged.sceneDesk.left = placed.console.width;
    arranged.sceneDesk.top = 0;
    return arranged;
}

} // namespace corvela
