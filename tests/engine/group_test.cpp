/*
 * Checks the parsers that turn typed channel lists into fader assignments, trackball answers and
 * plus-separated answers, then the column-level helpers of a Desk. The parameterised cases pass a
 * typed string and a column count to parseFaderAssignment. Each case compares the fault and the
 * canonical list text, where every failing case expects "0". The column tests call
 * writeColumnLevel, the ball mappings and releaseColumnFlash on one Desk, so each expectation
 * depends on the state left by the statements before it in the same test.
 */
#include "devices/column_levels.h"
#include "devices/fader_assignment.h"
#include "test_name.h"

#include <gtest/gtest.h>

namespace corvela {
namespace {

// One table row: a readable test name, the text as typed, the number of columns the list must fit
// into, and the expected fault and list text.
struct AssignmentCase {
    const char* name;
    const char* typed;
    int columns;
    AssignmentFault fault;
    const char* list;
};

class FaderAssignmentTest : public ::testing::TestWithParam<AssignmentCase> {};

TEST_P(FaderAssignmentTest, ListIsCheckedWholeBeforeItIsTaken)
{
    const auto& given = GetParam();
    const FaderAssignment assignment = parseFaderAssignment(given.typed, given.columns);
    EXPECT_EQ(assignment.fault, given.fault);
    EXPECT_EQ(assignment.list, given.list);
    // A fault must leave channels empty, so "4,0" is rejected as a whole even though 4 alone would
    // be valid.
    if (!assignment.ok()) {
        EXPECT_TRUE(assignment.channels.empty()); // nothing half assigned
    }
}

// "7-3" is not a fault but gives no channels. "1-20" fits 20 columns exactly, while "1-21" is
// TooMany although every channel is in range. A range reaching past 510 reports TooMany, whereas a
// single 511 in a comma list reports OutOfRange.
INSTANTIATE_TEST_SUITE_P(Lists, FaderAssignmentTest,
    ::testing::Values(AssignmentCase{"range", "3-7", 20, AssignmentFault::None, "3,4,5,6,7"},
        AssignmentCase{"reversed range", "7-3", 20, AssignmentFault::None, "0"},
        AssignmentCase{"twenty", "1-20", 20, AssignmentFault::None,
            "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20"},
        AssignmentCase{"twenty one", "1-21", 20, AssignmentFault::TooMany, "0"},
        AssignmentCase{"above 510", "500-511", 20, AssignmentFault::TooMany, "0"},
        AssignmentCase{"sixty one on a device", "1-61", 60, AssignmentFault::TooMany, "0"},
        AssignmentCase{"comma list", "12,14,17", 20, AssignmentFault::None, "12,14,17"},
        AssignmentCase{"letter in list", "12,a", 20, AssignmentFault::EntryNotANumber, "0"},
        AssignmentCase{"channel 0 in list", "4,0", 20, AssignmentFault::OutOfRange, "0"},
        AssignmentCase{"channel 511 in list", "4,511", 20, AssignmentFault::OutOfRange, "0"},
        AssignmentCase{"letter in range", "a-4", 20, AssignmentFault::RangeBoundNotANumber, "0"},
        AssignmentCase{"range from 0", "0-4", 20, AssignmentFault::OutOfRange, "0"},
        AssignmentCase{"none", "0", 20, AssignmentFault::None, "0"},
        AssignmentCase{"empty", "", 20, AssignmentFault::None, "0"},
        AssignmentCase{"three entries on two columns", "1,2,3", 2, AssignmentFault::TooMany, "0"}),
    [](const auto& testInfo) { return testing::readableTestName(testInfo.param.name); });

TEST(FaderAssignment, SixtyChannelsOfADevice)
{
    // Ranges include both ends: "1-60" gives 60 channels ending at 60.
    const FaderAssignment assignment = parseFaderAssignment("1-60", kDeviceColumns);
    ASSERT_TRUE(assignment.ok());
    EXPECT_EQ(assignment.channels.size(), 60u);
    EXPECT_EQ(assignment.channels.back(), 60);
}

// A trackball answer takes one or two comma-separated channels. A third entry is reported as
// NotANumber rather than as a fault of its own. parsePlusAnswer splits on '+' and its second
// argument limits the count, so three entries with a limit of 2 give OutOfRange.
TEST(TrackballAnswers, OneOrTwoChannels)
{
    EXPECT_EQ(parseTrackballAnswer("5").x, 5);
    EXPECT_FALSE(parseTrackballAnswer("5").y);
    const auto both = parseTrackballAnswer("5,6");
    EXPECT_EQ(both.x, 5);
    EXPECT_EQ(both.y, 6);
    EXPECT_EQ(parseTrackballAnswer("x").fault, TrackballAnswer::Fault::NotANumber);
    EXPECT_EQ(parseTrackballAnswer("5,6,7").fault, TrackballAnswer::Fault::NotANumber);
    EXPECT_EQ(parseTrackballAnswer("511").fault, TrackballAnswer::Fault::OutOfRange);

    EXPECT_EQ(parsePlusAnswer("1+13+25", 60).channels, (std::vector<int>{1, 13, 25}));
    EXPECT_EQ(parsePlusAnswer("1+x", 60).fault, PlusAnswer::Fault::NotANumber);
    EXPECT_EQ(parsePlusAnswer("1+511", 60).fault, PlusAnswer::Fault::OutOfRange);
    EXPECT_EQ(parsePlusAnswer("1+2+3", 2).fault, PlusAnswer::Fault::OutOfRange);
}

TEST(ColumnLevels, FaderConventionAndTheBall)
{
    Desk desk;
    desk.invertChannel(6);
    writeColumnLevel(desk, 5, 0); // top of a normal channel
    writeColumnLevel(desk, 6, 0); // top of an inverted one
    // Column position 0 writes level 255 on a normal channel but 0 on an inverted one, and the
    // inverted column's label carries an "r" prefix.
    EXPECT_EQ(desk.level[5], 255);
    EXPECT_EQ(desk.level[6], 0);
    EXPECT_EQ(columnLabel(desk, 6), "r0");

    // The ball's top-left corner gives 255 on normal channels, and the ball follows the levels.
    EXPECT_EQ(ballForMouse(0, 0), (BallPosition{0, 11}));
    // The mouse corners show that y is offset by 11 from x's range: (0,0) gives (0,11) and
    // (500,500) gives (255,266).
    EXPECT_EQ(ballForMouse(500, 500), (BallPosition{255, 266}));
    desk.level[5] = 200;
    desk.level[7] = 55;
    // With level 200 on channel 5 and 55 on channel 7, the ball sits at (55, 211), the same 11
    // offset on y as the mouse mapping.
    EXPECT_EQ(ballForLevels(desk, 5, 7), (BallPosition{55, 200 + 11}));

    // A Mastered channel is labelled from its output level, so computeOutputLevels must run before
    // columnLabel reads it.
    desk.mode[8] = ChannelMode::Mastered;
    desk.masterPosition = 255; // master 0
    desk.level[8] = 100;
    desk.computeOutputLevels();
    EXPECT_EQ(columnLabel(desk, 8), " 0");
    EXPECT_EQ(columnSelection(desk, 8, 155), 255);
}

TEST(ColumnLevels, GlobalLinkedChannelsMoveAndReleaseTogether)
{
    Desk desk;
    // Linking both channels makes a write on channel 3 set channel 9 and globalLevel too: column
    // 55 gives 255 - 55 = 200. Releasing either linked channel restores each one from its own
    // flashBackup.
    desk.mode[3] = ChannelMode::GlobalLinked;
    desk.mode[9] = ChannelMode::GlobalLinked;
    desk.flashBackup[3] = 10;
    desk.flashBackup[9] = 20;
    writeColumnLevel(desk, 3, 55);
    EXPECT_EQ(desk.level[9], 200);
    EXPECT_EQ(desk.globalLevel, 200);
    releaseColumnFlash(desk, 9);
    EXPECT_EQ(desk.level[3], 10);
    EXPECT_EQ(desk.level[9], 20);
    EXPECT_EQ(desk.globalChannel, 8);

    // Channel 4 is not linked, so its release restores only its own backup of 77.
    desk.level[4] = 1;
    desk.flashBackup[4] = 77;
    releaseColumnFlash(desk, 4);
    EXPECT_EQ(desk.level[4], 77);
}

} // namespace
} // namespace corvela
