#pragma once
// Whether anything of a widget can be seen: shown, its top-level window exposed on the screen, and
// not wholly covered by the widgets stacked above it or above its ancestors (child windows of the
// frame, the prompt panel). Windows that draw at every output tick draw nothing while this is
// false; what they missed is drawn when they come into sight (Qt paints what is exposed) or at
// the next tick. Every widget above counts as covering, which holds for the frame's child windows;
// cheaper than QWidget::visibleRegion(), which also takes away the widget's own children.

#include <QRegion>
#include <QWidget>
#include <QWindow>

namespace corvela {

// The part of the widget in sight, in its own coordinates.
inline QRegion uncoveredRegion(const QWidget* widget)
{
    if (!widget->isVisible())
        return {};
    const QWidget* top = widget->window();
    const QWindow* window = top->windowHandle();
    if (!window || !window->isExposed())
        return {};
    const QPoint origin = widget->mapTo(top, QPoint());
    QRegion seen(QRect(origin, widget->size()));
    for (const QWidget* child = widget; child != top; child = child->parentWidget()) {
        const QWidget* parent = child->parentWidget();
        const QPoint parentOrigin = parent->mapTo(top, QPoint());
        seen &= QRect(parentOrigin, parent->size());
        bool above = false; // children later in the list are stacked above
        for (const QObject* object : parent->children()) {
            const auto* sibling = qobject_cast<const QWidget*>(object);
            if (above && sibling && !sibling->isWindow() && sibling->isVisible())
                seen -= sibling->geometry().translated(parentOrigin);
            above = above || object == child;
        }
        if (seen.isEmpty())
            return {};
    }
    return seen.translated(-origin);
}

inline bool onScreen(const QWidget* widget)
{
    return !uncoveredRegion(widget).isEmpty();
}

} // namespace corvela
