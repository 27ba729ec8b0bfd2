/*
 * Exercises LedParBoard, whose desks each map five fields (red, green, blue, master, effect) onto
 * DMX channels 1 to 510 from a start index and a count of channels in use. New desks take their
 * start and count from the previous desk, setters refuse any change that would push a channel in
 * use out of that range, and colour clicks or fader mixes on one desk reach every member of its
 * groups. output writes the desks into a Desk's levels, and .prl files hold fifteen lines per desk
 * and are refused with a FileError naming fault and line.
 */
#include "console/led_par_desk.h"
#include "files/text_file.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

namespace corvela {
namespace {

// Fixture folder handed in by the build through the CORVELA_FIXTURES macro.
const std::filesystem::path kFixtures = CORVELA_FIXTURES;

// Writes the text in binary mode so line endings reach the reader exactly as typed; a second call
// with the same name overwrites the first file.
std::filesystem::path scratch(const std::string& name, const std::string& content)
{
    const auto file = std::filesystem::temp_directory_path() / name;
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

// Copies one desk's five channel fields for comparison with an array literal.
std::array<int, kLedParFields> channels(const LedParBoard& board, int index)
{
    return board.desk(index).channels;
}

// ---- Making desks and their channels -----------------------------------------------------

TEST(LedParDesks, NewDesksFollowThePreviousDesksChannelsAndName)
{
    LedParBoard board;
    EXPECT_EQ(board.proposedName(), "PARL1");
    ASSERT_EQ(board.addDesk(board.proposedName()), 0);
    // The first desk starts at channel 1 with its fields on consecutive channels.
    EXPECT_EQ(channels(board, 0), (std::array{1, 2, 3, 4, 5}));
    EXPECT_EQ(board.desk(0).startIndex, 1);
    ASSERT_TRUE(board.setChannelCount(0, 5));

    // Desk 2 takes desk 1's five channels and its count; with 3 it starts at 6.
    EXPECT_EQ(board.proposedName(), "PARL2");
    ASSERT_EQ(board.addDesk("Front12a"), 1);
    EXPECT_EQ(board.desk(1).channelCount, 5);
    ASSERT_TRUE(board.setChannelCount(1, 3));
    // Desk 1 starts where desk 0's five channels end, 1 + 5 = 6; changing its count to 3 leaves
    // the fields as they were.
    EXPECT_EQ(channels(board, 1), (std::array{6, 7, 8, 9, 10}));
    EXPECT_EQ(board.desk(1).startIndex, 6);
    EXPECT_EQ(board.current(), 1);
    // Desk 1's name is cut before its first digit and the next desk number, 3, is appended.
    EXPECT_EQ(board.proposedName(), "Front3") << "cut before the first digit";
    ASSERT_EQ(board.addDesk("x"), 2);
    // Desk 2 follows desk 1's start and count, 6 + 3 = 9, with fields on 9 to 13.
    EXPECT_EQ(channels(board, 2), (std::array{9, 10, 11, 12, 13}));
}

TEST(LedParDesks, ChannelsInUseNeverLeaveTheUniverse)
{
    LedParBoard board;
    board.addDesk("A");
    // Red is the first field; its channel moves from 1 to 2.
    ASSERT_TRUE(board.setChannel(0, Red, 2));
    // Start 10 after 1 moves every field by nine.
    ASSERT_TRUE(board.setStartIndex(0, 10));
    EXPECT_EQ(channels(board, 0), (std::array{11, 11, 12, 13, 14}));

    // Channels 0 and 511 lie outside 1 to 510 and are refused.
    EXPECT_FALSE(board.setChannel(0, Green, 0));
    EXPECT_FALSE(board.setChannel(0, Blue, 511));
    // Blue at 508 fits three channels; the master a fourth would need does not.
    ASSERT_TRUE(board.setChannel(0, Blue, 510));
    ASSERT_TRUE(board.setChannel(0, Master, 510));
    ASSERT_TRUE(board.setChannel(0, Effect, 510));
    // Moving the start from 10 to 11 would shift the fields at 510 to 511, so the whole move is
    // refused and the start stays 10.
    EXPECT_FALSE(board.setStartIndex(0, 11));
    EXPECT_EQ(board.desk(0).startIndex, 10);
    EXPECT_TRUE(board.setChannelCount(0, 5));
    EXPECT_EQ(channels(board, 0), (std::array{11, 11, 510, 510, 510}));

    // A desk following channels that end at 510 starts again at channel 1.
    board.addDesk("B");
    EXPECT_EQ(channels(board, 1), (std::array{1, 2, 3, 4, 5}));
}

TEST(LedParDesks, AtMostFortyNine)
{
    LedParBoard board;
    // addDesk's result tests true while a desk was added and false once the board is full.
    for (int desk = 0; desk < kMaxLedParDesks; ++desk)
        ASSERT_TRUE(board.addDesk(board.proposedName()));
    // At kMaxLedParDesks both a single desk and a list of desks are refused, and the count stays
    // at the limit.
    EXPECT_FALSE(board.addDesk("one more"));
    EXPECT_FALSE(board.addDesks({LedParDesk{}}));
    EXPECT_EQ(board.count(), kMaxLedParDesks);
}

// ---- Colours, groups and output --------------------------------------------------------------

TEST(LedParColours, GroupMembersFollowTheClickedDeskOthersDoNot)
{
    LedParBoard board;
    for (int desk = 0; desk < 3; ++desk)
        board.addDesk(board.proposedName());
    // setGroup takes desk, group number and on/off: desks 0 and 2 share group 2, desk 1 sits alone
    // in group 3.
    board.setGroup(0, 2, true);
    board.setGroup(2, 2, true);
    board.setGroup(1, 3, true);
    // Button 5 on desk 0 makes it current and colours its group partner desk 2 too, but not desk
    // 1.
    board.clickColour(0, 5);
    EXPECT_EQ(board.current(), 0);
    EXPECT_EQ(board.desk(0).colour, (LedParColour{0, 255, 0}));
    EXPECT_EQ(board.desk(2).colour, (LedParColour{0, 255, 0}));
    EXPECT_EQ(ledParColourText(board.desk(2)), "R0 G255 B0");
    EXPECT_EQ(board.desk(1).colour, LedParColour{});
    // A desk never coloured holds the empty colour, shown with blank numbers.
    EXPECT_EQ(ledParColourText(board.desk(1)), "R  G  B ");

    // The faders mix a colour for the current desk; its group takes mix, master and effect too.
    board.mixColour({10, 20, 30}, 200, 7);
    EXPECT_EQ(board.desk(0).colour, (LedParColour{10, 20, 30}));
    EXPECT_EQ(board.desk(2).mixed, (LedParColour{10, 20, 30}));
    EXPECT_EQ(board.desk(2).master, 200);
    EXPECT_EQ(board.desk(2).effect, 7);
    // Desk 1 shares no group with desk 0, so its mix stays empty.
    EXPECT_EQ(board.desk(1).mixed, LedParColour{});

    Desk levels;
    board.setChannelCount(0, 5);
    // Desk 0 gets all five channels, putting master and effect on 4 and 5, and desk 1 moves to
    // 100, off the channels desks 0 and 2 now use.
    ASSERT_TRUE(board.setStartIndex(1, 100));
    board.output(levels);
    EXPECT_EQ(levels.level[1], 10);
    EXPECT_EQ(levels.level[3], 30);
    EXPECT_EQ(levels.level[4], 200);
    EXPECT_EQ(levels.level[5], 7);
    EXPECT_EQ(levels.level[8], 20) << "desk 3 green, its master and effect unused";
    // Desk 2 started at 7, three channels after desks at 1 and 4, so its fields run 7 to 11 and
    // with three channels in use its effect field on 11 is not written.
    EXPECT_EQ(levels.level[11], 0);
}

TEST(LedParColours, EveryButtonHasItsColour)
{
    EXPECT_EQ(ledParButtonColour(1), (LedParColour{255, 0, 0}));
    EXPECT_EQ(ledParButtonColour(6), (LedParColour{128, 0, 128}));
    EXPECT_EQ(ledParButtonColour(8), (LedParColour{0, 255, 84}));
    EXPECT_EQ(ledParButtonColour(14), (LedParColour{0, 99, 255}));
    // Buttons are numbered from 1; number 15 gives the empty colour.
    EXPECT_EQ(ledParButtonColour(15), LedParColour{});
}

TEST(LedParColours, ADeskWithAChannelOutsideTheUniverseDoesNotStopTheDesksAfterIt)
{
    // Only a damaged state holds such a channel; the desks after it still get their levels.
    LedParBoard board;
    LedParDesk broken;
    // Field 0 holds channel 0 and field 1 channel 600, both outside 1 to 510, set on the struct
    // directly instead of through the board's setters.
    broken.channels = {0, 600, 300, 4, 5};
    board.addDesks({broken});
    board.addDesk("after");
    // Button 12 on the broken desk gives its in-range channel 300 full level.
    board.clickColour(0, 12);
    board.clickColour(1, 1);
    Desk levels;
    board.output(levels);
    EXPECT_EQ(levels.level[300], 255) << "the broken desk's good channel";
    EXPECT_EQ(levels.level[1], 255) << "the desk after it (red on channel 1)";
}

TEST(LedParPlaces, RowsAsWideAsTheWindow)
{
    // At width 650 three places fit a row: columns step by 200 from 8 and rows by 250, so index 3
    // wraps to (8, 258).
    EXPECT_EQ(arrangedLedParPlace(0, 650), (ControlPlace{8, 8}));
    EXPECT_EQ(arrangedLedParPlace(2, 650), (ControlPlace{408, 8}));
    EXPECT_EQ(arrangedLedParPlace(3, 650), (ControlPlace{8, 258}));
    EXPECT_EQ(arrangedLedParPlace(1, 100), (ControlPlace{8, 258})) << "one to a row in a narrow window";
}

// ---- .prl files ----------------------------------------------------------------------------

TEST(LedParFile, FixtureReadsAndIsWrittenBackByteForByte)
{
    const auto desks = readLedParFile(kFixtures / "two_desks.prl");
    ASSERT_EQ(desks.size(), 2U);
    EXPECT_EQ(desks[0].name, "Front1");
    EXPECT_EQ(desks[0].channelCount, 5);
    EXPECT_EQ(desks[1].name, "Back Küche");
    EXPECT_EQ(desks[1].left, 208);
    // Five group flags per desk; here the second and fifth are set.
    EXPECT_EQ(desks[1].groups, (std::array{false, true, false, false, true}));
    EXPECT_EQ(desks[1].channels, (std::array{6, 7, 8, 11, 511})) << "unused fields may lie outside";
    const auto written = std::filesystem::temp_directory_path() / "written.prl";
    // Writing the read desks back must reproduce the fixture byte for byte.
    writeLedParFile(written, desks);
    std::ifstream original(kFixtures / "two_desks.prl", std::ios::binary);
    std::ifstream copy(written, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}),
        std::string(std::istreambuf_iterator<char>(original), {}));
}

TEST(LedParFile, ColoursAreNotSavedAndLowerCaseFlagsAndLineFeedsRead)
{
    LedParBoard board;
    // A line break inside a name would split its file line; it is read back as a space.
    board.addDesk("A\nB");
    board.setGroup(0, 1, true);
    board.clickColour(0, 3);
    const auto file = std::filesystem::temp_directory_path() / "one.prl";
    writeLedParFile(file, board.desks());
    const auto read = readLedParFile(file);
    ASSERT_EQ(read.size(), 1U);
    // sameSaved holds although the colour read back is empty, so it leaves the colour out.
    EXPECT_TRUE(read[0].sameSaved(board.desk(0)));
    EXPECT_EQ(read[0].name, "A B");
    EXPECT_EQ(read[0].colour, LedParColour{});

    const auto lower = readLedParFile(
        scratch("lower.prl", "P\n0\n0\n3\n1\ntrue\nFalse\nFALSE\nFALSE\nFALSE\n1\n2\n3\n4\n5\n\n\n"));
    ASSERT_EQ(lower.size(), 1U);
    EXPECT_TRUE(lower[0].groups[0]);
    // An empty file is read as no desks, not as an error.
    EXPECT_TRUE(readLedParFile(scratch("empty.prl", "")).empty());
}

TEST(LedParFile, BadFilesAreRefusedWithTheirLine)
{
    struct Bad {
        std::string content;
        FileFault fault;
        int line;
    };
    // One valid desk in fifteen lines: name, two numbers, channel count 3, start 1, five group
    // flags and five channels.
    const std::string good = "P\n0\n0\n3\n1\nTRUE\nFALSE\nFALSE\nFALSE\nFALSE\n1\n2\n3\n4\n5\n";
    std::string many;
    for (int desk = 0; desk <= kMaxLedParDesks; ++desk)
        many += good;
    for (const Bad& bad : {
             Bad{"P\n0\n0\n3\n1\nTRUE\n", FileFault::EndsTooEarly, 7},
             Bad{"P\nx\n", FileFault::NotAWholeNumber, 2},
             Bad{"P\n0\n0\n6\n", FileFault::OutsideRange, 4},
             Bad{"P\n0\n0\n3\n509\n", FileFault::OutsideRange, 5},
             Bad{"P\n0\n0\n3\n1\nTRUE\nja\n", FileFault::NotTrueOrFalse, 7},
             Bad{good + "Q\n0\n0\n4\n1\nTRUE\nFALSE\nFALSE\nFALSE\nFALSE\n1\n2\n3\n511\n5\n",
                 FileFault::NotADeskChannel, 29},
             Bad{many, FileFault::TooManyLedParDesks, kMaxLedParDesks * kLedParLinesPerDesk + 1},
         }) {
        try {
            readLedParFile(scratch("bad.prl", bad.content));
            // Reaching this line means the damaged file was accepted.
            ADD_FAILURE() << bad.content.substr(0, 40);
        } catch (const FileError& error) {
            EXPECT_EQ(error.fault(), bad.fault) << bad.content.substr(0, 40);
            EXPECT_EQ(error.line(), bad.line) << bad.content.substr(0, 40);
        }
    }
}

} // namespace
} // namespace corvela
