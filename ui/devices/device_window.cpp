/*
 * Shows one device as a fader window: its window menu, fader columns laid out in up to two rows of
 * 30, and an optional trackball area on the left. Its setup is looked up by number in
 * program_.devices each time it is needed. Most menu captions are copied from the matching items
 * of the first group window and taken again whenever the language changes. Renaming and deleting
 * go through DeviceCommands, so the device menu entry and the stage icon follow.
 */
#include "devices/device_window.h"

#include "app/extra_texts.h"
#include "app/main_frame.h"
#include "app/program.h"
#include "app/window_placement.h"
#include "app/texts.h"
#include "devices/device_commands.h"
#include "devices/fader_assignment.h"
#include "devices/group_window.h"
#include "scenes/scene_commands.h"

#include <QStatusBar>

namespace corvela {

namespace {

// Columns start right of the trackball area while it is shown, and at the window's edge otherwise.
constexpr int kAreaShownLeft = 296;
constexpr int kAreaHiddenLeft = 8;
constexpr int kRowColumns = 30;
constexpr int kPitch = 30;

// Device menu key and the key of the G1 item whose caption it shows.
struct CopiedItem {
    const char* key;
    const char* groupKey;
};
// Pairs of this window's item key and the group window's item key whose caption is copied; "t_vis"
// gets the device number appended here, since this window's area item is named per device.
constexpr std::array<CopiedItem, 7> kCopiedItems{{{"menuChannelAssignment", "menuChannelAssignment"}, {"menuTrackballAssignment", "menuTrackballAssignment"},
    {"menuBackgroundColor", "menuBackgroundColor"}, {"menuAssignAllFaders", "menuAssignAllFaders"},
    {"menuClearAssignments", "menuClearAssignments"}, {"menuCreateScene", "menuCreateScene"},
    {"t_vis", "menuTrackballAreaVisible"}}};

} // namespace

DeviceWindow::DeviceWindow(Program& program, int number)
    : FaderWindow(program, kDeviceColumns, "Flash", "  0", true), number_(number)
{
    setObjectName(QStringLiteral("Geraet%1").arg(number));
    area_->move(8, 8);
    statusBar_->hide();
    statusPanel(1)->setText("Y-Control: Fader1");

    addMenuCommand(windowMenu_, "menuGroupName", {}, [this] { askName(); });
    addMenuCommand(windowMenu_, "menuChannelAssignment", {}, [this] { askChannels(); });
    addMenuCommand(windowMenu_, "menuTrackballAssignment", {}, [this] { askTrackballChannels(); });
    addMenuCommand(windowMenu_, "menuBackgroundColor", {}, [this] { chooseAreaColour(); });
    addMenuCommand(windowMenu_, "menuAssignAllFaders", {}, [this] { markAllChannels(true); });
    addMenuCommand(windowMenu_, "menuClearAssignments", {}, [this] { markAllChannels(false); });
    addMenuCommand(windowMenu_, "menuCreateScene", {}, [this] { program_.sceneCommands->createScene(); });
    // Named "t_vis<number>", so each device window has its own area-visible item.
    areaVisibleItem_ = addMenuCommand(windowMenu_, QStringLiteral("t_vis%1").arg(number), {}, [this] { toggleAreaVisible(); });
    areaVisibleItem_->setCheckable(true);
    deleteItem_ = addMenuCommand(windowMenu_, "menuDeleteDevice", {},
        [this, number] { program_.deviceCommands->deleteDevice(number); });
    takeMenuCaptions();
    connect(program.frame, &MainFrame::languageChanged, this, [this] { takeMenuCaptions(); });
    applySetup();
}

FaderWindowSetup* DeviceWindow::setup()
{
    return program_.devices.find(number_);
}

WindowPlace DeviceWindow::place() const
{
    // Only the normal geometry is stored, always with the normal window state.
    const WindowGeometry normal = geometryOf(this);
    return {normal.width, normal.height, normal.left, normal.top, kWindowNormal};
}

void DeviceWindow::takeMenuCaptions()
{
    // With no first group window, the captions are left as they are.
    const GroupWindow* first = program_.groupWindows[0];
    for (const auto& copied : kCopiedItems) {
        const auto* source = first ? first->findChild<QAction*>(copied.groupKey) : nullptr;
        const QString key = copied.key == std::string_view("t_vis") ? QStringLiteral("t_vis%1").arg(number_) : copied.key;
        if (auto* item = windowMenu_->findChild<QAction*>(key); item && source)
            item->setText(source->text());
    }
    deleteItem_->setText(deleteDeviceCaption(*program_.frame));
    // A device is renamed as a device, not as a group.
    if (auto* rename = windowMenu_->findChild<QAction*>("menuGroupName"))
        rename->setText(qtText(extraText(program_.frame->language(), ExtraText::DeviceNameMenu)));
}

QString DeviceWindow::nameTitle() const
{
    return qtText(extraText(program_.frame->language(), ExtraText::DeviceNameTitle));
}

QString DeviceWindow::namePrompt() const
{
    return qtText(extraText(program_.frame->language(), ExtraText::DeviceNamePrompt));
}

void DeviceWindow::placeColumns()
{
    const int left = area_->isVisibleTo(this) ? kAreaShownLeft : kAreaHiddenLeft;
    for (int number = 1; number <= static_cast<int>(columns_.size()); ++number) {
        auto* placed = column(number);
        const int index = number - 1;
        const bool topRow = index < kRowColumns;
        // Indexes 0 to 29 fill the top row; index 30 and above restart at the left in the lower
        // row. Column 31 has index 30, so its x is left and its fader's top is 324.
        const int x = left + kPitch * (topRow ? index : index - kRowColumns);
        placeFixed(placed->valueLabel(), x + 16, topRow ? 10 : 300, 30, 16); // as wide as the fader: "r255" fits
        placed->fader()->setGeometry(x + 16, topRow ? 34 : 324, 30, 227);
        placed->button()->setGeometry(x + 21, topRow ? 266 : 555, 30, 22);
    }
    const int shown = static_cast<int>(channels_.size());
    const int inTopRow = std::min(shown, kRowColumns);
    // Width follows the top row: five columns with the area hidden give 8 + 30 × 4 + 71 = 199.
    // With no channels, the width is left + 40.
    const int width = shown ? left + kPitch * (inTopRow - 1) + 71 : left + 40;
    // A second row, needed only beyond 30 channels, nearly doubles the height.
    const int height = shown > kRowColumns ? 640 : 330;
    const bool areaShown = area_->isVisibleTo(this);
    setLaidOutSize(QSize(std::max(width, areaShown ? kAreaShownLeft : 0), height));
}

void DeviceWindow::resizeEvent(QResizeEvent* event)
{
    FaderWindow::resizeEvent(event);
    // Resized by the operator, the window's controls follow when zoom is on.
    if (!layingOut() && program_.frame)
        program_.frame->rescaleWindow(this);
}

void DeviceWindow::nameChanged()
{
    // Goes through DeviceCommands so the registry, the menu entry and the stage icon take the new
    // name.
    program_.deviceCommands->deviceRenamed(number_);
}

} // namespace corvela
