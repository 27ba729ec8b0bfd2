/*
 * Tests the stage plan window: the icons that follow the desk's devices, where they are placed and
 * how Arrange lines them up, and dragging them. They also cover each icon's context menu, which
 * puts named values on its channels, removing icons, saving the stage and its icons to files,
 * restoring them with a device group after a restart, and refusing faulty stage files. Devices are
 * created through the menu with queued answers. Stage files are plain text lines, such as x, y,
 * width and height in .stg and an icon's position in .sgd.
 */
#include "program_fixture.h"

#include "devices/device_commands.h"
#include "devices/device_window.h"
#include "devices/stage_plan_window.h"
#include "files/text_file.h"

#include <QContextMenuEvent>
#include <QMdiSubWindow>

namespace corvela::testing {
namespace {

class StagePlanTest : public ProgramTest {
protected:
    StagePlanWindow& stage() { return *program->stagePlan; }
    std::filesystem::path stages() { return folder / "Stages"; }

    // Queues the two typed answers, the name and then the channels, before triggering the menu,
    // which asks for them in that order.
    void newDevice(const QString& name, const QString& channels)
    {
        answerInOrder({{Reply::Type, name}, {Reply::Type, channels}});
        frame().menuItem("menuNewDevice")->trigger();
    }
    void showStage()
    {
        frame().menuItem("menuShowStage")->trigger();
        ASSERT_TRUE(stage().isVisible());
    }
    // Actions live in the window's StagePopup menu, so they can be triggered without opening it.
    QAction* stageItem(const char* name) { return stage().findChild<QMenu*>("StagePopup")->findChild<QAction*>(name); }
    // Sends a mouse context-menu event at point (5, 5) of the icon, then returns the FixturePopup
    // menu the window built for it.
    QMenu* openIconMenu(int device)
    {
        StageIcon* icon = stage().icon(device);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), icon->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(icon, &event);
        return stage().findChild<QMenu*>("FixturePopup");
    }
    // A press at the grab point, a move and a release at the drop point, in stage coordinates.
    static void drag(StageIcon* icon, QPoint grab, QPoint drop, Qt::KeyboardModifiers modifiers)
    {
        // The grab point goes to mousePress as it is, so it is read relative to the icon.
        QTest::mousePress(icon, Qt::LeftButton, modifiers, grab);
        // Converts the drop point from stage coordinates to icon coordinates: an icon at (40, 100)
        // and a drop at (300, 200) give (260, 100).
        const QPoint local = drop - icon->pos();
        // A move with no button changing but the left button held, with the same modifiers as the
        // press.
        QMouseEvent move(QEvent::MouseMove, local, icon->mapToGlobal(local), Qt::NoButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(icon, &move);
        QTest::mouseRelease(icon, Qt::LeftButton, modifiers, drop - icon->pos());
    }
    QImage fileImage(const std::filesystem::path& file) { return QImage(QString::fromStdString(file.string())); }
};

// Devices without a saved place are placed in a row at y 100, while a saved .sgd place wins.
// Arrange changes the x positions only.
TEST_F(StagePlanTest, IconsFollowTheDevicesAndAreArrangedInARow)
{
    // One device has its own picture among the fixtures, another a saved place.
    std::filesystem::create_directories(folder / "Fixtures");
    std::filesystem::create_directories(stages());
    std::filesystem::copy_file(std::filesystem::path(CORVELA_DATA) / "Fixtures" / "Strobe.bmp", folder / "Fixtures" / "Strobe.bmp");
    // Wash.sgd puts the Wash icon at (300, 210) instead of the next place in the row.
    writeTextLines(stages() / "Wash.sgd", {"300", "210"});
    start();
    showStage();
    EXPECT_EQ(stage().windowTitle(), "Stage");
    newDevice("Spot", "1");
    newDevice("Wash", "2");
    newDevice("Strobe", "3");
    EXPECT_EQ(stage().icon(1)->pos(), QPoint(40, 100));
    EXPECT_EQ(stage().icon(2)->pos(), QPoint(300, 210));
    EXPECT_EQ(stage().icon(3)->pos(), QPoint(120, 100));
    EXPECT_EQ(stage().icon(3)->objectName(), "Fixture3");
    EXPECT_EQ(stage().icon(3)->toolTip(), "Strobe");
    EXPECT_EQ(stage().icon(3)->size(), QSize(68, 74));
    // Strobe's picture comes from Fixtures/Strobe.bmp under the data folder, matched by the
    // device's name.
    EXPECT_EQ(stage().icon(3)->picture(), fileImage(folder / "Fixtures" / "Strobe.bmp"));
    // No default picture in this folder: told once, the built-in icon stands in.
    EXPECT_EQ(notices.filter("Tavik.bmp nicht vorhanden!").size(), 1);
    EXPECT_FALSE(stage().icon(1)->picture().isNull());

    // Arrange sets x to 180, 270 and 360 in device order and keeps each y.
    stageItem("menuArrangeDevices")->trigger();
    EXPECT_EQ(stage().icon(1)->pos(), QPoint(180, 100));
    EXPECT_EQ(stage().icon(2)->pos(), QPoint(270, 210));
    EXPECT_EQ(stage().icon(3)->pos(), QPoint(360, 100));

    // Renaming renames the hint; deleting the device takes its icon, the next one gets its own.
    answerNext(Reply::Type, "Wash neu");
    program->deviceWindows.at(2)->findChild<QAction*>("menuGroupName")->trigger();
    EXPECT_EQ(stage().icon(2)->toolTip(), "Wash neu");
    answerNext(Reply::Yes);
    program->deviceWindows.at(2)->findChild<QAction*>("menuDeleteDevice")->trigger();
    EXPECT_FALSE(stage().icon(2));
    newDevice("Fog", "4");
    EXPECT_EQ(stage().icon(4)->pos(), QPoint(160, 100));
    stageItem("menuArrangeDevices")->trigger();
    EXPECT_EQ(stage().icon(4)->x(), 360);
}

// A plain drag does nothing. A Ctrl drag moves the icon to the drop point minus the grab point. A
// double click allows one plain drag.
TEST_F(StagePlanTest, IconsMoveOnlyWhenDraggableAndOnlyOntoTheBackground)
{
    start();
    showStage();
    newDevice("Spot", "1");
    StageIcon* icon = stage().icon(1);
    drag(icon, {10, 12}, {300, 200}, Qt::NoModifier);
    EXPECT_EQ(icon->pos(), QPoint(40, 100));
    drag(icon, {10, 12}, {300, 200}, Qt::ControlModifier);
    // (300, 200) minus the grab point (10, 12) gives (290, 188).
    EXPECT_EQ(icon->pos(), QPoint(290, 188));
    // After a double click a plain drag moves it, once.
    QTest::mouseDClick(icon, Qt::LeftButton, Qt::NoModifier, {5, 5});
    EXPECT_TRUE(icon->draggable());
    drag(icon, {5, 5}, {100, 150}, Qt::NoModifier);
    // (100, 150) minus (5, 5) gives (95, 145). The drag uses up the draggable state.
    EXPECT_EQ(icon->pos(), QPoint(95, 145));
    EXPECT_FALSE(icon->draggable());
    // Dropped below the background it goes back.
    const int below = stage().background()->geometry().bottom() + 10;
    // A drop 10 px below the background is rejected, and the icon keeps (95, 145).
    drag(icon, {5, 5}, {100, below}, Qt::ControlModifier);
    EXPECT_EQ(icon->pos(), QPoint(95, 145));
}

// The icon menu starts with the device name and holds one submenu per channel, titled with the
// channel's function name. Only non-blank named values get actions.
TEST_F(StagePlanTest, IconMenuPutsANamedValueOnItsChannel)
{
    start();
    showStage();
    newDevice("Spot", "5,6");
    auto& desk = program->desk;
    desk.functionName.set(5, "Farbe");
    desk.namedValues[5][0] = {"Rot", 128};
    // Slot 1 stays blank, so channel 5 offers two values.
    desk.namedValues[5][2] = {"Blau", 200}; // after a blank one
    QMenu* menu = openIconMenu(1);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->actions().first()->text(), "Spot");
    auto* channel = menu->findChild<QMenu*>("channel5");
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->title(), "Farbe");
    EXPECT_EQ(channel->actions().size(), 2);
    EXPECT_TRUE(menu->findChild<QMenu*>("channel6"));
    EXPECT_EQ(menu->findChild<QAction*>("menuLoadIcon")->text(), "Geräte-Icon laden");
    EXPECT_EQ(menu->findChild<QAction*>("menuDeleteIcon")->text(), "Gerät &löschen");
    // Action names count the slots from 1: slot 0 is value5_1 and slot 2 is value5_3.
    channel->findChild<QAction*>("value5_1")->trigger();
    EXPECT_EQ(desk.level[5], 128);
    channel->findChild<QAction*>("value5_3")->trigger();
    EXPECT_EQ(desk.level[5], 200);
    menu->close();

    // A device without channels has an empty menu.
    answerInOrder({{Reply::Type, "Leer"}, {Reply::Escape}});
    frame().menuItem("menuNewDevice")->trigger();
    EXPECT_TRUE(openIconMenu(2)->actions().isEmpty());
}

// Deleting from the stage removes only the icon, after a yes to a question naming the device. An
// icon removed while the question is open is left alone.
TEST_F(StagePlanTest, RemovingAnIconKeepsTheDeviceAndAnIconGoneDuringTheQuestionIsLeftAlone)
{
    start();
    showStage();
    newDevice("Spot", "1");
    newDevice("Wash", "2");
    QTest::mouseClick(stage().icon(1), Qt::LeftButton);
    EXPECT_EQ(stage().selectedDevice(), 1);
    // A no answer keeps the icon.
    answerNext(Reply::No);
    stageItem("menuDeleteDevice")->trigger();
    EXPECT_TRUE(stage().icon(1));
    answerInOrder({{Reply::Yes}});
    stageItem("menuDeleteDevice")->trigger();
    EXPECT_EQ(asked.back(), "Spot löschen ?");
    EXPECT_FALSE(stage().icon(1));
    EXPECT_TRUE(program->deviceWindows.contains(1));

    // The icon goes while its question is open.
    QTest::mouseClick(stage().icon(2), Qt::LeftButton);
    auto* panel = frame().promptPanel();
    // The connection is held in a shared_ptr so the handler can disconnect itself and run only
    // once.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(panel, &PromptPanel::opened, panel, [this, panel, connection] {
        QObject::disconnect(*connection);
        // Deferred to the next event-loop turn, so the removal and the answer come after the panel
        // has finished opening.
        QTimer::singleShot(0, panel, [this, panel] {
            stage().removeIcon(2); // as deleting its device does
            performReply(panel, Reply::Yes, {});
        });
    });
    stageItem("menuDeleteDevice")->trigger();
    EXPECT_FALSE(stage().icon(2));
    // With the icon already gone the yes removes nothing, and the selection is cleared to 0.
    EXPECT_EQ(stage().selectedDevice(), 0);
}

// Saves the stage, then the whole device group, restarts the program and checks that loading the
// group brings back the frame geometry, the background, the icon places and an own icon picture.
TEST_F(StagePlanTest, StageSavedWithItsIconsAndRestoredWithTheDeviceGroupAfterARestart)
{
    start();
    program->directories.data = folder;
    showStage();
    // The path part of "../Spot" is dropped: its files are written as Stages/Spot.sgd and
    // Spot.bmp.
    newDevice("../Spot", "1");
    newDevice("Wash", "2");
    // A grab at (1, 1) and a drop at (251, 151) put the icon at (250, 150).
    drag(stage().icon(1), {1, 1}, {251, 151}, Qt::ControlModifier);
    QImage own(20, 10, QImage::Format_RGB32);
    own.fill(Qt::red);
    stage().icon(1)->setPicture(own);
    stage().parentWidget()->setGeometry(20, 30, 640, 480);

    // "Bühne speichern": the background as its name says, the layout and every icon.
    chosenFiles.push_back(QString::fromStdString((stages() / "show.bmp").string()));
    stageItem("menuSaveStage")->trigger();
    ASSERT_FALSE(dialogs.empty());
    // The save dialog proposes StageBack.jpg, but the file chosen in the dialog is the one
    // written.
    EXPECT_EQ(dialogs.back().proposedName, "StageBack.jpg");
    EXPECT_EQ(readFileBytes(stages() / "show.bmp").substr(0, 2), "BM");
    // show.stg keeps the stage frame's geometry from setGeometry as x, y, width and height.
    EXPECT_EQ(readTextLines(stages() / "show.stg"), (std::vector<std::string>{"20", "30", "640", "480"}));
    EXPECT_EQ(readTextLines(stages() / "Spot.sgd"), (std::vector<std::string>{"250", "150"}));
    EXPECT_EQ(readFileBytes(stages() / "Spot.bmp").substr(0, 2), "BM");
    EXPECT_TRUE(std::filesystem::is_regular_file(stages() / "Wash.sgd"));

    // A new background, then everything saved as a device group.
    const auto club = std::filesystem::path(CORVELA_DATA) / "Stages" / "Club.jpg";
    chosenFiles.push_back(QString::fromStdString(club.string()));
    stageItem("menuNewBackground")->trigger();
    EXPECT_EQ(stage().background()->pixmap().size(), fileImage(club).size());
    drag(stage().icon(2), {1, 1}, {401, 221}, Qt::ControlModifier);
    chosenFiles.push_back(QString::fromStdString((folder / "rig.grg").string()));
    program->deviceCommands->saveAllDevices();
    // The group's stage files are named after the group, rig.grg, and written under Stages.
    EXPECT_EQ(readFileBytes(stages() / "rig.jpg").substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(readTextLines(stages() / "rig.stg"), (std::vector<std::string>{"20", "30", "640", "480"}));
    EXPECT_EQ(readTextLines(stages() / "Wash.sgd"), (std::vector<std::string>{"400", "220"}));

    program.reset();
    start();
    program->directories.data = folder;
    chosenFiles.push_back(QString::fromStdString((folder / "rig.grg").string()));
    frame().menuItem("menuLoadDeviceGroup")->trigger();
    ASSERT_EQ(program->deviceWindows.size(), 2u);
    EXPECT_EQ(stage().parentWidget()->geometry(), QRect(20, 30, 640, 480));
    EXPECT_EQ(stage().background()->pixmap().size(), fileImage(club).size());
    // The background fills the stage's height minus 30 px.
    EXPECT_EQ(stage().background()->height(), stage().height() - 30);
    EXPECT_EQ(stage().icon(1)->pos(), QPoint(250, 150));
    EXPECT_EQ(stage().icon(2)->pos(), QPoint(400, 220));
    EXPECT_EQ(stage().icon(1)->picture().size(), QSize(20, 10));
}

// A stage file with a bad line, or a background that is not a picture, stops the whole group load
// with a notice naming the file. A folder in the background's place loads no devices.
TEST_F(StagePlanTest, FaultyStageFilesChangeNothingAndNameTheirLine)
{
    start();
    program->directories.data = folder;
    writeTextLines(folder / "good.grt", {"Gut", "1", "0", "0", "0", "False", "Ende"});
    writeTextLines(folder / "show.grg", {(folder / "good.grt").string()});
    std::filesystem::create_directories(stages());
    writeTextLines(stages() / "show.stg", {"10", "20", "breit", "400"});
    const QRect before = stage().parentWidget()->geometry();
    chosenFiles.push_back(QString::fromStdString((folder / "show.grg").string()));
    frame().menuItem("menuLoadDeviceGroup")->trigger();
    EXPECT_TRUE(program->deviceWindows.empty());
    ASSERT_FALSE(notices.isEmpty());
    EXPECT_TRUE(notices.back().contains("show.stg")) << notices.back().toStdString();
    EXPECT_TRUE(notices.back().contains("3")) << notices.back().toStdString();
    EXPECT_EQ(stage().parentWidget()->geometry(), before);

    // A background that is no picture is refused the same way; a folder in its place is not opened.
    writeTextLines(stages() / "show.stg", {"10", "20", "500", "400"});
    writeTextLines(stages() / "show.jpg", {"kein Bild"});
    chosenFiles.push_back(QString::fromStdString((folder / "show.grg").string()));
    frame().menuItem("menuLoadDeviceGroup")->trigger();
    EXPECT_TRUE(program->deviceWindows.empty());
    EXPECT_TRUE(notices.back().contains("show.jpg"));
    std::filesystem::remove(stages() / "show.jpg");
    // A folder now has the background's name.
    std::filesystem::create_directories(stages() / "show.jpg");
    chosenFiles.push_back(QString::fromStdString((folder / "show.grg").string()));
    frame().menuItem("menuLoadDeviceGroup")->trigger();
    EXPECT_TRUE(program->deviceWindows.empty());
    const QPixmap shown = stage().background()->pixmap();
    // good.grt is not a picture, so choosing it as the new background leaves the shown pixmap
    // unchanged.
    chosenFiles.push_back(QString::fromStdString((folder / "good.grt").string()));
    stageItem("menuNewBackground")->trigger();
    EXPECT_EQ(stage().background()->pixmap().toImage(), shown.toImage());
}

} // namespace
} // namespace corvela::testing
