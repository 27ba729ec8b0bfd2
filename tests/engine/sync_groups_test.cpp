/*
 * Tests sync groups: turning a typed channel answer such as "2-4" into list lines, applying a
 * group's members to desk levels, editing the list with keys, placing sync panels, and reading and
 * writing the sync file. A group is a vector of text lines. A member line reads " N) " followed by
 * the desk's name for channel N, and the first line that is only blank or empty is the entry line
 * that ends the members. Parsing and key editing produce these lines, applySyncGroup scans them to
 * set levels, and the file functions read and write them, reporting bad lines through FileError.
 */
#include "test_name.h"
#include "effects/sync_groups.h"
#include "files/text_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace corvela {
namespace {

using ::testing::ElementsAre;

const std::filesystem::path kFixtures = CORVELA_FIXTURES;

// Names channels 2 and 12, so their lines read " 2) Red" and " 12) Pan". Unnamed channels give
// lines such as " 3) ".
Desk namedDesk()
{
    Desk desk;
    desk.functionName.set(2, "Red");
    desk.functionName.set(12, "Pan");
    return desk;
}

// ---- Channel prompt --------------------------------------------------------------------------

struct AnswerCase {
    std::string answer;
    std::vector<std::string> lines;
    // Expected lines are compared only when the expected fault is None.
    SyncAnswer::Fault fault = SyncAnswer::Fault::None;
};

class SyncAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(SyncAnswers, MakeTheListLines)
{
    const Desk desk = namedDesk();
    const SyncAnswer parsed = parseSyncAnswer(desk, GetParam().answer);
    EXPECT_EQ(parsed.fault, GetParam().fault);
    if (parsed.fault == SyncAnswer::Fault::None) {
        EXPECT_EQ(parsed.lines, GetParam().lines);
    }
}

using enum SyncAnswer::Fault;
// "9-2" is a reversed range and gives no lines and no fault. In "1,2,,5" the empty item ends the
// list after 2, with no entry line. An empty answer gives nothing and no fault.
INSTANTIATE_TEST_SUITE_P(Cases, SyncAnswers,
    ::testing::Values(AnswerCase{"2-4", {" 2) Red", " 3) ", " 4) ", ""}}, AnswerCase{"9-2", {}},
        AnswerCase{"5", {" 5) ", ""}}, AnswerCase{"1,2,,5", {" 1) ", " 2) Red"}},
        AnswerCase{"1, 12", {" 1) ", " 12) Pan", ""}}, AnswerCase{"1,x,5", {}, NotANumber},
        AnswerCase{"a-9", {}, NotANumber}, AnswerCase{"1,600,5", {}, OutsideRange},
        AnswerCase{"0", {}, OutsideRange},
        // A typo in a range is refused before anything is spelt out.
        AnswerCase{"1-999999999999", {}, OutsideRange}, AnswerCase{"", {}}),
    [](const ::testing::TestParamInfo<AnswerCase>& answer) {
        // The answer text is turned into a name gtest accepts. The suffix keeps the name of the
        // empty answer from being empty.
        return testing::readableTestName(answer.param.answer + " case");
    });

// Channels 1 to 510 give 510 member lines plus the entry line, 511 in all. Index 509 is channel
// 510.
TEST(SyncAnswers, AWholeUniverseIsOneLineAChannelAndTheEntryLine)
{
    const SyncAnswer parsed = parseSyncAnswer(Desk{}, "1-510");
    ASSERT_EQ(parsed.lines.size(), 511U);
    EXPECT_EQ(parsed.lines[509], " 510) ");
    EXPECT_EQ(parsed.lines.back(), "");
}

// ---- Fader -----------------------------------------------------------------------------------

TEST(SyncFader, NormalMembersFollowAndInvertedOnesGoAgainstUntilTheEntryLine)
{
    Desk desk;
    desk.faderReference[3] = 0; // inverted
    SyncGroup group;
    // Channel 600 and the line "x) " sit before the entry line without ending the scan: the call
    // still finds the entry line and reports true.
    group.lines = {" 2) ", " 3) ", " 600) ", "x) ", " ", " 4) "};
    EXPECT_TRUE(applySyncGroup(desk, group, 255));
    EXPECT_EQ(desk.level[2], 255);
    EXPECT_EQ(desk.level[3], 0);
    EXPECT_EQ(desk.level[4], 0) << "lines after the entry line are not members";
    // An inverted member takes the opposite level: fader 0 gives 255.
    EXPECT_TRUE(applySyncGroup(desk, group, 0));
    EXPECT_EQ(desk.level[2], 0);
    EXPECT_EQ(desk.level[3], 255);
    group.lines = {" 2) "};
    // Without an entry line the function returns false but still applies the members it found.
    EXPECT_FALSE(applySyncGroup(desk, group, 100)) << "no entry line: the scan ends at the last line";
    EXPECT_EQ(desk.level[2], 100);
}

// ---- List keys -------------------------------------------------------------------------------

TEST(SyncKeys, TypingTwelveAndEnterMakesAMemberAndANewSelectedEntryLine)
{
    const Desk desk = namedDesk();
    SyncGroup group;
    group.selected = 0;
    // The typed digits build " 12" in the selected line. Enter turns it into a named member line
    // and appends a new entry line, which becomes the selection.
    syncTypeDigit(group, '1');
    syncTypeDigit(group, '2');
    syncEnter(desk, group);
    EXPECT_THAT(group.lines, ElementsAre(" 12) Pan", " "));
    EXPECT_EQ(group.selected, 1);
}

TEST(SyncKeys, WithoutSelectionEveryKeyAppendsALineAndEditsTheFirst)
{
    // With no selection, each key appends a blank line while the digit goes into the first line:
    // three presses give " 777" and three appended lines.
    SyncGroup group;
    for (int press = 0; press < 3; ++press)
        syncTypeDigit(group, '7');
    EXPECT_THAT(group.lines, ElementsAre(" 777", " ", " ", " "));
}

TEST(SyncKeys, EnterRefusesNumbersOutsideTheChannelsAndDigitsStopPastThem)
{
    // 5111 is already above 510, so further digits are dropped and Enter leaves the list and
    // selection unchanged.
    SyncGroup group;
    group.lines = {" 5111"};
    group.selected = 0;
    syncTypeDigit(group, '1');
    EXPECT_EQ(group.lines[0], " 5111") << "a number above 510 takes no more digits";
    syncEnter(Desk{}, group);
    EXPECT_THAT(group.lines, ElementsAre(" 5111"));
    EXPECT_EQ(group.selected, 0);
}

TEST(SyncKeys, InsertAndDelete)
{
    SyncGroup group;
    group.lines = {" 1) ", " 2) ", " "};
    group.selected = 1;
    // Insert puts a blank entry line at the selected position and keeps the selection there.
    syncInsertLine(group);
    EXPECT_THAT(group.lines, ElementsAre(" 1) ", " ", " 2) ", " "));
    EXPECT_EQ(group.selected, 1);
    // The selected line is now the blank one, so delete removes it outright.
    syncDelete(group);
    EXPECT_THAT(group.lines, ElementsAre(" 1) ", " 2) ", " "));
    syncDelete(group); // a member line becomes an entry line first
    EXPECT_THAT(group.lines, ElementsAre(" 1) ", " ", " "));
}

// ---- Places ----------------------------------------------------------------------------------

TEST(SyncPlaces, FourToARowThenOnToTheRightInTheSixthRow)
{
    // Panels are 216 wide and 336 tall. The first 20 fill five rows of four. From the 21st on, the
    // sixth row at y = 5 × 336 = 1680 keeps growing to the right, so the 26th sits at x = 5 × 216.
    ControlPlace place{};
    std::vector<ControlPlace> places;
    for (int count = 1; count <= 26; ++count) {
        place = nextSyncPanelPlace(count, place);
        places.push_back(place);
    }
    EXPECT_EQ(places[0], (ControlPlace{0, 0}));
    EXPECT_EQ(places[3], (ControlPlace{648, 0}));
    EXPECT_EQ(places[4], (ControlPlace{0, 336}));
    EXPECT_EQ(places[20], (ControlPlace{0, 1680}));
    EXPECT_EQ(places[25], (ControlPlace{5 * 216, 1680}));
    // Index 5 is row 1, column 1, counting both from zero.
    EXPECT_EQ(arrangedSyncPanelPlace(5), (ControlPlace{216, 336}));
}

// ---- File ------------------------------------------------------------------------------------

std::filesystem::path scratch(const std::string& name, const std::string& content)
{
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // its path is returned.
    const auto file = std::filesystem::temp_directory_path() / name;
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

TEST(SyncFile, FixtureReadsAndIsWrittenBackByteForByte)
{
    const auto groups = readSyncFile(kFixtures / "three_groups.syc");
    ASSERT_EQ(groups.size(), 3U);
    EXPECT_EQ(groups[0].name, "Dimmer");
    EXPECT_THAT(groups[0].lines, ElementsAre(" 1) Dimmer", " 2) Red", ""));
    // The second group ends with " 7", a line that is neither a member nor empty, and it is read
    // back as it stands.
    EXPECT_THAT(groups[1].lines, ElementsAre(" 12) Pan", " 13) ", " 7"));
    const auto written = std::filesystem::temp_directory_path() / "written.syc";
    writeSyncFile(written, groups);
    std::ifstream original(kFixtures / "three_groups.syc", std::ios::binary);
    std::ifstream copy(written, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}),
        std::string(std::istreambuf_iterator<char>(original), {}));
}

TEST(SyncFile, LastGroupMayEndWithTheFileAndAnEmptyGroupKeepsItsEntryLine)
{
    // A group closed with no lines gets a blank entry line. The last group may end with the file,
    // and its trailing blank lines are kept as empty lines.
    const auto groups = readSyncFile(scratch("open.syc", "A\nendsync\nB\n 3) x\n\n\n"));
    ASSERT_EQ(groups.size(), 2U);
    EXPECT_THAT(groups[0].lines, ElementsAre(" "));
    EXPECT_THAT(groups[1].lines, ElementsAre(" 3) x", "", ""));
}

TEST(SyncFile, ALoneCarriageReturnInsideALineStaysTheBlankItIsWrittenAs)
{
    // \r\n ends a line, while a lone \r inside a line becomes a blank.
    const auto groups = readSyncFile(scratch("cr.syc", "Dim\rX\r\n 2) A\rB\r\nendsync\r\n"));
    ASSERT_EQ(groups.size(), 1U);
    EXPECT_EQ(groups[0].name, "Dim X");
    EXPECT_THAT(groups[0].lines, ElementsAre(" 2) A B"));
    const auto written = std::filesystem::temp_directory_path() / "cr_written.syc";
    writeSyncFile(written, groups);
    // Reading back the written file must give equal groups, so the blanks survive the round trip.
    EXPECT_EQ(readSyncFile(written), groups);
}

TEST(SyncFile, BadFilesAreRefusedWithTheirLine)
{
    struct Bad {
        std::string content;
        FileFault fault;
        int line;
    };
    std::string many;
    for (int group = 0; group <= kMaxSyncGroupsInFile; ++group)
        many += "g\nendsync\n";
    // Channel 511 is refused on its own line. "x) y" is refused as a member even without a closing
    // endsync.
    for (const Bad& bad : {Bad{"A\n 1) ok\n 511) wide\nendsync\n", FileFault::NotASyncMember, 3},
             Bad{"A\nx) y\n", FileFault::NotASyncMember, 2}, Bad{many, FileFault::TooManySyncGroups, 2001}}) {
        try {
            readSyncFile(scratch("bad.syc", bad.content));
            ADD_FAILURE() << bad.content.substr(0, 40);
        } catch (const FileError& error) {
            EXPECT_EQ(error.fault(), bad.fault);
            EXPECT_EQ(error.line(), bad.line);
        }
    }
}

} // namespace
} // namespace corvela
