#pragma once
// The geometry and state of a child window as the start settings, group, device and stage files
// keep them: the normal geometry (never a minimised strip) and the state code.

#include "app/main_frame.h"
#include "app/start_settings.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace corvela {

// The frame's child window around a window, or the window itself when it has none.
inline const QWidget* outerWindow(const QWidget* window)
{
    return window->parentWidget() ? window->parentWidget() : window;
}

// The one helper for a window's normal geometry: where and how large it stands when shown
// normally, also while it is minimised or maximised.
inline QRect normalGeometryOf(const QWidget* window)
{
    const QWidget* outer = outerWindow(window);
    if (const auto* child = qobject_cast<const ChildWindow*>(outer))
        return child->normalGeometry();
    return outer->geometry();
}

inline WindowGeometry geometryOf(const QWidget* window)
{
    const QRect normal = normalGeometryOf(window);
    return {normal.width(), normal.height(), normal.x(), normal.y()};
}

inline int windowStateCode(const QWidget* window)
{
    const QWidget* outer = outerWindow(window);
    return outer->isMaximized() ? kWindowMaximised : outer->isMinimized() ? kWindowMinimised : kWindowNormal;
}

inline WindowPlacement placementOf(const QWidget* window)
{
    return {geometryOf(window), windowStateCode(window)};
}

// Shows the window's child window in the state the code says (0 maximised, 1 minimised,
// 2 normal); any other code leaves it as it is.
inline void showInState(QWidget* window, int state)
{
    auto* child = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!child)
        return;
    window->show();
    if (state == kWindowMaximised)
        child->showMaximized();
    else if (state == kWindowMinimised)
        child->showMinimized();
    else if (state == kWindowNormal)
        child->showNormal();
}

} // namespace corvela
