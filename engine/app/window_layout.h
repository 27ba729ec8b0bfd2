#pragma once
// Where the console and the scene desk open: each scaled to the screen, and side by side so
// the console never covers the desk's quick-call buttons and list.

#include "app/start_settings.h"

namespace corvela {

// The sizes the two windows are designed for.
inline constexpr int kConsoleDesignWidth = 834;
inline constexpr int kConsoleDesignHeight = 577;
inline constexpr int kSceneDeskDesignWidth = 420;
inline constexpr int kSceneDeskDesignHeight = 540;

// The scene desk grows with the screen width (1280 pixels design it at 1:1), 1 to 2.
double sceneDeskScale(int screenWidth);
// The console takes what the scene desk leaves of the width and most of the height, 1 to 2.
double consoleScale(int screenWidth, int screenHeight);

// When the console and the scene desk overlap and the area has room for both side by side,
// the console goes to the top left and the desk beside it; otherwise both stay.
struct ConsoleAndSceneDesk {
    WindowGeometry console;
    WindowGeometry sceneDesk;
};
ConsoleAndSceneDesk besideEachOther(const ConsoleAndSceneDesk& placed, int areaWidth);

} // namespace corvela
