/*
 * Keeps one WindowLayout per window in a vector, where each position is the index add returns. It
 * also scales a recorded layout to a new window size. replace ignores an index outside the vector
 * and window returns nullptr for one, so a stale index changes nothing.
 */
#include "app/layout_snapshot.h"

#include <cmath>

namespace corvela {

int LayoutSnapshot::add(WindowLayout layout)
{
    windows_.push_back(std::move(layout));
    return size() - 1;
}

void LayoutSnapshot::replace(int index, WindowLayout layout)
{
    if (index >= 0 && index < size())
        windows_[static_cast<std::size_t>(index)] = std::move(layout);
}

const WindowLayout* LayoutSnapshot::window(int index) const
{
    if (index < 0 || index >= size())
        return nullptr;
    return &windows_[static_cast<std::size_t>(index)];
}

std::vector<ControlRect> rescaleControls(const WindowLayout& snapshot, int width, int height)
{
    if (snapshot.width == 0 || snapshot.height == 0)
        return {};
    // Each factor is the new size over the recorded size, per axis. Resizing a 200-wide snapshot
    // to 300 gives fx 1.5, so a control 15 wide at left 7 becomes 22 wide at 10, since 22.5 and
    // 10.5 both round to even.
    const double fx = static_cast<double>(width) / snapshot.width;
    const double fy = static_cast<double>(height) / snapshot.height;
    const auto scaled = [](int value, double factor) { return static_cast<int>(std::nearbyint(value * factor)); };
    std::vector<ControlRect> result;
    result.reserve(snapshot.controls.size());
    for (const auto& control : snapshot.controls)
        result.push_back({scaled(control.width, fx), scaled(control.height, fy), scaled(control.left, fx),
            scaled(control.top, fy)});
    return result;
}

} // namespace corvela
