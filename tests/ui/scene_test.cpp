/*
 * Drives the scene desk, console faders and scene menus through real mouse and key events and
 * checks the program model afterwards. The fixture answers prompts and file dialogs from queues:
 * answerInOrder, chosenFiles and ChosenFile with a filter index. It records what the program
 * showed in asked, notices and dialogs. The helpers find desk widgets by object name, create scene
 * 1 from marked faders, and wait for the console crossfade. Scene values are stored inverted
 * against output levels, so a value of 0 is level 255 and 245 is level 10.
 */
#include "program_fixture.h"

#include "app/file_dialogs.h"
#include "files/text_file.h"
#include "scenes/scene_commands.h"
#include "scenes/scene_files.h"
#include "scenes/membership_list.h"
#include "scenes/scene_desk.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QRadioButton>
#include <QSlider>

#include <deque>

namespace corvela::testing {
namespace {

// Folder of ready-made scene files; CORVELA_FIXTURES is supplied to the build as a path.
const std::filesystem::path kFixtures = CORVELA_FIXTURES;

// Each test calls start() before touching the desk, because desk(), console() and frame() all
// reach through the running program.
class SceneTest : public ProgramTest {
protected:
    static QString path(const std::filesystem::path& file) { return QString::fromStdString(file.string()); }

    // Dereferences the program's desk, so it is only valid between start() and program.reset().
    SceneDesk& desk() { return *program->sceneDesk; }
    // These widgets are looked up by their object names; a renamed widget makes the lookup return
    // null and the test crash on use.
    QPushButton* startButton() { return desk().findChild<QPushButton*>("startbutton"); }
    QPushButton* stepButton() { return desk().findChild<QPushButton*>("Button13"); }
    QTimer* consoleFadeTimer() { return console().findChild<QTimer*>("ZeitFader"); }
    QListWidget& sceneList() { return *desk().findChild<QListWidget*>("ListBox1"); }
    // Marked channels show magenta (255, 0, 255) and parked ones green (0, 255, 0) in this colour
    // role, which is what the tests compare against.
    QColor labelColour(int fader) { return valueLabel(fader).palette().color(QPalette::WindowText); }

    // Clicks the centre of the row's rectangle in the viewport, so the list's own selection and
    // double-click handling run as for a user. The row must exist and be laid out.
    void clickEntry(int row, bool twice = false)
    {
        // Reads the list through the desk on each call, so it follows a desk rebuilt by a restart.
        auto& list = sceneList();
        const QPoint at = list.visualItemRect(list.item(row)).center();
        if (twice)
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    }

    // Marks channels 1 and 3 by their value labels, puts them at 255 and 10 and makes scene 1.
    void makeSceneOne(const QString& fadeTime)
    {
        // Clicking a value label marks that channel for the next scene; without marks, creation is
        // refused.
        QTest::mouseClick(&valueLabel(1), Qt::LeftButton);
        QTest::mouseClick(&valueLabel(3), Qt::LeftButton);
        auto* fader1 = control<QSlider>("Fader1");
        fader1->setFocus();
        // Home and PageUp move the focused slider; the checks in the first test show they leave
        // channel 1 at level 255 (value 0) and channel 3 at level 10 (value 245).
        QTest::keyClick(fader1, Qt::Key_Home);
        auto* fader3 = control<QSlider>("Fader3");
        fader3->setFocus();
        QTest::keyClick(fader3, Qt::Key_PageUp);
        // The replies go to the creation prompts in order: scene number, fade time, dwell time and
        // name. They must be queued before the click because the prompts open inside it.
        answerInOrder({{Reply::Type, "1"}, {Reply::Type, fadeTime}, {Reply::Type, "2000"}, {Reply::Type, "Bühne"}});
        QTest::mouseClick(createSceneButton(), Qt::LeftButton);
    }

    // Runs the event loop until the console's crossfade stops; returns the milliseconds it took.
    qint64 waitForFadeEnd(qint64 limit)
    {
        // Elapsed time is measured here instead of trusting the fade's own clock, so the caller
        // can check the real duration.
        QElapsedTimer timer;
        timer.start();
        // Each pass processes events for at most 5 ms, so the result can overshoot the limit by a
        // few milliseconds.
        while (program->consoleFade.running() && timer.elapsed() < limit)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        // Returns the full elapsed time, including when the limit was hit, so callers can add up
        // partial waits.
        return timer.elapsed();
    }

    // Runs the action on the next file dialog shown; a dialog the action leaves open is closed
    // after ten seconds, so a failing test cannot hang.
    void whenFileDialogOpens(std::function<void(QFileDialog*)> action)
    {
        // A polling timer is used because the dialog runs its own modal loop inside the menu
        // trigger. Code after trigger() would only run once the dialog had closed. The frame owns
        // the timer, so it goes away with the program.
        auto* poll = new QTimer(&frame());
        // The timer is captured by value so the lambda can stop and delete it from inside its own
        // timeout.
        QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
            for (auto* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(widget);
                if (!dialog || !dialog->isVisible())
                    continue;
                // Stopping first ensures the action runs once, even if a later event loop turn
                // sees the same dialog again.
                poll->stop();
                poll->deleteLater();
                // The fallback reject is parented to the dialog, so it is dropped if the dialog is
                // destroyed earlier.
                QTimer::singleShot(10000, dialog, [dialog] { dialog->reject(); });
                // The action runs while the dialog's modal loop is active, so it can type into the
                // dialog and accept it.
                action(dialog);
                return;
            }
        });
        // Polls every 20 ms until a visible file dialog appears.
        poll->start(20);
    }

};

// Walks one scene through creation, saving, a restart, loading, and a crossfade timed against its
// 400 ms fade time.
TEST_F(SceneTest, SceneMadeFromMarkedFadersIsSavedLoadedAfterARestartAndFadedInInItsTime)
{
    start();
    makeSceneOne("400");
    // Scene 1 was the number given at the first prompt in makeSceneOne.
    const Scene& made = program->scenes.scene(1);
    EXPECT_EQ(made.name, "Bühne");
    EXPECT_EQ(made.fadeTime, 400);
    EXPECT_EQ(made.dwellTime, 2000);
    EXPECT_TRUE(made.isMember(1));
    EXPECT_FALSE(made.isMember(2));
    // Values are inverted against levels: level 255 is stored as 0, and level 10 as 255 - 10 =
    // 245.
    EXPECT_EQ(made.value[1], 0);   // level 255
    EXPECT_EQ(made.value[3], 245); // level 10
    // Channel 1 stays marked after creation, so its label keeps the marked colour.
    EXPECT_EQ(labelColour(1), QColor(255, 0, 255));
    ASSERT_EQ(sceneList().count(), 1);
    // Entry text is the scene number padded to two characters, a closing parenthesis and the name.
    EXPECT_EQ(sceneList().item(0)->text(), " 1) Bühne");
    // Creating a scene leaves the scenes unsaved until the save below.
    EXPECT_FALSE(program->scenes.saved);

    // Queued before the trigger, because the save dialog opens inside it and takes the next chosen
    // file.
    chosenFiles << path(folder / "show.sce");
    frame().menuItem("menuSaveScenes")->trigger();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    // The save dialog opens in the program's data directory, not in the test folder the file is
    // written to.
    EXPECT_EQ(dialogs[0].folder, path(program->directories.data));
    EXPECT_EQ(dialogs[0].filter, "Szene (*.sce)|*.sce");
    EXPECT_EQ(dialogs[0].defaultSuffix, "sce");
    ASSERT_TRUE(std::filesystem::exists(folder / "show.sce"));
    EXPECT_TRUE(program->scenes.saved);

    // A fresh program: nothing in memory until the file is loaded.
    program.reset();
    // Only the test folder survives the reset, so anything found afterwards must come from
    // show.sce.
    start();
    EXPECT_EQ(sceneList().count(), 0);
    chosenFiles << path(folder / "show.sce");
    frame().menuItem("menuLoadScenes")->trigger();
    EXPECT_FALSE(dialogs.back().save);
    EXPECT_EQ(dialogs.back().filter, "Corvela Szene (*.sce)|*.sce|Brevik Szene (*.sne)|*.sne");
    ASSERT_EQ(sceneList().count(), 1);
    EXPECT_EQ(program->scenes.scene(1).fadeTime, 400);
    // Loading fills the scene store but puts nothing on the output; level 0 here shows the scene
    // was not applied.
    EXPECT_EQ(program->desk.level[1], 0);

    // Choosing the entry shows its fade time and opens the membership list with one row for each
    // of the scene's two member channels.
    clickEntry(0);
    EXPECT_EQ(desk().findChild<QLabel*>("fadeTimeDisplay")->text(), "400");
    EXPECT_TRUE(program->membershipList->isVisible());
    EXPECT_EQ(program->membershipList->list()->count(), 2);
    // Start begins a crossfade to the chosen scene, driven by the console's fade timer.
    QTest::mouseClick(startButton(), Qt::LeftButton);
    EXPECT_TRUE(program->consoleFade.running());
    EXPECT_TRUE(consoleFadeTimer()->isActive());
    EXPECT_EQ(frame().statusPanel(1)->text(), "Aktuelle Szene: 1");
    EXPECT_EQ(frame().statusPanel(2)->text(), "Überblendzeit: 400 ms");

    // At 300 ms a 400 ms fade must still be running while channel 1 has already risen above 0.
    const qint64 halfway = waitForFadeEnd(300);
    EXPECT_TRUE(program->consoleFade.running()) << "ended after " << halfway << " ms";
    EXPECT_GT(program->desk.level[1], 0);
    // The two waits add up to the fade's full length. The 390 ms floor allows 10 ms of timer slack
    // below 400.
    const qint64 took = halfway + waitForFadeEnd(3000);
    EXPECT_FALSE(program->consoleFade.running());
    EXPECT_GE(took, 390);
    EXPECT_EQ(program->desk.level[1], 255);
    EXPECT_EQ(program->desk.level[3], 10);
    EXPECT_FALSE(consoleFadeTimer()->isActive());
    // The slider shows the inverted value, so the full level 255 puts Fader1 at 0.
    EXPECT_EQ(control<QSlider>("Fader1")->value(), 0);
}

// A load that fails on a bad value must leave the scenes already in memory untouched, and an
// older-format file must then load by filter.
TEST_F(SceneTest, DamagedSceneFileIsRefusedAndTheScenesInMemoryStay)
{
    start();
    makeSceneOne("100");
    ASSERT_EQ(program->scenes.scene(1).name, "Bühne");
    auto lines = readTextLines(kFixtures / "three_scenes.sce");
    lines[11] = "voll"; // line 12: a value
    writeTextLines(folder / "damaged.sce", lines);

    chosenFiles << path(folder / "damaged.sce");
    frame().menuItem("menuLoadScenes")->trigger();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith("Die Datei wurde nicht geladen")) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains("damaged.sce, Zeile 12")) << notices[0].toStdString();
    // Scene 1 and its entry are unchanged, and the unsaved flag is still false, so the failed load
    // replaced nothing.
    EXPECT_EQ(program->scenes.scene(1).name, "Bühne");
    EXPECT_EQ(sceneList().item(0)->text(), " 1) Bühne");
    EXPECT_FALSE(program->scenes.saved);
    // Scene 2 stays empty, so nothing from the damaged file was merged in before the error was
    // found.
    EXPECT_EQ(program->scenes.scene(2).name, "");

    // An older scene file, picked with the second filter, fills scenes 1-60.
    chosenFiles << ChosenFile(path(kFixtures / "sixty_scenes.sne"), 1);
    frame().menuItem("menuLoadScenes")->trigger();
    // The count stays at 1, so the older file loaded without a new notice.
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(sceneList().count(), 60);
    EXPECT_EQ(sceneList().item(0)->text(), " 1) Öffnung");
}

// The parser follows the filter that was picked, not the file's extension, even when the name is
// written in upper case.
TEST_F(SceneTest, SceneFileFormatFollowsThePickedFilterWhateverTheCaseOfTheName)
{
    start();
    const auto data = program->directories.data;
    // Copied into the data directory, where the real dialog opens later in this test.
    std::filesystem::copy_file(kFixtures / "sixty_scenes.sne", data / "OLD.SNE");
    std::filesystem::copy_file(kFixtures / "three_scenes.sce", data / "SHOW.SCE");

    // An upper-case .SNE name under filter 1 must be read as the older format.
    chosenFiles << ChosenFile(path(data / "OLD.SNE"), 1);
    frame().menuItem("menuLoadScenes")->trigger();
    EXPECT_TRUE(notices.isEmpty()) << notices.value(0).toStdString();
    EXPECT_EQ(sceneList().count(), 60);
    // Filter 0 with a .SCE name loads the three-scene file, replacing the 60 scenes.
    chosenFiles << ChosenFile(path(data / "SHOW.SCE"), 0);
    frame().menuItem("menuLoadScenes")->trigger();
    EXPECT_TRUE(notices.isEmpty()) << notices.value(0).toStdString();
    EXPECT_EQ(sceneList().count(), 3);

    // The real dialog shows the upper-case name under the older file's filter and reports that
    // filter as picked.
    setFileDialogHandler(nullptr);
    bool shown = false;
    whenFileDialogOpens([&](QFileDialog* dialog) {
        // Picks the second name filter, as a user would, before the listing is inspected.
        dialog->selectNameFilter(dialog->nameFilters().value(1));
        auto* view = dialog->findChild<QListView*>("listView");
        QStringList names;
        QElapsedTimer waited;
        waited.start();
        // The dialog's file system model fills its rows asynchronously. Events are pumped for up
        // to 5 seconds until OLD.SNE shows up, or the view is missing.
        while (view && !names.contains("OLD.SNE") && waited.elapsed() < 5000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            names.clear();
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        }
        // Passes only if the older filter matches the upper-case .SNE name and hides the .SCE
        // file.
        shown = names.contains("OLD.SNE") && !names.contains("SHOW.SCE");
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        // Typing the name and pressing Return accepts the dialog like a user would, so it returns
        // the picked filter to the program.
        name->clear();
        QTest::keyClicks(name, "OLD.SNE");
        QTest::keyClick(name, Qt::Key_Return);
    });
    // Blocks until the dialog closes; the polled action above does the choosing meanwhile.
    frame().menuItem("menuLoadScenes")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(notices.isEmpty()) << notices.value(0).toStdString();
    EXPECT_EQ(sceneList().count(), 60);
    EXPECT_EQ(sceneList().item(0)->text(), " 1) Öffnung");
}

// Adding scenes is refused as a whole when the file holds more scenes than the free numbers below
// 500.
TEST_F(SceneTest, AddThatWouldPassSceneFiveHundredSaysSo)
{
    start();
    // Fills the list with entries 1 to 470 directly, so listChanged must be called to rebuild the
    // desk's list.
    for (int scene = 1; scene <= 470; ++scene)
        program->scenes.list.append(scene, "x");
    desk().listChanged();
    chosenFiles << ChosenFile(path(kFixtures / "sixty_scenes.sne"), 1);
    frame().menuItem("menuAddScenes")->trigger();
    ASSERT_EQ(notices.size(), 1);
    // 470 used numbers leave 500 - 470 = 30 free, which is fewer than the file's 60 scenes, so
    // nothing is added.
    EXPECT_EQ(notices[0], "Die Datei enthält 60 Szenen, bis Szene 500 sind nur noch 30 frei. Es wurde nichts hinzugeladen.");
    EXPECT_EQ(sceneList().count(), 470);

    chosenFiles << path(kFixtures / "three_scenes.sce");
    frame().menuItem("menuAddScenes")->trigger();
    // Three scenes fit, so they are appended after 470 as scenes 471 to 473.
    EXPECT_EQ(sceneList().count(), 473);
    // Row 470 is the 471st entry; a three-digit number fills the padding, so the text starts
    // without a space.
    EXPECT_EQ(sceneList().item(470)->text(), "471) Übergang für Bühne");
}

// Checks the order of the creation checks: marks first, then the number range, then whether to
// overwrite, then how the times are stored.
TEST_F(SceneTest, CreationRefusesWithoutMarksAndChecksTheNumberFirst)
{
    start();
    // With no fader marked, creation stops at a notice before any prompt and leaves the scenes
    // marked as saved.
    QTest::mouseClick(createSceneButton(), Qt::LeftButton);
    EXPECT_EQ(notices.value(0), "Bitte zuerst die zugehörigen Fader für die Szene markieren!");
    EXPECT_TRUE(program->scenes.saved);

    QTest::mouseClick(&valueLabel(2), Qt::LeftButton);
    // 3002 lies outside 1 to 2500, so creation stops after the number prompt, before any further
    // question.
    answerInOrder({{Reply::Type, "3002"}});
    frame().menuItem("menuCreateScene")->trigger();
    EXPECT_EQ(notices.value(1), "Nur Scenen-Nummern von 1-2500 !");
    EXPECT_EQ(program->scenes.currentScene, 0);
    EXPECT_EQ(sceneList().count(), 0);

    // An existing scene is overwritten only on yes; the fade time of 0 becomes 1.
    program->scenes.scene(4).name = "old";
    // No at the overwrite question ends creation; no further replies are queued because none are
    // asked for.
    answerInOrder({{Reply::Type, "4"}, {Reply::No}});
    frame().menuItem("menuCreateScene")->trigger();
    EXPECT_EQ(asked.last(), "Szene 4 ist schon vorhanden! Soll sie überschrieben werden?");
    EXPECT_EQ(program->scenes.scene(4).name, "old");
    // After Yes, a typed fade time of 0 is stored as 1, a dwell of 5 comes out as 10, and the
    // empty name is replaced, as the checks below show.
    answerInOrder({{Reply::Type, "4"}, {Reply::Yes}, {Reply::Type, "0"}, {Reply::Type, "5"}, {Reply::Type, ""}});
    frame().menuItem("menuCreateScene")->trigger();
    EXPECT_EQ(program->scenes.scene(4).fadeTime, 1);
    EXPECT_EQ(program->scenes.scene(4).dwellTime, 10);
    EXPECT_EQ(program->scenes.scene(4).name, "Scene 3");
    EXPECT_TRUE(program->scenes.scene(4).isMember(2));
    EXPECT_EQ(sceneList().item(0)->text(), " 4) Scene 3");
}

// Recalling a scene by number writes its values straight to the output, with no fade.
TEST_F(SceneTest, RecallByNumberPutsTheSceneOnTheOutputAtOnce)
{
    start();
    Scene& scene = program->scenes.scene(12);
    // Scene 12 is set up in memory only; recall needs no entry in the list.
    scene.membership[2] = kMember;
    scene.value[2] = 55;
    answerInOrder({{Reply::Type, "12"}});
    frame().menuItem("menuRecallScene")->trigger();
    // Value 55 inverted gives level 255 - 55 = 200.
    EXPECT_EQ(program->desk.level[2], 200);
    EXPECT_EQ(control<QSlider>("Fader2")->value(), 55);
    EXPECT_EQ(frame().statusPanel(1)->text(), "Aktuelle Szene: 12");
    // Recall shows the scene in the status bar but does not make it the current scene.
    EXPECT_EQ(program->scenes.currentScene, 0);

    // A non-numeric reply is refused with the integer notice.
    answerInOrder({{Reply::Type, "zwölf"}});
    frame().menuItem("menuRecallScene")->trigger();
    EXPECT_EQ(notices.value(0), "Bitte nur Ganzzahlen eingeben !");
}

// Desk buttons and keys act on the scene number an entry names, not on the entry's row position.
TEST_F(SceneTest, DeskButtonsActOnTheSceneTheEntryNames)
{
    start();
    for (int number = 1; number <= 6; ++number) {
        Scene& scene = program->scenes.scene(number);
        scene.name = "S" + std::to_string(number);
        // Scene 4 gets a fade time of 0, so its start ends quickly and tests that a zero time
        // still fades.
        scene.fadeTime = number == 4 ? 0 : 50;
        // Each scene n holds only channel n at value 0, which is level 255, so level[n] shows
        // which scene played.
        scene.membership[number] = kMember;
        scene.value[number] = 0;
        program->scenes.list.append(number, scene.name);
    }
    desk().listChanged();

    // Delete the third entry: the entries keep their numbers. The membership list comes up
    // beside the desk, and the keys still reach the scene list.
    clickEntry(2);
    EXPECT_TRUE(program->membershipList->isVisible());
    // The membership list opening must not take the focus away, so the Delete key below reaches
    // the scene list.
    EXPECT_EQ(QApplication::focusWidget(), &sceneList());
    answerInOrder({{Reply::Yes}});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(asked.last(), "Sollen die markierten Szenen gelöscht werden?");
    ASSERT_EQ(sceneList().count(), 5);
    // After scene 3 is removed, row 2 names scene 4 with its number kept, not renumbered to 3.
    EXPECT_EQ(sceneList().item(2)->text(), " 4) S4");
    EXPECT_EQ(program->scenes.scene(3).name, "");

    // Start on the entry at position 2 fades to scene 4, not scene 3.
    clickEntry(2);
    QTest::mouseClick(startButton(), Qt::LeftButton);
    EXPECT_EQ(program->consoleFade.targetScene(), 4);
    waitForFadeEnd(2000);
    EXPECT_EQ(program->desk.level[4], 255);

    // The step button fades to the scene of the next entry and moves the current row with it, from
    // row 2 (scene 4) to row 3 (scene 5).
    QTest::mouseClick(stepButton(), Qt::LeftButton);
    EXPECT_EQ(program->consoleFade.targetScene(), 5);
    EXPECT_EQ(sceneList().currentRow(), 3);
    waitForFadeEnd(2000);

    // Numeric choice with S: the entry that names scene 6.
    answerInOrder({{Reply::Type, "6"}});
    sceneList().setFocus();
    QTest::keyClick(&sceneList(), Qt::Key_S);
    EXPECT_EQ(program->consoleFade.targetScene(), 6);
    EXPECT_EQ(sceneList().currentRow(), 4);
    waitForFadeEnd(2000);

    // Quick-call S2: at once, with a fade time of at least 1 ms stored.
    program->scenes.scene(2).fadeTime = 0;
    program->desk.level[2] = 0;
    QTest::mouseClick(desk().quickCallButton(2), Qt::LeftButton);
    EXPECT_EQ(program->desk.level[2], 255);
    EXPECT_EQ(program->scenes.scene(2).fadeTime, 1);
    EXPECT_EQ(desk().findChild<QLabel*>("fadeTimeDisplay")->text(), "1");
    // Quick call selects the entry of scene 2, which is row 1.
    EXPECT_EQ(sceneList().currentRow(), 1);
}

// The scenes to delete are fixed when the question is asked; a selection made while the question
// is open does not change them.
TEST_F(SceneTest, DeleteRemovesTheScenesChosenWhenItAskedWhateverIsChosenMeanwhile)
{
    start();
    for (int number = 1; number <= 4; ++number) {
        program->scenes.scene(number).name = "S" + std::to_string(number);
        program->scenes.list.append(number, "S" + std::to_string(number));
    }
    desk().listChanged();
    clickEntry(2); // scene 3
    auto* panel = frame().promptPanel();
    // The connection is held in a shared pointer so the slot can disconnect itself and run only
    // for the first opening.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(panel, &PromptPanel::opened, panel, [this, panel, connection] {
        QObject::disconnect(*connection);
        // The zero-delay shot runs after the panel has finished opening, inside its wait for an
        // answer.
        QTimer::singleShot(0, panel, [this, panel] {
            clickEntry(0); // the operator chooses scene 1 while the question is open
            // Answers the question only after the selection has moved to scene 1.
            performReply(panel, Reply::Yes, {});
        });
    });
    QTest::keyClick(&sceneList(), Qt::Key_Delete);
    // Scene 3, selected when Delete was pressed, is gone, while scene 1, selected later, stays.
    EXPECT_EQ(program->scenes.list.entries(), (std::vector<std::string>{" 1) S1", " 2) S2", " 4) S4"}));
    EXPECT_EQ(program->scenes.scene(1).name, "S1");
}

// After a deletion nothing is chosen, so start and the fade slider have no scene to act on.
TEST_F(SceneTest, AfterDeleteNoNeighbourIsChosenSoStartFadesNowhereAndStoresNoTime)
{
    start();
    for (int number = 1; number <= 6; ++number) {
        Scene& scene = program->scenes.scene(number);
        scene.name = "S" + std::to_string(number);
        // Scene n gets a fade time of 100 × n, so a wrong store would show up as a changed 400 on
        // scene 4.
        scene.fadeTime = 100 * number;
        scene.membership[number] = kMember;
        program->scenes.list.append(number, scene.name);
    }
    desk().listChanged();
    clickEntry(2); // scene 3; the slider shows 300 ms
    answerInOrder({{Reply::Yes}});
    QTest::keyClick(&sceneList(), Qt::Key_Delete);
    ASSERT_EQ(sceneList().count(), 5);
    EXPECT_TRUE(sceneList().selectedItems().isEmpty());
    EXPECT_EQ(sceneList().currentItem(), nullptr);

    // With no current item, start fades nowhere.
    QTest::mouseClick(startButton(), Qt::LeftButton);
    EXPECT_FALSE(program->consoleFade.running());
    EXPECT_EQ(program->scenes.scene(4).fadeTime, 400);
    // The slider holds the fade time negated, so -900 would mean 900 ms; with nothing chosen,
    // scene 4 keeps 400.
    desk().findChild<QSlider*>("TrackBar1")->setValue(-900);
    EXPECT_EQ(program->scenes.scene(4).fadeTime, 400);

    // A choice stays with its scene when the list is rebuilt around it.
    clickEntry(3); // scene 5
    program->scenes.list.removeAt(0);
    desk().listChanged();
    ASSERT_EQ(sceneList().selectedItems().size(), 1);
    // After the rebuild, scene 5 sits at row 2, yet the selection and current item stay on it.
    EXPECT_EQ(sceneList().selectedItems().first()->text(), " 5) S5");
    EXPECT_EQ(sceneList().currentItem()->text(), " 5) S5");
}

// The membership list opening over the desk is moved beside it, and a place chosen clear of the
// desk is left alone.
TEST_F(SceneTest, MembershipListOpensBesideTheDeskNotOverIt)
{
    start();
    program->scenes.scene(1).membership[1] = kMember;
    program->scenes.list.append(1, "one");
    desk().listChanged();
    auto* deskWindow = desk().parentWidget();
    auto* listWindow = program->membershipList->parentWidget();
    // Must overlap the desk at the start, otherwise the loop below would not test any moving.
    const QRect shippedPlace = listWindow->geometry(); // from the template the program started with
    ASSERT_TRUE(shippedPlace.intersects(deskWindow->geometry()));

    // Frames of several widths: to the right of the desk where there is room, else to its left.
    struct Case {
        int frameWidth;
        bool right;
    };
    // The two frame widths decide whether the list goes to the right or to the left of the desk.
    for (const auto& [frameWidth, right] : {Case{1920, true}, Case{1400, false}}) {
        // showNormal lets the resize take effect if the frame was maximised.
        frame().showNormal();
        frame().resize(frameWidth, 900);
        QApplication::processEvents();
        listWindow->hide();
        // Each pass puts the list back over the desk, hidden, so opening it has to place it again.
        listWindow->setGeometry(shippedPlace);
        clickEntry(0);
        const QRect list = listWindow->geometry();
        const QRect deskPlace = deskWindow->geometry();
        EXPECT_FALSE(list.intersects(deskPlace)) << frameWidth;
        if (right)
            EXPECT_EQ(list.left(), deskPlace.right() + 1) << frameWidth;
        else
            EXPECT_EQ(list.right() + 1, deskPlace.left()) << frameWidth;
        EXPECT_EQ(list.top(), deskPlace.top()) << frameWidth;
        // The new place must also lie wholly inside the MDI area's visible viewport.
        EXPECT_TRUE(frame().mdiArea()->viewport()->rect().contains(list)) << frameWidth;
        EXPECT_TRUE(listWindow->isVisible());
    }

    // Where the operator put it clear of the desk, it stays.
    listWindow->move(0, 0);
    clickEntry(0);
    EXPECT_EQ(listWindow->pos(), QPoint(0, 0));
}

// Insert adds a blank entry before the next scene, and Shift+Delete clears every scene and the
// remembered scene file.
TEST_F(SceneTest, InsertAndDeleteAllFromTheListKeys)
{
    start();
    for (const auto& [number, name] : std::vector<std::pair<int, std::string>>{{1, "A"}, {2, "B"}, {3, "C"}}) {
        program->scenes.scene(number).name = name;
        program->scenes.list.append(number, name);
    }
    desk().listChanged();
    clickEntry(1);
    // Insert at row 1 puts a blank scene 2 there and shifts B and C to numbers 3 and 4.
    QTest::keyClick(&sceneList(), Qt::Key_Insert);
    EXPECT_EQ(notices.value(0), "Szene einfügen");
    QStringList texts;
    for (int row = 0; row < sceneList().count(); ++row)
        texts << sceneList().item(row)->text();
    EXPECT_EQ(texts, (QStringList{" 1) A", "2) ", " 3) B", " 4) C"}));

    // A last scene file is set, so the check at the end shows that deleting all scenes forgets it.
    program->scenes.lastSceneFile = folder / "show.sce";
    answerInOrder({{Reply::Yes}});
    QTest::keyClick(&sceneList(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(asked.last(), "Sollen alle Szenen gelöscht werden?");
    EXPECT_EQ(sceneList().count(), 0);
    EXPECT_EQ(program->scenes.scene(4).name, "");
    EXPECT_TRUE(program->scenes.lastSceneFile.empty());
}

// Value labels mark channels, a right click clears all marks, and Shift-click parks a marked
// channel and later restores it.
TEST_F(SceneTest, ValueLabelsMarkUnmarkParkAndRestore)
{
    start();
    // Scene 7 holds channel 1, which the parking below takes out and puts back.
    program->scenes.scene(7).membership[1] = kMember;
    QTest::mouseClick(&valueLabel(1), Qt::LeftButton);
    EXPECT_EQ(program->scenes.marks[1], FaderMark::Marked);
    EXPECT_EQ(labelColour(1), QColor(255, 0, 255));

    // Right click: every mark cleared; touching a fader then does not mark it.
    answerInOrder({{Reply::Yes}});
    QTest::mouseClick(&valueLabel(2), Qt::RightButton);
    EXPECT_EQ(asked.last(), "Alle Faderzuordnungen für Szenen löschen?");
    EXPECT_EQ(program->scenes.marks[1], FaderMark::Unmarked);
    EXPECT_NE(labelColour(1), QColor(255, 0, 255));
    // Focus is moved to Fader2 first so the click on Fader1 changes the active fader and can be
    // seen in the status panel.
    control<QSlider>("Fader2")->setFocus();
    QTest::mouseClick(control<QSlider>("Fader1"), Qt::LeftButton);
    EXPECT_EQ(program->scenes.marks[1], FaderMark::Unmarked);
    EXPECT_EQ(frame().statusPanel(4)->text(), "Aktiver Fader: 1");

    // Shift-click parks a marked channel, and after the console is redrawn restores it.
    QTest::mouseClick(&valueLabel(1), Qt::LeftButton);
    QTest::mouseClick(&valueLabel(1), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(labelColour(1), QColor(0, 255, 0));
    // Parking removes channel 1 from scene 7 and writes the memberships to Fader0.fdr in the test
    // folder.
    EXPECT_FALSE(program->scenes.scene(7).isMember(1));
    ASSERT_TRUE(std::filesystem::exists(folder / "Fader0.fdr"));
    // Switching pages and back redraws the console; the green label shows the park survives the
    // redraw.
    QTest::mouseClick(control<QPushButton>("PageButton2"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>("PageButton1"), Qt::LeftButton);
    EXPECT_EQ(labelColour(1), QColor(0, 255, 0));
    QTest::mouseClick(&valueLabel(1), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(program->scenes.scene(7).isMember(1));
    EXPECT_EQ(labelColour(1), QColor(255, 0, 255));
    // Restoring writes the membership back to the file as well as to scene 7.
    EXPECT_EQ(readMembershipFile(folder / "Fader0.fdr")[7], kMember);
}

// A fader only becomes marked when it is touched by a user after a message box; focus coming back
// to it is not enough.
TEST_F(SceneTest, FirstFaderTouchedAfterAMessageBoxIsMarked)
{
    start();
    // The focus comes back to the fader it left when the box closes; that alone marks nothing.
    const auto messageBoxRoundTrip = [this] {
        QMessageBox box(QMessageBox::Information, "Corvela", "Hinweis");
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        box.close();
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    };
    auto* fader2 = control<QSlider>("Fader2");
    fader2->setFocus(Qt::OtherFocusReason);
    messageBoxRoundTrip();
    ASSERT_EQ(QApplication::focusWidget(), fader2);
    // Untouched, unlike Unmarked, is the state a fader is in before any touch.
    EXPECT_EQ(program->scenes.marks[2], FaderMark::Untouched);
    QTest::mouseClick(fader2, Qt::LeftButton);
    EXPECT_EQ(program->scenes.marks[2], FaderMark::Marked);
    EXPECT_EQ(frame().statusPanel(4)->text(), "Aktiver Fader: 2");

    // The same with the keyboard: a key that moves the fader touches it, Ctrl+digit does not.
    auto* fader3 = control<QSlider>("Fader3");
    fader3->setFocus(Qt::OtherFocusReason);
    messageBoxRoundTrip();
    ASSERT_EQ(QApplication::focusWidget(), fader3);
    // Ctrl+digit does not move the slider, so it must leave the fader untouched.
    QTest::keyClick(fader3, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(program->scenes.marks[3], FaderMark::Untouched);
    QTest::keyClick(fader3, Qt::Key_Up);
    EXPECT_EQ(program->scenes.marks[3], FaderMark::Marked);
}

// A right click on the console background asks for the first and last channel and marks that
// range.
TEST_F(SceneTest, RightClickOnTheConsoleBackgroundMarksARange)
{
    start();
    answerInOrder({{Reply::Type, "5"}, {Reply::Type, "8"}});
    // Clicking 3 pixels inside the bottom-right corner lands on the console's background, not on a
    // fader or label.
    QTest::mouseClick(&console(), Qt::RightButton, {}, QPoint(console().width() - 3, console().height() - 3));
    for (int channel = 1; channel <= 10; ++channel)
        EXPECT_EQ(program->scenes.marks[channel] == FaderMark::Marked, channel >= 5 && channel <= 8) << channel;
    EXPECT_EQ(labelColour(6), QColor(255, 0, 255));

    answerInOrder({{Reply::Type, "x"}});
    QTest::mouseClick(&console(), Qt::RightButton, {}, QPoint(console().width() - 3, console().height() - 3));
    EXPECT_EQ(notices.value(0), "Bitte nur Ganzzahlen eingeben !");
}

// Quitting with unsaved scenes offers to save, and a cancelled save dialog keeps the program open.
TEST_F(SceneTest, ClosingWithUnsavedScenesAsksAndYesRunsTheSave)
{
    start();
    program->scenes.list.append(1, "one");
    program->scenes.saved = false;
    answerInOrder({{Reply::Yes}});
    // No file is queued, so the save dialog the Yes opens comes back cancelled and the quit stops.
    frame().menuItem("menuQuit")->trigger(); // the save dialog is cancelled
    EXPECT_EQ(asked.value(0), "Ihre Szenen wurden nicht gespeichert! Jetzt speichern?");
    EXPECT_EQ(asked.size(), 1);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_TRUE(frame().isVisible());

    // This time No skips the save and Yes confirms the quit, so the frame closes.
    answerInOrder({{Reply::No}, {Reply::Yes}});
    frame().menuItem("menuQuit")->trigger();
    // Index 2 counts both quit attempts: the first save question, the second save question, then
    // the quit confirmation.
    EXPECT_EQ(asked.value(2), "Programm wirklich beenden?");
    EXPECT_FALSE(frame().isVisible());
}

// S opens the scene desk and asks for a scene number only when no modifier is held.
TEST_F(SceneTest, SOpensTheDeskOnlyWithoutModifiers)
{
    start();
    desk().parentWidget()->hide();
    auto* fader = control<QSlider>("Fader2");
    fader->setFocus();
    QTest::keyClick(fader, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(desk().isVisible());
    // Escape at the scene-number prompt leaves "-1" as the last numeric choice.
    answerInOrder({{Reply::Escape}});
    QTest::keyClick(fader, Qt::Key_S);
    EXPECT_TRUE(desk().isVisible());
    EXPECT_EQ(asked.value(0), "Szenen-Nummer:");
    // "-1" is what the desk model records when the number prompt is escaped.
    EXPECT_EQ(desk().model().lastNumericChoice, "-1");
}

// After switching to English, desk texts change, and the fade-range prompt uses the English text.
TEST_F(SceneTest, DeskTextsFollowTheLanguage)
{
    start();
    frame().setLanguage(Language::English);
    EXPECT_EQ(desk().windowTitle(), "Scenes");
    EXPECT_EQ(desk().findChild<QRadioButton*>("generalFadeTime")->text(), "General fade time");
    EXPECT_EQ(program->membershipList->windowTitle(), "Fader membership");
    // The replies set the shortest and longest fade times, 500 and 20000 ms.
    answerInOrder({{Reply::Type, "500"}, {Reply::Type, "20000"}});
    QTest::mouseClick(desk().findChild<QLabel*>("fadeTimeLabel"), Qt::RightButton);
    EXPECT_EQ(asked.value(0), frame().text(Slot::ShortestTimePrompt));
    auto* fadeSlider = desk().findChild<QSlider*>("TrackBar1");
    // The slider holds times negated, so its range runs from -20000 to -500.
    EXPECT_EQ(fadeSlider->minimum(), -20000);
    EXPECT_EQ(fadeSlider->maximum(), -500);
}

} // namespace
} // namespace corvela::testing
