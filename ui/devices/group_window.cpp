#include "devices/group_window.h"

#include "app/main_frame.h"
#include "app/program.h"
#include "devices/fader_assignment.h"
#include "scenes/scene_commands.h"

#include <QStatusBar>

namespace corvela {

namespace {

constexpr int kBoxTop = 8;
constexpr int kAreaShownLeft = 296;
constexpr int kAreaHiddenLeft = 8;
constexpr int kColumnPitch = 40;
constexpr int kStatusHeight = 26;
constexpr int kWindowHeight = kBoxTop + 543 + kStatusHeight + 33;

} // namespace

GroupWindow::GroupWindow(Program& program, int group)
    : FaderWindow(program, kGroupColumns, "FNR", false), group_(group)
{
    setObjectName(QStringLiteral("grp%1").arg(group));
    area_->move(8, 8);
    for (int number = 1; number <= kGroupColumns; ++number)
        column(number)->setValueText("000");

    addMenuCommand(windowMenu_, "menuGroupName", "&Gruppenname", [this] { askName(); });
    addMenuCommand(windowMenu_, "menuChannelAssignment", "&Kanalzuordnungen", [this] { askChannels(); });
    addMenuCommand(windowMenu_, "menuTrackballAssignment", "&Trackballzuordnung", [this] { askTrackballChannels(); });
    addMenuCommand(windowMenu_, "menuBackgroundColor", "Hintergrund&farbe", [this] { chooseAreaColour(); });
    auto* sceneMenu = windowMenu_->addMenu("F&aderzuordnung-Szene");
    sceneMenu->setObjectName("menuSceneFaderAssignment");
    addMenuCommand(sceneMenu, "menuAssignAllFaders", "&Alle Fader zuordnen", [this] { markAllChannels(true); });
    addMenuCommand(sceneMenu, "menuClearAssignments", "&Zuordnungen aufheben", [this] { markAllChannels(false); });
    addMenuCommand(windowMenu_, "menuCreateScene", "S&zene erstellen", [this] { program_.sceneCommands->createScene(); });
    areaVisibleItem_ =
        addMenuCommand(windowMenu_, "menuTrackballAreaVisible", "Trackball Area &sichtbar", [this] { toggleAreaVisible(); });
    areaVisibleItem_->setCheckable(true);
    applySetup();
}

GroupSetup& GroupWindow::groupSetup()
{
    return program_.groups[static_cast<std::size_t>(group_ - 1)];
}

void GroupWindow::keepPlace()
{
    const QWidget* outer = parentWidget() ? parentWidget() : this;
    groupSetup().place = {outer->width(), outer->height(), outer->x(), outer->y(),
        outer->isMaximized() ? kWindowMaximised : outer->isMinimized() ? kWindowMinimised : kWindowNormal};
}

void GroupWindow::placeColumns()
{
    const bool areaShown = area_->isVisibleTo(this);
    const int boxLeft = areaShown ? kAreaShownLeft : kAreaHiddenLeft;
    for (int number = 1; number <= columnCount(); ++number) {
        auto* placed = column(number);
        const int x = boxLeft + kColumnPitch * (number - 1);
        placeFixed(placed->valueLabel(), x + 11, kBoxTop + 40, 40, 16); // as wide as the fader: "r255" fits
        placed->fader()->setGeometry(x + 11, kBoxTop + 69, 40, 444);
        placed->button()->setGeometry(x + 21, kBoxTop + 513, 32, 22);
    }
    // The fader box reaches 20 past the last fader, the window 20 past the box.
    const int shown = static_cast<int>(channels_.size());
    const int boxWidth = shown ? 11 + kColumnPitch * (shown - 1) + 40 + 20 : 20;
    // Never narrower than the status bar's panels, so their texts never run into each other.
    const int width = std::max(boxLeft + boxWidth + 20, statusBar_->sizeHint().width());
    statusBar_->setGeometry(0, kWindowHeight - kStatusHeight, width, kStatusHeight);
    setLaidOutSize(QSize(width, kWindowHeight));
}

void GroupWindow::nameChanged()
{
    if (auto* item = program_.frame->menuItem("menuShowGroup" + std::to_string(group_)))
        item->setText(windowTitle());
}

} // namespace corvela
