/*
 * UI tests that drive the fixture browser the way an operator would. Each test opens the browser
 * from the library menu, adds a definitions folder through a typed prompt reply, then searches,
 * picks a row, mode, start channel and count, and presses Patch. It then checks what the patch
 * leaves on the desk, in the loaded-libraries window, in device windows, on the stage plan, on the
 * LED par board and in the 16-bit pan/tilt window. Prompt replies are queued with answerNext or
 * answerInOrder before the click that asks, and the shown texts are collected in asked and
 * notices.
 */
#include "program_fixture.h"

#include "console/led_par_window.h"
#include "console/libraries_window.h"
#include "console/pan_tilt16_window.h"
#include "devices/device_window.h"
#include "devices/fixture_browser.h"
#include "devices/stage_plan_window.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>

#include <fstream>

namespace corvela::testing {
namespace {

// CORVELA_FIXTURES is a macro giving the test data root; the definitions sit in its definitions
// subfolder.
const QString kDefinitions = QString(CORVELA_FIXTURES) + "/definitions";

// Adds browser-driving helpers to ProgramTest; each helper needs start() to have run first so that
// program and its fixtureBrowser exist.
class FixtureBrowserTest : public ProgramTest {
protected:
    FixtureBrowser& browser() { return *program->fixtureBrowser; }

    // Opens the browser from the library menu and adds a folder as the operator types it.
    void openWithFolder(const QString& added)
    {
        frame().menuItem("menuFixtureLibrary")->trigger();
        ASSERT_TRUE(browser().isVisible());
        // The Type reply is queued before the click so that it is there when the add-folder button
        // asks for the path.
        answerNext(Reply::Type, added);
        QTest::mouseClick(browser().findChild<QPushButton*>("addFolderButton"), Qt::LeftButton);
    }

    void typeInto(QWidget* field, const QString& text)
    {
        // The browser is made the active window first so that the focus set next lands in the
        // field and the simulated keys reach it.
        browser().activateWindow();
        field->setFocus();
        // Selecting a spin box's text first makes the typed number replace the old value, so
        // typing 101 gives 101 and not a mix with the digits already there.
        if (auto* spin = qobject_cast<QSpinBox*>(field))
            spin->selectAll();
        QTest::keyClicks(field, text);
    }

    // Finds the definitions by typing, picks the row whose file has the extension, a mode,
    // where and how many.
    void choose(const QString& typed, const QString& extension, int mode, int start, int count)
    {
        // Clearing first keeps an earlier search from narrowing the list before the new text is
        // typed.
        browser().searchField()->clear();
        typeInto(browser().searchField(), typed);
        QTableView* list = browser().list();
        int row = 0;
        // Model rows map through entryAt to indexes into catalogue().entries, and the loop stops
        // on the first row whose file has the wanted extension, so a .qxf and a .json of the same
        // fixture can be told apart.
        for (; row < list->model()->rowCount(); ++row) {
            const auto entry = browser().catalogue().entries[static_cast<std::size_t>(
                static_cast<FixtureListModel*>(list->model())->entryAt(row))];
            if (entry.file.extension().string() == extension.toStdString())
                break;
        }
        // If no row matched, row equals rowCount, and the test stops here and prints the search
        // text.
        ASSERT_LT(row, list->model()->rowCount()) << typed.toStdString();
        list->setFocus();
        list->selectRow(row);
        // The mode index is set directly, while start and count are typed so that the boxes get
        // key input like an operator's.
        browser().modeBox()->setCurrentIndex(mode);
        typeInto(browser().startBox(), QString::number(start));
        typeInto(browser().countBox(), QString::number(count));
    }

    QStringList faderMenu(int fader)
    {
        // Emitting the fader's context-menu signal at (2,2) builds the popup without a real right
        // click, and the popup is then found by its object name FaderPopup.
        emit control<QSlider>(qPrintable(QStringLiteral("Fader%1").arg(fader)))->customContextMenuRequested({2, 2});
        QStringList items;
        for (auto* action : console().findChild<QMenu*>("FaderPopup")->actions())
            items << action->text();
        return items;
    }
};

TEST_F(FixtureBrowserTest, TwoMovingHeadsPatchedAtChannel101)
{
    start();
    openWithFolder(kDefinitions);
    // At least six definitions must be read from the folder; 87 then checks that fixtures.ini ends
    // with the folder just added.
    EXPECT_GE(browser().catalogue().entries.size(), 6U);
    EXPECT_EQ(std::filesystem::path(readTextLines(folder / "fixtures.ini").back()), kDefinitions.toStdString());

    // Mode index 1, start 101 and two heads: with six channels per head, the first head takes
    // 101..106 and the second starts at 107.
    choose("acme HEAD", ".qxf", 1, 101, 2);
    EXPECT_EQ(browser().list()->model()->rowCount(), 2); // the .qxf and the .json
    EXPECT_EQ(browser().modeBox()->currentText(), "Extended (6 Kanäle)");
    ASSERT_EQ(browser().channelList()->count(), 6);
    // Item 4 is the fifth channel; its text carries the channel number, the name and the named
    // value ranges from the definition.
    EXPECT_TRUE(browser().channelList()->item(4)->text().startsWith("5  Colour wheel   [White=0, Red=16"));

    // The patch asks exactly one question here, and its text must name the coarse and fine pan
    // channels 101/102.
    answerInOrder({{Reply::Yes}}); // the 16-bit window takes pan and tilt of the first head
    QTest::mouseClick(browser().patchButton(), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("101/102")) << asked[0].toStdString();

    // The channel library, as a library load makes it, and the loaded-libraries window lists it.
    for (int first : {101, 107}) {
        // Both heads share one layout (offset 0 pan, 1 pan fine, 4 colour wheel), so 101..105 and
        // 107..111 carry the same names, and the wheel's value 5 has an empty name.
        EXPECT_EQ(program->desk.functionName[first], "Pan");
        EXPECT_EQ(program->desk.functionName[first + 1], "Pan fine");
        EXPECT_EQ(program->desk.functionName[first + 4], "Colour wheel");
        EXPECT_EQ(program->desk.namedValues[first + 4][1], (NamedValue{"Red", 16}));
        EXPECT_EQ(program->desk.namedValues[first + 4][5].name, "");
    }
    // Two libraries are loaded, one per head; in the grid, column 5 of row 1 is the second head's
    // channel 107+4 = 111, shown as number and name.
    EXPECT_EQ(program->libraries->libraryCount(), 2);
    EXPECT_TRUE(program->libraries->isVisible());
    EXPECT_EQ(program->libraries->grid()->item(0, 0)->text(), "Spot 200 Moving Head 1");
    EXPECT_EQ(program->libraries->grid()->item(1, 5)->text(), "111: Colour wheel");

    // The console's fader menus offer them.
    // The console brought to the front, as the operator would, draws its columns.
    frame().menuItem("menuShowConsole")->trigger();
    // After scrolling to channel 101 and waiting 100 ms for the columns to draw, Fader5 is channel
    // 105, the first head's colour wheel.
    channelScrollBar()->setValue(101);
    runFor(100);
    // Item 0 of the popup is the channel's function name, and its named values follow.
    const QStringList wheel = faderMenu(5);
    EXPECT_EQ(wheel.value(0), "Colour wheel");
    EXPECT_TRUE(wheel.contains("Red"));
    EXPECT_TRUE(wheel.contains("Rainbow"));

    // A device window each, pan and tilt on its trackball, and a stage icon.
    ASSERT_EQ(program->deviceWindows.size(), 2U);
    // rbegin gives the entry with the greatest key, which the checks below expect to be the second
    // head.
    const auto second = program->deviceWindows.rbegin();
    const DeviceSetup* device = program->devices.find(second->first);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->name, "Spot 200 Moving Head 2");
    EXPECT_EQ(device->channels, (std::vector<int>{107, 108, 109, 110, 111, 112}));
    // The trackball's x follows pan at offset 0 (107), and its y follows tilt at offset 2 (109).
    EXPECT_EQ(device->xChannel, 107);
    EXPECT_EQ(device->yChannel, 109);
    EXPECT_TRUE(program->stagePlan->findChild<QWidget*>(QStringLiteral("Fixture%1").arg(second->first)));
    auto* area = second->second->area();
    ASSERT_TRUE(area->isVisible());
    // A press and release at (8,19) in this head's trackball drives 107 and 109 to 255, while the
    // first head's pan at 101 stays at 0.
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(8, 19));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(8, 19));
    EXPECT_EQ(program->desk.level[107], 255);
    EXPECT_EQ(program->desk.level[109], 255);
    EXPECT_EQ(program->desk.level[101], 0);

    // Because the question was answered Yes, the 16-bit window uses the first head: coarse 101/103
    // and fine 102/104.
    EXPECT_EQ(program->panTilt16->axis(PanTilt16Window::Pan).coarse, 101);
    EXPECT_EQ(program->panTilt16->axis(PanTilt16Window::Pan).fine, 102);
    EXPECT_EQ(program->panTilt16->axis(PanTilt16Window::Tilt).coarse, 103);
    EXPECT_EQ(program->panTilt16->axis(PanTilt16Window::Tilt).fine, 104);
}

TEST_F(FixtureBrowserTest, ChannelsInUseAreConfirmedAndNothingGoesPast510)
{
    start();
    // Channel 103 already has a name, so patching a head at 101 overlaps it and the browser asks
    // before changing anything.
    program->desk.functionName.set(103, "Smoke");
    openWithFolder(kDefinitions);
    choose("spot 200", ".json", 1, 101, 1);

    // Answering No leaves every channel and library as it was; 101 keeps its default name
    // Fader101.
    answerInOrder({{Reply::No}});
    QTest::mouseClick(browser().patchButton(), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("103")) << asked[0].toStdString();
    EXPECT_EQ(program->desk.functionName[101], "Fader101");
    EXPECT_EQ(program->desk.functionName[103], "Smoke");
    EXPECT_EQ(program->libraries->libraryCount(), 0);
    EXPECT_TRUE(program->deviceWindows.empty());

    // Starting at 506, the head's channels run past 510, so the patch is refused with a notice and
    // nothing is named or loaded.
    typeInto(browser().startBox(), "506");
    QTest::mouseClick(browser().patchButton(), Qt::LeftButton);
    EXPECT_EQ(notices.value(0), "Die Geräte reichen über Kanal 510 hinaus.");
    EXPECT_EQ(program->desk.functionName[506], "Fader506");
    EXPECT_EQ(program->libraries->libraryCount(), 0);

    // Yes to the question: the named channel takes the fixture's name.
    typeInto(browser().startBox(), "101");
    // Yes answers the in-use question, and the second reply, No, answers the next question the
    // patch asks.
    answerInOrder({{Reply::Yes}, {Reply::No}});
    QTest::mouseClick(browser().patchButton(), Qt::LeftButton);
    EXPECT_EQ(program->desk.functionName[103], "Tilt");
    EXPECT_EQ(program->libraries->libraryCount(), 1);
}

TEST_F(FixtureBrowserTest, RgbwParsGetLedParDesksAndADimmerJustItsName)
{
    start();
    openWithFolder(kDefinitions);
    // With the devices box unchecked no device window is made; the RGBW pars go to the LED par
    // board instead.
    browser().devicesBox()->setChecked(false);
    choose("rgbw lodz", ".json", 1, 1, 2);
    EXPECT_TRUE(browser().findChild<QLabel*>("fixtureStoredAs")->text().endsWith("Acme RGBW Par Lódz"));
    answerInOrder({{Reply::Yes}});
    QTest::mouseClick(browser().patchButton(), Qt::LeftButton);
    EXPECT_TRUE(program->deviceWindows.empty());
    LedParBoard& board = program->ledPar->board();
    ASSERT_EQ(board.count(), 2);
    EXPECT_EQ(board.desk(0).name, "RGBW Par Lódz 1");
    EXPECT_EQ(board.desk(0).channelCount, 4);
    // Field 4 is compared with itself, so only the first four patched channels, 2, 3, 4 and 1 in
    // the board's field order, are checked.
    EXPECT_EQ(board.desk(0).channels, (std::array<int, kLedParFields>{2, 3, 4, 1, board.desk(0).channels[4]}));
    EXPECT_EQ(board.desk(1).channels[Red], 8);
    EXPECT_EQ(board.desk(1).channels[Master], 7);
    EXPECT_TRUE(program->ledPar->isVisible());
    // The desk drives the patched channels.
    QTest::mouseClick(program->ledPar->panel(1)->colourButton(1), Qt::LeftButton);
    EXPECT_EQ(program->desk.level[8], 255);
    EXPECT_EQ(program->desk.level[9], 0);
    EXPECT_EQ(program->desk.functionName[12], "Strobe");

    // Mode 0 at channel 20 with one unit: a dimmer only names its channel, and the library count
    // reaches three, two pars plus the dimmer.
    choose("dimmer", ".qxf", 0, 20, 1);
    QTest::mouseClick(browser().patchButton(), Qt::LeftButton);
    EXPECT_EQ(program->desk.functionName[20], "Intensity");
    EXPECT_EQ(program->libraries->libraryCount(), 3);
}

TEST_F(FixtureBrowserTest, BrokenFileInAnAddedFolderIsListedAndChangesNothing)
{
    start();
    // The folder gets a copy of a sound definition and a hand-written one that stops before its
    // channel and document elements close.
    const auto added = folder / "my fixtures";
    std::filesystem::create_directories(added);
    std::filesystem::copy_file(kDefinitions.toStdString() + "/Acme/Acme-Spot-200.qxf", added / "Spot.qxf");
    {
        // The inner scope closes the stream so the file is complete on disk before the browser
        // reads the folder.
        std::ofstream broken(added / "Broken.qxf");
        broken << "<?xml version=\"1.0\"?>\n<FixtureDefinition>\n <Manufacturer>Acme</Manufacturer>\n"
                  " <Model>Broken Head</Model>\n <Channel Name=\"Pan\">\n  <Capability Min=\"0\" Max=\"999\">All</Capability>\n";
    }
    // A copy of the desk taken before anything is patched, so the names can be compared
    // afterwards.
    const Desk before = program->desk;
    // Switching to English also checks the translated menu item and window title.
    frame().setLanguage(Language::English);
    EXPECT_EQ(frame().menuItem("menuFixtureLibraryDevices")->text(), "&Fixture library...");
    frame().menuItem("menuFixtureLibraryDevices")->trigger();
    EXPECT_EQ(browser().windowTitle(), "Fixture library");
    answerNext(Reply::Type, QString::fromStdString(added.string()));
    QTest::mouseClick(browser().findChild<QPushButton*>("addFolderButton"), Qt::LeftButton);

    // Files that fail to load are listed in the refused list with file name, line and reason.
    QListWidget* refused = browser().refusedList();
    QString reason;
    for (int row = 0; row < refused->count(); ++row) {
        if (refused->item(row)->text().contains("Broken.qxf"))
            reason = refused->item(row)->text();
    }
    EXPECT_TRUE(reason.contains("Broken.qxf, line ") && reason.contains(": malformed: ")) << reason.toStdString();
    typeInto(browser().searchField(), "broken");
    EXPECT_EQ(browser().list()->model()->rowCount(), 0);
    // With no rows the Patch button is disabled, and clicking it anyway must leave every function
    // name unchanged.
    EXPECT_FALSE(browser().patchButton()->isEnabled());
    QTest::mouseClick(browser().patchButton(), Qt::LeftButton);
    EXPECT_TRUE(std::equal(program->desk.functionName.begin(), program->desk.functionName.end(), before.functionName.begin(), before.functionName.end()));
    EXPECT_EQ(program->libraries->libraryCount(), 0);

    // The folder is remembered for the next run.
    EXPECT_EQ(std::filesystem::path(readTextLines(folder / "fixtures.ini").back()), added);
}

} // namespace
} // namespace corvela::testing
