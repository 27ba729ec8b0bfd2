/*
 * Builds one group window on top of FaderWindow. The constructor adds the group's menu commands.
 * placeColumns lays the fader columns out at their designed size, beside the trackball area when
 * it is shown, and records the natural width that later scaling starts from. When the operator
 * resizes the window, resizeEvent passes the new size to arrangeColumns, which rebuilds the
 * designed rectangles of every column plus the status bar and places the rescaled ones. The
 * group's setup and saved place live in program_.groups, found by the group's one-based number.
 */
#include "devices/group_window.h"

#include "app/layout_snapshot.h"
#include "app/main_frame.h"
#include "app/program.h"
#include "app/window_placement.h"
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
// 8 + 543 + 26 + 33 = 610; both layout passes use this as the designed height, so the status bar's
// designed top is 610 − 26 = 584.
constexpr int kWindowHeight = kBoxTop + 543 + kStatusHeight + 33;

} // namespace

GroupWindow::GroupWindow(Program& program, int group)
    : FaderWindow(program, kGroupColumns, "FNR", "000", false), group_(group)
{
    // The name joins "grp" and the number, so group 3 becomes "grp3".
    setObjectName(QStringLiteral("grp%1").arg(group));
    area_->move(8, 8);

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
    // Runs last, after every menu item, including the checkable trackball-area item, has been
    // made.
    applySetup();
}

GroupSetup& GroupWindow::groupSetup()
{
    // group_ counts from 1, so group 1 reads element 0 of program_.groups.
    return program_.groups[static_cast<std::size_t>(group_ - 1)];
}

void GroupWindow::keepPlace()
{
    // The setup's place is overwritten field by field from the window's current placement.
    const WindowPlacement placement = placementOf(this);
    groupSetup().place = {placement.geometry.width, placement.geometry.height, placement.geometry.left,
        placement.geometry.top, placement.state};
}

void GroupWindow::placeColumns()
{
    // The fader box starts at 296 when the trackball area is shown beside it, and at 8 when it is
    // hidden.
    const int boxLeft = area_->isVisibleTo(this) ? kAreaShownLeft : kAreaHiddenLeft;
    // The fader box reaches 20 past the last fader, the window 20 past the box.
    const int shown = static_cast<int>(channels_.size());
    // With 20 channels the box is 11 + 40·19 + 40 + 20 = 831 wide; with no channels it is 20.
    const int boxWidth = shown ? 11 + kColumnPitch * (shown - 1) + 40 + 20 : 20;
    // Never narrower than the status bar's panels, so their texts never run into each other.
    const int width = std::max(boxLeft + boxWidth + 20, statusBar_->sizeHint().width());
    // Continuing with 20 channels and the area shown: width is 296 + 831 + 20 = 1147 and
    // naturalWidth_ is 851, unless the status bar asks for more.
    naturalWidth_ = width - boxLeft;
    statusWidth_ = width;
    // Laying out at exactly the natural size places every control as designed.
    arrangeColumns(width, kWindowHeight);
    setLaidOutSize(QSize(width, kWindowHeight));
}

void GroupWindow::arrangeColumns(int width, int height)
{
    // There is nothing to scale from until placeColumns has set the natural width once.
    if (naturalWidth_ <= 0)
        return;
    const int boxLeft = area_->isVisibleTo(this) ? kAreaShownLeft : kAreaHiddenLeft;
    // Lefts counted from the fader box, which stays where it is beside the trackball area.
    WindowLayout design{naturalWidth_, kWindowHeight, {}};
    const int made = static_cast<int>(columns_.size());
    // Each column adds three rectangles, in the order label, fader, button, and the status bar
    // comes last; the read-back below depends on both orders.
    for (int number = 1; number <= made; ++number) {
        const int x = kColumnPitch * (number - 1);
        design.controls.push_back({40, 16, x + 11, kBoxTop + 40}); // as wide as the fader: "r255" fits
        design.controls.push_back({40, 444, x + 11, kBoxTop + 69});
        design.controls.push_back({32, 22, x + 21, kBoxTop + 513});
    }
    design.controls.push_back({statusWidth_, kStatusHeight, 0, kWindowHeight - kStatusHeight}); // its height and top
    // Only the part right of the box's left edge is scaled: the window width minus boxLeft against
    // naturalWidth_, and the height against 610.
    const auto scaled = rescaleControls(design, width - boxLeft, height);
    // A result of another length leaves every control where it was.
    if (scaled.size() != design.controls.size())
        return;
    for (int number = 1; number <= made; ++number) {
        auto* placed = column(number);
        // Each column's three rectangles start at three times its zero-based index, so column 3
        // reads entries 6, 7 and 8.
        const auto index = static_cast<std::size_t>(3 * (number - 1));
        const auto& label = scaled[index];
        const auto& fader = scaled[index + 1];
        const auto& button = scaled[index + 2];
        placeFixed(placed->valueLabel(), boxLeft + label.left, label.top, label.width, label.height);
        placed->fader()->setGeometry(boxLeft + fader.left, fader.top, fader.width, fader.height);
        placed->button()->setGeometry(boxLeft + button.left, button.top, button.width, button.height);
    }
    const auto& status = scaled.back();
    statusBar_->setGeometry(0, status.top, std::max(width, statusWidth_), status.height); // the whole width
}

void GroupWindow::resizeEvent(QResizeEvent* event)
{
    FaderWindow::resizeEvent(event);
    // Resized by the operator, the faders fill the window; G4 follows only while zoom is on.
    if (layingOut() || !program_.frame || (group_ == 4 && !program_.frame->zoomOn()))
        return;
    // The whole current window size goes to the scaling, so the columns stretch or shrink with it.
    arrangeColumns(width(), height());
}

void GroupWindow::nameChanged()
{
    // The show-group menu item for this group, for example "menuShowGroup7", takes the window
    // title; when no such item exists, nothing changes.
    if (auto* item = program_.frame->menuItem("menuShowGroup" + std::to_string(group_)))
        item->setText(windowTitle());
}

} // namespace corvela
