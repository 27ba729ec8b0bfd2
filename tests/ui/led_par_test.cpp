/*
 * Exercises the LED-PAR window: desks made through a name prompt, their channel fields and lists,
 * group boxes that tie fixtures together, colour buttons and faders that write DMX levels, and
 * saving and loading desk files. Before each test, the fixture starts the program and opens the
 * window through the frame's menu, so every test begins without desks. Desks are created by
 * queuing a reply to the name prompt and then triggering the window's New desk command. Levels are
 * read straight from program->desk.level, indexed by DMX channel number.
 */
#include "program_fixture.h"

#include "console/led_par_window.h"
#include "files/text_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

#include <fstream>

namespace corvela::testing {
namespace {

class LedParTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        start();
        frame().menuItem("menuShowLedPar")->trigger();
        // An ASSERT in SetUp stops the test before its body if the window did not open.
        ASSERT_TRUE(window().isVisible());
    }

    LedParWindow& window() { return *program->ledPar; }
    void menuCommand(const char* name) { window().menu()->findChild<QAction*>(name)->trigger(); }
    // The reply is queued before the command because the command asks for the name at once.
    void newDesk(Reply reply, const QString& name = {})
    {
        answerNext(reply, name);
        menuCommand("menuNewDesk");
    }
    void typeChannel(QLineEdit* field, const QString& channel)
    {
        field->setFocus();
        // Selecting all first makes the typed channel replace the field's text. Return then
        // submits it.
        field->selectAll();
        QTest::keyClicks(field, channel);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Channel numbers index the level array directly, so level(1) is DMX channel 1.
    int level(int channel) const { return program->desk.level[static_cast<std::size_t>(channel)]; }
};

TEST_F(LedParTest, TwoFixturesInOneGroupFollowTheClickedColourAndTheMixedOne)
{
    // Both names are queued in order. asked records each prompt's question, so two Name entries
    // are expected.
    answerInOrder({{Reply::Enter, "Links1"}, {Reply::Enter, "Rechts"}});
    menuCommand("menuNewDesk");
    menuCommand("menuNewDesk");
    EXPECT_EQ(asked, (QStringList{"Name", "Name"}));
    ASSERT_EQ(window().board().count(), 2);
    LedParDeskPanel* left = window().panel(0);
    LedParDeskPanel* right = window().panel(1);
    // Panels are named PARL followed by their position counted from 1.
    EXPECT_EQ(left->objectName(), "PARL1");
    EXPECT_EQ(left->title(), "Links1");
    EXPECT_EQ(right->title(), "Rechts");
    // The second desk starts right after the first desk's three channels, at 4, with only three
    // channels, so its master field is off.
    EXPECT_EQ(right->channelField(Red)->text(), "4");
    EXPECT_EQ(right->channelCountList()->currentText(), "3 DMX-Kanäle");
    EXPECT_EQ(right->startList()->currentText(), "Start: 4");
    EXPECT_EQ(right->groupBox(2)->text(), "Gruppe 2");
    EXPECT_FALSE(right->channelField(Master)->isEnabled());
    EXPECT_EQ(left->colourLabel()->text(), "R  G  B ");

    // The right fixture on channels 11-15 with master and effect.
    right->startList()->setCurrentIndex(11);
    right->channelCountList()->setCurrentIndex(2);
    // With the five-channel entry, the effect field is enabled and takes the last channel, 15.
    EXPECT_TRUE(right->channelField(Effect)->isEnabled());
    EXPECT_EQ(right->channelField(Effect)->text(), "15");

    // Both desks join group 2, so green clicked on the left sets 255 on channel 2 and on the right
    // desk's green channel 12.
    QTest::mouseClick(left->groupBox(2), Qt::LeftButton);
    QTest::mouseClick(right->groupBox(2), Qt::LeftButton);
    QTest::mouseClick(left->colourButton(5), Qt::LeftButton); // green
    EXPECT_EQ(level(1), 0);
    EXPECT_EQ(level(2), 255);
    EXPECT_EQ(level(12), 255) << "the right fixture follows its group";
    EXPECT_EQ(right->colourLabel()->text(), "R0 G255 B0");

    // Without the group only the clicked fixture changes.
    QTest::mouseClick(right->groupBox(2), Qt::LeftButton);
    QTest::mouseClick(right->colourButton(1), Qt::LeftButton); // red
    EXPECT_EQ(level(11), 255);
    EXPECT_EQ(level(2), 255);
    EXPECT_EQ(level(1), 0);

    // The faders mix for the desk clicked last; the master fader drives its master channel.
    QSlider* red = window().fader(Red);
    QSlider* master = window().fader(Master);
    red->setFocus();
    // Two page steps bring red to 32 for the right desk, the desk clicked last. End drives master
    // to 255 on channel 14.
    QTest::keyClick(red, Qt::Key_PageUp);
    QTest::keyClick(red, Qt::Key_PageUp);
    master->setFocus();
    QTest::keyClick(master, Qt::Key_End);
    EXPECT_EQ(window().findChild<QLabel*>("redValue")->text(), "32");
    EXPECT_EQ(level(11), 32);
    EXPECT_EQ(level(12), 0);
    EXPECT_EQ(level(14), 255);
    EXPECT_EQ(right->colourButton(kLedParMixButton)->colour(), QColor(32, 0, 0));
    EXPECT_EQ(level(1), 0) << "the left desk is in no shared group now";

    // Its own mixed colour clicked again puts the faders back on it.
    QTest::mouseClick(left->colourButton(kLedParMixButton), Qt::LeftButton);
    EXPECT_EQ(red->value(), 0);
    EXPECT_EQ(level(2), 0);
    EXPECT_EQ(level(11), 32) << "a fader moved by the desk mixes nothing";
}

TEST_F(LedParTest, ChannelsOutsideTheUniverseAreRefusedAndTheEffectFieldTakesOnlyDigits)
{
    newDesk(Reply::Enter, "Spot");
    // Escape at the name prompt cancels, and the board keeps one desk.
    newDesk(Reply::Escape);
    EXPECT_EQ(window().board().count(), 1) << "a cancelled name makes no desk";
    LedParDeskPanel* desk = window().panel(0);
    desk->channelCountList()->setCurrentIndex(2);

    // 511 and x are refused and the fields keep 2 and 3. 510 is then accepted.
    typeChannel(desk->channelField(Green), "511");
    typeChannel(desk->channelField(Blue), "x");
    EXPECT_EQ(desk->channelField(Green)->text(), "2");
    EXPECT_EQ(desk->channelField(Blue)->text(), "3");
    typeChannel(desk->channelField(Green), "510");
    EXPECT_EQ(window().board().desk(0).channels[Green], 510);
    desk->startList()->setCurrentIndex(2); // green would move to 511
    // The refused move puts the list back on index 1 and leaves red on 1. Each of the three
    // refusals adds the same notice.
    EXPECT_EQ(desk->startList()->currentIndex(), 1);
    EXPECT_EQ(desk->channelField(Red)->text(), "1");
    EXPECT_EQ(notices, QStringList(3, "Nur Kanäle von 1-510 !"));

    QLineEdit* effect = desk->channelField(Effect);
    effect->setFocus();
    effect->selectAll();
    // After the refused letter the field reads 1. Typing 2 then appends to make 12.
    QTest::keyClicks(effect, "4a");
    EXPECT_EQ(effect->text(), "1");
    QTest::keyClicks(effect, "2");
    QTest::keyClick(effect, Qt::Key_Return);
    EXPECT_EQ(window().board().desk(0).channels[Effect], 12);

    // The language switch renames group boxes, list items, fader labels and menu items.
    frame().setLanguage(Language::English);
    EXPECT_EQ(desk->groupBox(1)->text(), "Group 1");
    EXPECT_EQ(desk->channelCountList()->itemText(0), "3 DMX channels");
    EXPECT_EQ(window().findChild<QLabel*>("redLabel")->text(), "Red");
    EXPECT_EQ(window().menu()->findChild<QAction*>("menuNewDesk")->text(), "&New desk");
}

TEST_F(LedParTest, DesksAreSavedAndLoadedAfterThePresentOnesAndABadFileChangesNothing)
{
    newDesk(Reply::Enter, "Front");
    // After Front, the board proposes Front2 as the next name.
    EXPECT_EQ(window().board().proposedName(), "Front2");
    newDesk(Reply::Enter, "Front2");
    LedParDeskPanel* second = window().panel(1);
    EXPECT_EQ(second->title(), "Front2");
    // Group 4, the second channel-count entry and colour 3 set the second desk apart before it is
    // saved.
    QTest::mouseClick(second->groupBox(4), Qt::LeftButton);
    second->channelCountList()->setCurrentIndex(1);
    QTest::mouseClick(second->colourButton(3), Qt::LeftButton);

    const auto file = folder / "Config_1.prl";
    // chosenFiles answers the next file dialog, and dialogs records what that dialog proposed.
    chosenFiles << QString::fromStdString(file.string());
    menuCommand("menuSaveDesk");
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back().proposedName, "Config_1.prl");
    const auto saved = readLedParFile(file);
    ASSERT_EQ(saved.size(), 2U);
    EXPECT_TRUE(saved[1].sameSaved(window().board().desk(1)));

    chosenFiles << QString::fromStdString(file.string());
    menuCommand("menuLoadDesk");
    // Loading appends the file's two desks after the two present ones, so the second loaded desk
    // is panel 3, named PARL4, at its saved position.
    ASSERT_EQ(window().board().count(), 4);
    LedParDeskPanel* loaded = window().panel(3);
    EXPECT_EQ(loaded->objectName(), "PARL4");
    EXPECT_EQ(loaded->title(), "Front2");
    EXPECT_TRUE(loaded->groupBox(4)->isChecked());
    EXPECT_TRUE(loaded->channelField(Master)->isEnabled());
    EXPECT_EQ(loaded->colourLabel()->text(), "R  G  B ") << "colours are not saved";
    EXPECT_EQ(loaded->pos(), QPoint(saved[1].left, saved[1].top));

    // The thirteenth line of bad.prl holds 600. Loading it must add no desk and give one notice
    // that names the file and contains 13.
    std::ofstream(folder / "bad.prl") << "P\n0\n0\n3\n1\nTRUE\nFALSE\nFALSE\nFALSE\nFALSE\n1\n2\n600\n4\n5\n";
    chosenFiles << QString::fromStdString((folder / "bad.prl").string());
    menuCommand("menuLoadDesk");
    EXPECT_EQ(window().board().count(), 4);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first().contains("bad.prl")) << notices.first().toStdString();
    EXPECT_TRUE(notices.first().contains("13")) << notices.first().toStdString();
}

} // namespace
} // namespace corvela::testing
