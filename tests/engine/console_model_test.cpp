/*
 * Exercises the console model against a plain Desk: paging of twelve channels per page, the
 * mapping between fader positions and levels for normal and inverted channels, flash and switch
 * buttons with their modifier keys, typed values and named values. Each test gets a fresh Desk and
 * a ConsoleModel bound to it, drives the model through its methods, then reads the Desk's level,
 * flag, mode and namedValues arrays directly to see the effect.
 */
#include "console/console_model.h"

#include <gtest/gtest.h>

namespace corvela {
namespace {

class ConsoleModelTest : public ::testing::Test {
protected:
    Desk desk;
    // Declared after desk because members are built in declaration order, so desk exists when the
    // model binds to it.
    ConsoleModel console{desk};
};

TEST_F(ConsoleModelTest, LastPageShowsSixChannelsAndBlankFaders)
{
    // A page holds twelve channels: page 7 starts at (7 - 1) * 12 + 1 = 73 and ends at 84, while
    // page 43 starts at 505 and is cut at 510, leaving buttons 7 to 12 blank.
    console.choosePage(43);
    EXPECT_EQ(console.buttonCaption(1), "505");
    EXPECT_EQ(console.buttonCaption(6), "510");
    EXPECT_EQ(console.buttonCaption(7), "");
    EXPECT_EQ(console.faderHint(7), "No Function");
    EXPECT_EQ(console.faderHint(1), "Fader505");
    // 499 is 510 - 12 + 1: the scroll position keeps a full row of twelve in view, ending on the
    // last channel.
    EXPECT_EQ(console.scrollPosition(), 499);
    const auto before = desk.level;
    // Moving a fader without a channel must leave every level unchanged.
    console.faderMoved(9, 0);
    EXPECT_EQ(desk.level, before);
    EXPECT_EQ(ConsoleModel::pageCaption(43), "505-510");
    EXPECT_EQ(ConsoleModel::pageCaption(7), "73-84");
}

TEST_F(ConsoleModelTest, ReducedRangeOnPageSixEnablesOnlyFourFaders)
{
    // Page 6 covers channels 61 to 72; under the reduced range 61 to 64 are enabled and 65 is not,
    // while channel 60 on page 5 stays enabled.
    desk.channelRange = kReducedChannelRange;
    console.choosePage(6);
    EXPECT_TRUE(console.faderEnabled(4));
    EXPECT_FALSE(console.faderEnabled(5));
    console.choosePage(5);
    EXPECT_TRUE(console.faderEnabled(12));
}

TEST_F(ConsoleModelTest, ScrollingKeepsTheChosenPage)
{
    console.choosePage(3);
    // Scrolling alone shows channels 499 to 510 and leaves the chosen page at 3.
    console.scrollTo(499);
    EXPECT_EQ(console.buttonCaption(1), "499");
    EXPECT_EQ(console.buttonCaption(12), "510");
    EXPECT_EQ(console.chosenPage(), 3);
}

TEST_F(ConsoleModelTest, FaderPositionsMapToLevelsThroughTheReference)
{
    // A normal channel's level is 255 - position, so position 55 gives 200; an inverted channel
    // takes the position as its level, and its label carries "r" where a normal one has a space.
    console.faderMoved(2, 55);
    EXPECT_EQ(desk.level[2], 200);
    EXPECT_EQ(console.valueLabel(2), " 200");
    desk.invertChannel(3);
    console.faderMoved(3, 55);
    EXPECT_EQ(desk.level[3], 55);
    EXPECT_EQ(console.valueLabel(3), "r55");
    desk.level[4] = 10;
    // refresh maps the other way: level 10 on a normal channel puts its fader at 255 - 10 = 245.
    console.refresh();
    EXPECT_EQ(console.faderPosition(4), 245);
}

TEST_F(ConsoleModelTest, FlashAndSwitchButtons)
{
    desk.level[1] = 40;
    // A flash drives a normal channel to 255 and an inverted one to 0; release restores the level
    // held before the press.
    console.flashPress(1, {});
    EXPECT_EQ(desk.level[1], 255);
    console.flashRelease(1);
    EXPECT_EQ(desk.level[1], 40);

    desk.invertChannel(2);
    desk.level[2] = 200;
    console.flashPress(2, {});
    EXPECT_EQ(desk.level[2], 0);
    console.flashRelease(2);
    EXPECT_EQ(desk.level[2], 200);

    desk.flag[3] = kFlagSwitch;
    desk.level[3] = 200;
    // With the switch flag and Alt the press sets 0, release keeps it and the mode becomes Plain;
    // a later plain press gives 255.
    console.flashPress(3, {.alt = true, .ctrl = false});
    EXPECT_EQ(desk.level[3], 0);
    console.flashRelease(3);
    EXPECT_EQ(desk.level[3], 0);
    EXPECT_EQ(desk.mode[3], ChannelMode::Plain);
    console.flashPress(3, {});
    EXPECT_EQ(desk.level[3], 255);
}

TEST_F(ConsoleModelTest, GlobalLinkedChannelsFlashTogether)
{
    desk.mode[1] = desk.mode[2] = ChannelMode::GlobalLinked;
    desk.level[1] = desk.level[2] = 30;
    // Pressing one GlobalLinked channel flashes the other linked channel too, and release restores
    // both.
    console.flashPress(1, {});
    EXPECT_EQ(desk.level[2], 255);
    console.flashRelease(1);
    EXPECT_EQ(desk.level[1], 30);
    EXPECT_EQ(desk.level[2], 30);
}

TEST_F(ConsoleModelTest, ModifiersChangeTheChannelMode)
{
    // Ctrl alone toggles between Mastered, which also sets level 0, and Plain; Alt with Ctrl gives
    // GlobalLinked.
    console.flashPress(5, {.alt = false, .ctrl = true});
    EXPECT_EQ(desk.mode[5], ChannelMode::Mastered);
    EXPECT_EQ(desk.level[5], 0);
    console.flashPress(5, {.alt = false, .ctrl = true});
    EXPECT_EQ(desk.mode[5], ChannelMode::Plain);
    console.flashPress(5, {.alt = true, .ctrl = true});
    EXPECT_EQ(desk.mode[5], ChannelMode::GlobalLinked);
}

TEST_F(ConsoleModelTest, FlashTypeAnswers)
{
    console.faderMoved(1, 55); // level 200
    // Each accepted answer sets a flag character; "I" also zeroes the fader reference, and a
    // rejected answer leaves the flag as it was.
    EXPECT_TRUE(console.applyFlashType(1, "c"));
    EXPECT_EQ(desk.flag[1], 's');
    EXPECT_TRUE(console.applyFlashType(1, "f"));
    EXPECT_EQ(desk.flag[1], ' ');
    EXPECT_TRUE(console.applyFlashType(1, "I"));
    EXPECT_EQ(desk.flag[1], 'r');
    EXPECT_EQ(desk.faderReference[1], 0);
    EXPECT_EQ(desk.level[1], 55); // the fader stays, the level mirrors
    EXPECT_FALSE(console.applyFlashType(1, "-1"));
    EXPECT_EQ(desk.flag[1], 'r');
}

TEST_F(ConsoleModelTest, DirectValueEntry)
{
    // Typed levels use the fader mapping: 200 becomes position 55 on a normal channel and stays
    // 200 on an inverted one; text out of 0..255, empty or not wholly digits gives no position.
    EXPECT_EQ(console.positionForTypedValue(1, "200"), 55);
    desk.invertChannel(2);
    EXPECT_EQ(console.positionForTypedValue(2, "200"), 200);
    for (const char* bad : {"256", "-1", "", "abc", "12a"})
        EXPECT_FALSE(console.positionForTypedValue(1, bad)) << bad;
}

TEST_F(ConsoleModelTest, NamedValuesAreCheckedBeforeAnythingIsStored)
{
    // 300 is above 255, so the check fails before anything is stored and the channel still uses no
    // slots.
    EXPECT_EQ(console.addNamedValue(8, "Gobo 1", "300"), NamedValueResult::InvalidValue);
    EXPECT_EQ(desk.usedNamedValues(8), 0);
    EXPECT_EQ(console.addNamedValue(8, "Gobo 1", "40"), NamedValueResult::Added);
    EXPECT_EQ(desk.namedValues[8][0].value, 40);
    // Fills every remaining slot so the next addition finds none free.
    for (int slot = 1; slot < kNamedValueSlots; ++slot)
        ASSERT_EQ(console.addNamedValue(8, "v" + std::to_string(slot), "1"), NamedValueResult::Added);
    EXPECT_EQ(console.addNamedValue(8, "one more", "1"), NamedValueResult::NoFreeSlot);
    EXPECT_EQ(desk.namedValues[8][49].name, "v49");
}

} // namespace
} // namespace corvela
