#include "program_fixture.h"

#include "app/show.h"
#include "app/show_commands.h"
#include "console/led_par_window.h"
#include "devices/fixture_browser.h"
#include "devices/group_window.h"
#include "effects/macro_editor.h"
#include "effects/sync_groups_window.h"
#include "files/text_file.h"
#include "console/main_console.h"
#include "scenes/function_key_table_window.h"
#include "scenes/sequence_table_window.h"
#include "sound/sound_control_window.h"
#include "sound/sound_settings.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include <fstream>

namespace corvela::testing {
namespace {

class ShowTest : public ProgramTest {
protected:
    std::filesystem::path shows = std::filesystem::temp_directory_path() /
        ("corvela-shows-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    CloseQuestionHandler previousQuestion;
    QStringList closeQuestions;
    std::deque<CloseChoice> closeAnswers;

    void SetUp() override
    {
        ProgramTest::SetUp();
        std::filesystem::remove_all(shows);
        std::filesystem::create_directories(shows);
        previousQuestion = setCloseQuestionHandler([this](const QString&, const QString& text) {
            closeQuestions << text;
            const CloseChoice answer = closeAnswers.empty() ? CloseChoice::Cancel : closeAnswers.front();
            if (!closeAnswers.empty())
                closeAnswers.pop_front();
            return answer;
        });
        start();
    }
    void TearDown() override
    {
        setCloseQuestionHandler(previousQuestion);
        ProgramTest::TearDown();
        std::filesystem::remove_all(shows);
    }

    ShowCommands& showCommands() { return *program->showCommands; }
    void command(const char* key) { frame().findChild<QAction*>(key)->trigger(); }

    // A desk with a little of everything: an LED-PAR desk, a synchronous group, a macro, G1's
    // channels, a function-key row, levels and the master.
    void buildShow()
    {
        answerNext(Reply::Enter, "Front");
        program->ledPar->newDesk();
        ASSERT_EQ(program->ledPar->board().count(), 1);
        auto* sync = program->syncGroups->createGroup();
        sync->group().name = "Wash";
        sync->group().lines = {" 7) ", " 8) "};
        // The editor makes slot 1 at start.
        if (program->macros.createdSlots() == 0) {
            ASSERT_TRUE(program->macroEditor->createSlot());
        }
        program->macros.slot(1).setChannelTexts("5", "6");
        program->groups[0].channels = {1, 2, 3};
        program->groupWindows[0]->applySetup();
        program->functionKeyRows[2] = {"4", "", "Scene 4", "show.sce"};
        program->desk.level[1] = 200;
        program->desk.level[300] = 17;
        console().moveMaster(40);
    }

    // The program ends as a crash ends it: no close, no question.
    void crashAndStartAgain(const std::vector<Answer>& answers)
    {
        program.reset();
        if (!answers.empty())
            pendingAnswers = answers;
        program = createProgram(folder, std::make_unique<RecordingTransport>(record));
        ASSERT_TRUE(program);
        if (!pendingAnswers.empty())
            answerInOrder(pendingAnswers);
        program->startScreen->finishStartUp();
    }
    std::vector<Answer> pendingAnswers;

    // A fresh program folder, as on another machine.
    void startOnFreshFolder()
    {
        program.reset();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(std::filesystem::path(CORVELA_DATA) / "corvela.de", folder / "corvela.ini");
        start();
    }

    void expectBuiltShow()
    {
        ASSERT_EQ(program->ledPar->board().count(), 1);
        EXPECT_EQ(program->ledPar->board().desk(0).name, "Front");
        ASSERT_EQ(program->syncGroups->panels().size(), 1u);
        EXPECT_EQ(program->syncGroups->panels()[0]->group().name, "Wash");
        EXPECT_EQ(program->syncGroups->panels()[0]->group().lines, (std::vector<std::string>{" 7) ", " 8) "}));
        ASSERT_EQ(program->macros.createdSlots(), 1);
        EXPECT_EQ(program->macros.slot(1).panText, "5");
        EXPECT_EQ(program->groups[0].channels, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(program->functionKeyRows[2], (FunctionKeyRow{"4", "", "Scene 4", "show.sce"}));
        EXPECT_EQ(program->desk.level[1], 200);
        EXPECT_EQ(program->desk.level[300], 17);
        EXPECT_EQ(program->desk.masterPosition, 40);
    }
};

TEST_F(ShowTest, ASavedShowOpensWholeOnAFreshProgramFolder)
{
    buildShow();
    program->ledPar->parentWidget()->setGeometry(30, 40, 500, 400);
    frame().showChildWindow(program->ledPar);
    chosenFiles << ChosenFile(QString::fromStdString((shows / "evening").string()));
    command("menuSaveShow");
    const auto show = shows / "evening.show";
    ASSERT_TRUE(std::filesystem::exists(show / kShowManifestName)) << notices.join("\n").toStdString();
    const auto manifest = readShowManifest(show / kShowManifestName);
    for (const auto kind : {ShowPartKind::LedPar, ShowPartKind::SyncGroups, ShowPartKind::Macro1,
             ShowPartKind::Groups, ShowPartKind::FunctionKeyCells, ShowPartKind::Levels})
        EXPECT_TRUE(manifest.part(kind)) << showPartName(kind);
    // Every part can be opened on its own.
    EXPECT_EQ(readLedParFile(show / "ledpar.prl").size(), 1u);
    EXPECT_TRUE(showCommands().unsavedWork().isEmpty());

    startOnFreshFolder();
    chosenFiles << ChosenFile(QString::fromStdString((show / kShowManifestName).string()));
    command("menuOpenShow");
    EXPECT_TRUE(notices.isEmpty()) << notices.join("\n").toStdString();
    expectBuiltShow();
    auto* ledParWindow = qobject_cast<QMdiSubWindow*>(program->ledPar->parentWidget());
    EXPECT_TRUE(ledParWindow->isVisible());
    EXPECT_EQ(ledParWindow->geometry(), QRect(30, 40, 500, 400));
    EXPECT_TRUE(showCommands().unsavedWork().isEmpty());
    // The show opened is the first of the recent shows.
    auto* recent = frame().menuBar()->findChild<QMenu*>("menuRecentShows");
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_TRUE(recent->actions()[0]->text().contains("evening.show"));
}

TEST_F(ShowTest, ADamagedPartChangesNothingAndIsNamedWithItsLine)
{
    buildShow();
    chosenFiles << ChosenFile(QString::fromStdString((shows / "evening.show").string()));
    command("menuSaveShow");
    auto lines = readTextLines(shows / "evening.show" / "ledpar.prl");
    ASSERT_GE(lines.size(), 2u);
    lines[1] = "top"; // the desk's top is no number
    writeTextLines(shows / "evening.show" / "ledpar.prl", lines);

    startOnFreshFolder();
    answerNext(Reply::Enter, "Other");
    program->ledPar->newDesk();
    chosenFiles << ChosenFile(QString::fromStdString((shows / "evening.show" / kShowManifestName).string()));
    command("menuOpenShow");
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("ledpar.prl")) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains(" 2:")) << notices[0].toStdString();
    ASSERT_EQ(program->ledPar->board().count(), 1);
    EXPECT_EQ(program->ledPar->board().desk(0).name, "Other");
    EXPECT_EQ(program->desk.level[1], 0);
}

TEST_F(ShowTest, ClosingAsksAboutAnUnsavedLedParDeskAndACancelledSaveKeepsTheDeskOpen)
{
    answerNext(Reply::Enter, "Front");
    program->ledPar->newDesk();
    // Cancel: the desk stays.
    command("menuQuit");
    ASSERT_EQ(closeQuestions.size(), 1);
    EXPECT_TRUE(closeQuestions[0].contains("LED-PAR")) << closeQuestions[0].toStdString();
    EXPECT_TRUE(frame().isVisible());
    // Save all with the save dialog cancelled: the closing is cancelled too.
    closeAnswers = {CloseChoice::SaveAll};
    command("menuQuit");
    EXPECT_TRUE(frame().isVisible());
    EXPECT_FALSE(program->output.closing());
    // Save all into a show: the desk closes, the show holds the desk.
    closeAnswers = {CloseChoice::SaveAll};
    chosenFiles << ChosenFile(QString::fromStdString((shows / "last").string()));
    command("menuQuit");
    EXPECT_FALSE(frame().isVisible());
    EXPECT_EQ(readLedParFile(shows / "last.show" / "ledpar.prl").size(), 1u);
}

TEST_F(ShowTest, OnlyUnsavedScenesKeepTheirOwnQuestion)
{
    program->scenes.saved = false;
    EXPECT_TRUE(showCommands().onlyScenesAndTablesUnsaved());
    answerInOrder({{Reply::No}, {Reply::No}});
    command("menuQuit");
    EXPECT_TRUE(closeQuestions.isEmpty());
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(frame().isVisible());
}

TEST_F(ShowTest, AfterACrashTheRecoveryShowIsOfferedAndRestored)
{
    buildShow();
    // An operator's click starts the autosave a few seconds later.
    QTest::mouseClick(program->ledPar, Qt::LeftButton);
    EXPECT_TRUE(showCommands().autosaveTimer()->isActive());
    showCommands().autosave();
    const auto recovery = folder / kRecoveryShowName / kShowManifestName;
    ASSERT_TRUE(std::filesystem::exists(recovery));
    EXPECT_FALSE(readShowManifest(recovery).closed);

    crashAndStartAgain({{Reply::Yes}});
    expectBuiltShow();
    // Restored work is not saved in any show yet, and it is offered only once.
    EXPECT_TRUE(readShowManifest(recovery).closed);
    EXPECT_FALSE(showCommands().unsavedWork().isEmpty());

    // A clean quit leaves nothing to offer.
    showCommands().autosave();
    closeAnswers = {CloseChoice::CloseWithoutSaving};
    command("menuQuit");
    EXPECT_TRUE(readShowManifest(recovery).closed);
}


// The sound settings travel with a show, its password never does: the desk that opens it keeps
// its own, and its own file then holds the show's settings.
TEST_F(ShowTest, TheSoundSettingsAreInTheShowAndThePasswordInForceStays)
{
    program->soundControl.sound.threshold = -77;
    program->soundControl.sound.bands[3].channelList = "40-44";
    program->soundControl.save(StoredPassword::choose("mine"));
    chosenFiles << ChosenFile(QString::fromStdString((shows / "evening").string()));
    command("menuSaveShow");
    const auto show = shows / "evening.show";
    const auto manifest = readShowManifest(show / kShowManifestName);
    ASSERT_TRUE(manifest.part(ShowPartKind::SoundSettingsFile));
    const auto lines = readTextLines(show / "sndctrl.ini");
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kSoundSettingsLines) + 3);
    EXPECT_EQ(lines[kSoundSettingsLines], kBeatSectionMarker); // no password line before it
    for (const auto& line : lines)
        EXPECT_EQ(line.find("argon2"), std::string::npos);

    // Another desk with a password of its own opens the show.
    startOnFreshFolder();
    program->soundControl.save(StoredPassword::choose("theirs"));
    chosenFiles << ChosenFile(QString::fromStdString((show / kShowManifestName).string()));
    command("menuOpenShow");
    EXPECT_TRUE(notices.isEmpty()) << notices.join("\n").toStdString();
    EXPECT_EQ(program->soundControl.sound.threshold, -77);
    EXPECT_EQ(program->soundControl.sound.bands[3].channelList, "40-44");
    EXPECT_TRUE(program->soundControl.password.opens("theirs"));
    const auto own = readSoundControlFile(folder / "sndctrl.ini", {});
    EXPECT_EQ(own.sound.threshold, -77);
    EXPECT_TRUE(storedPasswordOf(own.password).opens("theirs"));
    EXPECT_TRUE(showCommands().unsavedWork().isEmpty());

    // A show whose sound file carries a password (made elsewhere by hand) replaces none.
    writeSoundControlFile(show / "sndctrl.ini", readShowSoundSettings(show / "sndctrl.ini", {}),
        StoredPassword::choose("intruder"));
    command("menuRecentShow1");
    EXPECT_TRUE(program->soundControl.password.opens("theirs"));
    EXPECT_FALSE(program->soundControl.password.opens("intruder"));
    EXPECT_TRUE(storedPasswordOf(readSoundControlFile(folder / "sndctrl.ini", {}).password).opens("theirs"));
}

TEST_F(ShowTest, UnsavedSoundSettingsAreAskedAboutAndCloseWithoutSavingLeavesTheirFile)
{
    program->soundControl.save(program->soundControl.password);
    EXPECT_TRUE(showCommands().unsavedWork().isEmpty());
    program->soundControl.sound.minimumBeatInterval = 640;
    program->soundControlWindow->open();
    const QStringList work = showCommands().unsavedWork();
    ASSERT_EQ(work.size(), 1);
    EXPECT_EQ(work[0], "Soundsteuerung");
    frame().setLanguage(Language::English);
    EXPECT_EQ(showCommands().unsavedWork(), QStringList{"Sound control settings"});

    closeAnswers = {CloseChoice::CloseWithoutSaving};
    command("menuQuit");
    ASSERT_EQ(closeQuestions.size(), 1);
    EXPECT_TRUE(closeQuestions[0].contains("Sound control settings")) << closeQuestions[0].toStdString();
    EXPECT_FALSE(frame().isVisible());
    // The sound window closed with the desk, but the operator chose not to save.
    EXPECT_NE(readSoundControlFile(folder / "sndctrl.ini", {}).sound.minimumBeatInterval, 640);
}

TEST_F(ShowTest, SaveAllWritesTheSoundSettingsIntoTheirOwnFileToo)
{
    program->soundControl.sound.minimumBeatInterval = 640;
    answerInOrder({{Reply::No}}); // the plain quit question, were it asked instead, keeps the desk
    closeAnswers = {CloseChoice::SaveAll};
    chosenFiles << ChosenFile(QString::fromStdString((shows / "last").string()));
    command("menuQuit");
    EXPECT_FALSE(frame().isVisible());
    EXPECT_EQ(readShowSoundSettings(shows / "last.show" / "sndctrl.ini", {}).minimumBeatInterval, 640);
    EXPECT_EQ(readSoundControlFile(folder / "sndctrl.ini", {}).sound.minimumBeatInterval, 640);
}

// The show's language and console font come back with it, as the start applies them.
TEST_F(ShowTest, AShowOpensInItsLanguageAndConsoleFont)
{
    frame().setLanguage(Language::English);
    QFont font = console().font();
    font.setFamily("DejaVu Serif");
    font.setPointSize(13);
    font.setItalic(true);
    console().applyFont(font);
    chosenFiles << ChosenFile(QString::fromStdString((shows / "english").string()));
    command("menuSaveShow");

    startOnFreshFolder();
    ASSERT_EQ(frame().language(), Language::German);
    ASSERT_NE(console().font().pointSize(), 13);
    chosenFiles << ChosenFile(QString::fromStdString((shows / "english.show" / kShowManifestName).string()));
    command("menuOpenShow");
    EXPECT_TRUE(notices.isEmpty()) << notices.join("\n").toStdString();
    EXPECT_EQ(frame().language(), Language::English);
    EXPECT_TRUE(frame().menuItem("menuEnglish")->isChecked());
    EXPECT_EQ(console().font().family(), "DejaVu Serif");
    EXPECT_EQ(console().font().pointSize(), 13);
    EXPECT_TRUE(console().font().italic());

    // A font size the show's settings file cannot hold is named with that file and its line.
    auto lines = readTextLines(shows / "english.show" / "corvela.ini");
    ASSERT_GE(lines.size(), 58u);
    ASSERT_EQ(lines[57], "13");
    lines[57] = "300";
    writeTextLines(shows / "english.show" / "corvela.ini", lines);
    command("menuRecentShow1");
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("english.show")) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains("58")) << notices[0].toStdString();
}

// Which window is in front and which macros play come back with the show and after a crash.
TEST_F(ShowTest, WindowOrderAndMacroPlaybackComeBack)
{
    buildShow();
    ASSERT_TRUE(program->macroEditor->createSlot());
    program->macros.slot(2).setChannelTexts("9", "10");
    program->macros.setSlotEnabled(1, true);
    program->macros.setSlotEnabled(2, false);
    program->macros.setRunning(true);
    // Windows made only when first opened.
    command("menuFixtureLibrary");
    command("menuShowFunctionKeys");
    frame().showChildWindow(program->ledPar);
    frame().showChildWindow(program->syncGroups);
    frame().showChildWindow(program->macroEditor);
    // The operator brings the LED-PAR desks to the front.
    auto* ledParWindow = qobject_cast<QMdiSubWindow*>(program->ledPar->parentWidget());
    frame().mdiArea()->setActiveSubWindow(ledParWindow);
    ASSERT_EQ(frame().mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), ledParWindow);
    const auto frontToBack = [this] {
        QStringList names;
        for (auto* child : frame().mdiArea()->subWindowList(QMdiArea::StackingOrder))
            if (child->isVisible() && child->widget() && !child->widget()->objectName().startsWith("Geraet"))
                names.prepend(child->widget()->objectName());
        return names;
    };
    const QStringList order = frontToBack();
    ASSERT_EQ(order.first(), "PARLDMX");
    ASSERT_TRUE(order.contains("FixtureBrowser"));
    ASSERT_TRUE(order.contains("Ft_bel"));
    chosenFiles << ChosenFile(QString::fromStdString((shows / "playing").string()));
    command("menuSaveShow");

    const auto expectPlayback = [this](const char* where, bool running) {
        SCOPED_TRACE(where);
        ASSERT_EQ(program->macros.createdSlots(), 2);
        EXPECT_EQ(program->macros.running(), running);
        EXPECT_TRUE(program->macros.slot(1).enabled);
        EXPECT_FALSE(program->macros.slot(2).enabled);
    };
    startOnFreshFolder();
    ASSERT_FALSE(program->macros.running());
    chosenFiles << ChosenFile(QString::fromStdString((shows / "playing.show" / kShowManifestName).string()));
    command("menuOpenShow");
    expectPlayback("opened", true);
    EXPECT_EQ(frontToBack(), order);
    // The browser opened by the show lists its folders as one the operator opens does.
    auto* folders = program->fixtureBrowser->findChild<QListWidget*>("fixtureFolders");
    EXPECT_TRUE(QTest::qWaitFor([folders] { return folders->count() > 0; }, 2000));
    ASSERT_TRUE(frame().mdiArea()->activeSubWindow());
    EXPECT_EQ(frame().mdiArea()->activeSubWindow()->widget()->objectName(), "PARLDMX");

    // The recovery show keeps them the same way; playback stopped with slot 1 still enabled stays so.
    program->macros.setRunning(false);
    frame().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(program->syncGroups->parentWidget()));
    const QStringList recoveredOrder = frontToBack();
    ASSERT_EQ(recoveredOrder.first(), "SyncWin");
    showCommands().autosave();
    crashAndStartAgain({{Reply::Yes}});
    expectPlayback("recovered", false);
    EXPECT_EQ(frontToBack(), recoveredOrder);
}

// Levels a running table moves with no hand on the desk reach the recovery show on their own.
TEST_F(ShowTest, LevelsMovedOnlyByARunningTableReachTheRecoveryShow)
{
    for (int number = 1; number <= 2; ++number) {
        Scene& scene = program->scenes.scene(number);
        scene.name = "Step " + std::to_string(number);
        scene.fadeTime = 0;
        scene.dwellTime = 150;
        scene.membership[20 + number] = kMember;
        scene.value[20 + number] = 0; // full, the faders' reference being the top
        program->scenes.list.setScene(number, scene.name);
    }
    answerInOrder({{Reply::Type, "1,2"}, {Reply::Type, "150"}});
    frame().menuItem("menuCreateSequence")->trigger();
    ASSERT_EQ(program->sequences[0]->rows.size(), 2u);
    showCommands().autosave();
    showCommands().autosaveTimer()->stop();

    // The table runs by itself: no key, no click.
    program->sequenceWindows[0]->start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return program->desk.level[21] == 255 || program->desk.level[22] == 255; }, 2000));
    EXPECT_TRUE(showCommands().autosaveTimer()->isActive()) << "a table's step did not start the autosave";
    program->sequenceWindows[0]->stop();
    const std::uint8_t level21 = program->desk.level[21];
    const std::uint8_t level22 = program->desk.level[22];
    // The autosave runs by itself a few seconds later; then the desk dies.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !showCommands().autosaveTimer()->isActive(); }, 5000));
    ASSERT_FALSE(readShowManifest(folder / kRecoveryShowName / kShowManifestName).closed);
    crashAndStartAgain({{Reply::Yes}});
    EXPECT_EQ(program->desk.level[21], level21);
    EXPECT_EQ(program->desk.level[22], level22);
    EXPECT_FALSE(program->sequences[0]->running());

    // A level moved by no table and no hand (a macro, a control surface) reaches it through the
    // output tick's news.
    showCommands().autosaveTimer()->stop();
    program->desk.level[400] = 33;
    EXPECT_TRUE(QTest::qWaitFor([this] { return showCommands().autosaveTimer()->isActive(); }, 2000));
}

} // namespace
} // namespace corvela::testing
