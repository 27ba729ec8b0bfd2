#pragma once
// Whether anything of a widget can be seen: shown, its top-level window exposed on the screen, and
// not wholly covered by the widgets stacked above it or above its ancestors (child windows of the
// frame, the prompt panel). Windows that draw at every output tick draw nothing while this is
// false; what they missed is drawn when they come into sight (Qt paints what is exposed) or at
// the next tick. Every widget above counts as covering, which holds for the frame's child windows;
// cheaper than QWidget::visibleRegion(), which also takes away the widget's own children.

#include <QEvent>
#include <QMetaObject>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>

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
    QPoint childOrigin = origin;
    // Asked for every window at every output tick: regions are changed only where rectangles meet.
    for (const QWidget* child = widget; child != top; child = child->parentWidget()) {
        const QWidget* parent = child->parentWidget();
        const QPoint parentOrigin = childOrigin - child->pos();
        if (const QRect inside(parentOrigin, parent->size()); !inside.contains(seen.boundingRect()))
            seen &= inside;
        // Children later in the list are stacked above.
        const QObjectList& siblings = parent->children();
        for (auto above = std::find(siblings.begin(), siblings.end(), child) + 1; above < siblings.end(); ++above) {
            if (!(*above)->isWidgetType()) // cheaper than a cast through the meta-object
                continue;
            const auto* sibling = static_cast<const QWidget*>(*above);
            if (!sibling->isWindow() && sibling->isVisible()) {
                if (const QRect covering = sibling->geometry().translated(parentOrigin); seen.intersects(covering))
                    seen -= covering;
            }
        }
        if (seen.isEmpty())
            return {};
        childOrigin = parentOrigin;
    }
    return seen.translated(-origin);
}

inline bool onScreen(const QWidget* widget)
{
    return !uncoveredRegion(widget).isEmpty();
}

// What can change a part in sight: a widget shown, hidden, moved, resized, raised or lowered, a
// widget's child added or removed or given another parent, a window exposed or its state changed.
// The frame's event filter sees every event and counts these (noteSightEvent) while it watches;
// the children that timers and other helpers add to objects that are no widgets do not count.
void watchSightChanges(bool watching);
void noteSightEvent(const QObject* watched, const QEvent* event);

// A widget's part in sight, found again only after a change that could move it: asked at every
// output tick, it is otherwise found over and over while nothing moves. Without a frame watching,
// it is found every time.
class RememberedSight {
public:
    QRegion of(const QWidget* widget);
    // Changes each time the part is found again: what was worked out from it holds while this stays.
    quint64 foundAt() const { return foundAt_; }

private:
    quint64 foundAt_ = 0;
    QRegion seen_;
};

// Controls a window left undrawn while they were out of sight catch up once anything of the
// window is painted: one queued redraw, however many paints come before it. Kept by the window.
class SightCatchUp {
public:
    void setBehind(bool behind) { behind_ = behind; }
    void painted(QWidget* window, const std::function<void()>& redraw)
    {
        if (!behind_ || pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(window, [this, redraw] {
            pending_ = false;
            redraw();
        }, Qt::QueuedConnection);
    }

private:
    bool behind_ = false;
    bool pending_ = false;
};

} // namespace corvela
