#include "sound/manual_beat.h"

#include <gtest/gtest.h>

#include <memory>

namespace corvela {
namespace {

using std::chrono::milliseconds;

TEST(TapTempo, FourTapsGiveTheMeanSpacingRoundedHalfToEvenAndALongerRunIsFitted)
{
    struct Case {
        std::array<int, 4> taps; // ms
        int interval;
    };
    for (const Case& test : {Case{{0, 500, 1000, 1500}, 500}, Case{{0, 100, 200, 1001}, 334},
             Case{{0, 0, 0, 1}, 0}, Case{{10, 20, 30, 41}, 10}, Case{{0, 1, 2, 4}, 1} /* 1.333 */,
             Case{{0, 0, 0, 1500}, 500}}) {
        TapTempo tapper;
        std::vector<int> left;
        for (int at : test.taps)
            left.push_back(tapper.tap(milliseconds(at)));
        EXPECT_EQ(left, (std::vector<int>{3, 2, 1, 0}));
        EXPECT_EQ(tapper.interval(), test.interval) << test.taps[3];
    }
    // Halves go to the even neighbour: 7.5 ms spacing gives 8, 4.5 ms gives 4.
    TapTempo halves;
    for (int at : {0, 5, 10, 15})
        halves.tap(std::chrono::microseconds(at * 1500));
    EXPECT_EQ(halves.interval(), 8);
    for (int at : {0, 3, 6, 9})
        halves.tap(std::chrono::microseconds(at * 1500));
    EXPECT_EQ(halves.interval(), 4);

    // Taps going on in time are one run, fitted by least squares: a late fifth tap moves the
    // tempo by a fifth of its error, not by all of it.
    TapTempo run;
    for (int at : {0, 500, 1000, 1500})
        run.tap(milliseconds(at));
    EXPECT_EQ(run.tap(milliseconds(2030)), 0);
    EXPECT_EQ(run.tapsInRound(), 0);
    EXPECT_EQ(run.interval(), 506);
    ASSERT_TRUE(run.beat());
    const double fittedLastTap = std::chrono::duration<double, std::milli>(run.beat()->time).count();
    EXPECT_NEAR(fittedLastTap, 2018, 0.5);
    EXPECT_NEAR(run.beat()->bpm, 60000.0 / 506, 0.01);
    // After a pause of two beats a tap begins a new round; the tempo holds until it is done.
    EXPECT_EQ(run.tap(milliseconds(4000)), 3);
    EXPECT_EQ(run.interval(), 506);
}

class ManualBeatTest : public ::testing::Test {
protected:
    SceneStore store;
    Desk desk;
    ManualClock clock;
    std::array<std::unique_ptr<SequenceTable>, kSequenceTables> owned;
    std::array<SequenceTable*, kSequenceTables> tables{};
    ManualBeat beat;

    void SetUp() override
    {
        for (int index = 0; index < kSequenceTables; ++index) {
            owned[static_cast<std::size_t>(index)] = std::make_unique<SequenceTable>(index, store, desk, clock);
            tables[static_cast<std::size_t>(index)] = owned[static_cast<std::size_t>(index)].get();
        }
        for (int number = 1; number <= 6; ++number) {
            Scene& scene = store.scene(number);
            scene.fadeTime = 5000; // never faded by the beat
            scene.membership[number] = kMember;
            scene.value[number] = 200;
        }
    }
    void fill(int table, std::vector<std::string> scenes)
    {
        for (const auto& scene : scenes)
            tables[static_cast<std::size_t>(table)]->rows.push_back({scene, "", "", ""});
    }
    std::vector<int> scenesOfBeats(int count, int table = 0)
    {
        std::vector<int> scenes;
        for (int i = 0; i < count; ++i) {
            for (const auto& step : beat.beat(tables)) {
                if (step.table == table)
                    scenes.push_back(step.report.scene);
            }
        }
        return scenes;
    }
};

TEST_F(ManualBeatTest, RowsPlayInTurnAtOnceAndRunsGoOnWhereTheLastStopped)
{
    fill(0, {"1", "2", "3", "4"});
    tables[0]->start(1);
    ASSERT_TRUE(beat.start());
    EXPECT_FALSE(beat.start()); // a second start changes nothing
    EXPECT_EQ(scenesOfBeats(5), (std::vector<int>{1, 2, 3, 4, 1}));
    EXPECT_FALSE(tables[0]->running()); // the table's own run gave way to the beat
    // Put on at once, without the scene's fade.
    EXPECT_EQ(desk.level[1], desk.levelForPosition(1, 200));
    EXPECT_NE(desk.level[1], Desk{}.level[1]);
    beat.stop();
    ASSERT_TRUE(beat.start());
    EXPECT_EQ(scenesOfBeats(2), (std::vector<int>{2, 3}));
}

TEST_F(ManualBeatTest, ChosenTablesStepTogetherAndAnEmptyOrBadCellEndsTheRun)
{
    fill(0, {"1", "2", "3"});
    fill(1, {"5", " ", "6"});
    beat.stepsTable = {true, true, false, false};
    beat.start();
    auto steps = beat.beat(tables);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].report.scene, 5);
    steps = beat.beat(tables); // A steps once more, then B's empty cell ends the run
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].report.scene, 2);
    EXPECT_EQ(steps[1].report.outcome, StepOutcome::Skipped);
    EXPECT_FALSE(beat.running());
    EXPECT_EQ(beat.pointer(1), 2); // the empty row is tried again at the next run

    tables[1]->rows[1].scene = "M1";
    beat.start();
    steps = beat.beat(tables);
    EXPECT_EQ(steps.back().report.outcome, StepOutcome::BadCell);
    EXPECT_EQ(steps.back().report.faultDetails.at(0), "M1");
    EXPECT_FALSE(beat.running());

    // A table without rows ends the run at once.
    beat.stepsTable = {false, false, true, false};
    beat.start();
    EXPECT_EQ(beat.beat(tables).at(0).report.outcome, StepOutcome::Skipped);
    EXPECT_FALSE(beat.running());
}

TEST_F(ManualBeatTest, AnUntappedTempoStepsAtTheOutputTickNotFaster)
{
    EXPECT_EQ(beat.beatInterval(), kShortestBeatInterval);
    for (int at : {0, 600, 1200, 1800})
        beat.tapper.tap(milliseconds(at));
    EXPECT_EQ(beat.beatInterval(), 600);
}

} // namespace
} // namespace corvela
