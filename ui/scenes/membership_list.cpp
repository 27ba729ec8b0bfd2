/*
 * Lists the channels that belong to one scene, each with its desk function name, and moves its
 * framed window out of another window's way. showMembers fills the list and shows it. The window's
 * geometry goes into the program's settings whenever the program hides it.
 */
#include "scenes/membership_list.h"

#include "app/window_placement.h"

#include "app/program.h"
#include "app/main_frame.h"
#include "scenes/scene_store.h"

#include <QHideEvent>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include <algorithm>

namespace corvela {

MembershipList::MembershipList(Program& program) : program_(program)
{
    setObjectName("Pfolg");
    setWindowTitle("Faderzugehörigkeit");
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName("membershipList");
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(list_);
    resize(300, 400);
}

void MembershipList::showMembers(int scene)
{
    // An invalid scene number leaves the list and the caption as they were.
    if (!isSceneNumber(scene))
        return;
    const QString caption = program_.frame->text(Slot::MembershipCaption) + ":" + QString::number(scene);
    setWindowTitle(caption);
    // When there is a parent window, it gets the same caption.
    if (auto* window = parentWidget())
        window->setWindowTitle(caption);
    list_->clear();
    const Scene& members = program_.scenes.scene(scene);
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        if (members.isMember(channel))
            list_->addItem(QStringLiteral("Fader %1: %2")
                               .arg(channel)
                               .arg(QString::fromStdString(program_.desk.functionName[channel])));
    }
    program_.frame->showChildWindow(this);
}

void MembershipList::clearMembers()
{
    list_->clear();
}

void MembershipList::keepClearOf(const QWidget* window)
{
    QWidget* own = parentWidget();
    if (!own || !own->parentWidget())
        return;
    const QRect area = own->parentWidget()->rect();
    const QRect other = outerWindow(window)->geometry();
    const QRect placed = own->geometry();
    if (!placed.intersects(other))
        return;
    const int roomRight = area.right() - other.right();
    const int roomLeft = other.left() - area.left();
    int left = 0;
    // Example: with an area whose right edge is 999, another window whose right edge is 699 and a
    // list 300 wide, roomRight is 300. That is enough, so the list moves to left 700.
    if (roomRight >= placed.width())
        left = other.right() + 1;
    else if (roomLeft >= placed.width())
        left = other.left() - placed.width();
    else // no room on either side: as far over as the frame allows
        left = roomRight >= roomLeft ? area.right() + 1 - placed.width() : area.left();
    // The top follows the other window's top, kept inside the area. The max keeps the clamp range
    // valid when the list is taller than the area.
    const int top = std::clamp(other.top(), area.top(), std::max(area.top(), area.bottom() + 1 - placed.height()));
    own->move(left, top);
}

void MembershipList::storeGeometry()
{
    program_.settings.membershipList = geometryOf(this);
}

void MembershipList::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Only hides made by the program store the geometry; hides that come from the window system,
    // such as minimising, do not.
    if (!event->spontaneous())
        storeGeometry();
}

} // namespace corvela
