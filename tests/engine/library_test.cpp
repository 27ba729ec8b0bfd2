/*
 * Covers .bib libraries, which store per channel a "Channel n" header, a function name and
 * name/value pairs, closed by "Ende": writeLibrary numbers the exported channels from 1,
 * readLibrary rejects damaged files with their line, and applyLibrary places the entries from a
 * chosen start channel. Also checks proposedStartChannel, applyEditedValues, the channel list and
 * range parsers, and the invert, move, 16-bit split and axis tools that work on a Desk.
 */
#include "console/channel_list.h"
#include "console/channel_tools.h"
#include "console/console_model.h"
#include "console/library.h"
#include "files/text_file.h"

#include <gtest/gtest.h>

#include <map>

namespace corvela {
namespace {

const std::filesystem::path kFixtures = CORVELA_FIXTURES;

class LibraryTest : public ::testing::Test {
protected:
    // Each test gets a directory named after it; SetUp deletes leftovers from an earlier run
    // before creating it again.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("corvela-lib-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Desk desk;
    void SetUp() override
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(LibraryTest, HandWrittenLibraryLoadsAtAStartChannel)
{
    const auto library = readLibrary(kFixtures / "spot.bib");
    ASSERT_EQ(library.size(), 3u);
    EXPECT_EQ(library[1].name, "Farbrad über Grün");
    ASSERT_EQ(library[1].values.size(), 3u);
    EXPECT_EQ(library[1].values[1].name, "Grün");
    EXPECT_EQ(library[1].values[1].value, 40);

    // Fills the first ten slots of channel 21 so the test can see which of them applyLibrary
    // clears.
    for (int slot = 0; slot < 10; ++slot)
        desk.namedValues[21][static_cast<std::size_t>(slot)] = {"old" + std::to_string(slot), 9};
    // Three entries placed from 20 take channels 20, 21 and 22, the list returned.
    EXPECT_EQ(applyLibrary(desk, library, 20), (std::vector<int>{20, 21, 22}));
    EXPECT_EQ(desk.functionName[20], "Dimmer");
    EXPECT_EQ(desk.usedNamedValues(21), 3); // slots 4-10 of the channel were cleared
    EXPECT_EQ(desk.namedValues[21][3].name, "");
    // From 509 only 509 and 510 exist, so the third entry is dropped.
    EXPECT_EQ(applyLibrary(desk, library, 509), (std::vector<int>{509, 510}));
}

TEST_F(LibraryTest, RoundTripWithUmlautsAndFiftyValues)
{
    desk.functionName.set(5, "Pan fein ÄÖÜ");
    for (int slot = 0; slot < kNamedValueSlots; ++slot)
        desk.namedValues[6][static_cast<std::size_t>(slot)] = {"Wert " + std::to_string(slot) + " ß", static_cast<std::uint8_t>(slot * 5)};
    desk.functionName.set(7, "");
    writeLibrary(dir / "x.bib", desk, 5, 7);
    const auto lines = readTextLines(dir / "x.bib");
    // Exported channels are renumbered from 1, so desk channel 5 is written as "Channel 1".
    EXPECT_EQ(lines.front(), "Channel 1");
    EXPECT_EQ(lines.back(), "Ende");

    Desk loaded;
    // Placed at 100, desk channels 5, 6 and 7 land on 100, 101 and 102.
    applyLibrary(loaded, readLibrary(dir / "x.bib"), 100);
    EXPECT_EQ(loaded.functionName[100], "Pan fein ÄÖÜ");
    EXPECT_EQ(loaded.namedValues[101], desk.namedValues[6]);
    // An empty function name survives the round trip.
    EXPECT_EQ(loaded.functionName[102], "");

    writeLibrary(dir / "default.bib", desk, 1, kChannelCount, true);
    // Channels 1 to 4 carry no values and take two lines each, header and name, so channel 5's
    // header is at index 8.
    EXPECT_EQ(readTextLines(dir / "default.bib")[2 * 4], "Channel 5");
    // Every channel from 1 to kChannelCount gets an entry, empty ones included.
    EXPECT_EQ(readLibrary(dir / "default.bib").size(), static_cast<std::size_t>(kChannelCount));
}

TEST_F(LibraryTest, PastedLineBreaksAndLongNamesStayOneLineOfTheirFile)
{
    ConsoleModel console{desk};
    std::string umlauts;
    for (int i = 0; i < 200; ++i)
        umlauts += "\u00fc"; // 200 characters, 400 bytes
    console.setFunctionName(3, umlauts);
    // CR and LF each become a space, which leaves two spaces between the words.
    console.setFunctionName(4, "Spot\r\nlinks");
    // The value comes as text; a line break in the value's name is replaced as well.
    EXPECT_EQ(console.addNamedValue(4, "Gobo\nrund", "40"), NamedValueResult::Added);
    // The 400-byte umlaut name comes back whole while these 300 characters are cut to 255, so the
    // limit counts characters rather than bytes.
    console.setFunctionName(5, std::string(300, 'x'));
    // Older state may hold a line break too: the writer still keeps it to one line.
    desk.functionName.set(6, "Wash\nrechts");

    writeLibrary(dir / "default.bib", desk, 1, 8, true);
    const auto library = readLibrary(dir / "default.bib");
    ASSERT_EQ(library.size(), 8u);
    EXPECT_EQ(library[2].name, umlauts);
    EXPECT_EQ(library[3].name, "Spot  links");
    ASSERT_EQ(library[3].values.size(), 1u);
    EXPECT_EQ(library[3].values[0].name, "Gobo rund");
    EXPECT_EQ(library[4].name, std::string(255, 'x'));
    EXPECT_EQ(library[5].name, "Wash rechts");
}

TEST_F(LibraryTest, DamagedLibrariesNameTheirLine)
{
    struct Case {
        std::vector<std::string> lines;
        int line;
    };
    const std::vector<Case> cases = {
        {{"Channel 1", "Dimmer", "Voll", "viel", "Ende"}, 4},
        {{"Channel 1", "Dimmer", "Voll", "300", "Ende"}, 4},
        {{"Channel 1", "Dimmer", "Voll"}, 4},
        {{"Dimmer", "Ende"}, 1},
        {{"Channel 1", "Dimmer"}, 3},
    };
    for (const auto& c : cases) {
        writeTextLines(dir / "bad.bib", c.lines);
        try {
            readLibrary(dir / "bad.bib");
            // Reached only when readLibrary accepted the damaged file.
            ADD_FAILURE() << "accepted a file broken at line " << c.line;
        } catch (const FileError& error) {
            EXPECT_EQ(error.line(), c.line) << error.what();
        }
    }
}

TEST_F(LibraryTest, ProposedStartSkipsChannelsWithValues)
{
    EXPECT_EQ(proposedStartChannel(desk), 1);
    desk.namedValues[2][0].name = "x";
    // With values on channel 2 the proposal is 3, not the still free channel 1.
    EXPECT_EQ(proposedStartChannel(desk), 3);
    for (int channel = 1; channel <= kChannelCount; channel += 2)
        desk.namedValues[channel][0].name = "x";
    // Once every odd channel holds values no start is proposed and 0 comes back.
    EXPECT_EQ(proposedStartChannel(desk), 0);
}

TEST_F(LibraryTest, EditedValuesAreCheckedBeforeAnyIsStored)
{
    desk.namedValues[9][0] = {"Rot", 10};
    int faulty = -1;
    // 256 does not fit a byte; faulty gets the row index 1, and slot 0 keeps 10 although its own
    // row was valid, because nothing is stored while any row fails.
    EXPECT_EQ(applyEditedValues(desk, 9, {{"Rot", "12"}, {"Blau", "256"}}, faulty), EditResult::BadValue);
    EXPECT_EQ(faulty, 1);
    EXPECT_EQ(desk.namedValues[9][0].value, 10);
    // "Ende" as a value name is refused, as is any name reading like a "Channel n" header; both
    // lines mark structure in a library file.
    EXPECT_EQ(applyEditedValues(desk, 9, {{"Rot", "12"}, {"Ende", "1"}}, faulty), EditResult::BadName);
    // The blank row leaves slot 0 as it was and the second row stores Blau with 200 in slot 1.
    EXPECT_EQ(applyEditedValues(desk, 9, {{"", ""}, {"Blau", "200"}}, faulty), EditResult::Applied);
    EXPECT_EQ(desk.namedValues[9][0].name, "Rot");
    EXPECT_EQ(desk.namedValues[9][1].value, 200);
    EXPECT_FALSE(isStorableValueName("Channel 4"));
    // Only the full header form is refused; a prefix such as "Chan" is allowed.
    EXPECT_TRUE(isStorableValueName("Chan"));
}

TEST(ChannelList, FormsAndFaults)
{
    struct Case {
        std::string text;
        ChannelListError error;
        std::vector<int> channels;
    };
    // A list is one number, commas or a single dash range, never both; any bad entry refuses the
    // whole list with no channels, while a reversed range such as 5-1 is valid and simply empty.
    const std::vector<Case> cases = {
        {"3", ChannelListError::None, {3}},
        {"12,14,17", ChannelListError::None, {12, 14, 17}},
        {"5-7", ChannelListError::None, {5, 6, 7}},
        {"5-1", ChannelListError::None, {}},
        {"1,2-3", ChannelListError::MixedSeparators, {}},
        {"a", ChannelListError::NotANumber, {}},
        {"1,x,3", ChannelListError::NotANumber, {}},
        {"x-3", ChannelListError::NotANumber, {}},
        {"3-x", ChannelListError::RangeEndNotANumber, {}},
        {"0", ChannelListError::OutOfRange, {}},
        {"5,511", ChannelListError::OutOfRange, {}},
        {"500-511", ChannelListError::OutOfRange, {}},
        {"", ChannelListError::Empty, {}},
    };
    for (const auto& c : cases) {
        const auto list = parseChannelList(c.text);
        EXPECT_EQ(list.error, c.error) << c.text;
        EXPECT_EQ(list.channels, c.channels) << c.text;
    }
}

TEST(ChannelList, RangesForLibrariesAndMoves)
{
    struct Case {
        std::string text;
        RangeParse result;
    };
    // Unlike the list parser, a range must contain a dash, and a reversed one or one reaching 0 or
    // 511 is OutOfRange.
    for (const auto& c : {Case{"5-11", RangeParse::Ok}, Case{"5", RangeParse::NoDash}, Case{"a-3", RangeParse::NotANumber},
             Case{"3-", RangeParse::NotANumber}, Case{"7-5", RangeParse::OutOfRange}, Case{"0-5", RangeParse::OutOfRange},
             Case{"500-511", RangeParse::OutOfRange}}) {
        ChannelRange range;
        EXPECT_EQ(parseChannelRange(c.text, range), c.result) << c.text;
    }
    ChannelRange range;
    // Spaces around the numbers and the dash are ignored.
    ASSERT_EQ(parseChannelRange(" 5 - 11 ", range), RangeParse::Ok);
    EXPECT_EQ(range.first, 5);
    EXPECT_EQ(range.last, 11);
}

TEST(ChannelTools, InvertKeepsTheLastSingleChannelAndRefusesBadListsWhole)
{
    Desk desk;
    int last = 0;
    // A single channel toggles its flag between 'r' and blank and is stored in last.
    invertChannels(desk, "3", last);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(desk.flag[3], 'r');
    invertChannels(desk, "3", last);
    EXPECT_EQ(desk.flag[3], ' ');
    // A range inverts its channels but leaves last at 3; an inverted channel's fader reference is
    // 0.
    invertChannels(desk, "7-8", last);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(desk.faderReference[8], 0);
    // 600 lies outside the desk, so the whole list is refused and channel 20 stays untouched.
    EXPECT_FALSE(invertChannels(desk, "20,600", last).ok());
    EXPECT_EQ(desk.flag[20], ' ');
}

TEST(ChannelTools, MoveOverlappingRangesKeepsEveryChannel)
{
    Desk desk;
    for (int channel = 10; channel <= 12; ++channel) {
        desk.functionName.set(channel, "f" + std::to_string(channel));
        desk.namedValues[channel][0] = {"v" + std::to_string(channel), static_cast<std::uint8_t>(channel)};
    }
    std::vector<std::pair<int, int>> sceneMoves;
    // Source and target overlap, so channels move from the top down, 12 to 13 first; moving 10
    // first would overwrite 11 before it moved. The callback reports each pair so scenes can
    // follow.
    moveChannels(desk, 10, 12, 11, [&](int s, int d) { sceneMoves.emplace_back(s, d); });
    EXPECT_EQ(sceneMoves, (std::vector<std::pair<int, int>>{{12, 13}, {11, 12}, {10, 11}}));
    EXPECT_EQ(desk.functionName[13], "f12");
    EXPECT_EQ(desk.functionName[11], "f10");
    // The vacated channel 10 is left empty, name and values alike.
    EXPECT_EQ(desk.functionName[10], "");
    EXPECT_EQ(desk.namedValues[10][0].name, "");
    EXPECT_EQ(desk.namedValues[12][0].name, "v11");

    sceneMoves.clear();
    // Moving a range onto itself does nothing, not even a callback.
    moveChannels(desk, 11, 13, 11, [&](int s, int d) { sceneMoves.emplace_back(s, d); });
    EXPECT_TRUE(sceneMoves.empty());
    // Moving down starts with the lowest channel, 11 to 1.
    moveChannels(desk, 11, 13, 1, [&](int s, int d) { sceneMoves.emplace_back(s, d); });
    EXPECT_EQ(sceneMoves.front(), (std::pair<int, int>{11, 1}));

    // Three channels from 508 end at 510 and fit; from 509 they would end at 511. Channel 0 and a
    // reversed range never fit.
    EXPECT_TRUE(moveFits(10, 12, 508));
    EXPECT_FALSE(moveFits(10, 12, 509));
    EXPECT_FALSE(moveFits(0, 12, 20));
    EXPECT_FALSE(moveFits(12, 10, 20));
}

TEST(ChannelTools, SixteenBitSplit)
{
    EXPECT_EQ(split16(65535).coarse, 255);
    EXPECT_EQ(split16(65535).fine, 255);
    // 300 = 1 * 256 + 44, so coarse 1 and fine 44.
    EXPECT_EQ(split16(300).coarse, 1);
    EXPECT_EQ(split16(300).fine, 44);
    EXPECT_EQ(split16(0).fine, 0);
}

} // namespace
} // namespace corvela

namespace corvela {
namespace {

TEST(SixteenBit, AxisWritesCoarseAndFineAndChecksThePairWhole)
{
    Desk desk;
    // Axis with coarse channel 1 and fine channel 14.
    const auto pan = axisFromTexts("1", "14");
    ASSERT_TRUE(pan);
    // A position of -300 writes the split of 300, coarse 1 and fine 44.
    pan->apply(desk, -300);
    EXPECT_EQ(desk.level[1], 1);
    EXPECT_EQ(desk.level[14], 44);
    pan->apply(desk, -65535);
    EXPECT_EQ(desk.level[1], 255);
    EXPECT_EQ(desk.level[14], 255);

    // A coarse channel of -1 still yields an axis, but an inactive one that writes nothing.
    const auto off = axisFromTexts("-1", "14");
    ASSERT_TRUE(off);
    EXPECT_FALSE(off->active());
    off->apply(desk, 0);
    EXPECT_EQ(desk.level[14], 255);

    // A fine text that is no number or a coarse channel of 511 gives no axis at all.
    EXPECT_FALSE(axisFromTexts("3", "x"));
    EXPECT_FALSE(axisFromTexts("511", "4"));
}

} // namespace
} // namespace corvela
