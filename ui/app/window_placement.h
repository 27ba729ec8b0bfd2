#pragma once
// The geometry and state of a child window as the start settings keep them.

#include "app/start_settings.h"

#include <QWidget>

namespace corvela {

// The frame's child window around a window, or the window itself when it has none.
inline const QWidget* outerWindow(const QWidget* window)
{
    return window->parentWidget() ? window->parentWidget() : window;
}

inline WindowGeometry geometryOf(const QWidget* window)
{
    const QWidget* outer = outerWindow(window);
    return {outer->width(), outer->height(), outer->x(), outer->y()};
}

inline WindowPlacement placementOf(const QWidget* window)
{
    const QWidget* outer = outerWindow(window);
    const int state = outer->isMaximized() ? kWindowMaximised : outer->isMinimized() ? kWindowMinimised : kWindowNormal;
    return {geometryOf(window), state};
}

} // namespace corvela
