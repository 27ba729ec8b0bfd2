#include "program_fixture.h"

#include "app/show.h"
#include "app/show_commands.h"
#include "console/led_par_window.h"
#include "devices/group_window.h"
#include "effects/macro_editor.h"
#include "effects/sync_groups_window.h"
#include "files/text_file.h"
#include "scenes/function_key_table_window.h"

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

} // namespace
} // namespace corvela::testing
