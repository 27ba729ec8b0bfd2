/*
 * Covers the password lock and the start screen of the running program. PasswordTest sets or
 * changes the password through prompt questions that answerInOrder answers with typed keys, and
 * locks the desk through its menu. It then checks the lock window, sndctrl.ini line by line and
 * whether the desk's output goes on while locked. StartScreenTest saves start settings, builds a
 * program without skipping the start screen and checks that the screen's timer restores them. It
 * also checks that a faulty line in corvela.ini is reported without stopping the rest of the
 * start.
 */
#include "program_fixture.h"

#include "app/password_window.h"
#include "app/start_screen.h"
#include "files/text_file.h"
#include "scenes/scene_commands.h"
#include "scenes/scene_desk.h"
#include "scenes/sequence_table_window.h"
#include "sound/sound_control_window.h"
#include "sound/sound_settings.h"

#include <QCheckBox>
#include <QSlider>

#include <QAction>
#include <QMdiSubWindow>
#include <QTimer>

namespace corvela::testing {
namespace {

class PasswordTest : public ProgramTest {
protected:
    // Sound settings and the password share this file, so every password change rewrites the sound
    // lines too.
    std::filesystem::path settingsFile() const { return folder / "sndctrl.ini"; }
    PasswordWindow& lockWindow() { return *program->passwordWindow; }

    void typeAtLock(const QString& typed)
    {
        lockWindow().inputLine()->clear();
        QTest::keyClicks(lockWindow().inputLine(), typed);
        QTest::keyClick(lockWindow().inputLine(), Qt::Key_Return);
    }
    void lock()
    {
        // The answer is queued before the menu item fires, because the question opens inside
        // trigger().
        answerNext(Reply::Yes);
        frame().menuItem("menuProtectProgram")->trigger();
    }
    // Records whether the prompt's line hid what was typed, question by question.
    QList<bool> masked;
    void watchMasking()
    {
        // Appends one entry each time the prompt panel opens, so the list length is the number of
        // questions asked.
        QObject::connect(frame().promptPanel(), &PromptPanel::opened, frame().promptPanel(), [this] {
            masked << (frame().promptPanel()->inputLine()->echoMode() == QLineEdit::Password);
        });
    }
};

TEST_F(PasswordTest, LockRefusesAWrongPasswordOpensForTheRightOneAndTheOutputGoesOn)
{
    start();
    watchMasking();
    answerInOrder({{Reply::Type, "geheim123456"}});
    frame().menuItem("menuNewPassword")->trigger();
    // Setting the first password asks a single question, with masked input; afterwards the line
    // goes back to normal echo and is empty.
    EXPECT_EQ(masked, QList<bool>{true});
    EXPECT_EQ(frame().promptPanel()->inputLine()->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(frame().promptPanel()->inputLine()->text().isEmpty());
    const auto lines = readTextLines(settingsFile());
    // 38 lines in all, with the password hash at index 34, between the sound settings and the beat
    // settings.
    ASSERT_EQ(lines.size(), 38u); // sound settings, the hash, the beat settings
    EXPECT_TRUE(isPasswordHash(lines[34]));

    // A fade started before locking finishes while the desk is locked.
    Scene& scene = program->scenes.scene(1);
    // A 300 ms fade, started just before locking, has to reach 255 on channel 20 after 500 ms
    // while the desk is locked.
    scene.membership[20] = kMember;
    scene.value[20] = 0;
    scene.fadeTime = 300;
    program->scenes.list.setScene(1, "Fade");
    program->sceneCommands->startConsoleFade(0);
    lock();
    EXPECT_TRUE(lockWindow().isVisible());
    EXPECT_FALSE(frame().isEnabled());

    // Only the first ten characters were stored as the password, so typing all twelve does not
    // match and the lock stays closed.
    typeAtLock("geheim123456"); // only the first ten characters are the password
    EXPECT_TRUE(lockWindow().locked());
    EXPECT_TRUE(lockWindow().inputLine()->text().isEmpty());
    runFor(500);
    EXPECT_EQ(program->desk.level[20], 255);
    // The first ten characters, "geheim1234", open the lock and enable the frame again.
    typeAtLock("geheim1234");
    EXPECT_FALSE(lockWindow().locked());
    EXPECT_FALSE(lockWindow().isVisible());
    EXPECT_TRUE(frame().isEnabled());

    // After a restart the same password locks and opens.
    program.reset();
    start();
    lock();
    // An empty entry is refused after a restart, so the hash read back from the file still guards
    // the lock.
    typeAtLock("");
    EXPECT_TRUE(lockWindow().locked());
    typeAtLock("geheim1234");
    EXPECT_FALSE(lockWindow().locked());
}

TEST_F(PasswordTest, OlderClearTextFileIsHashedAtTheNextSaveAndChangesAskTheOldPassword)
{
    // An older sndctrl.ini: ten general lines followed by three lines for each sound band.
    std::vector<std::string> lines{"120", "80", "100", "-25", "TRUE", "FALSE", "TRUE", "FALSE", "FALSE", "3"};
    for (int band = 0; band < kSoundBands; ++band)
        lines.insert(lines.end(), {"500", "4,9", "1"});
    // The older file codes the password as the marker is coded.
    const auto marker = passwordLines(StoredPassword{});
    const std::string older = "desk";
    for (std::size_t position = 0; position < older.size(); ++position)
        lines.push_back(std::to_string(std::stoll(marker[position]) - kNoPasswordMarker[position] + older[position]));
    writeTextLines(settingsFile(), lines);
    start();
    EXPECT_TRUE(program->soundControl.password.opens("desk"));
    // Loading alone does not rewrite the older file; it is only hashed at the next save.
    EXPECT_EQ(readTextLines(settingsFile()), lines); // read only

    watchMasking();
    answerInOrder({{Reply::Type, "wrong"}});
    frame().menuItem("menuNewPassword")->trigger();
    answerInOrder({{Reply::Type, "desk"}, {Reply::Escape}});
    frame().menuItem("menuNewPassword")->trigger();
    answerInOrder({{Reply::Type, "desk"}, {Reply::Type, "KEINPASSW"}});
    frame().menuItem("menuNewPassword")->trigger();
    EXPECT_EQ(notices.size(), 1);
    // A wrong old password, an Escape and the attempt with "KEINPASSW" leave the file unchanged,
    // with only one notice among the three.
    EXPECT_EQ(readTextLines(settingsFile()), lines);
    // Five masked questions: one for the wrong old password, then two for each later try, each
    // asking the old and then the new password.
    EXPECT_EQ(masked, (QList<bool>{true, true, true, true, true}));

    answerInOrder({{Reply::Type, "desk"}, {Reply::Type, "neu"}});
    frame().menuItem("menuNewPassword")->trigger();
    const auto saved = readTextLines(settingsFile());
    ASSERT_EQ(saved.size(), 38u);
    EXPECT_EQ(saved[0], "120"); // the sound settings are kept
    // Index 11 is the second line of the first band, so the band lines keep their places in the
    // rewritten file.
    EXPECT_EQ(saved[11], "4,9");
    EXPECT_TRUE(isPasswordHash(saved[34]));
    EXPECT_TRUE(program->soundControl.password.opens("neu"));

    // Removed in English: any input opens the lock.
    frame().menuItem("menuEnglish")->trigger();
    answerNext(Reply::Yes);
    frame().menuItem("menuDeletePassword")->trigger();
    EXPECT_EQ(notices.last(), "Delete password");
    // Deleting the password leaves 46 lines.
    EXPECT_EQ(readTextLines(settingsFile()).size(), 34u + 9u + 3u);
    lock();
    typeAtLock("anything");
    EXPECT_FALSE(lockWindow().locked());
}

TEST_F(PasswordTest, LockingAndUnlockingLeaveTheOperatorsUnsavedSoundSettings)
{
    SoundSettings onDisk;
    onDisk.threshold = -20;
    writeSoundControlFile(settingsFile(), onDisk, StoredPassword::choose("desk"));
    start();
    auto* threshold = program->soundControlWindow->findChild<QSlider*>("slider");
    auto* tableC = program->soundControlWindow->findChild<QCheckBox*>("chk_s3");
    ASSERT_TRUE(threshold && tableC);
    EXPECT_EQ(threshold->value(), -20);
    // These changes exist only in memory; unlocking must not reload them from the file, where the
    // threshold is -20.
    threshold->setValue(-77); // the operator's, not saved
    tableC->setChecked(true);
    lock();
    typeAtLock("wrong");
    EXPECT_TRUE(lockWindow().locked());
    typeAtLock("desk");
    EXPECT_FALSE(lockWindow().locked());
    EXPECT_EQ(program->soundControl.sound.threshold, -77);
    EXPECT_EQ(threshold->value(), -77);
    EXPECT_TRUE(tableC->isChecked());
    EXPECT_TRUE(program->soundControl.sound.tablesFollowingBeat[2]);
}

TEST_F(PasswordTest, ADamagedFileIsReportedAndNeverLocksTheOperatorOut)
{
    // Two lines cannot be a full sound file; the load has to report it and must not leave a
    // password in force.
    writeTextLines(settingsFile(), {"1", "x"});
    start();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("sndctrl.ini")) << notices[0].toStdString();
    lock();
    typeAtLock("");
    EXPECT_FALSE(lockWindow().locked());
}

class StartScreenTest : public ProgramTest {};

TEST_F(StartScreenTest, ARestartBringsBackWindowsLanguageFontDevicesAndSequenceA)
{
    std::filesystem::copy_file(std::filesystem::path(CORVELA_FIXTURES) / "three_scenes.sce", folder / "three_scenes.sce");
    std::filesystem::copy_file(std::filesystem::path(CORVELA_FIXTURES) / "show.squ", folder / "show.squ");
    start();
    frame().menuItem("menuEnglish")->trigger();
    QFont font("DejaVu Serif", 11);
    font.setBold(true);
    console().applyFont(font);
    auto* desk = program->sceneDesk->parentWidget();
    desk->move(37, 29);
    program->settings.lastSequenceFile = (folder / "show.squ").string();
    frame().menuItem("menuAutostartSequenceA")->trigger();
    program->functionKeys[3] = 10003;
    frame().menuItem("menuSaveStartSettings")->trigger();
    program.reset();

    // Built directly instead of with start(), so the start screen stays up and its timer has to
    // finish the start-up.
    program = createProgram(folder, std::make_unique<RecordingTransport>(record));
    ASSERT_TRUE(program);
    int devicesLoaded = 0;
    // Installed before the timer fires, so the count shows that the standard devices are loaded
    // exactly once at the end of the start-up.
    program->loadStandardDevices = [&] { ++devicesLoaded; };
    ASSERT_TRUE(program->startScreen);
    EXPECT_TRUE(program->startScreen->isVisible());
    EXPECT_TRUE(program->startScreen->timer()->isActive());
    EXPECT_FALSE(program->sequenceWindows[0]->table().running());
    // Lets the start screen's timer run out, with 300 ms to spare for the work that follows.
    runFor(StartScreen::kDelay + 300);

    EXPECT_FALSE(program->startScreen);
    EXPECT_EQ(devicesLoaded, 1);
    EXPECT_EQ(frame().language(), Language::English);
    EXPECT_EQ(console().font().family(), "DejaVu Serif");
    EXPECT_TRUE(console().font().bold());
    EXPECT_EQ(console().font().pointSize(), 11);
    EXPECT_EQ(program->sceneDesk->parentWidget()->pos(), QPoint(37, 29));
    EXPECT_EQ(program->functionKeys[3], 10003);
    EXPECT_TRUE(program->sequenceWindows[0]->table().running());
    EXPECT_TRUE(frame().menuItem("menuAutostartSequenceA")->isChecked());
    EXPECT_TRUE(program->scenes.saved);
    EXPECT_TRUE(notices.isEmpty()) << notices.join("\n").toStdString();
}

TEST_F(StartScreenTest, AFontSizeThatIsNoNumberIsReportedAndTheRestOfTheStartRuns)
{
    auto lines = readTextLines(folder / "corvela.ini");
    lines[57] = "large";
    lines[60] = "2"; // English
    writeTextLines(folder / "corvela.ini", lines);
    writeSoundControlFile(folder / "sndctrl.ini", SoundSettings{}, StoredPassword::empty());
    start();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("corvela.ini")) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains("58")) << notices[0].toStdString();
    EXPECT_EQ(frame().language(), Language::English);
    EXPECT_EQ(program->soundControl.password.kind(), StoredPassword::Kind::Empty);
}

} // namespace
} // namespace corvela::testing
