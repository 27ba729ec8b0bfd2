#pragma once
// The layout snapshot behind "Zoom": the size of every child window and of each of its direct
// controls, so that a resized window can scale its controls from the sizes they had.

#include <vector>

namespace corvela {

struct ControlRect {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    bool operator==(const ControlRect&) const = default;
};

struct WindowLayout {
    int width = 0;
    int height = 0;
    std::vector<ControlRect> controls; // as many as the window has, in its control order
};

class LayoutSnapshot {
public:
    void clear() { windows_.clear(); }
    // Records a window and returns its index, which the window keeps as its tag.
    int add(WindowLayout layout);
    // Records a window again under its index, after it laid out its controls anew.
    void replace(int index, WindowLayout layout);
    const WindowLayout* window(int index) const;
    int size() const { return static_cast<int>(windows_.size()); }

private:
    std::vector<WindowLayout> windows_;
};

// The controls of a window scaled from the snapshot to the window's new size, rounded half to
// even; nothing when the snapshot has no size to scale from.
std::vector<ControlRect> rescaleControls(const WindowLayout& snapshot, int width, int height);

} // namespace corvela
