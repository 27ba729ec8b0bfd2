/*
 * Shows which channels belong to one scene as a list window opened from the frame. showMembers
 * fills the list and hands the widget to the frame to show, clearMembers empties it, and a hide
 * asked for by the program saves the outer window's size and place into the program's settings.
 */
#include "scenes/tpfolg.h"

#include "app/program.h"
#include "app/tdmxmdi.h"
#include "scenes/scene_store.h"

#include <QHideEvent>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace corvela {

TPfolg::TPfolg(Program& program) : program_(program)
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

void TPfolg::showMembers(int scene)
{
    if (!isSceneNumber(scene))
        return;
    // The caption is the frame's text for that number, a colon and the scene, e.g. scene 12 ends
    // in ":12"; the outer window, when there is one, gets the same title.
    const QString caption = program_.frame->text(109) + ":" + QString::number(scene);
    setWindowTitle(caption);
    if (auto* window = parentWidget())
        window->setWindowTitle(caption);
    list_->clear();
    const Scene& members = program_.scenes.scene(scene);
    // Channels count from 1 to kChannelCount inclusive, so functionName is read at index
    // kChannelCount too; an empty scene leaves the list empty.
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        if (members.isMember(channel))
            list_->addItem(QStringLiteral("Fader %1: %2")
                               .arg(channel)
                               .arg(QString::fromStdString(program_.desk.functionName[channel])));
    }
    program_.frame->showChildWindow(this);
}

void TPfolg::clearMembers()
{
    list_->clear();
}

void TPfolg::storeGeometry()
{
    const QWidget* window = parentWidget() ? parentWidget() : this;
    // Stored as width, height, x, y, taken from the outer window when the list sits in one.
    program_.settings.membershipList = {window->width(), window->height(), window->x(), window->y()};
}

void TPfolg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hides the window system makes by itself are spontaneous and skipped; only a hide the program
    // asks for stores the geometry.
    if (!event->spontaneous())
        storeGeometry();
}

} // namespace corvela
