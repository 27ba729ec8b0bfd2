#pragma once
// Whether anything of a widget can be seen: shown, not fully covered by the windows above it, and
// its top-level window exposed on the screen. Windows that draw at every output tick draw nothing
// while this is false; what they missed is drawn when they come into sight (Qt paints what is
// exposed) or at the next tick.

#include <QWidget>
#include <QWindow>

namespace corvela {

inline bool onScreen(const QWidget* widget)
{
    if (!widget->isVisible())
        return false;
    const QWindow* window = widget->window()->windowHandle();
    return window && window->isExposed() && !widget->visibleRegion().isEmpty();
}

} // namespace corvela
