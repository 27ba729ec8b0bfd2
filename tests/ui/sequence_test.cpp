/*
 * Drives the sequence table windows, the manual-beat panel and the sequence menus through the
 * running program, and checks tables, grids, output levels and notices. Each window owns a table
 * of rows (scene, name, fade, dwell) and a grid that shows them with a leading number column and
 * an empty last row. Rows typed into the grid or read from files write through to the scene store.
 * Tables run on their own timers or on the output tick, and a manual beat can step them instead.
 * Prompts and file dialogs are answered from the fixture's queues, as in the scene tests.
 */
#include "program_fixture.h"

#include "app/file_dialogs.h"
#include "files/text_file.h"
#include "console/indicator_lamp.h"
#include "console/main_console.h"
#include "scenes/scene_commands.h"
#include "scenes/scene_desk.h"
#include "scenes/scene_operations.h"
#include "scenes/sequence_commands.h"
#include "scenes/sequence_files.h"
#include "scenes/sequence_table_window.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTableWidget>

#include <deque>
#include <functional>
#include <set>

namespace corvela::testing {
namespace {

class SequenceWindowTest : public ProgramTest {
protected:
    // Index 0 is table A and 1 is table B, as the menus and status panels used below show.
    SequenceTableWindow& window(int table) { return *program->sequenceWindows[static_cast<std::size_t>(table)]; }
    SequenceTable& table(int index) { return window(index).table(); }
    QPushButton* startStopButton(int index) { return window(index).findChild<QPushButton*>("startStopButton"); }
    // Grid columns are row number, scene, name, fade time and dwell time, in that order.
    QTableWidget* grid(int index) { return window(index).grid(); }

    // Scenes 1-3: channel n + 10 full, with short times.
    void makeScenes()
    {
        // Scene n holds channel 10 + n at value 0, which is level 255, so levels 11 to 13 show
        // which scene played.
        for (int number = 1; number <= 3; ++number) {
            Scene& scene = program->scenes.scene(number);
            scene.name = "Szene " + std::to_string(number);
            scene.fadeTime = 60;
            scene.dwellTime = 80;
            scene.membership[10 + number] = kMember;
            scene.value[10 + number] = 0;
            // setScene puts the entry at its scene number in the list instead of appending it.
            program->scenes.list.setScene(number, scene.name);
        }
        // The scenes are left unsaved, which the save tests below rely on.
        program->scenes.saved = false;
    }
    // Gives a fader the focus so the Q key goes through the console's key handling.
    void focusFader()
    {
        auto* fader = control<QSlider>("Fader2");
        fader->setFocus();
    }
    static QString path(const std::filesystem::path& file) { return QString::fromStdString(file.string()); }
};

// Covers filling table A from a typed programme, dropping desk entries on table B, and starting
// and stopping tables by button, by Q and by the automatic menu.
TEST_F(SequenceWindowTest, ProgrammeFillsTableAAndTablesRunAtOnceCalledByButtonAndByQ)
{
    start();
    makeScenes();
    // The replies go to the two prompts: the scene list and the dwell time given to every row.
    answerInOrder({{Reply::Type, "1,2,3"}, {Reply::Type, "120"}});
    frame().menuItem("menuCreateSequence")->trigger();
    EXPECT_EQ(asked, (QStringList{"Bitte Szenen durch ein Komma getrennt eingeben:", "Bitte Szenendauer in Millisekunden eingeben:"}));
    ASSERT_EQ(table(0).rows.size(), 3u);
    EXPECT_EQ(grid(0)->rowCount(), 4); // and the empty last row
    EXPECT_EQ(grid(0)->item(1, 2)->text(), "Szene 2");
    // Column 4 holds the typed dwell time of 120.
    EXPECT_EQ(grid(0)->item(2, 4)->text(), "120");
    EXPECT_TRUE(window(0).isVisible());
    EXPECT_FALSE(table(0).saved);

    // Text that is not a desk entry is skipped, so two rows are made, in the dropped order.
    window(1).dropEntries(1, {" 3) Szene 3", "not an entry", " 1) Szene 1"});
    ASSERT_EQ(table(1).rows.size(), 2u);
    // The scene cell keeps the leading space of the entry's padded number.
    EXPECT_EQ(grid(1)->item(0, 1)->text(), " 3");
    // The fade column is filled from scene 1's stored fade time of 60.
    EXPECT_EQ(grid(1)->item(1, 3)->text(), "60");

    QTest::mouseClick(console().findChild<QPushButton*>("ButtonSQa"), Qt::LeftButton);
    EXPECT_TRUE(table(0).running());
    EXPECT_EQ(startStopButton(0)->text(), "Sequenz A &Stop");
    EXPECT_EQ(frame().statusPanel(6)->text(), "A");
    // Q asks for a table letter; a lower-case b is accepted for table B.
    answerInOrder({{Reply::Type, "b"}});
    focusFader();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q);
    EXPECT_TRUE(table(1).running());
    EXPECT_EQ(frame().statusPanel(7)->text(), "B");
    // 700 ms is several 60 ms fades and 80 ms dwells, so both tables have played at least one
    // scene.
    runFor(700);
    EXPECT_GE(table(0).currentScene(), 1);
    EXPECT_GE(table(1).currentScene(), 1);
    EXPECT_TRUE(program->desk.level[11] == 255 || program->desk.level[12] == 255 || program->desk.level[13] == 255);

    // Q on a table that is already running stops it, and table A carries on.
    answerInOrder({{Reply::Type, "B"}});
    focusFader();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q);
    EXPECT_FALSE(table(1).running());
    EXPECT_EQ(startStopButton(1)->text(), "Sequenz B &Start");
    EXPECT_TRUE(table(0).running());
    // A reply that is not a table letter changes nothing.
    answerInOrder({{Reply::Type, "5"}});
    focusFader();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q);
    EXPECT_TRUE(table(0).running());

    frame().menuItem("menuAutomaticOn")->trigger(); // already running: nothing changes
    EXPECT_TRUE(table(0).running());
    frame().menuItem("menuAutomaticOff")->trigger();
    EXPECT_FALSE(table(0).running());
    EXPECT_FALSE(window(0).timer()->isActive());
}

// While automatic mode fades table A, the Auto lamp must show both green and red.
TEST_F(SequenceWindowTest, AutoLampBlinksWhileAutomaticModeFadesTableA)
{
    start();
    makeScenes();
    // 400 ms fades keep each step long enough for the lamp to change during it.
    for (int number = 1; number <= 3; ++number)
        program->scenes.scene(number).fadeTime = 400;
    answerInOrder({{Reply::Type, "1,2,3"}, {Reply::Type, "50"}});
    frame().menuItem("menuCreateSequence")->trigger();
    auto* lamp = console().findChild<IndicatorLamp*>("T2zeig");
    ASSERT_TRUE(lamp);
    // An invalid colour means the lamp is off before automatic mode starts.
    ASSERT_FALSE(lamp->colour().isValid());

    // The lamp's colours over the run, sampled as an operator's eye would.
    std::set<QRgb> seen;
    QTimer sampler;
    // Sampling every 3 ms collects every colour the lamp shows; the set removes repeats.
    QObject::connect(&sampler, &QTimer::timeout, lamp, [&] {
        if (lamp->colour().isValid())
            seen.insert(lamp->colour().rgb());
    });
    sampler.start(3);
    frame().menuItem("menuAutomaticOn")->trigger();
    runFor(900);
    frame().menuItem("menuAutomaticOff")->trigger();
    EXPECT_TRUE(seen.count(QColor(Qt::green).rgb())) << "the Auto lamp never lit green";
    EXPECT_TRUE(seen.count(QColor(Qt::red).rgb())) << "the Auto lamp never turned red";
}

// Covers saving table A only after the scenes are saved, loading into table B's scene range, and
// refusing a damaged file without stopping a running table.
TEST_F(SequenceWindowTest, TablesAreSavedAndLoadedIntoTheirRangeAndADamagedFileChangesNothing)
{
    start();
    makeScenes();
    table(0).rows = {{"2", "Szene 2", "60", "80"}, {"1", "Szene 1", "60", "80"}};
    window(0).showRows();

    // The scenes come first.
    chosenFiles << path(folder / "show.sce") << path(folder / "show.squ");
    frame().menuItem("menuSaveSequenceA")->trigger();
    EXPECT_EQ(notices.value(0), "Bitte erst die Szenen speichern!");
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].filter, "Sequenz  (*.squ)|*.squ");
    EXPECT_TRUE(table(0).saved);
    // The row scene is read back from the file, so the sequence was written, not only marked as
    // saved.
    EXPECT_EQ(readSequenceFile(folder / "show.squ").rows[0].scene, "2");

    chosenFiles << path(folder / "show.squ");
    frame().menuItem("menuLoadSequenceB")->trigger();
    EXPECT_EQ(dialogs.back().filter, "Corvela Sequenz (*.squ)|*.squ|Brevik Sequenz (*.seq)|*.seq");
    ASSERT_EQ(table(1).rows.size(), 2u);
    // Loaded into table B, scene 2 becomes 1002, and its values are copied from scene 2.
    EXPECT_EQ(grid(1)->item(0, 1)->text(), "1002");
    EXPECT_EQ(program->scenes.scene(1002).value, program->scenes.scene(2).value);
    EXPECT_TRUE(window(1).isVisible());

    // A running table goes on while a damaged file is refused with its file and line.
    QTest::mouseClick(startStopButton(1), Qt::LeftButton);
    // The line "x" cannot be read as a number, so the load fails partway through.
    writeTextLines(folder / "bad.squ", {"show.sce", "1", "9", "x", "100", "100"});
    chosenFiles << path(folder / "bad.squ");
    notices.clear();
    frame().menuItem("menuLoadSequenceB")->trigger();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("bad.squ")) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains("3")) << notices[0].toStdString();
    // The grid still shows the earlier rows, so the failed load replaced nothing.
    EXPECT_EQ(grid(1)->item(0, 1)->text(), "1002");
    EXPECT_TRUE(table(1).running());
    runFor(300);
    EXPECT_TRUE(table(1).running());
    // After the refused load, the run keeps playing scenes from table B's range.
    EXPECT_GE(table(1).currentScene(), 1001);
}

// Typing into grid cells creates rows and writes times through to the scenes, while Insert, Delete
// and Shift+Delete edit the rows.
TEST_F(SequenceWindowTest, GridEditingKeysAndTypedTimes)
{
    start();
    makeScenes();
    auto* cells = grid(2);
    // A scene typed into the empty last row makes a row, fills in its number and name, and adds a
    // new empty row.
    cells->item(0, 1)->setText("2"); // typed into the empty last row
    ASSERT_EQ(table(2).rows.size(), 1u);
    EXPECT_EQ(cells->item(0, 0)->text(), "1");
    EXPECT_EQ(cells->item(0, 2)->text(), "Szene 2");
    EXPECT_EQ(cells->rowCount(), 2);
    table(2).saved = true;
    // A fade time typed into a row changes scene 2's stored fade time and marks the table unsaved.
    cells->item(0, 3)->setText("900");
    EXPECT_EQ(program->scenes.scene(2).fadeTime, 900);
    EXPECT_FALSE(table(2).saved);
    cells->item(0, 4)->setText("soon");
    EXPECT_EQ(notices.value(0), "Bitte nur Ganzzahlen eingeben !");
    // A non-numeric dwell is refused and the cell goes back to its stored 80.
    EXPECT_EQ(cells->item(0, 4)->text(), "80");

    cells->setFocus();
    cells->setCurrentCell(0, 1);
    // Insert adds an empty row before the current one, so the scene 2 row moves to row 1.
    QTest::keyClick(cells, Qt::Key_Insert);
    ASSERT_EQ(table(2).rows.size(), 2u);
    EXPECT_TRUE(table(2).rows[0].scene.empty());
    cells->setCurrentCell(1, 1);
    answerInOrder({{Reply::Yes, {}}});
    // Delete on row 1 asks about the scene that row holds.
    QTest::keyClick(cells, Qt::Key_Delete);
    EXPECT_EQ(asked.value(0), "Szene 2 aus der Sequenz löschen?");
    EXPECT_EQ(table(2).rows.size(), 1u);
    answerInOrder({{Reply::Yes, {}}});
    cells->setFocus();
    // Shift+Delete empties the table after asking, leaving only the empty last row in the grid.
    QTest::keyClick(cells, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(asked.value(1), "Sequenz löschen?");
    EXPECT_TRUE(table(2).rows.empty());
    EXPECT_EQ(cells->rowCount(), 1);
}

// Text the sequence file cannot encode is refused with a list of the characters, and the cell
// keeps its old text.
TEST_F(SequenceWindowTest, TypedCellTextTheFileCannotHoldIsRefusedAndTheCellKeepsItsText)
{
    start();
    makeScenes();
    table(0).rows = {{"2", "Szene 2", "60", "80"}};
    window(0).showRows();
    auto* cells = grid(0);

    // A name with a letter Windows-1252 cannot hold: told which, and the cell keeps its name.
    typeIntoCell(&window(0), cells, 0, 2, QString::fromUtf8("Blau łódź"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0], QString::fromUtf8("Diese Zeichen lassen sich in den Dateien des Pults nicht speichern: ł ź\n"
                                            "Bitte ohne sie eingeben."));
    EXPECT_EQ(cells->item(0, 2)->text(), "Szene 2");
    EXPECT_EQ(table(0).rows[0].name, "Szene 2");
    // The scene cell of the empty last row too: no row is made.
    typeIntoCell(&window(0), cells, 1, 1, QString::fromUtf8("5ł"));
    EXPECT_EQ(notices.size(), 2);
    EXPECT_EQ(table(0).rows.size(), 1u);
    EXPECT_TRUE(cells->item(1, 1)->text().isEmpty());

    // Letters the file holds are taken and saved as typed.
    typeIntoCell(&window(0), cells, 0, 2, QString::fromUtf8("Blau für Ève"));
    EXPECT_EQ(notices.size(), 2);
    EXPECT_EQ(cells->item(0, 2)->text(), QString::fromUtf8("Blau für Ève"));
    chosenFiles << path(folder / "show.sce") << path(folder / "blue.squ"); // the scenes are saved first
    frame().menuItem("menuSaveSequenceA")->trigger();
    ASSERT_TRUE(std::filesystem::exists(folder / "blue.squ"));
    EXPECT_EQ(readSequenceFile(folder / "blue.squ").rows.at(0).name, "Blau für Ève");
    // The raw bytes show the text stored in the file's single-byte encoding, not as UTF-8.
    EXPECT_NE(readFileBytes(folder / "blue.squ").find("Blau f\xFCr \xC8ve"), std::string::npos);
}

// Moving the desk's fade slider rewrites that scene's fade time in every table row holding the
// scene, and marks those tables unsaved.
TEST_F(SequenceWindowTest, SceneDeskSliderWritesTheSceneFadeTimeIntoEveryTableRowOfTheScene)
{
    start();
    makeScenes();
    // The macro row M1 and the scene 3 row must stay unchanged by a change to scene 2.
    table(0).rows = {{"2", "Szene 2", "60", "80"}, {"M1", "Start", "", ""}, {"3", "Szene 3", "60", "80"}};
    table(1).rows = {{"2", "Szene 2", "60", "80"}};
    for (int index = 0; index < 2; ++index) {
        table(index).saved = true;
        window(index).showRows();
    }
    program->sceneDesk->listChanged();
    auto* list = program->sceneDesk->findChild<QListWidget*>("ListBox1");
    // The entry's text starts with " 2)", since numbers are padded to two characters.
    const auto entries = list->findItems(" 2)", Qt::MatchStartsWith);
    ASSERT_EQ(entries.size(), 1);
    list->setCurrentItem(entries[0]);

    // -2500 on the negated slider is 2500 ms.
    program->sceneDesk->findChild<QSlider*>("TrackBar1")->setValue(-2500);
    EXPECT_EQ(program->scenes.scene(2).fadeTime, 2500);
    EXPECT_EQ(grid(0)->item(0, 3)->text(), "2500");
    EXPECT_EQ(grid(0)->item(1, 3)->text(), ""); // a macro row keeps its cells
    EXPECT_EQ(grid(0)->item(2, 3)->text(), "60");
    EXPECT_EQ(grid(1)->item(0, 3)->text(), "2500");
    EXPECT_FALSE(table(0).saved);
    EXPECT_FALSE(table(1).saved);
    // Table C holds no scene 2 rows, so it stays saved.
    EXPECT_TRUE(table(2).saved);
}

// Four taps set the beat interval, and the beat then steps table A one scene per beat until it is
// stopped or the panel is closed.
TEST_F(SequenceWindowTest, FourTapsSetTheManualBeatThatStepsTheChosenTables)
{
    start();
    makeScenes();
    table(0).rows = {{"1", "", "60", "80"}, {"2", "", "60", "80"}, {"3", "", "60", "80"}};
    window(0).showRows();
    // Starting table A first shows that the beat stops the table's own run.
    startStopButton(0)->click(); // the table's own run gives way to the beat
    frame().menuItem("menuManualBeat")->trigger();
    auto* panel = frame().findChild<QWidget*>("ManBeat");
    auto* taps = panel->findChild<QLineEdit*>("Edit2");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(taps->text(), "Noch vier Schläge . . .");
    const QStringList prompts{"Noch drei Schläge . . .", "Noch zwei Schläge . . .", "Noch ein Schlag . . .", "Danke!"};
    for (int tap = 0; tap < 4; ++tap) {
        // Taps are about 100 ms apart, so the measured interval should fall between 100 and 400
        // ms.
        if (tap > 0)
            QTest::qWait(100);
        QTest::keyClick(taps, Qt::Key_Space);
        EXPECT_EQ(taps->text(), prompts[tap]);
    }
    const int interval = program->manualBeat.tapper.interval();
    EXPECT_GE(interval, 100);
    EXPECT_LT(interval, 400);
    auto* startButton = panel->findChild<QPushButton*>("Button3");
    // After the fourth tap, focus moves to the start button, so it is ready to be pressed.
    EXPECT_TRUE(startButton->hasFocus());

    QTest::mouseClick(startButton, Qt::LeftButton); // the first beat plays at once
    EXPECT_FALSE(table(0).running());
    EXPECT_EQ(startStopButton(0)->text(), "Sequenz A &Start");
    EXPECT_EQ(frame().statusPanel(1)->text(), "Aktuelle Szene: 1");
    EXPECT_EQ(program->desk.level[11], 255);
    QTest::mouseClick(startButton, Qt::LeftButton); // a second start changes nothing
    // After the first beat, pointer 2 is the next row to play; the second start has not moved it
    // on.
    EXPECT_EQ(program->manualBeat.pointer(0), 2);
    // Waits for the next beat to move the pointer to 3, then scene 2's channel is at full level.
    EXPECT_TRUE(QTest::qWaitFor([&] { return program->manualBeat.pointer(0) == 3; }, 2000));
    EXPECT_EQ(program->desk.level[12], 255);

    QTest::mouseClick(panel->findChild<QPushButton*>("Button4"), Qt::LeftButton);
    const int stoppedAt = program->manualBeat.pointer(0);
    // Three intervals pass with no change, so stopping really stopped the beat.
    runFor(3 * interval);
    EXPECT_EQ(program->manualBeat.pointer(0), stoppedAt);
    EXPECT_EQ(taps->text(), "Noch vier Schläge . . .");

    // A run still going when the panel is closed ends with it.
    QTest::mouseClick(startButton, Qt::LeftButton);
    QTest::mouseClick(panel->findChild<QPushButton*>("Button5"), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(program->manualBeat.running());
}

TEST_F(SequenceWindowTest, StepPlaysOneStepAndRightClickRecallsTheRow)
{
    start();
    makeScenes();
    table(3).rows = {{"1", "", "0", "50"}, {"2", "", "0", "50"}};
    window(3).showRows();
    QTest::mouseClick(window(3).findChild<QPushButton*>("stepButton"), Qt::LeftButton);
    runFor(300);
    EXPECT_EQ(table(3).currentScene(), 1); // one step, no run
    EXPECT_EQ(program->desk.level[11], 255);
    EXPECT_FALSE(table(3).running());

    auto* cells = grid(3);
    const QPoint second = cells->visualItemRect(cells->item(1, 1)).center();
    QTest::mouseClick(cells->viewport(), Qt::RightButton, {}, second);
    EXPECT_EQ(program->desk.level[12], 255);
    EXPECT_EQ(frame().statusPanel(1)->text(), "Aktuelle Szene: 2");
}

// Fades follow the shown output ticks while the output runs, and fall back to their own timers
// while it is frozen.
TEST_F(SequenceWindowTest, FadesRideOnTheOutputTickAndTheirTimersTakeOverWhileTheOutputIsFrozen)
{
    start();
    makeScenes();
    // 4000 ms fades are still moving during each measuring window below.
    for (int number = 1; number <= 3; ++number)
        program->scenes.scene(number).fadeTime = 4000;
    table(0).rows = {{"1", "Szene 1", "4000", "50"}, {"2", "Szene 2", "4000", "50"}};
    window(0).showRows();
    int ticksShown = 0;
    // Counts ticks the console shows, which this test compares with the fade timer's wake-ups.
    QObject::connect(&console(), &MainConsole::tickShown, &console(), [&] { ++ticksShown; });

    // A table's fade (channel 11) and the console's own (channel 13), each counting its timer.
    struct Fade {
        const char* name;
        std::function<void()> begin;
        QTimer* timer;
        int channel;
    };
    const Fade fades[] = {
        {"table A", [&] { window(0).start(); }, window(0).timer(), 11},
        {"console", [&] { program->sceneCommands->startConsoleFade(2); }, program->sceneCommands->fadeTimer(), 13},
    };
    for (const Fade& fade : fades) {
        SCOPED_TRACE(fade.name);
        int timerWakes = 0;
        // timerWakes is local to the loop pass, so the counting connection is removed at the end
        // of each pass before the variable goes out of scope.
        const auto counting = QObject::connect(fade.timer, &QTimer::timeout, fade.timer, [&] { ++timerWakes; });
        fade.begin();
        runFor(150); // past the table's first step
        const int levelBefore = program->desk.level[fade.channel];
        ticksShown = 0;
        runFor(600);
        EXPECT_NE(program->desk.level[fade.channel], levelBefore) << "the fade did not move";
        EXPECT_GE(ticksShown, 10);
        // While the output runs, the ticks shown wake the fade; its timer is only the fallback.
        EXPECT_LT(timerWakes * 4, ticksShown) << timerWakes << " of the fade's wake-ups were its timer's";

        // StartBtn toggles the output off; with no ticks, only the fade's timer can move it.
        QTest::mouseClick(control<QPushButton>("StartBtn"), Qt::LeftButton); // freeze: no ticks
        ASSERT_FALSE(program->output.running());
        const int frozenBefore = program->desk.level[fade.channel];
        timerWakes = 0;
        runFor(400);
        EXPECT_NE(program->desk.level[fade.channel], frozenBefore) << "the fade stopped with the output";
        // In 400 ms with no ticks, the timer must wake the fade at least 5 times.
        EXPECT_GE(timerWakes, 5);
        QTest::mouseClick(control<QPushButton>("StartBtn"), Qt::LeftButton);
        ASSERT_TRUE(program->output.running());
        QObject::disconnect(counting);
    }
    window(0).stop();
}

// Quitting with table B unsaved asks to save it, and Yes tries to save without closing the
// program.
TEST_F(SequenceWindowTest, ClosingWithAnUnsavedTableAsksAndYesSavesIt)
{
    start();
    makeScenes();
    program->scenes.saved = true;
    table(1).rows = {{"1", "", "", ""}};
    table(1).saved = false;
    answerInOrder({{Reply::Yes, {}}});
    frame().menuItem("menuQuit")->trigger();
    EXPECT_EQ(asked.value(0), "Ihre Sequenztabelle B wurden nicht gespeichert! Jetzt speichern?");
    EXPECT_TRUE(frame().isVisible());
    // One notice is shown because no saved scene file holds the table's scenes, so the save cannot
    // go ahead.
    EXPECT_EQ(notices.size(), 1); // no scene file holds the table's scenes yet
}

TEST_F(SequenceWindowTest, AutostartLoadsTheLastSequenceAndRunsTableA)
{
    // The scene file is written with a separate store and desk before the program starts.
    auto store = std::make_unique<SceneStore>();
    Desk desk;
    for (int number = 1; number <= 2; ++number) {
        store->scene(number).name = "auto " + std::to_string(number);
        store->scene(number).fadeTime = 10;
        store->list.setScene(number, store->scene(number).name);
    }
    saveSceneFile(*store, desk, folder / "auto.sce");
    // The sequence file names its scene file by a path that does not exist here. The scene list
    // holding two scenes afterwards shows that auto.sce was still found in the data directory set
    // below.
    writeSequenceFile(folder / "auto.squ", {"C:\\Show\\auto.sce", {{"2", "auto 2", "10", "50"}}});
    start();
    program->settings.autostartSequenceA = true;
    program->settings.lastSequenceFile = (folder / "auto.squ").string();
    program->directories.data = folder;
    // Runs the autostart step directly, after the settings and data directory are set.
    program->sequenceCommands->autostartIfSet();
    EXPECT_TRUE(frame().menuItem("menuAutostartSequenceA")->isChecked());
    EXPECT_EQ(program->scenes.list.size(), 2);
    EXPECT_EQ(table(0).rows[0].scene, "2");
    EXPECT_TRUE(table(0).running());
    // Triggering the checked menu item turns autostart off in the settings.
    frame().menuItem("menuAutostartSequenceA")->trigger();
    EXPECT_FALSE(program->settings.autostartSequenceA);
}

} // namespace
} // namespace corvela::testing
