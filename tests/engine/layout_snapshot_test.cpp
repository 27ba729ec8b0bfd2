/*
 * Checks that rescaleControls scales each control rectangle by new over old window size with
 * halves rounded to even, and that LayoutSnapshot returns every added window whole under the index
 * add gave it.
 */
#include "app/layout_snapshot.h"

#include <gtest/gtest.h>

namespace corvela {
namespace {

TEST(LayoutSnapshot, ScalesEveryControlAndRoundsHalfToEven)
{
    WindowLayout layout{100, 200, {{10, 20, 30, 40}, {5, 5, 1, 3}}};
    const auto bigger = rescaleControls(layout, 150, 300);
    ASSERT_EQ(bigger.size(), 2u);
    EXPECT_EQ(bigger[0], (ControlRect{15, 30, 45, 60}));
    EXPECT_EQ(bigger[1], (ControlRect{8, 8, 2, 4})); // 7.5 -> 8, 1.5 -> 2, 4.5 -> 4
    // A stored width of 0 gives no controls.
    EXPECT_TRUE(rescaleControls(WindowLayout{0, 200, {{1, 1, 1, 1}}}, 10, 10).empty());
}

TEST(LayoutSnapshot, KeepsWindowsWithManyControlsWhole)
{
    LayoutSnapshot snapshot;
    WindowLayout device{400, 400, std::vector<ControlRect>(180, ControlRect{10, 10, 10, 10})};
    const int first = snapshot.add(device);
    const int second = snapshot.add(WindowLayout{50, 50, {{1, 2, 3, 4}}});
    EXPECT_EQ(snapshot.window(first)->controls.size(), 180u);
    EXPECT_EQ(snapshot.window(second)->controls.front(), (ControlRect{1, 2, 3, 4}));
    // Only 0 and 1 were handed out.
    EXPECT_EQ(snapshot.window(2), nullptr);
}

} // namespace
} // namespace corvela
