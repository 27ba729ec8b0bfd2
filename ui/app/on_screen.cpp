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

void noteSightEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ZOrderChange:
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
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
        return uncoveredRegion(widget);
    if (foundAt_ != sightChanges) {
        seen_ = uncoveredRegion(widget);
        foundAt_ = sightChanges;
    }
    return seen_;
}

} // namespace corvela
