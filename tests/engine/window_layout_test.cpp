/*
 * Checks besideEachOther, the function that moves the console and scene desk windows apart inside
 * the frame's client area. The first test reads the start settings of each language template and
 * works out each window's opening size from its template geometry and the scaled design size of
 * its controls. It then places the pair on six screen sizes and expects no overlap and both
 * windows inside the area. The second test pins down the cases where the windows are left
 * untouched and the exact positions when they are moved.
 */
#include "app/start_settings.h"
#include "app/window_layout.h"
#include "files/text_file.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvela {
namespace {

// What the frame's client area leaves of a screen (menu bar, status bar) and what a child
// window's frame adds around its contents: generous figures of a desktop without panels.
constexpr int kFrameBarsHeight = 60;
// Added to the scaled design size so that the frame's borders and title bar are counted in a child
// window's outer size.
constexpr int kChildFrameWidth = 10;
constexpr int kChildFrameHeight = 32;

// Rectangles overlap only where their insides meet: the comparisons are strict, so a window whose
// left edge equals the other's right edge (left 900 next to width 900 at 0) does not count.
bool overlap(const WindowGeometry& a, const WindowGeometry& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

// The templates' console and scene desk, opened as the start-up opens them on a screen.
TEST(WindowLayoutTest, TemplatesOpenTheConsoleBesideTheSceneDeskOnEveryCommonScreen)
{
    // A screen's full pixel size, from which the client area below is derived.
    struct Screen {
        int width;
        int height;
    };
    // Each template folder below the data directory holds its own start settings, so every
    // language is checked separately.
    for (const char* language : {"corvela.de", "corvela.uk", "corvela.fr", "corvela.es"}) {
        const StartSettings settings = readStartSettings(std::filesystem::path(CORVELA_DATA) / language);
        for (const Screen screen : {Screen{1366, 768}, Screen{1400, 900}, Screen{1600, 900}, Screen{1920, 1080},
                 Screen{2560, 1440}, Screen{3840, 2160}}) {
            const int areaWidth = screen.width;
            // The client area keeps the full width but loses the frame's menu and status bars in
            // height.
            const int areaHeight = screen.height - kFrameBarsHeight;
            // Qualified because the local variable of the same name hides the function inside this
            // scope.
            const double consoleScale = corvela::consoleScale(screen.width, screen.height);
            const double deskScale = sceneDeskScale(screen.width);
            // A window opens at its template size, never smaller than its controls need.
            WindowGeometry console = settings.console;
            console.width = std::max(console.width,
                static_cast<int>(kConsoleDesignWidth * consoleScale) + kChildFrameWidth);
            // Unlike the width and the desk's size, the console's height is set to the scaled
            // design height and does not keep a larger template height.
            console.height = static_cast<int>(kConsoleDesignHeight * consoleScale) + kChildFrameHeight;
            WindowGeometry desk = settings.sceneDesk;
            desk.width = std::max(desk.width, static_cast<int>(kSceneDeskDesignWidth * deskScale) + kChildFrameWidth);
            desk.height = std::max(desk.height, static_cast<int>(kSceneDeskDesignHeight * deskScale) + kChildFrameHeight);

            const auto placed = besideEachOther({console, desk}, areaWidth);
            const std::string where = std::string(language) + " on " + std::to_string(screen.width) + "x" +
                std::to_string(screen.height);
            // The message names the template and screen, for example "corvela.de on 1366x768", so
            // a failure shows which combination broke.
            EXPECT_FALSE(overlap(placed.console, placed.sceneDesk)) << where;
            for (const auto& window : {placed.console, placed.sceneDesk}) {
                EXPECT_GE(window.left, 0) << where;
                EXPECT_LE(window.left + window.width, areaWidth) << where;
                // Only the bottom edge is checked against the area height; the left edge is
                // checked against zero and the right edge against the area width.
                EXPECT_LE(window.top + window.height, areaHeight) << where;
            }
        }
    }
}

TEST(WindowLayoutTest, WindowsThatDoNotOverlapOrDoNotFitStayWhereTheyWere)
{
    // Geometries are given as width, height, left, top.
    const WindowGeometry console{900, 600, 10, 10};
    const WindowGeometry farAway{400, 500, 950, 10};
    // The far-away window starts at 950, right of the console's right edge at 10 + 900 = 910, so
    // nothing overlaps and nothing moves.
    EXPECT_EQ(besideEachOther({console, farAway}, 1400).sceneDesk, farAway);
    const WindowGeometry covered{400, 500, 100, 10};
    // The overlapping pair needs 900 + 400 = 1300 pixels side by side, more than 1200, so both
    // keep their old places.
    const auto tooNarrow = besideEachOther({console, covered}, 1200);
    EXPECT_EQ(tooNarrow.console, console);
    EXPECT_EQ(tooNarrow.sceneDesk, covered);
    // With 1400 pixels the pair fits: the console goes to the top-left corner and the desk starts
    // at its right edge, 900.
    const auto apart = besideEachOther({console, covered}, 1400);
    EXPECT_EQ(apart.console, (WindowGeometry{900, 600, 0, 0}));
    EXPECT_EQ(apart.sceneDesk, (WindowGeometry{400, 500, 900, 0}));
}

} // namespace
} // namespace corvela
