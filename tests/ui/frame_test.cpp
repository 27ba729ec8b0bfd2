/*
 * UI tests for the main frame's prompt panel and for its start-up, settings and menu handling.
 * Prompt tests call frame().ask, which returns "1" for the first button, "-1" for the second
 * button or Escape, and the typed text for an input. They answer either with queued replies or
 * from a handler on PromptPanel::opened that acts through timers once the panel is shown. Frame
 * tests edit corvela.ini and default.fsc before start() to check notices and recovery, then
 * trigger menu actions and compare desk state, output packets and console controls.
 */
#include "program_fixture.h"

#include "app/menu_layout.h"
#include "files/text_file.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <functional>
#include <memory>

#include <unistd.h>

namespace corvela::testing {
namespace {

using FrameTest = ProgramTest;
using PromptTest = ProgramTest;

TEST_F(PromptTest, AnswersOfTheFourTypes)
{
    start();
    answerNext(Reply::Yes);
    // Yes comes back as "1" and No as "-1"; an input returns the text as typed, so an empty answer
    // gives "" while Escape gives "-1".
    EXPECT_EQ(frame().ask(PromptType::YesNo, "T", "Q"), "1");
    answerNext(Reply::No);
    EXPECT_EQ(frame().ask(PromptType::OkCancel, "T", "Q"), "-1");
    answerNext(Reply::Type, "abc");
    EXPECT_EQ(frame().ask(PromptType::Input, "T", "Q", "pre"), "abc");
    answerNext(Reply::Type, "");
    EXPECT_EQ(frame().ask(PromptType::Input, "T", "Q", "pre"), "");
    answerNext(Reply::Escape);
    EXPECT_EQ(frame().ask(PromptType::Input, "T", "Q", "pre"), "-1");
    EXPECT_FALSE(frame().promptPanel()->isVisible());
}

TEST_F(PromptTest, TitleAndInputLineFollowTheType)
{
    start();
    auto* panel = frame().promptPanel();
    // The flags start opposite to the expected values, so a handler that never runs fails every
    // check.
    bool titleShownForType1 = true, titleShownForType2 = false, inputShownForType3 = true;
    // opened fires once per question; YesNo and YesNoTitled both show &Ja, so the title "one"
    // tells the first apart, and any other button text is the OK/cancel question.
    QObject::connect(panel, &PromptPanel::opened, panel, [&] {
        auto* title = panel->findChild<QLabel*>("PromptTitle");
        if (panel->firstButton()->text() == "&Ja" && title->text() == "one")
            titleShownForType1 = title->isVisible();
        else if (panel->firstButton()->text() == "&Ja")
            titleShownForType2 = title->isVisible();
        else
            inputShownForType3 = panel->inputLine()->isVisible();
        // The click is queued with a zero-delay timer so that it happens after the opened handler
        // has returned.
        QTimer::singleShot(0, panel, [panel] { QTest::mouseClick(panel->secondButton(), Qt::LeftButton); });
    });
    frame().ask(PromptType::YesNo, "one", "Q");
    frame().ask(PromptType::YesNoTitled, "two", "Q");
    frame().ask(PromptType::OkCancel, "three", "Q");
    EXPECT_FALSE(titleShownForType1);
    EXPECT_TRUE(titleShownForType2);
    EXPECT_FALSE(inputShownForType3);
}

TEST_F(PromptTest, ClickingIntoTheInputLineRestoresThePreset)
{
    start();
    auto* panel = frame().promptPanel();
    QString afterClick;
    // Typing xyz, moving focus to a button and clicking back into the line must put the preset
    // back; the Escape release then ends the question.
    QObject::connect(panel, &PromptPanel::opened, panel, [&] {
        QTimer::singleShot(0, panel, [&, panel] {
            auto* edit = panel->inputLine();
            QTest::keyClicks(edit, "xyz");
            panel->firstButton()->setFocus();
            QTest::mouseClick(edit, Qt::LeftButton);
            afterClick = edit->text();
            QTest::keyRelease(edit, Qt::Key_Escape);
        });
    });
    frame().ask(PromptType::Input, "T", "Q", "preset");
    EXPECT_EQ(afterClick, "preset");
}

TEST_F(PromptTest, OutputGoesOnWhileAQuestionIsOpen)
{
    start();
    auto* panel = frame().promptPanel();
    std::size_t packetsWhileOpen = 0;
    QObject::connect(panel, &PromptPanel::opened, panel, [&] {
        // Packets are counted from the moment the panel opens; at least three must arrive within
        // 150 ms, so output goes on while ask waits.
        const auto before = record->packets().size();
        QTimer::singleShot(150, panel, [&, panel, before] {
            packetsWhileOpen = record->packets().size() - before;
            QTest::mouseClick(panel->firstButton(), Qt::LeftButton);
        });
    });
    frame().ask(PromptType::YesNoTitled, "T", "Q");
    EXPECT_GE(packetsWhileOpen, 3u);
}

TEST_F(PromptTest, ASecondQuestionWaitsAndGetsItsOwnAnswer)
{
    start();
    auto* panel = frame().promptPanel();
    QString secondAnswer;
    int opened = 0;
    // The first question starts a second ask from inside its wait and answers itself with Return
    // after 20 ms; the second is cancelled when it opens, and each ask must return its own answer.
    QObject::connect(panel, &PromptPanel::opened, panel, [&, panel] {
        ++opened;
        if (opened == 1) {
            // While the first question is open, another handler asks its own.
            QTimer::singleShot(0, panel, [&] { secondAnswer = frame().ask(PromptType::Input, "2", "second", "b"); });
            QTimer::singleShot(20, panel, [panel] { QTest::keyClicks(panel->inputLine(), "first"); QTest::keyRelease(panel->inputLine(), Qt::Key_Return); });
        } else {
            QTimer::singleShot(0, panel, [panel] { QTest::mouseClick(panel->secondButton(), Qt::LeftButton); });
        }
    });
    const QString firstAnswer = frame().ask(PromptType::Input, "1", "first", "");
    EXPECT_EQ(firstAnswer, "first");
    EXPECT_EQ(secondAnswer, "-1");
    EXPECT_EQ(opened, 2);
}

// Enter pressed and released on whatever control has the keyboard.
void pressEnter(int key = Qt::Key_Return)
{
    // ASSERT_TRUE ends only this helper, so a missing focus widget marks the test failed, and the
    // keys go to whatever the panel has focused.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QTest::keyPress(focus, static_cast<Qt::Key>(key));
    QTest::keyRelease(focus, static_cast<Qt::Key>(key));
}

// Asks, lets `keys` act on the open panel, and cancels with the mouse if the question is
// still open half a second later (so a key that does nothing fails the test instead of hanging it).
QString askAndAnswer(MainFrame& frame, PromptType type, const std::function<void(PromptPanel*)>& keys)
{
    auto* panel = frame.promptPanel();
    // The connection sits in a shared_ptr that the lambda captures, so the handler can disconnect
    // itself on the first opened and leaves later questions alone.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(panel, &PromptPanel::opened, panel, [panel, keys, connection] {
        QObject::disconnect(*connection);
        QTimer::singleShot(0, panel, [panel, keys] { keys(panel); });
        // The fallback clicks the second button only if the question is still open after 500 ms,
        // which returns "-1" instead of waiting for ever.
        QTimer::singleShot(500, panel, [panel] {
            if (panel->isOpen())
                QTest::mouseClick(panel->secondButton(), Qt::LeftButton);
        });
    });
    return frame.ask(type, "T", "Q");
}

TEST_F(PromptTest, EnterAnswersWithTheFocusedButtonTheFirstByDefault)
{
    start();
    for (PromptType type : {PromptType::YesNo, PromptType::YesNoTitled, PromptType::OkCancel}) {
        // Enter with the default focus answers with the first button, giving "1"; Tab moves focus
        // to the second button, and keypad Enter then gives "-1".
        EXPECT_EQ(askAndAnswer(frame(), type, [](PromptPanel*) { pressEnter(); }), "1") << static_cast<int>(type);
        EXPECT_EQ(askAndAnswer(frame(), type,
                      [](PromptPanel* panel) {
                          QTest::keyClick(panel->firstButton(), Qt::Key_Tab);
                          pressEnter(Qt::Key_Enter); // the keypad's Enter
                      }),
            "-1")
            << static_cast<int>(type);
    }
}

TEST_F(PromptTest, EscapeAnswersNoAndTheQuestionsAltLettersComeBeforeTheMenus)
{
    start();
    const auto escape = [](PromptPanel*) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyPress(focus, Qt::Key_Escape);
        QTest::keyRelease(focus, Qt::Key_Escape);
    };
    // altKey builds a keys callback that sends Alt plus the letter to the focused widget.
    const auto altKey = [](Qt::Key key) {
        return [key](PromptPanel*) { QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier); };
    };
    struct Case {
        Language language;
        PromptType type;
        std::function<void(PromptPanel*)> keys;
        const char* answer;
        const char* what;
    };
    // Each case pairs a language and prompt type with the keys to send and the expected answer;
    // what is printed on failure.
    const std::vector<Case> cases{
        {Language::German, PromptType::YesNo, escape, "-1", "Escape on a yes/no question"},
        {Language::German, PromptType::OkCancel, escape, "-1", "Escape on an OK/cancel question"},
        {Language::German, PromptType::YesNoTitled, altKey(Qt::Key_N), "-1", "Alt+N for Nein"},
        {Language::German, PromptType::YesNoTitled, altKey(Qt::Key_J), "1", "Alt+J for Ja"},
        {Language::English, PromptType::YesNo, altKey(Qt::Key_N), "-1", "Alt+N for No"},
        {Language::English, PromptType::YesNo, altKey(Qt::Key_Y), "1", "Alt+Y for Yes"},
    };
    for (const auto& test : cases) {
        frame().setLanguage(test.language);
        EXPECT_EQ(askAndAnswer(frame(), test.type, test.keys), test.answer) << test.what;
        // No menu of the bar was opened by the key.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << test.what;
        if (auto* popup = QApplication::activePopupWidget())
            popup->close();
    }
    // Once the question is answered, Alt+letters belong to the menu bar again.
    EXPECT_FALSE(frame().promptPanel()->isOpen());
}

TEST_F(PromptTest, ReleasingAnEnterPressedBeforeTheQuestionDoesNotAnswerIt)
{
    start();
    bool openAfterStrayRelease = false;
    const QString answer = askAndAnswer(frame(), PromptType::YesNoTitled, [&](PromptPanel* panel) {
        // The Enter that made a window ask is let go over the new question.
        QTest::keyRelease(panel->firstButton(), Qt::Key_Return);
        openAfterStrayRelease = panel->isOpen();
        QTest::keyClick(panel->firstButton(), Qt::Key_Tab);
        pressEnter();
    });
    EXPECT_TRUE(openAfterStrayRelease);
    EXPECT_EQ(answer, "-1");
}

// Each window that may ask, with a control in it that has the keyboard before the question.
struct ActiveWindowCase {
    // The case's name, used by PrintTo and as the test name suffix.
    const char* name;
    // Object name of the child window under test.
    const char* window;
    // Object name of the control inside that window that holds focus before the question.
    const char* control;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const ActiveWindowCase& activeCase, std::ostream* out) { *out << activeCase.name; }

class ActiveWindowAfterPrompt : public ProgramTest, public ::testing::WithParamInterface<ActiveWindowCase> {};

TEST_P(ActiveWindowAfterPrompt, StaysActiveAndKeepsTheKeyboard)
{
    start();
    // The window's parent widget is taken as its MDI subwindow, which must be active before and
    // after each question.
    auto* window = control<QWidget>(GetParam().window);
    auto* focused = window->findChild<QWidget*>(GetParam().control);
    ASSERT_TRUE(focused);
    frame().showChildWindow(window);
    focused->setFocus(Qt::MouseFocusReason);
    auto* child = window->parentWidget();
    ASSERT_EQ(frame().mdiArea()->activeSubWindow(), child);

    // StackingOrder lists subwindows from back to front, so the last visible one is the window in
    // front.
    const auto frontWindow = [this] {
        QMdiSubWindow* front = nullptr;
        for (auto* sub : frame().mdiArea()->subWindowList(QMdiArea::StackingOrder)) {
            if (sub->isVisible())
                front = sub;
        }
        return front;
    };
    const QStringList ways{"mouse", "Enter", "typed"};
    // Each way of answering (mouse through a queued Yes, Enter on the focused button, typed input)
    // must leave the same subwindow active and in front, with focus on the same control.
    for (const QString& way : ways) {
        if (way == "mouse") {
            answerNext(Reply::Yes);
            frame().ask(PromptType::YesNoTitled, "T", "Q");
        } else if (way == "Enter") {
            askAndAnswer(frame(), PromptType::OkCancel, [](PromptPanel*) { pressEnter(); });
        } else {
            answerNext(Reply::Type, "7");
            frame().ask(PromptType::Input, "T", "Q");
        }
        EXPECT_EQ(frame().mdiArea()->activeSubWindow(), child) << way.toStdString();
        EXPECT_EQ(frontWindow(), child) << way.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), focused) << way.toStdString();
    }
}

// The last argument names each instantiation after its case, such as
// Windows/ActiveWindowAfterPrompt.StaysActiveAndKeepsTheKeyboard/Console.
INSTANTIATE_TEST_SUITE_P(Windows, ActiveWindowAfterPrompt,
    ::testing::Values(ActiveWindowCase{"Console", "Form1", "Fader2"},
        ActiveWindowCase{"Libraries", "lo_libs", "bib_grid"}, ActiveWindowCase{"PanTilt16", "B16", "TrackBar2"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(FrameTest, QuitAnsweredNoKeepsTheOutputRunning)
{
    start();
    // Answered No, quitting keeps the frame, the stop flag and the output timer, and packets keep
    // coming over 80 ms; answered Yes, the frame hides and no further packet is sent.
    answerNext(Reply::No);
    frame().findChild<QAction*>("menuQuit")->trigger();
    EXPECT_TRUE(frame().isVisible());
    EXPECT_FALSE(program->output.stopFlag());
    EXPECT_TRUE(console().outputTimerActive());
    const auto before = packets().size();
    runFor(80);
    EXPECT_GT(packets().size(), before);

    answerNext(Reply::Yes);
    frame().findChild<QAction*>("menuQuit")->trigger();
    EXPECT_FALSE(frame().isVisible());
    EXPECT_TRUE(program->output.closing());
    const auto after = packets().size();
    runFor(80);
    EXPECT_EQ(packets().size(), after);
}

TEST_F(FrameTest, MissingSettingsEndTheProgramWithTheUpdateBox)
{
    std::filesystem::remove(folder / "corvela.ini");
    // Without corvela.ini createProgram returns false, and the shown notice is checked.
    EXPECT_FALSE(createProgram(folder, std::make_unique<RecordingTransport>(record)));
    EXPECT_EQ(notices.value(0), "Bitte erst die Original-CD installieren!");
}

TEST_F(FrameTest, LinkLoopAndFolderInPlaceOfStartFilesAreNamedAndTheProgramStarts)
{
    std::filesystem::remove(folder / "corvela.ini");
    // A relative link that points to itself cannot be resolved, and default.fsc as a folder cannot
    // be read as a file; each gets a notice naming it, and the program still starts.
    std::filesystem::create_symlink("corvela.ini", folder / "corvela.ini"); // a link to itself
    std::filesystem::create_directory(folder / "default.fsc");
    start();
    ASSERT_EQ(notices.size(), 2) << notices.join("\n").toStdString();
    EXPECT_TRUE(notices[0].contains("corvela.ini") && notices[0].contains("im Kreis")) << notices[0].toStdString();
    EXPECT_TRUE(notices[1].contains("default.fsc") && notices[1].contains("Ordner")) << notices[1].toStdString();
}

TEST_F(FrameTest, ADamagedStartFileKeepsWhatWasReadAndIsKeptBesideTheFirstSave)
{
    auto lines = readTextLines(folder / "corvela.ini");
    lines[60] = "2";   // English
    lines[97] = "s";   // channel 3
    lines[106] = "x";  // channel 12: not a flag
    lines[107] = "r";  // channel 13, after the fault
    writeTextLines(folder / "corvela.ini", lines);
    // The damaged text is kept so it can be compared with the .damaged copy after saving.
    const auto damaged = readTextLines(folder / "corvela.ini");
    // Keys 1-12 come from the start settings; keys 13 on only from this file.
    std::vector<std::string> keys(120, "0");
    keys[12] = "7";
    keys[16] = "-5";
    keys[17] = "9";
    writeTextLines(folder / "default.fsc", keys);

    start();
    ASSERT_EQ(notices.size(), 2) << notices.join("\n").toStdString();
    EXPECT_TRUE(notices[0].contains("corvela.ini") && notices[0].contains("107")) << notices[0].toStdString();
    EXPECT_TRUE(notices[1].contains("default.fsc") && notices[1].contains("17")) << notices[1].toStdString();
    EXPECT_EQ(frame().language(), Language::English);
    EXPECT_EQ(program->desk.flag[3], 's');
    EXPECT_EQ(program->desk.flag[13], ' ');
    EXPECT_EQ(program->functionKeys[13], 7);
    EXPECT_EQ(program->functionKeys[18], 0);

    // The first save after a damaged start copies each damaged file to .damaged and writes the
    // sound values; the second save has nothing damaged to keep, so no .damaged2 appears.
    frame().findChild<QAction*>("menuSaveStartSettings")->trigger();
    EXPECT_EQ(readTextLines(folder / "corvela.ini.damaged"), damaged);
    EXPECT_EQ(readTextLines(folder / "default.fsc.damaged"), keys);
    EXPECT_EQ(readTextLines(folder / "corvela.ini")[97], "s");
    frame().findChild<QAction*>("menuSaveStartSettings")->trigger(); // the file is sound now
    EXPECT_FALSE(std::filesystem::exists(folder / "corvela.ini.damaged2"));
}

TEST_F(FrameTest, InvertedFlagFromTheSettingsShowsOnTheConsole)
{
    auto lines = readTextLines(folder / "corvela.ini");
    lines[95] = "r";
    writeTextLines(folder / "corvela.ini", lines);
    start();
    EXPECT_EQ(program->desk.faderReference[1], 0);
    EXPECT_EQ(valueLabel(1).text(), "r0");
}

TEST_F(FrameTest, DataDirectoryThatDoesNotExistIsRefused)
{
    start();
    // A path that does not exist is refused with one notice, and data and working stay at folder;
    // an existing path becomes data and is remembered as previousData.
    answerNext(Reply::Type, (folder / "missing").c_str());
    frame().chooseDataDirectory();
    EXPECT_EQ(program->directories.data, folder);
    EXPECT_EQ(program->directories.working, folder);
    EXPECT_EQ(notices.size(), 1);

    std::filesystem::create_directories(folder / "shows");
    answerNext(Reply::Type, (folder / "shows").c_str());
    frame().chooseDataDirectory();
    EXPECT_EQ(program->directories.data, folder / "shows");
    EXPECT_EQ(program->directories.previousData, folder / "shows");
}

TEST_F(FrameTest, SettingsSaveWritesTheFlagsAndAFailedSaveKeepsTheOldFile)
{
    start();
    program->desk.flag[3] = 's';
    frame().findChild<QAction*>("menuSaveStartSettings")->trigger();
    auto lines = readTextLines(folder / "corvela.ini");
    ASSERT_EQ(lines.size(), 605u);
    EXPECT_EQ(lines[97], "s");
    EXPECT_TRUE(std::filesystem::exists(folder / "default.fsc"));

    // A directory at corvela.ini.tmp-<pid> blocks the save's temporary file, so the save fails
    // with one notice and corvela.ini keeps its earlier lines.
    auto blocker = folder / "corvela.ini";
    blocker += ".tmp-" + std::to_string(::getpid());
    std::filesystem::create_directory(blocker);
    program->desk.flag[3] = 'r';
    frame().findChild<QAction*>("menuSaveStartSettings")->trigger();
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(readTextLines(folder / "corvela.ini"), lines);
}

TEST_F(FrameTest, EveryCommandOfABuiltPartIsBoundAndEveryHandlerHasItsItem)
{
    start();
    // A command entry must have a handler exactly when its feature is built, and a visible entry's
    // action must be enabled only when it is built and marked enabled; then each handler key must
    // have a menu entry.
    for (const MenuEntry* entry : frameMenuEntries()) {
        if (entry->kind != MenuEntryKind::Command)
            continue;
        const bool built = MainFrame::featureBuilt(entry->feature);
        EXPECT_EQ(frame().hasCommand(entry->key), built) << entry->key;
        if (entry->visible) { // a hidden action always reports itself disabled
            EXPECT_EQ(frame().menuItem(entry->key)->isEnabled(), built && entry->enabled) << entry->key;
        }
    }
    for (const std::string& key : frame().commandKeys())
        EXPECT_NE(findFrameMenuEntry(key), nullptr) << "handler without a menu item: " << key;
}

TEST_F(FrameTest, ConsoleBlackoutLeavesTheMenuBlackoutAlone)
{
    start();
    // Channel 4 starts as GlobalLinked so the test can see whether leaving blackout puts its mode
    // back.
    program->desk.mode[4] = ChannelMode::GlobalLinked;
    auto* item = frame().findChild<QAction*>("MenuBO");
    // Menu blackout on, then the console blackout pressed on and off: the menu blackout stays
    // active with channel 4 Mastered and master at 0, until the menu item turns it off.
    item->trigger();
    QTest::mouseClick(blackoutButton(), Qt::LeftButton);
    QTest::mouseClick(blackoutButton(), Qt::LeftButton);
    EXPECT_EQ(item->text(), "Blackou&t aktiviert!");
    EXPECT_EQ(program->desk.mode[4], ChannelMode::Mastered);
    EXPECT_EQ(program->desk.master(), 0);
    item->trigger();
    EXPECT_EQ(program->desk.mode[4], ChannelMode::GlobalLinked);
    EXPECT_EQ(program->desk.master(), 255);

    // Console blackout on, then menu blackout on and off: the modes come back, but master stays at
    // 0 until the console button is pressed again.
    QTest::mouseClick(blackoutButton(), Qt::LeftButton);
    item->trigger();
    item->trigger();
    EXPECT_EQ(program->desk.mode[4], ChannelMode::GlobalLinked);
    EXPECT_EQ(program->desk.mode[1], ChannelMode::Plain);
    EXPECT_EQ(program->desk.master(), 0); // the console blackout is still on
    QTest::mouseClick(blackoutButton(), Qt::LeftButton);
    EXPECT_EQ(program->desk.master(), 255);
}

TEST_F(FrameTest, MenuBlackoutTwiceRestoresEveryMode)
{
    start();
    program->desk.mode[4] = ChannelMode::GlobalLinked;
    auto* item = frame().findChild<QAction*>("MenuBO");
    // The first trigger sets channels 1 and 4 to Mastered and master to 0; the second restores
    // their earlier modes, Plain and GlobalLinked, and master 255.
    item->trigger();
    EXPECT_EQ(program->desk.mode[1], ChannelMode::Mastered);
    EXPECT_EQ(item->text(), "Blackou&t aktiviert!");
    EXPECT_EQ(program->desk.master(), 0);
    item->trigger();
    EXPECT_EQ(program->desk.mode[1], ChannelMode::Plain);
    EXPECT_EQ(program->desk.mode[4], ChannelMode::GlobalLinked);
    EXPECT_EQ(program->desk.master(), 255);
}

TEST_F(FrameTest, MenuFreezeAlwaysFreezes)
{
    start();
    auto* freeze = frame().findChild<QAction*>("mnuStop");
    // Two triggers of the freeze item still leave output stopped, so it does not toggle; only
    // mnuStart restarts the timer.
    freeze->trigger();
    freeze->trigger();
    EXPECT_EQ(control<QPushButton>("StartBtn")->text(), "DMX &Start");
    EXPECT_FALSE(console().outputTimerActive());
    frame().findChild<QAction*>("mnuStart")->trigger();
    EXPECT_TRUE(console().outputTimerActive());
}

TEST_F(FrameTest, ReducedChannelRangeDisablesFadersOnPageSix)
{
    start();
    // With 255 channels, page 7 is disabled, and on page 6 fader 4 stays enabled while fader 5
    // does not; switching to 510 enables fader 5 again.
    frame().findChild<QAction*>("menuChannels255")->trigger();
    EXPECT_EQ(frame().windowTitle(), "Brevik   Velmora DMX CONTROL");
    EXPECT_FALSE(control<QPushButton>("PageButton7")->isEnabled());
    QTest::mouseClick(control<QPushButton>("PageButton6"), Qt::LeftButton);
    EXPECT_TRUE(control<QSlider>("Fader4")->isEnabled());
    EXPECT_FALSE(control<QSlider>("Fader5")->isEnabled());
    frame().findChild<QAction*>("menuChannels510")->trigger();
    EXPECT_TRUE(control<QSlider>("Fader5")->isEnabled());
}

} // namespace
} // namespace corvela::testing
