/*
 * Tests device windows, groups and the trackball window in the running program through the
 * ProgramTest fixture. Devices are made from the new-device menu with queued answers for name and
 * channels. The tests check layout, zoom, numbering, tooltips, and device (.grt), device group
 * (.grg) and group (.gpf) files written into the fixture's folder. Files to open or save are
 * queued in chosenFiles before the menu item runs. A restart is program.reset() followed by
 * start(), which reads standard.grg and corvela.ini from the folder, so settings written before it
 * are what the new program sees.
 */
#include "program_fixture.h"

#include <array>
#include <cmath>

#include "app/elided_label.h"
#include "app/file_dialogs.h"
#include "console/libraries_window.h"
#include "devices/device_commands.h"
#include "devices/device_files.h"
#include "devices/device_window.h"
#include "devices/group_commands.h"
#include "devices/group_window.h"
#include "devices/trackball_window.h"
#include "files/text_file.h"

#include <QCheckBox>
#include <QMdiSubWindow>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>

namespace corvela::testing {
namespace {

class DeviceTest : public ProgramTest {
protected:
    // Full path of a file in the test folder, as chosenFiles expects it.
    QString inFolder(const std::string& name) { return QString::fromStdString((folder / name).string()); }

    // "&Neues Gerät" answered with a name and a channel list.
    DeviceWindow& newDevice(const QString& name, const QString& channels)
    {
        // Answers the name prompt and then the channel prompt, in that order, before the menu item
        // opens them.
        answerInOrder({{Reply::Type, name}, {Reply::Type, channels}});
        frame().menuItem("menuNewDevice")->trigger();
        EXPECT_FALSE(program->deviceWindows.empty()) << notices.join("|").toStdString();
        // Returns the window with the highest number. If the new device is refused, that is the
        // newest window that already existed.
        return *program->deviceWindows.rbegin()->second;
    }
    QAction* deviceEntry(int number)
    {
        // Device menu entries are named "G_<number>", so a deleted device's entry comes back null.
        return frame().findChild<QMenu*>("menuDevice")->findChild<QAction*>(QStringLiteral("G_%1").arg(number));
    }
};

TEST_F(DeviceTest, NewDeviceLaysOutItsColumnsInTwoRows)
{
    start();
    DeviceWindow& spot = newDevice("Spot", "1-6");
    EXPECT_EQ(spot.objectName(), "Geraet1");
    EXPECT_EQ(spot.windowTitle(), "Spot");
    EXPECT_EQ(deviceEntry(1)->text(), "Spot");
    // The area is hidden, so the width is 8 + 30 * 5 + 71 = 229. Showing the area adds 288 px.
    EXPECT_EQ(spot.size(), QSize(229, 330)); // area hidden: 8 + 30 * 5 + 71
    spot.findChild<QAction*>("t_vis1")->trigger();
    EXPECT_EQ(spot.size(), QSize(517, 330));

    DeviceWindow& big = newDevice("Big", "1-40");
    EXPECT_EQ(big.objectName(), "Geraet2");
    EXPECT_EQ(big.size().height(), 640);
    // Columns 1-30 fill the first row, and column 31 starts the second row 290 px lower.
    EXPECT_EQ(big.column(31)->fader()->y(), 324);
    EXPECT_EQ(big.column(30)->fader()->y(), 34);

    // 61 channels exceed the sixty faders. The device is created but refused its channels, so
    // number 3 exists with an empty list.
    newDevice("Refused", "1-61");
    EXPECT_EQ(notices.back(), "Max. 60 Kanäle und höchster Kanal ist 510"); // a device has sixty faders
    EXPECT_TRUE(program->devices.find(3)->channels.empty());
}

TEST_F(DeviceTest, WithZoomOnAResizedDeviceScalesItsColumnsFromItsLatestLayout)
{
    start();
    frame().menuItem("menuZoom")->trigger();
    ASSERT_TRUE(frame().zoomOn());
    DeviceWindow& spot = newDevice("Spot", "1-6");
    spot.findChild<QAction*>("t_vis1")->trigger(); // the area shown: the columns move right of it
    const QRect fader = spot.column(3)->fader()->geometry();
    const QRect label = spot.column(3)->valueLabel()->geometry();
    const QRect area = spot.area()->geometry();
    const QSize laidOut = spot.size();
    auto* window = spot.parentWidget();
    // Grows the sub-window by half the laid-out size, so both scale factors exceed 1.4.
    window->resize(window->size() + laidOut / 2);
    const double fx = static_cast<double>(spot.width()) / laidOut.width();
    const double fy = static_cast<double>(spot.height()) / laidOut.height();
    ASSERT_GT(fy, 1.4);
    // Rounds to the nearest integer, e.g. a fader x of 100 with fx 1.5 is expected at 150.
    auto scaled = [](int value, double factor) { return static_cast<int>(std::nearbyint(value * factor)); };
    EXPECT_EQ(spot.column(3)->fader()->geometry(),
        QRect(scaled(fader.x(), fx), scaled(fader.y(), fy), scaled(fader.width(), fx), scaled(fader.height(), fy)));
    EXPECT_EQ(spot.column(3)->valueLabel()->size(), QSize(scaled(label.width(), fx), scaled(label.height(), fy)));
    // The area keeps its size and place while the columns beside it scale.
    EXPECT_EQ(spot.area()->geometry(), area);
}

TEST_F(DeviceTest, DeletedDeviceKeepsItsNumberAndWindowNamesStayInStep)
{
    start();
    newDevice("A", "1");
    newDevice("B", "2");
    newDevice("C", "3");
    // Yes is queued for the delete confirmation.
    answerNext(Reply::Yes);
    program->deviceWindows.at(2)->findChild<QAction*>("menuDeleteDevice")->trigger();
    EXPECT_FALSE(deviceEntry(2));
    EXPECT_FALSE(program->devices.find(2));
    DeviceWindow& next = newDevice("D", "4");
    // Number 2 is not reused: the next device gets 4.
    EXPECT_EQ(next.objectName(), "Geraet4");

    // Renaming after a deletion renames its own entry.
    answerNext(Reply::Type, "Cneu");
    // The rename goes to window 3's own menu entry; entry 4 keeps "D".
    program->deviceWindows.at(3)->findChild<QAction*>("menuGroupName")->trigger();
    EXPECT_EQ(deviceEntry(3)->text(), "Cneu");
    EXPECT_EQ(deviceEntry(4)->text(), "D");
}

TEST_F(DeviceTest, DeviceDeletedWhileItsQuestionIsOpenIsLeftAlone)
{
    start();
    DeviceWindow& spot = newDevice("Spot", "1,2");
    // QPointer becomes null when the window is deleted, so the test can see the deletion without a
    // dangling reference.
    QPointer<DeviceWindow> window(&spot);
    // While the channel question waits, the device is deleted; the answer then changes nothing.
    auto* panel = frame().promptPanel();
    int questions = 0;
    // Only the first opening, the channel question, sets up the timers. The deletion's own
    // question opens the panel again and must not start this a second time.
    auto connection = QObject::connect(panel, &PromptPanel::opened, panel, [&] {
        if (++questions == 1) {
            QTimer::singleShot(0, panel, [&] {
                // The deletion's question waits its turn; the channel question is answered first.
                QTimer::singleShot(0, panel, [panel] { performReply(panel, Reply::Type, "7"); });
                answerNext(Reply::Yes);
                // Deleting the device opens its Yes question, which waits behind the channel
                // question still open.
                program->deviceCommands->deleteDevice(1);
            });
        }
    });
    spot.findChild<QAction*>("menuChannelAssignment")->trigger();
    // Disconnected before the locals captured by reference go out of scope.
    QObject::disconnect(connection);
    runFor(50);
    EXPECT_FALSE(window);
    EXPECT_FALSE(program->devices.find(1));
}

TEST_F(DeviceTest, FaderHintsFollowTheFunctionNamesOfTheirChannels)
{
    start();
    const auto hints = [](FaderWindow& window) {
        // Each column's fader tooltip, in the window's channel order.
        std::vector<QString> shown;
        for (std::size_t index = 0; index < window.channels().size(); ++index)
            shown.push_back(window.column(static_cast<int>(index) + 1)->fader()->toolTip());
        return shown;
    };
    // A device file names its channels: the loaded device's faders show the names.
    Desk named;
    named.functionName.set(10, "Ten");
    named.functionName.set(11, "Tilt");
    DeviceSetup spot;
    spot.name = "Spot";
    spot.channels = {9, 10, 11};
    // Only channels 10 and 11 get names, so channel 9 shows the default "Fader9".
    writeDeviceFile(folder / "spot.grt", spot, named, {});
    chosenFiles.push_back(inFolder("spot.grt"));
    frame().menuItem("menuLoadDevice")->trigger();
    ASSERT_EQ(program->deviceWindows.size(), 1u);
    DeviceWindow& device = *program->deviceWindows.begin()->second;
    EXPECT_EQ(hints(device), (std::vector<QString>{"Fader9", "Ten", "Tilt"}));

    // A group filled from its menu.
    frame().menuItem("menuShowGroup1")->trigger();
    GroupWindow& group = *program->groupWindows[0];
    // The group keeps the typed order, and the unnamed channel 300 shows "Fader300".
    answerNext(Reply::Type, "11,10,300");
    group.findChild<QAction*>("menuChannelAssignment")->trigger();
    EXPECT_EQ(hints(group), (std::vector<QString>{"Tilt", "Ten", "Fader300"}));

    // Renamed on the console while both windows are open: every fader over the channel follows.
    answerNext(Reply::Type, "Zoom");
    emit console().fader(10)->customContextMenuRequested({2, 2});
    // Renaming from the console fader of channel 10 must reach the device and the group, which are
    // both open.
    console().findChild<QMenu*>("FaderPopup")->findChild<QAction*>("Faderbezeichnug1")->trigger();
    EXPECT_EQ(program->desk.functionName[10], "Zoom");
    EXPECT_EQ(console().fader(10)->toolTip(), "Zoom");
    EXPECT_EQ(hints(device), (std::vector<QString>{"Fader9", "Zoom", "Tilt"}));
    EXPECT_EQ(hints(group), (std::vector<QString>{"Tilt", "Zoom", "Fader300"}));

    // Renamed from the device's own fader menu: the group and the console follow.
    answerNext(Reply::Type, "Iris");
    // Column 3 of the device is channel 11. The group shows 11 first, and console fader 11 follows
    // too.
    emit device.column(3)->fader()->customContextMenuRequested({2, 2});
    device.findChild<QMenu*>("FaderPopup")->findChild<QAction*>("Faderbezeichnug1")->trigger();
    EXPECT_EQ(hints(group).front(), "Iris");
    EXPECT_EQ(console().fader(11)->toolTip(), "Iris");
}

TEST_F(DeviceTest, SavedDeviceGroupLoadsAgainAfterARestart)
{
    start();
    // A name with path parts is kept as the device name, but the proposed file name drops them
    // ("Spot.grt").
    DeviceWindow& spot = newDevice("../../Spot", "1-12");
    answerInOrder({{Reply::Type, "1,2"}});
    // "1,2" assigns trackball X channel 1 and Y channel 2, which must survive the restart.
    spot.findChild<QAction*>("menuTrackballAssignment")->trigger();
    program->desk.functionName.set(3, "Farbrad");
    program->desk.namedValues[3][0] = {"Rot", 20};
    // A second device with the same name makes the all-devices save need distinct file names.
    newDevice("../../Spot", "20");

    // One device with the save dialog: the proposed name stays in the folder.
    frame().menuItem("menuSaveDevice")->trigger();
    auto* savePanel = frame().findChild<DeviceSavePanel*>("SavePanel");
    ASSERT_TRUE(savePanel);
    EXPECT_EQ(savePanel->list()->count(), 2);
    chosenFiles.push_back(inFolder("single.grt"));
    QTest::mouseClick(savePanel->findChild<QPushButton*>("saveok"), Qt::LeftButton);
    EXPECT_EQ(dialogs.back().proposedName, "Spot.grt");
    EXPECT_EQ(readDeviceFile(folder / "single.grt").device.channels.size(), 12u);

    // All devices: each its own file in the data folder, the second of a name apart.
    program->directories.data = folder / "data";
    std::filesystem::create_directories(program->directories.data);
    frame().menuItem("menuSaveDevice")->trigger();
    savePanel->allDevices()->setChecked(true);
    chosenFiles.push_back(inFolder("rig.grg"));
    QTest::mouseClick(savePanel->findChild<QPushButton*>("saveok"), Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "data" / "Spot.grt"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "data" / "Spot (2).grt"));
    EXPECT_FALSE(std::filesystem::exists(folder / "Spot.grt"));
    EXPECT_EQ(readTextLines(folder / "rig.grg").size(), 2u);

    // Restart: the start-up loads standard.grg's devices, with their trackball channels and functions.
    std::filesystem::copy_file(folder / "rig.grg", folder / "standard.grg");
    program.reset();
    start();
    ASSERT_EQ(program->deviceWindows.size(), 2u);
    const DeviceSetup* loaded = program->devices.find(1);
    EXPECT_EQ(loaded->name, "../../Spot");
    EXPECT_EQ(loaded->channels.size(), 12u);
    EXPECT_EQ(loaded->xChannel, 1);
    EXPECT_EQ(loaded->yChannel, 2);
    EXPECT_EQ(program->desk.namedValues[3][0].name, "Rot");
    EXPECT_EQ(program->devices.find(2)->channels, (std::vector<int>{20}));
}

TEST_F(DeviceTest, TwoDevicesOfOneNameKeepTheirOwnIconPlacesAndAGroupLoadedAgainAsks)
{
    start();
    newDevice("Spot", "1");
    newDevice("Spot", "2");
    auto* stage = frame().findChild<QWidget*>("Stage");
    ASSERT_TRUE(stage);
    // Stage icons are moved apart so that each saved .sgd file must keep its own device's
    // position.
    stage->findChild<QWidget*>("Fixture1")->move(100, 200);
    stage->findChild<QWidget*>("Fixture2")->move(300, 400);
    frame().menuItem("menuSaveDevice")->trigger();
    auto* savePanel = frame().findChild<DeviceSavePanel*>("SavePanel");
    savePanel->allDevices()->setChecked(true);
    chosenFiles.push_back(inFolder("rig.grg"));
    QTest::mouseClick(savePanel->findChild<QPushButton*>("saveok"), Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "Stages" / "Spot.sgd"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "Stages" / "Spot (2).sgd"));

    std::filesystem::copy_file(folder / "rig.grg", folder / "standard.grg");
    program.reset();
    start();
    ASSERT_EQ(program->deviceWindows.size(), 2u);
    stage = frame().findChild<QWidget*>("Stage");
    EXPECT_EQ(stage->findChild<QWidget*>("Fixture1")->pos(), QPoint(100, 200));
    EXPECT_EQ(stage->findChild<QWidget*>("Fixture2")->pos(), QPoint(300, 400));

    // The same group once more: "No" leaves the loaded devices alone, "Yes" adds copies.
    chosenFiles.push_back(inFolder("rig.grg"));
    // Loading a group that is already loaded asks once. The question mentions 2, and No leaves the
    // two devices as they are.
    asked.clear();
    answerInOrder({{Reply::No, {}}});
    frame().menuItem("menuLoadDeviceGroup")->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("2")) << asked[0].toStdString();
    EXPECT_EQ(program->deviceWindows.size(), 2u);
    chosenFiles.push_back(inFolder("rig.grg"));
    answerInOrder({{Reply::Yes, {}}});
    frame().menuItem("menuLoadDeviceGroup")->trigger();
    // Yes adds copies beside the existing devices: 2 + 2 = 4.
    EXPECT_EQ(program->deviceWindows.size(), 4u);
}

TEST_F(DeviceTest, NamesAndFileNamesWindows1252CannotHoldAreRefusedWhenEntered)
{
    start();
    // "Reflektor ł" is refused, the notice names the character, and the name is asked again.
    answerInOrder({{Reply::Type, "Reflektor ł"}, {Reply::Type, "Reflektor l"}, {Reply::Type, "1"}});
    notices.clear();
    frame().menuItem("menuNewDevice")->trigger();
    ASSERT_GE(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QStringLiteral("ł"))) << notices[0].toStdString();
    ASSERT_EQ(program->deviceWindows.size(), 1u);
    EXPECT_EQ(program->devices.find(1)->name, "Reflektor l");

    // A chosen file name the device group file could not name is refused the same way.
    frame().menuItem("menuSaveDevice")->trigger();
    auto* savePanel = frame().findChild<DeviceSavePanel*>("SavePanel");
    savePanel->allDevices()->setChecked(true);
    // Two chosen files in order: the refused name, then the one used when the choice is asked
    // again.
    chosenFiles.push_back(inFolder("łódź.grg"));
    chosenFiles.push_back(inFolder("lodz.grg"));
    notices.clear();
    QTest::mouseClick(savePanel->findChild<QPushButton*>("saveok"), Qt::LeftButton);
    ASSERT_EQ(notices.size(), 1);
    // Only "ł" and "ź" are named, space-separated; "ó" is accepted.
    EXPECT_TRUE(notices[0].contains(QStringLiteral("ł ź"))) << notices[0].toStdString();
    EXPECT_FALSE(std::filesystem::exists(folder / "łódź.grg"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "lodz.grg"));
}

TEST_F(DeviceTest, ALoadedDeviceFileShowsItsFunctionsInTheLoadedLibrariesAndGoesWithItsRow)
{
    // The fixture file is copied into the test folder before start() so it can be chosen there.
    std::filesystem::copy_file(std::filesystem::path(CORVELA_FIXTURES) / "moving_head.grt", folder / "moving_head.grt");
    start();
    chosenFiles.push_back(inFolder("moving_head.grt"));
    frame().menuItem("menuLoadDevice")->trigger();
    ASSERT_EQ(program->deviceWindows.size(), 1u);
    EXPECT_EQ(program->desk.functionName[22], "Farbrad");

    auto* grid = program->libraries->findChild<QTableWidget*>("bib_grid");
    ASSERT_TRUE(grid);
    ASSERT_TRUE(grid->item(0, 0));
    EXPECT_EQ(grid->item(0, 0)->text(), "moving_head.grt");
    // After the file name, each column shows "channel: function".
    EXPECT_EQ(grid->item(0, 1)->text(), "20: Pan");
    EXPECT_EQ(grid->item(0, 2)->text(), "22: Farbrad");

    // Removing the row removes the functions the file set.
    frame().showChildWindow(program->libraries);
    grid->setCurrentCell(0, 0);
    answerNext(Reply::Yes);
    program->libraries->findChild<QAction*>("menuDeleteLibrary")->trigger();
    // Deleting the row resets channel 22 to its default name and clears its first named value.
    EXPECT_EQ(program->desk.functionName[22], "Fader22");
    EXPECT_TRUE(program->desk.namedValues[22][0].name.empty());
}

TEST_F(DeviceTest, FaultyDeviceGroupLoadsNothingAndNamesTheLine)
{
    start();
    writeTextLines(folder / "good.grt", {"Gut", "1", "0", "0", "0", "False", "Ende"});
    writeTextLines(folder / "bad.grt", {"Schlecht", "1", "0", "0", "0", "vielleicht", "Ende"});
    std::filesystem::create_directories(folder / "folder.grt");
    writeTextLines(folder / "show.grg", {(folder / "good.grt").string(), "C:\\Daten\\bad.grt"});
    program->directories.data = folder;
    chosenFiles.push_back(inFolder("show.grg"));
    frame().menuItem("menuLoadDeviceGroup")->trigger();
    // One bad entry loads nothing, not even good.grt, which came first.
    EXPECT_TRUE(program->deviceWindows.empty());
    ASSERT_FALSE(notices.isEmpty());
    EXPECT_TRUE(notices.back().contains("bad.grt")) << notices.back().toStdString();
    EXPECT_TRUE(notices.back().contains("6")) << notices.back().toStdString();

    // A folder is not opened as a device file; the others load.
    writeTextLines(folder / "show.grg", {(folder / "good.grt").string(), (folder / "folder.grt").string()});
    chosenFiles.push_back(inFolder("show.grg"));
    frame().menuItem("menuLoadDeviceGroup")->trigger();
    // A directory named like a device file is skipped with a notice, and the good device still
    // loads.
    EXPECT_EQ(program->deviceWindows.size(), 1u);
    EXPECT_TRUE(notices.back().contains("folder.grt"));
}

TEST_F(DeviceTest, MinimisedWindowsKeepTheirNormalGeometryAndComeBackInTheirState)
{
    start();
    auto& setup = program->groups[1];
    setup.channels = {1, 2};
    GroupWindow& second = *program->groupWindows[1];
    // applySetup lets the window take the channels written into its setup.
    second.applySetup();
    frame().menuItem("menuShowGroup2")->trigger();
    auto* child = qobject_cast<QMdiSubWindow*>(second.parentWidget());
    child->setGeometry(100, 120, 400, 300);
    child->showMinimized();
    ASSERT_TRUE(child->isMinimized());

    // A minimised group is saved with its normal geometry and state 1, and loads back so.
    chosenFiles.push_back(inFolder("min.gpf"));
    frame().menuItem("menuSaveGroups")->trigger();
    const auto lines = readTextLines(folder / "min.gpf");
    // Entries 15 to 19, counted from zero, hold width, height, left, top and state, with state 1
    // for minimised. The geometry written is the normal one, not the minimised one.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 15, lines.begin() + 20),
        (std::vector<std::string>{"400", "300", "100", "120", "1"}));
    child->showNormal();
    // The window is moved away before loading, so the loaded geometry must come from the file.
    child->setGeometry(10, 10, 200, 200);
    frame().menuItem("menuLoadGroups")->trigger();
    QTest::mouseClick(program->groupSelection->findChild<QPushButton*>("alle"), Qt::LeftButton);
    chosenFiles.push_back(inFolder("min.gpf"));
    QTest::mouseClick(program->groupSelection->findChild<QPushButton*>("ladgrp_ok"), Qt::LeftButton);
    EXPECT_TRUE(child->isMinimized());
    child->showNormal();
    EXPECT_EQ(child->geometry(), QRect(100, 120, 400, 300));

    // A minimised device window writes its normal place into its file.
    DeviceWindow& device = newDevice("Spot", "1");
    auto* deviceChild = qobject_cast<QMdiSubWindow*>(device.parentWidget());
    deviceChild->setGeometry(50, 60, 500, 250);
    deviceChild->showMinimized();
    // place() reports the normal geometry even while the window is minimised.
    const WindowPlace place = device.place();
    EXPECT_EQ((std::array<int, 4>{place.left, place.top, place.width, place.height}), (std::array<int, 4>{50, 60, 500, 250}));

    // The start settings' state 1 for G2 starts it minimised, and the trackball window's too.
    program->settings.groupStates[1] = kWindowMinimised;
    program->settings.trackballState = kWindowMinimised;
    // The start settings are written before the reset so that the next start() reads them.
    writeStartSettings(folder / "corvela.ini", program->settings);
    program.reset();
    start();
    auto* restarted = qobject_cast<QMdiSubWindow*>(program->groupWindows[1]->parentWidget());
    EXPECT_TRUE(restarted->isVisible());
    EXPECT_TRUE(restarted->isMinimized());
    EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(program->trackballWindow->parentWidget())->isMinimized());
    // G1's saved state is normal, so its window stays hidden until shown.
    EXPECT_FALSE(program->groupWindows[0]->parentWidget()->isVisible()); // a normal one waits to be shown
}

TEST_F(DeviceTest, GroupsSavedAndLoadedBackForTheChosenGroups)
{
    start();
    for (int group = 1; group <= kGroupCount; ++group) {
        auto& setup = program->groups[static_cast<std::size_t>(group - 1)];
        // Every group gets distinct channels {g, g + 20}, so group 4's second column shows "24".
        setup.channels = {group, group + 20};
        setup.xChannel = group;
        setup.yChannel = group + 20;
        setup.name = "Gruppe" + std::to_string(group);
        program->groupWindows[static_cast<std::size_t>(group - 1)]->applySetup();
    }
    // Channel 7's mastered mode is saved with the groups and must be restored by the load.
    program->desk.mode[7] = ChannelMode::Mastered;
    chosenFiles.push_back(inFolder("show.gpf"));
    frame().menuItem("menuSaveGroups")->trigger();
    const GroupSetups saved = program->groups;

    program->groups = initialGroupSetups();
    program->desk.mode[7] = ChannelMode::Plain;
    frame().menuItem("menuLoadGroups")->trigger();
    EXPECT_TRUE(program->groupSelection->isVisible());
    QTest::mouseClick(program->groupSelection->findChild<QPushButton*>("alle"), Qt::LeftButton);
    // "alle" checks every group, and clicking box 10 unchecks G10 again.
    program->groupSelection->box(10)->click(); // all but G10
    chosenFiles.push_back(inFolder("show.gpf"));
    QTest::mouseClick(program->groupSelection->findChild<QPushButton*>("ladgrp_ok"), Qt::LeftButton);
    for (int group = 0; group < 9; ++group)
        EXPECT_EQ(program->groups[static_cast<std::size_t>(group)].channels, saved[static_cast<std::size_t>(group)].channels);
    // The unchosen G10 stays at its initial empty setup.
    EXPECT_TRUE(program->groups[9].channels.empty());
    EXPECT_EQ(program->desk.mode[7], ChannelMode::Mastered);
    EXPECT_TRUE(program->groupWindows[0]->isVisible());
    EXPECT_FALSE(program->groupWindows[9]->isVisible());
    EXPECT_EQ(frame().menuItem("menuShowGroup1")->text(), "Gruppe1");
    EXPECT_EQ(program->groupWindows[3]->column(2)->button()->text(), "24");

    // A file that is not a group file changes nothing.
    writeTextLines(folder / "broken.gpf", {"G1", "1"});
    chosenFiles.push_back(inFolder("broken.gpf"));
    // A file that is not a group file gets a notice naming it, and the groups loaded before stay.
    QTest::mouseClick(program->groupSelection->findChild<QPushButton*>("ladgrp_ok"), Qt::LeftButton);
    EXPECT_TRUE(notices.back().contains("broken.gpf"));
    EXPECT_EQ(program->groups[0].channels, saved[0].channels);
}

TEST_F(DeviceTest, TrackballWindowMovesItsChannelsByMouseAndKeys)
{
    start();
    frame().menuItem("menuShowTrackball")->trigger();
    auto* window = program->trackballWindow;
    ASSERT_TRUE(window->isVisible());
    // "1+13+25" makes 1 the X channel, with 13 and 25 joined to it. "2" is the Y channel.
    answerInOrder({{Reply::Type, "1+13+25"}, {Reply::Type, "2"}});
    window->findChild<QAction*>("menuTrackballFaderAssignment")->trigger();
    EXPECT_EQ(program->trackball.xChannel, 1);
    EXPECT_EQ(window->statusPanel(0)->text(), "X-Kanal: 1+13+25");

    auto* area = window->area();
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(8, 19));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(8, 19));
    // A click in the area moves every X channel and the Y channel together.
    EXPECT_EQ(program->desk.level[1], 255);
    EXPECT_EQ(program->desk.level[25], 255);
    EXPECT_EQ(program->desk.level[2], 255);
    EXPECT_EQ(window->statusPanel(2)->text(), "X-Wert: 255");

    window->setFocus();
    QTest::keyClick(window, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(window, Qt::Key_Down);
    // Shift+Right and Down give channel 13 the value 245 and Y channel 2 the value 254.
    EXPECT_EQ(program->desk.level[13], 245);
    EXPECT_EQ(program->desk.level[2], 254);

    // The ball follows a level another part of the program writes.
    program->desk.level[1] = 55;
    // After 100 ms of ticks the ball sits at the place of the new level, left 200.
    runFor(100);
    EXPECT_EQ(area->ball().left, 200);
}

TEST_F(DeviceTest, TrackballStatusTextsNeverRunIntoEachOther)
{
    start();
    frame().setLanguage(Language::English);
    frame().menuItem("menuShowTrackball")->trigger();
    auto* window = program->trackballWindow;
    answerInOrder({{Reply::Type, "7+30+44+101+205"}, {Reply::Type, "8"}});
    window->findChild<QAction*>("menuTrackballFaderAssignment")->trigger();
    auto* x = window->statusPanel(0);
    auto* y = window->statusPanel(1);
    // text() keeps the whole answer, while shownText() may be cut short to fit.
    EXPECT_EQ(x->text(), "X-Channel: 7+30+44+101+205"); // the whole answer is kept
    EXPECT_EQ(y->text(), "Y-Channel: 8");
    // Each panel shows only what fits inside its own frame, and the panels stand apart.
    for (QLabel* panel : {x, y, window->statusPanel(2), window->statusPanel(3)}) {
        auto* label = dynamic_cast<ElidedLabel*>(panel);
        ASSERT_TRUE(label) << panel->objectName().toStdString();
        // For each status panel, the shown text's width must fit inside the frame's contents
        // rectangle.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->shownText()), label->contentsRect().width())
            << label->text().toStdString();
        EXPECT_NE(label->frameShape(), QFrame::NoFrame);
    }
    EXPECT_TRUE(dynamic_cast<ElidedLabel*>(x)->shownText().startsWith("X-"));
    // The X panel ends left of where the Y panel begins, so the panels never overlap.
    EXPECT_LT(x->geometry().right(), y->geometry().left());
}

} // namespace
} // namespace corvela::testing
