/*
 * UI tests for the sync groups window, each starting the program and opening the window from its
 * menu before the test body runs. Groups are made through the window's own menu, their channels
 * are typed into a prompt opened by a right-click, and the checks read the desk's levels, the
 * panels' lists and labels, saved files and collected notices. Queued dialog answers (answerNext)
 * and chosen file names (chosenFiles) are set up before the step that asks for them.
 */
#include "program_fixture.h"

#include "app/file_dialogs.h"
#include "console/channel_fader.h"
#include "effects/sync_groups_window.h"
#include "files/text_file.h"

#include <QAction>
#include <QListWidget>

#include <fstream>

namespace corvela::testing {
namespace {

class SyncGroupsTest : public ProgramTest {
protected:
    // Runs before every test, so each body begins with the program started and the window shown; a
    // failed ASSERT here stops the test before its body.
    void SetUp() override
    {
        ProgramTest::SetUp();
        start();
        frame().menuItem("menuShowSyncGroups")->trigger();
        ASSERT_TRUE(window().isVisible());
    }

    SyncGroupsWindow& window() { return *program->syncGroups; }
    // Panels are found by object name "Synchron<n>", numbered from 1 in the order they were made,
    // loaded ones included. EXPECT rather than ASSERT records a failure but still returns the null
    // pointer.
    SyncGroupPanel* panel(int number)
    {
        auto* found = window().findChild<SyncGroupPanel*>(QStringLiteral("Synchron%1").arg(number));
        EXPECT_TRUE(found) << number;
        return found;
    }
    void menuCommand(const char* name) { window().menu()->findChild<QAction*>(name)->trigger(); }
    // Every row is read, so the trailing empty row shows up as "" at the end of the list.
    QStringList lines(SyncGroupPanel* group)
    {
        QStringList shown;
        for (int row = 0; row < group->list()->count(); ++row)
            shown << group->list()->item(row)->text();
        return shown;
    }
    // The answer must be queued before the right-click, because the click opens the channel prompt
    // that takes it; (20, 5) lies within the list's first row.
    void answerChannels(SyncGroupPanel* group, const QString& answer)
    {
        answerNext(Reply::Type, answer);
        QTest::mousePress(group->list()->viewport(), Qt::RightButton, {}, QPoint(20, 5));
    }
    QLabel* valueLabel(int number)
    {
        return window().findChild<QLabel*>(QStringLiteral("dmval%1").arg(number));
    }
};

TEST_F(SyncGroupsTest, FaderAndFlashMoveTheMembersTogetherInvertedOnesAgainst)
{
    program->desk.functionName.set(3, "Green");
    // Reference 0 makes channel 4 move against the group: at group value 255 it gets 0, and at 0
    // it gets 255.
    program->desk.faderReference[4] = 0;
    menuCommand("menuNewSyncGroup");
    SyncGroupPanel* group = panel(1);
    EXPECT_EQ(valueLabel(1)->text(), "000");
    answerChannels(group, "2-4");
    // A channel with a function name shows that name; the others show "Fader<n>".
    EXPECT_EQ(lines(group), (QStringList{" 2) Fader2", " 3) Green", " 4) Fader4", ""}));

    group->fader()->setFocus();
    QTest::keyClick(group->fader(), Qt::Key_Home); // the top: v = 255
    EXPECT_EQ(valueLabel(1)->text(), "255");
    EXPECT_EQ(program->desk.level[2], 255);
    EXPECT_EQ(program->desk.level[3], 255);
    EXPECT_EQ(program->desk.level[4], 0);
    EXPECT_EQ(group->fader()->selectionStart(), 0) << "the bar runs from the thumb to the bottom";
    QTest::keyClick(group->fader(), Qt::Key_End);
    EXPECT_EQ(valueLabel(1)->text(), "0");
    EXPECT_EQ(program->desk.level[2], 0);
    EXPECT_EQ(program->desk.level[4], 255);

    auto* flash = window().findChild<QPushButton*>("flshb1");
    QTest::mousePress(flash, Qt::LeftButton);
    EXPECT_EQ(program->desk.level[3], 255);
    QTest::mouseRelease(flash, Qt::LeftButton);
    EXPECT_EQ(program->desk.level[3], 0);
    // A held key repeats its press; releasing still returns the fader to where it was.
    flash->setFocus();
    QTest::sendKeyEvent(QTest::KeyAction::Press, flash, Qt::Key_Space, ' ', {});
    EXPECT_EQ(group->value(), 255);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    QApplication::sendEvent(flash, &repeat);
    QTest::sendKeyEvent(QTest::KeyAction::Release, flash, Qt::Key_Space, ' ', {});
    EXPECT_EQ(group->value(), 0);
    EXPECT_EQ(program->desk.level[3], 0);
}

TEST_F(SyncGroupsTest, TypedChannelsAndATypoThatKeepsTheList)
{
    program->desk.functionName.set(12, "Pan");
    menuCommand("menuNewSyncGroup");
    SyncGroupPanel* group = panel(1);
    QListWidget* list = group->list();
    // Clicking the first (blank) row and typing a number adds that channel; Return then moves the
    // current row to the new blank row below it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QTest::keyClicks(list, "12");
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(lines(group), (QStringList{" 12) Pan", " "}));
    EXPECT_EQ(list->currentRow(), 1);

    // A bad token, a channel out of range (600), a range with a non-numeric start and a number too
    // large for an int; each leaves the list as it was and adds one notice.
    for (const QString typo : {"1,x,5", "1,600,5", "a-5", "1-99999999999"}) {
        answerChannels(group, typo);
        EXPECT_EQ(lines(group), (QStringList{" 12) Pan", " "})) << typo.toStdString();
    }
    EXPECT_EQ(notices.size(), 4);
    EXPECT_EQ(notices.first(), "Übernahmefehler");
}

TEST_F(SyncGroupsTest, GroupsFloatDockAndAreSavedAndLoadedFloatingOnesIncluded)
{
    menuCommand("menuNewSyncGroup");
    menuCommand("menuNewSyncGroup");
    answerChannels(panel(1), "1,2");
    answerChannels(panel(2), "7");
    answerNext(Reply::Type, "Front");
    QTest::mouseDClick(panel(1)->findChild<QLabel*>("groupName1"), Qt::LeftButton);
    // Docked panels sit side by side, 216 pixels apart.
    EXPECT_EQ(panel(2)->pos(), QPoint(216, 0));

    // Dragged out of the window by its free area, the second group floats.
    SyncGroupPanel* second = panel(2);
    // The press at (100, 310) is in the panel's free area below its list; the release at x 4000 is
    // far outside the window.
    QTest::mousePress(second, Qt::LeftButton, {}, QPoint(100, 310));
    QTest::mouseRelease(second, Qt::LeftButton, {}, QPoint(4000, 310));
    EXPECT_TRUE(second->floating());
    EXPECT_TRUE(second->isVisible());

    const auto file = folder / "show.syc";
    chosenFiles << QString::fromStdString(file.string());
    menuCommand("menuSaveSyncGroups");
    const auto saved = readSyncFile(file);
    ASSERT_EQ(saved.size(), 2U);
    EXPECT_EQ(saved[0].name, "Front");
    EXPECT_EQ(saved[1].lines, (std::vector<std::string>{" 7) Fader7", ""}));

    // Dropped over the window's area, it docks again where it was let go of.
    const QPoint target = window().viewport()->mapToGlobal(QPoint(300, 50));
    QTest::mousePress(second, Qt::LeftButton, {}, QPoint(100, 310));
    QTest::mouseRelease(second, Qt::LeftButton, {}, second->mapFromGlobal(target));
    EXPECT_FALSE(second->floating());
    EXPECT_EQ(second->parentWidget(), window().canvas());
    // Dropped at viewport point (300, 50), the docked panel is expected at (200, 0).
    EXPECT_EQ(second->pos(), QPoint(200, 0));

    chosenFiles << QString::fromStdString(file.string());
    menuCommand("menuLoadSyncGroups");
    // Loaded groups are added after the two already present, as panels 3 and 4; the third panel
    // goes to 432, two steps of 216.
    EXPECT_EQ(lines(panel(3)), (QStringList{" 1) Fader1", " 2) Fader2", ""}));
    EXPECT_EQ(panel(4)->group().name, "Sync.");
    EXPECT_EQ(panel(3)->pos(), QPoint(432, 0));
    EXPECT_EQ(valueLabel(3)->text(), "000") << "loaded faders start at 0 and set nothing";

    // A damaged file adds no group.
    std::ofstream(folder / "bad.syc") << "A\n 600) x\nendsync\n";
    chosenFiles << QString::fromStdString((folder / "bad.syc").string());
    menuCommand("menuLoadSyncGroups");
    EXPECT_EQ(window().panels().size(), 4U);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first().contains("bad.syc")) << notices.first().toStdString();
}

TEST_F(SyncGroupsTest, FaderMenuOffersTheNamedValuesOfTheFirstMember)
{
    // Only the first member's named values are offered; channel 6 has none and still follows the
    // chosen value.
    program->desk.namedValues[5][0] = {"Open", 200};
    program->desk.namedValues[5][1] = {"Half", 128};
    menuCommand("menuNewSyncGroup");
    answerChannels(panel(1), "5,6");
    ChannelFader* fader = panel(1)->fader();
    emit fader->customContextMenuRequested(QPoint(10, 10));
    auto* menu = panel(1)->findChild<QMenu*>("FaderPopup");
    ASSERT_TRUE(menu);
    const auto items = menu->actions();
    ASSERT_EQ(items.size(), 4); // the blank hint, the separator and two values
    // The fourth entry is "Half" (128), set on both members.
    items[3]->trigger();
    EXPECT_EQ(program->desk.level[5], 128);
    EXPECT_EQ(program->desk.level[6], 128);
}

} // namespace
} // namespace corvela::testing
