#pragma once
// A window's state as the settings, group and device files store it, and where a control
// stands inside its window.

namespace corvela {

inline constexpr int kWindowMaximised = 0;
inline constexpr int kWindowMinimised = 1;
inline constexpr int kWindowNormal = 2;

// Where a control stands inside its window: a synchronous group's panel, an LED-PAR desk, a
// stage icon.
struct ControlPlace {
    int left = 0;
    int top = 0;
    bool operator==(const ControlPlace&) const = default;
};

} // namespace corvela
