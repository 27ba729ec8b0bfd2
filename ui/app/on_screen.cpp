#include "app/on_screen.h"

namespace corvela {
namespace {

int watchers = 0;
// Starts at 1, so a sight never found (found at 0) is never taken for a remembered one.
quint64 sightChanges = 1;

} // namespace

void watchSightChanges(bool watching)
{
    watchers += watching ? 1 : -1;
    ++sightChanges;
}

void noteSightEvent(const QObject* watched, const QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
        if (watched->isWidgetType())
            ++sightChanges;
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ZOrderChange:
    case QEvent::ParentChange:
    case QEvent::WindowStateChange:
    case QEvent::Expose:
        ++sightChanges;
        break;
    default:
        break;
    }
}

QRegion RememberedSight::of(const QWidget* widget)
{
    if (watchers <= 0)
        ++sightChanges; // nobody counts the changes: every ask may find another part
    if (foundAt_ != sightChanges) {
        seen_ = uncoveredRegion(widget);
        foundAt_ = sightChanges;
    }
    return seen_;
}

} // namespace corvela
