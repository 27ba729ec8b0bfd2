#pragma once
// A window's state as the settings, group and device files store it.

namespace corvela {

inline constexpr int kWindowMaximised = 0;
inline constexpr int kWindowMinimised = 1;
inline constexpr int kWindowNormal = 2;

} // namespace corvela
