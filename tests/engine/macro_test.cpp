/*
 * Tests macros, which move pan and tilt channels along a path of points: figurePoints turns two
 * clicked points into a circle, rectangle, eight or spiral, pressOnArea, startFigure and
 * applyFigure edit a MacroSlot, and MacroRunner plays the enabled slots row by row into a Desk.
 * Slots are saved as .mkr files written so they read back unchanged, and damaged files are refused
 * with a FileError naming file and line.
 */
#include "test_name.h"
#include "effects/macro_files.h"
#include "files/real_number.h"
#include "effects/macro_figures.h"
#include "effects/macro_runner.h"
#include "files/text_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace corvela {
namespace {

using ::testing::ElementsAre;

const std::filesystem::path kFixtures = CORVELA_FIXTURES;

// Sets only figure, both points and the step count, leaving offset and factors at their defaults.
FigureShape shape(MacroFigure figure, MacroPoint first, MacroPoint second, int steps)
{
    FigureShape made;
    made.figure = figure;
    made.first = first;
    made.second = second;
    made.steps = steps;
    return made;
}

// ---- Figures ---------------------------------------------------------------------------------

TEST(MacroFigures, CircleStartsAtNinetyDegreesAndTurnsOnce)
{
    // The second point sets the radius, 50; with 4 steps point i sits at 90 + 90 * i degrees, x =
    // 100 + 50 cos, y = 100 + 50 sin.
    EXPECT_THAT(figurePoints(shape(MacroFigure::Circle, {100, 100}, {150, 100}, 4)),
        ElementsAre(MacroPoint{100, 150}, MacroPoint{50, 100}, MacroPoint{100, 50}, MacroPoint{150, 100}));
}

TEST(MacroFigures, RoundingGoesToTheEvenNeighbour)
{
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    // NaN gives 0, and a value as large as 1e300 ends at 1000000.
    EXPECT_EQ(roundHalfEven(std::nan("")), 0);
    EXPECT_EQ(roundHalfEven(1e300), 1000000);
}

// Expected point counts on the 100-pixel and 50-pixel edges for one step count.
struct RectangleCase {
    int steps;
    int pointsPerLongEdge;
    int pointsPerShortEdge;
};

class RectangleSampling : public ::testing::TestWithParam<RectangleCase> {};

// (20, 20) to (120, 70): a 100 x 50 rectangle, edges sampled by steps / 255.
TEST_P(RectangleSampling, SamplesEachEdgeByTheSteps)
{
    const auto [steps, longEdge, shortEdge] = GetParam();
    const auto points = figurePoints(shape(MacroFigure::Rectangle, {20, 20}, {120, 70}, steps));
    // Two long and two short edges make up the whole path.
    ASSERT_EQ(static_cast<int>(points.size()), 2 * longEdge + 2 * shortEdge);
    // Each edge ends on its corner: B, C, D and back at A.
    EXPECT_EQ(points[static_cast<std::size_t>(longEdge - 1)], (MacroPoint{120, 20}));
    EXPECT_EQ(points[static_cast<std::size_t>(longEdge + shortEdge - 1)], (MacroPoint{120, 70}));
    EXPECT_EQ(points[static_cast<std::size_t>(2 * longEdge + shortEdge - 1)], (MacroPoint{20, 70}));
    EXPECT_EQ(points.back(), (MacroPoint{20, 20}));
}

// 51 steps give 100 * 51 / 255 = 20 and 50 * 51 / 255 = 10 points per edge; one step would give
// less than one, yet each edge keeps a single point.
INSTANTIATE_TEST_SUITE_P(Steps, RectangleSampling,
    ::testing::Values(RectangleCase{255, 100, 50}, RectangleCase{51, 20, 10}, RectangleCase{1, 1, 1}));

TEST(MacroFigures, EightCrossesItsCentreTwicePerTurn)
{
    FigureShape eight = shape(MacroFigure::Eight, {100, 100}, {150, 100}, 8);
    eight.yFactor = 2;
    const auto points = figurePoints(eight);
    // One point per eighth of a turn.
    ASSERT_EQ(points.size(), 8u);
    // Y comes back to the centre at every quarter turn, X only at the two crossings.
    EXPECT_EQ(points[1], (MacroPoint{100, 100}));
    EXPECT_EQ(points[5], (MacroPoint{100, 100}));
    EXPECT_EQ(points[3], (MacroPoint{50, 100}));
    EXPECT_EQ(points[7], (MacroPoint{150, 100}));
}

TEST(MacroFigures, EightStopsAtNineHundredNinetyNinePoints)
{
    // 5000 steps would ask for more points than kMaxEightPoints; the figure stops at that cap.
    EXPECT_EQ(figurePoints(shape(MacroFigure::Eight, {100, 100}, {150, 100}, 5000)).size(),
        static_cast<std::size_t>(kMaxEightPoints));
}

TEST(MacroFigures, SpiralGrowsToItsRadiusAndComesBack)
{
    const auto points = figurePoints(shape(MacroFigure::Spiral, {100, 100}, {200, 100}, 100));
    // The spiral yields more points than its 100 steps.
    ASSERT_GT(points.size(), 150u);
    auto distance = [](MacroPoint point) { return std::hypot(point.x - 100.0, point.y - 100.0); };
    EXPECT_LE(distance(points.front()), 2.0);
    EXPECT_LE(distance(points.back()), 2.0);
    double farthest = 0;
    for (const auto& point : points)
        farthest = std::max(farthest, distance(point));
    // The path begins and ends within 2 pixels of the centre and reaches the radius of 100, set by
    // the second point, in between.
    EXPECT_NEAR(farthest, 100.0, 2.0);
}

TEST(MacroFigures, OffsetMovesEveryPoint)
{
    FigureShape moved = shape(MacroFigure::Circle, {100, 100}, {150, 100}, 4);
    // The offset is added as given: (100, 150) + (10, -20) = (110, 130).
    moved.offset = {10, -20};
    EXPECT_THAT(figurePoints(moved),
        ElementsAre(MacroPoint{110, 130}, MacroPoint{60, 80}, MacroPoint{110, 30}, MacroPoint{160, 80}));
}

TEST(MacroFigures, FreeHandSegmentStartsAtThePreviousPointAndStopsBeforeThePressedOne)
{
    // The pressed point (14, 10) is left out; it begins the next segment.
    EXPECT_THAT(freeHandSegment({10, 10}, {14, 10}, 255, {}),
        ElementsAre(MacroPoint{10, 10}, MacroPoint{11, 10}, MacroPoint{12, 10}, MacroPoint{13, 10}));
    // The previous point is held at 255; the offset fields are added as typed.
    EXPECT_THAT(freeHandSegment({300, 10}, {253, 10}, 255, {1, 2}),
        ElementsAre(MacroPoint{256, 12}, MacroPoint{255, 12}));
}

TEST(MacroFigures, FreeHandRescalesAboutItsFirstPoint)
{
    // The first point stays the anchor: (10, 10) plus offset (5, -5) is (15, 5); the second is 10
    // + 10 * 2 + 5 = 35 and 10 + 20 * 0.5 - 5 = 15.
    EXPECT_THAT(rescaledFreeHand({{10, 10}, {20, 30}}, 2.0, 0.5, {5, -5}),
        ElementsAre(MacroPoint{15, 5}, MacroPoint{35, 15}));
}

// ---- Editing a slot --------------------------------------------------------------------------

TEST(MacroEditing, TwoClicksMakeTheFigureAndAThirdDoesNothing)
{
    MacroSlot slot;
    // The first press only stores the first point.
    EXPECT_EQ(pressOnArea(slot, MacroFigure::Circle, {100, 100}, 4, {}), AreaPress::FirstPoint);
    EXPECT_TRUE(slot.points.empty());
    // The second press builds the figure and takes the radius from the distance between the
    // clicks.
    EXPECT_EQ(pressOnArea(slot, MacroFigure::Circle, {150, 100}, 4, {}), AreaPress::FigureDone);
    EXPECT_EQ(slot.points.size(), 4u);
    EXPECT_EQ(slot.radius, 50);
    EXPECT_EQ(slot.figure, MacroFigure::Circle);
    // A third press leaves the finished figure alone until startFigure is called.
    EXPECT_EQ(pressOnArea(slot, MacroFigure::Circle, {10, 10}, 4, {}), AreaPress::Ignored);
    EXPECT_EQ(slot.points.size(), 4u);

    slot.playbackRow = 3;
    // startFigure clears the points and the first click and puts playback back at row 1, so the
    // next clicks start a new figure.
    startFigure(slot);
    EXPECT_TRUE(slot.points.empty());
    EXPECT_FALSE(slot.first);
    EXPECT_EQ(slot.playbackRow, 1);
    EXPECT_EQ(pressOnArea(slot, MacroFigure::Circle, {100, 100}, 4, {}), AreaPress::FirstPoint);
}

TEST(MacroEditing, ApplyMakesTheFigureAgainWithOffsetsAndScales)
{
    MacroSlot slot;
    pressOnArea(slot, MacroFigure::Circle, {100, 100}, 4, {});
    pressOnArea(slot, MacroFigure::Circle, {150, 100}, 4, {});
    // Offset Y 20 moves the figure up; scale 50 % halves it.
    applyFigure(slot, MacroFigure::Circle, {10, 20}, 50, 100, 4);
    EXPECT_EQ(slot.offset, (MacroPoint{10, -20}));
    EXPECT_THAT(slot.points,
        ElementsAre(MacroPoint{110, 130}, MacroPoint{85, 80}, MacroPoint{110, 30}, MacroPoint{135, 80}));
    // The second point stays as clicked; only the points are rebuilt.
    EXPECT_EQ(slot.second, (MacroPoint{150, 100}));
}

TEST(MacroEditing, ApplyWithoutASecondClickMakesNoFigure)
{
    MacroSlot slot;
    pressOnArea(slot, MacroFigure::Rectangle, {20, 20}, 255, {});
    applyFigure(slot, MacroFigure::Rectangle, {}, 100, 100, 255);
    EXPECT_TRUE(slot.points.empty());
    // With only the first click applyFigure builds nothing, and the second point stays unset so
    // the next click still completes the figure.
    EXPECT_FALSE(slot.second);
    EXPECT_EQ(pressOnArea(slot, MacroFigure::Rectangle, {120, 70}, 255, {}), AreaPress::FigureDone);
}

TEST(MacroEditing, FreeHandAddsSegmentsAndApplyRescalesThem)
{
    MacroSlot slot;
    // In free hand the first press starts the path and each later press adds the segment from the
    // previous point.
    EXPECT_EQ(pressOnArea(slot, MacroFigure::FreeHand, {10, 10}, 255, {}), AreaPress::FreeHandStart);
    EXPECT_EQ(pressOnArea(slot, MacroFigure::FreeHand, {13, 10}, 255, {}), AreaPress::FreeHandSegment);
    EXPECT_EQ(pressOnArea(slot, MacroFigure::FreeHand, {13, 12}, 255, {}), AreaPress::FreeHandSegment);
    // The last press, (13, 12), is not yet a point; the path ends at (13, 11).
    EXPECT_THAT(slot.points,
        ElementsAre(MacroPoint{10, 10}, MacroPoint{11, 10}, MacroPoint{12, 10}, MacroPoint{13, 10}, MacroPoint{13, 11}));
    // 200 % on X stretches from the first point: (13, 10) becomes 10 + 3 * 2 = 16.
    applyFigure(slot, MacroFigure::FreeHand, {0, 0}, 200, 100, 255);
    EXPECT_EQ(slot.points[3], (MacroPoint{16, 10}));
    // drawnPoints keeps the points as drawn, unscaled.
    EXPECT_EQ(slot.drawnPoints[3], (MacroPoint{13, 10}));
}

struct ChannelListCase {
    const char* text;
    std::vector<int> channels;
    bool error;
};

// Lets gtest print a parameter as its quoted text in failure messages.
void PrintTo(const ChannelListCase& list, std::ostream* out) { *out << '"' << list.text << '"'; }

class MacroChannelLists : public ::testing::TestWithParam<ChannelListCase> {};

TEST_P(MacroChannelLists, KeepTheChannelsBeforeTheFirstBadEntry)
{
    const auto& expected = GetParam();
    // Entries before the first bad one are kept and error is set.
    const auto list = parseMacroChannels(expected.text);
    EXPECT_EQ(list.channels, expected.channels);
    EXPECT_EQ(list.error, expected.error);
}

// "0" becomes channel 1, 510 is accepted, and an eleventh entry is dropped with an error, so a
// list holds ten channels at most.
INSTANTIATE_TEST_SUITE_P(Lists, MacroChannelLists,
    ::testing::Values(ChannelListCase{"", {}, false}, ChannelListCase{"4", {4}, false},
        ChannelListCase{"4,9,12", {4, 9, 12}, false}, ChannelListCase{"0", {1}, false},
        ChannelListCase{"510", {510}, false}, ChannelListCase{"4,a,5", {4}, true},
        ChannelListCase{"4,511", {4}, true}, ChannelListCase{"4,", {4}, true},
        ChannelListCase{"1,2,3,4,5,6,7,8,9,10,11", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true}),
    [](const auto& testInfo) {
        // Test names come from the text with each comma spelled " comma ", then pass through
        // readableTestName.
        std::string name = "list";
        for (const char c : std::string(testInfo.param.text))
            name += c == ',' ? std::string(" comma ") : std::string(1, c);
        return testing::readableTestName(name);
    });

// ---- Playback --------------------------------------------------------------------------------

class MacroPlayback : public ::testing::Test {
protected:
    Desk desk;
    // The runner writes its levels into this fixture's desk.
    MacroRunner runner{desk};

    MacroSlot& made(const char* pan, const char* tilt, std::vector<MacroPoint> points)
    {
        // createSlot's result is dereferenced, so each made slot relies on the slot limit not
        // being reached; slots are numbered from 1.
        const int number = *runner.createSlot();
        MacroSlot& slot = runner.slot(number);
        slot.setChannelTexts(pan, tilt);
        slot.points = std::move(points);
        return slot;
    }

    // Records the row before each step, so the first entry is the row playback starts from.
    std::vector<int> playedRows(MacroSlot& slot, int steps)
    {
        std::vector<int> rows;
        for (int i = 0; i < steps; ++i) {
            rows.push_back(slot.playbackRow);
            runner.step();
        }
        return rows;
    }
};

TEST_F(MacroPlayback, StepWidthSkipsRowsAndWrapsToTheFirst)
{
    std::vector<MacroPoint> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.push_back({i, i});
    MacroSlot& slot = made("4", "5", twelve);
    runner.setRunning(true);
    runner.setStepWidth(5);
    // Width 5 goes 1, 6, 11; 16 is past the 12 points, so playback wraps to row 1 rather than 4.
    EXPECT_THAT(playedRows(slot, 4), ElementsAre(1, 6, 11, 1));
    runner.setStepWidth(1);
    slot.playbackRow = 11;
    // From 11 with width 1: 12, then 13 wraps to 1.
    EXPECT_THAT(playedRows(slot, 3), ElementsAre(11, 12, 1));
    runner.setStepWidth(60);
    // Widths above kMaxMacroStepWidth are capped.
    EXPECT_EQ(runner.stepWidth(), kMaxMacroStepWidth);
}

TEST_F(MacroPlayback, WritesClampedPositionsThroughEachChannelsFaderReference)
{
    // X 263 and Y -3 are clamped to 255 and 0 before writing; channel 6 is inverted below, channel
    // 4 is not.
    made("4,6", "5", {{263, -3}, {100, 30}});
    desk.invertChannel(6);
    runner.setRunning(true);
    runner.step();
    EXPECT_EQ(desk.level[4], 0);   // 255 - 255
    EXPECT_EQ(desk.level[6], 255); // inverted: X itself
    EXPECT_EQ(desk.level[5], 255); // 255 - 0
    // The second point (100, 30) gives 255 - 100 = 155 on pan 4, 100 on inverted 6 and 255 - 30 =
    // 225 on tilt 5.
    runner.step();
    EXPECT_EQ(desk.level[4], 155);
    EXPECT_EQ(desk.level[6], 100);
    EXPECT_EQ(desk.level[5], 225);
    // marker holds the point last played.
    EXPECT_EQ(runner.slot(1).marker, (MacroPoint{100, 30}));
}

TEST_F(MacroPlayback, SlotsPlayTogetherEachOnItsOwnChannelsAndOnlyWhileRunning)
{
    made("1", "2", {{10, 20}});
    made("7", "8,9", {{30, 40}});
    runner.slot(2).enabled = false;
    runner.step(); // playback off: nothing moves
    EXPECT_EQ(desk.level[1], 0);
    // Without playback the row does not advance either.
    EXPECT_EQ(runner.slot(1).playbackRow, 1);

    runner.setRunning(true);
    runner.step();
    // Slot 1 writes 255 - 10 = 245 on pan 1.
    EXPECT_EQ(desk.level[1], 245);
    EXPECT_EQ(desk.level[7], 0); // disabled
    runner.slot(2).enabled = true;
    runner.step();
    // Both tilt channels of slot 2, 8 and 9, get the same 255 - 40 = 215.
    EXPECT_EQ(desk.level[2], 235);
    EXPECT_EQ(desk.level[7], 225);
    EXPECT_EQ(desk.level[8], 215);
    EXPECT_EQ(desk.level[9], 215);
}

TEST_F(MacroPlayback, ARowBeyondThePointsKeepsThePreviousPosition)
{
    MacroSlot& slot = made("1", "2", {{10, 20}, {30, 40}});
    runner.setRunning(true);
    // Row 500 lies past both points: nothing is written and playback restarts at row 1.
    slot.playbackRow = 500; // from a file
    runner.step();
    EXPECT_EQ(desk.level[1], 0);
    EXPECT_EQ(slot.playbackRow, 1);
    // With no points the row stays at 1.
    slot.points.clear();
    runner.step();
    EXPECT_EQ(slot.playbackRow, 1);
}

TEST_F(MacroPlayback, PromptAndSequenceRowsSwitchSlotsAndPlayback)
{
    made("1", "2", {});
    made("3", "4", {});
    EXPECT_FALSE(runner.running());
    // "x" and "X" both toggle playback.
    EXPECT_TRUE(runner.promptCommand("x"));
    EXPECT_TRUE(runner.running());
    EXPECT_TRUE(runner.promptCommand("X"));
    EXPECT_FALSE(runner.running());

    // A digit toggles that slot's enabled flag; numbers past the created slots and letters are
    // refused.
    EXPECT_FALSE(runner.promptCommand("3")); // only two slots exist
    EXPECT_FALSE(runner.promptCommand("12"));
    EXPECT_FALSE(runner.promptCommand("a"));
    EXPECT_TRUE(runner.promptCommand("1"));
    EXPECT_FALSE(runner.slot(1).enabled);
    EXPECT_TRUE(runner.running()); // slot 2 is still enabled
    EXPECT_TRUE(runner.promptCommand("2"));
    // With both slots disabled playback stops.
    EXPECT_FALSE(runner.running());

    // A sequence row names a slot and Start or Stop; Start enables the slot and playback.
    EXPECT_TRUE(runner.sequenceCommand("2", "Start"));
    EXPECT_TRUE(runner.slot(2).enabled);
    EXPECT_TRUE(runner.running());
    EXPECT_FALSE(runner.sequenceCommand("5", "Start"));
    // Stop disables slot 2, the only enabled slot, so playback stops.
    EXPECT_TRUE(runner.sequenceCommand("2", "Stop"));
    EXPECT_FALSE(runner.running());
    EXPECT_TRUE(runner.sequenceCommand("x", "Stop")); // x toggles whatever the row says
    EXPECT_TRUE(runner.running());

    // toggleSlot flips slot 1 back on.
    runner.toggleSlot(1);
    EXPECT_TRUE(runner.slot(1).enabled);
}

TEST_F(MacroPlayback, EightSlotsAtMost)
{
    // Slots are numbered 1 to kMacroSlots; one more gives an empty result.
    for (int i = 1; i <= kMacroSlots; ++i)
        EXPECT_EQ(runner.createSlot(), i);
    EXPECT_FALSE(runner.createSlot());
    EXPECT_EQ(runner.createdSlots(), kMacroSlots);
}

// ---- Files -----------------------------------------------------------------------------------

class MacroFiles : public ::testing::Test {
protected:
    // A temp directory per test, emptied before and removed after each test.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("corvela-macro-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(MacroFiles, ReadsTheFixtureAndWritesItBackByteForByte)
{
    const auto content = readMacroFile(kFixtures / "circle.mkr");
    EXPECT_EQ(content.figure, MacroFigure::Circle);
    EXPECT_EQ(content.first, (MacroPoint{100, 100}));
    EXPECT_EQ(content.second, (MacroPoint{150, 100}));
    EXPECT_EQ(content.radius, 50);
    EXPECT_EQ(content.panText, "4,9");
    EXPECT_EQ(content.tiltText, "5,10");
    EXPECT_EQ(content.xScalePercent, 100.0);
    EXPECT_THAT(content.points,
        ElementsAre(MacroPoint{100, 150}, MacroPoint{50, 100}, MacroPoint{100, 50}, MacroPoint{150, 100}));

    // Writing the read content back must give the fixture's bytes unchanged.
    writeMacroFile(dir / "copy.mkr", content);
    // Reads a whole file as raw bytes for the comparison.
    auto bytes = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(dir / "copy.mkr"), bytes(kFixtures / "circle.mkr"));
}

TEST_F(MacroFiles, ASlotGoesThroughItsFileWhole)
{
    MacroSlot slot;
    slot.setChannelTexts("4,9", "5");
    slot.xFactor = 1.5;
    slot.yFactor = -2;
    pressOnArea(slot, MacroFigure::Eight, {120, 130}, 40, {});
    pressOnArea(slot, MacroFigure::Eight, {160, 100}, 40, {});
    // An eight with 33.3 % on X, 250 % on Y and 40 steps, so a scale that is not a whole number
    // goes through the file.
    applyFigure(slot, MacroFigure::Eight, {0, 0}, 33.3, 250, 40);
    slot.playbackRow = 7;
    // macroFileContent takes from the slot what the file stores.
    writeMacroFile(dir / "eight.mkr", macroFileContent(slot));

    MacroSlot loaded;
    loaded.offset = {3, 4};
    // loadMacroFile copies the file's fields into an existing slot and parses the channel texts
    // into lists.
    loadMacroFile(loaded, readMacroFile(dir / "eight.mkr"));
    EXPECT_EQ(loaded.figure, MacroFigure::Eight);
    EXPECT_EQ(loaded.first, slot.first);
    EXPECT_EQ(loaded.second, slot.second);
    EXPECT_EQ(loaded.xFactor, 1.5);
    EXPECT_EQ(loaded.yFactor, -2);
    EXPECT_EQ(loaded.xScalePercent, 33.3);
    EXPECT_EQ(loaded.points, slot.points);
    EXPECT_EQ(loaded.playbackRow, 7);
    EXPECT_EQ(loaded.panChannels, (std::vector<int>{4, 9}));
    EXPECT_EQ(loaded.tiltChannels, (std::vector<int>{5}));
    EXPECT_EQ(loaded.offset, (MacroPoint{3, 4})); // not in the file
}

TEST_F(MacroFiles, AnUnsetPointAndABadTypedListAreWrittenSoTheyReadBack)
{
    MacroSlot slot;
    // "4,x" holds a bad entry; only its valid part "4" is written, and the empty tilt text stays
    // empty.
    slot.setChannelTexts("4,x", "");
    writeMacroFile(dir / "empty.mkr", macroFileContent(slot));
    const auto content = readMacroFile(dir / "empty.mkr");
    // A first point never clicked reads back unset.
    EXPECT_FALSE(content.first);
    EXPECT_EQ(content.panText, "4");
    EXPECT_EQ(content.tiltText, "");
    EXPECT_TRUE(content.points.empty());
}

TEST_F(MacroFiles, TinyAndLargeFactorsAndScalesAreWrittenSoTheFileReadsBack)
{
    // Values from 0.0001 down to 1e-12 and negatives must each come back exactly equal.
    for (const double value : {0.0001, 0.000001, -0.0001, 99.75, 1e-12}) {
        MacroSlot slot;
        slot.xFactor = value;
        slot.yFactor = -value;
        slot.xScalePercent = value;
        slot.yScalePercent = value;
        writeMacroFile(dir / "small.mkr", macroFileContent(slot));
        const auto lines = readTextLines(dir / "small.mkr");
        EXPECT_EQ(lines[9].find_first_of("eE"), std::string::npos) << lines[9];
        const auto content = readMacroFile(dir / "small.mkr");
        EXPECT_EQ(content.xFactor, value);
        EXPECT_EQ(content.yFactor, -value);
        EXPECT_EQ(content.xScalePercent, value);
        // The editor's own field takes what the file shows.
        EXPECT_EQ(parseRealNumber(lines[11]), value) << lines[11];
    }
}

struct MacroDamage {
    const char* description;
    int line;         // 1-based line of circle.mkr to replace; 0: none
    const char* text; // the replacement
    int keepLines;    // > 0: the file is cut after this many lines
    // Text of a line added at the end, or nullptr for none.
    const char* appended;
    // Line the FileError must name.
    int expectedLine;
};

void PrintTo(const MacroDamage& damage, std::ostream* out) { *out << damage.description; }

class DamagedMacroFiles : public MacroFiles, public ::testing::WithParamInterface<MacroDamage> {};

TEST_P(DamagedMacroFiles, AreRefusedNamingFileAndLine)
{
    const MacroDamage& damage = GetParam();
    // The fixture is damaged in order: one line replaced, then the file cut, then a line appended.
    auto lines = readTextLines(kFixtures / "circle.mkr");
    if (damage.line > 0)
        lines[static_cast<std::size_t>(damage.line - 1)] = damage.text;
    if (damage.keepLines > 0)
        lines.resize(static_cast<std::size_t>(damage.keepLines));
    if (damage.appended)
        lines.push_back(damage.appended);
    const auto file = dir / "damaged.mkr";
    writeTextLines(file, lines);
    try {
        readMacroFile(file);
        FAIL() << damage.description << ": accepted";
    } catch (const FileError& error) {
        // The error names the damaged file as well as its line.
        EXPECT_EQ(error.file(), file);
        EXPECT_EQ(error.line(), damage.expectedLine) << error.what();
    }
}

// circle.mkr: lines 1-13 the slot, 14-15 the header, 16-23 four points.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedMacroFiles,
    ::testing::Values(MacroDamage{"cut in the settings", 0, nullptr, 9, nullptr, 10},
        MacroDamage{"cut inside a point", 0, nullptr, 18, nullptr, 19},
        MacroDamage{"figure three", 1, "3", 0, nullptr, 1},
        MacroDamage{"figure not a number", 1, "Kreis", 0, nullptr, 1},
        MacroDamage{"point beyond the area", 2, "5000", 0, nullptr, 2},
        MacroDamage{"negative radius", 6, "-1", 0, nullptr, 6},
        MacroDamage{"pan channel 600", 7, "4,600", 0, nullptr, 7},
        MacroDamage{"tilt list not numbers", 8, "a,b", 0, nullptr, 8},
        MacroDamage{"eleven tilt channels", 8, "1,2,3,4,5,6,7,8,9,10,11", 0, nullptr, 8},
        MacroDamage{"playback row 0", 9, "0", 0, nullptr, 9},
        MacroDamage{"playback row past the limit", 9, "10001", 0, nullptr, 9},
        MacroDamage{"factor not a number", 10, "abc", 0, nullptr, 10},
        MacroDamage{"factor infinite", 11, "inf", 0, nullptr, 11},
        MacroDamage{"scale too large", 12, "100000", 0, nullptr, 12},
        MacroDamage{"header missing", 14, "Z", 0, nullptr, 14},
        MacroDamage{"point not a number", 17, "1.5", 0, nullptr, 17},
        MacroDamage{"point far off", 16, "-200000", 0, nullptr, 16},
        MacroDamage{"text after a blank line", 22, "", 0, nullptr, 23}),
    [](const auto& testInfo) { return testing::readableTestName(testInfo.param.description); });

} // namespace
} // namespace corvela
