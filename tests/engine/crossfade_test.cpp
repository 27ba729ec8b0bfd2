/*
 * Checks the crossfade engine under a manual clock, so every tick happens at a chosen instant. A
 * Crossfade is built over a SceneStore, a Desk, the clock and a manual-step flag that it reads and
 * writes through the fixture's variable; start(scene) begins a fade and each tick() advances it,
 * both returning a FadeTick with ended and blink. The parameterised test runs five fade times
 * under four tick timings and checks that no channel overshoots and the fade ends within one tick
 * of its time. The other tests pin the step size, very long fades, unchanged members, takeovers,
 * shortening and the auto indicator.
 */
#include "scenes/crossfade.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include <cmath>
#include <limits>
#include <vector>

namespace corvela {
namespace {

using std::chrono::milliseconds;
using Duration = Clock::Duration;

class CrossfadeTest : public ::testing::Test {
protected:
    SceneStore store;
    Desk desk;
    ManualClock clock;
    bool manualStep = true;
    Crossfade fade{store, desk, clock, manualStep};

    // Scene values are fader positions, not levels: a normal channel at level L sits at position
    // 255 - L, so value 150 stands for level 105.
    void member(int scene, int channel, int value)
    {
        store.scene(scene).membership[channel] = kMember;
        store.scene(scene).value[channel] = static_cast<std::uint8_t>(value);
    }

    // Scene 1: channel 1 goes from level 0 to 255 (the largest change), channel 2 from level 155
    // to 105, inverted channel 3 from level 10 to 60.
    void prepareScene(int fadeTime)
    {
        store.scene(1).fadeTime = fadeTime;
        member(1, 1, 0);
        member(1, 2, 150);
        desk.invertChannel(3);
        member(1, 3, 60);
        desk.level[1] = 0;
        desk.level[2] = 155;
        desk.level[3] = 10;
    }

    // Maps the channel's present level to its fader position through the desk, honouring
    // inversion.
    int position(int channel) const { return desk.positionForLevel(channel); }
};

// OnTime ticks at the engine's own interval, Late 9 ms after it, Coarse every 16 ms whatever the
// interval, and Irregular cycles through 3 ms, 40 ms and 16.7 ms.
enum class Timing { OnTime, Late, Coarse, Irregular };

struct FadeCase {
    int fadeTime;
    Timing timing;
};

// Builds names such as "Fade255msLate" for both PrintTo and the instance suffix; the array index
// follows the enum's order.
std::string fadeCaseName(const FadeCase& fadeCase)
{
    static constexpr std::array<const char*, 4> kTimings{"OnTime", "Late", "Coarse", "Irregular"};
    return "Fade" + std::to_string(fadeCase.fadeTime) + "ms" + kTimings[static_cast<std::size_t>(fadeCase.timing)];
}

// gtest finds this overload to print a FadeCase in failure messages instead of its raw bytes.
void PrintTo(const FadeCase& fadeCase, std::ostream* out) { *out << fadeCaseName(fadeCase); }

class FadeEndsOnTime : public CrossfadeTest, public ::testing::WithParamInterface<FadeCase> {
protected:
    Duration spacing(int tick) const
    {
        const Duration interval = milliseconds(fade.interval());
        switch (GetParam().timing) {
        case Timing::OnTime:
            return interval;
        case Timing::Late:
            return interval + milliseconds(9);
        case Timing::Coarse:
            return milliseconds(16);
        case Timing::Irregular:
            break;
        }
        // Built once; the tick number modulo 3 repeats the pattern for as long as the fade runs.
        static const std::vector<Duration> pattern{milliseconds(3), milliseconds(40), std::chrono::microseconds(16'700)};
        return pattern[static_cast<std::size_t>(tick) % pattern.size()];
    }
};

TEST_P(FadeEndsOnTime, OnTheStoredValuesWithinOneTick)
{
    const int fadeTime = GetParam().fadeTime;
    prepareScene(fadeTime);
    const Duration started = clock.now();
    const FadeTick first = fade.start(1);
    Duration lastSpacing{0};
    int ticks = 0;
    int previousLevel = desk.level[1];
    bool ended = first.ended;
    // The 100000-tick cap stops a fade that never ends from hanging the test.
    while (!ended && ticks < 100'000) {
        lastSpacing = spacing(ticks++);
        clock.advance(lastSpacing);
        ended = fade.tick().ended;
        // Every tick before the end must still fall within fadeTime of the start.
        ASSERT_TRUE(ended || clock.now() - started < milliseconds(fadeTime)) << "the fade outlived its time";
        // No channel passes its target on the way.
        EXPECT_GE(desk.level[1], previousLevel);
        previousLevel = desk.level[1];
        // Channel 2 moves from position 100 (level 155) to 150 and inverted channel 3 rises to
        // level 60; neither may leave that span.
        EXPECT_GE(position(2), 100);
        EXPECT_LE(position(2), 150);
        EXPECT_LE(desk.level[3], 60);
    }
    const Duration took = clock.now() - started;
    EXPECT_GE(took, milliseconds(fadeTime));
    // The end comes no earlier than fadeTime and, for a nonzero fade, less than one last spacing
    // after it.
    if (fadeTime == 0)
        EXPECT_EQ(ticks, 0); // the start's own tick ends it
    else
        EXPECT_LT(took, milliseconds(fadeTime) + lastSpacing);
    EXPECT_FALSE(fade.running());
    EXPECT_EQ(desk.level[1], 255);
    EXPECT_EQ(desk.level[2], 105);
    EXPECT_EQ(desk.level[3], 60);
    EXPECT_EQ(fade.currentPosition(2), 150.0);
}

INSTANTIATE_TEST_SUITE_P(FadeTimes, FadeEndsOnTime,
    ::testing::ValuesIn([] {
        std::vector<FadeCase> cases;
        for (int fadeTime : {0, 1, 255, 2000, 10000})
            for (Timing timing : {Timing::OnTime, Timing::Late, Timing::Coarse, Timing::Irregular})
                cases.push_back({fadeTime, timing});
        return cases;
    }()),
    [](const auto& testInfo) { return fadeCaseName(testInfo.param); });

TEST_F(CrossfadeTest, OnTimeTicksMoveTheLargestChangeOneLevelEach)
{
    store.scene(1).fadeTime = 2000;
    member(1, 1, 55); // level 0 (position 255) to position 55: 200 levels
    member(1, 2, 205); // 50 levels
    fade.start(1);
    // The largest change is 200 levels over 2000 ms, so the interval is 2000 / 200 = 10 ms and
    // each on-time tick moves channel 1 one position; start itself takes the first step, to 254.
    EXPECT_EQ(fade.interval(), 10);
    EXPECT_DOUBLE_EQ(fade.currentPosition(1), 254.0);
    for (int tick = 0; tick < 5; ++tick) {
        clock.advance(milliseconds(10));
        fade.tick();
    }
    EXPECT_DOUBLE_EQ(fade.currentPosition(1), 249.0);
    // Channel 2 changes 50 levels, a quarter of the largest, so each of the six steps (start plus
    // five ticks) moves it 0.25.
    EXPECT_DOUBLE_EQ(fade.currentPosition(2), 255.0 - 6 * 0.25);

    member(2, 1, 0); // 255 levels over 2000 ms: 7.84 ms, cut to 7
    store.scene(2).fadeTime = 2000;
    desk.level[1] = 0;
    Crossfade second(store, desk, clock, manualStep);
    second.start(2);
    EXPECT_EQ(second.interval(), 7);
    // Ticks every 16 ms: the divisor shrinks to round(255 / (16 / 7)) = 112.
    const double before = second.currentPosition(1);
    clock.advance(milliseconds(16));
    second.tick();
    EXPECT_NEAR(second.currentPosition(1), before - 255.0 / 112, 1e-9);
}

TEST_F(CrossfadeTest, LongestFadesWithTicksUnderAMillisecondApartCreepForwardAndEndOnTime)
{
    // Fade times near the longest a scene file holds, ticks 1 µs and 999 µs apart: the step
    // shrinks to almost nothing but never turns round.
    for (const int fadeTime : {std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 1, 1'000'000'000}) {
        for (const auto spacing : {std::chrono::microseconds(1), std::chrono::microseconds(999)}) {
            SceneStore longStore;
            Desk longDesk;
            Crossfade longFade(longStore, longDesk, clock, manualStep);
            longStore.scene(1).fadeTime = fadeTime;
            longStore.scene(1).membership[1] = kMember;
            longStore.scene(1).value[1] = 255; // level 255 (position 0) to level 0: 255 levels
            longDesk.level[1] = 255;
            const Duration started = clock.now();
            longFade.start(1);
            // Unary plus promotes the 8-bit level to int so a failure prints a number rather than
            // a character; start's first step already takes level 255 to 254.
            EXPECT_EQ(+longDesk.level[1], 254) << fadeTime;
            for (int tick = 0; tick < 3; ++tick) {
                clock.advance(spacing);
                longFade.tick();
                // At these spacings each step is a tiny fraction of a position, so channel 1 must
                // stay at or above position 1 and at level 254.
                EXPECT_GE(longFade.currentPosition(1), 1.0) << fadeTime << " after " << spacing.count() << " µs";
                EXPECT_EQ(+longDesk.level[1], 254) << fadeTime << " after " << spacing.count() << " µs";
            }
            // The clock is shared by every round, so the gap to the end is measured from this
            // round's own start, landing exactly on fadeTime.
            clock.advance(started + milliseconds(fadeTime) - clock.now());
            EXPECT_TRUE(longFade.tick().ended) << fadeTime;
            EXPECT_EQ(+longDesk.level[1], 0);
        }
    }
}

TEST_F(CrossfadeTest, OneLevelOverFiveSecondsArrivesAtOnceAndEndsFiveSecondsLater)
{
    // One level over 5000 ms gives an interval of 5000 / 1 = 5000; the only step happens at start
    // (position 254, level 1), yet the fade runs its full time.
    store.scene(1).fadeTime = 5000;
    member(1, 1, 254);
    fade.start(1);
    EXPECT_EQ(fade.interval(), 5000);
    EXPECT_EQ(desk.level[1], 1);
    EXPECT_TRUE(fade.running());
    clock.advance(milliseconds(5000));
    EXPECT_TRUE(fade.tick().ended);
}

TEST_F(CrossfadeTest, MembersAlreadyInPlaceFadeForTheirTimeWithoutChange)
{
    store.scene(1).fadeTime = 300;
    // Position 100 is level 155, so the member already sits on its target; 300 ms of 50 ms ticks
    // takes 6 ticks with the level never moving.
    member(1, 1, 100);
    desk.level[1] = 155;
    fade.start(1);
    int ticks = 0;
    while (fade.running()) {
        clock.advance(milliseconds(50));
        fade.tick();
        EXPECT_EQ(desk.level[1], 155);
        ++ticks;
    }
    EXPECT_EQ(ticks, 6);
}

TEST_F(CrossfadeTest, ANewStartTakesNewChannelsFromTheirPresentLevel)
{
    // Fade to scene 1 leaves this engine holding channel 2 at position 55.
    store.scene(1).fadeTime = 0;
    member(1, 2, 55);
    fade.start(1);
    // A zero fade time ends within start itself.
    ASSERT_FALSE(fade.running());

    // The operator moves channel 2 by hand; then a fade of channel 1 alone runs.
    desk.level[2] = 100; // position 155
    store.scene(2).fadeTime = 1000;
    member(2, 1, 0);
    fade.start(2);
    clock.advance(milliseconds(50));
    fade.tick();
    const double channel1 = fade.currentPosition(1);

    // Scene 3 takes over while scene 2 runs: channel 1 goes on from where it is, channel 2
    // starts at its present level rather than where the engine left it.
    store.scene(3).fadeTime = 1000;
    member(3, 1, 0);
    member(3, 2, 255);
    fade.start(3);
    // Channel 1 goes on from scene 2's position and takes one step at start, so it drops below
    // that position but by less than 10.
    EXPECT_LT(fade.currentPosition(1), channel1);
    EXPECT_GT(fade.currentPosition(1), channel1 - 10);
    // Channel 2 starts from position 155, its present level 100, not the 55 the first fade left
    // behind.
    EXPECT_GE(fade.currentPosition(2), 155.0);
    EXPECT_LT(fade.currentPosition(2), 160.0);
    EXPECT_NEAR(desk.level[2], 100, 5);
}

TEST_F(CrossfadeTest, ImmediateRecallOfAShorterSceneEndsTheFadeAtItsNextTick)
{
    store.scene(1).fadeTime = 5000;
    member(1, 1, 0);
    fade.start(1);
    // 6000 ms is longer than the fade's own 5000, and the next tick still leaves it running.
    fade.shortenFor(6000);
    clock.advance(milliseconds(20));
    EXPECT_FALSE(fade.tick().ended);
    // 100 ms from the start is shorter than the fade, so the next tick ends it with channel 1 on
    // its target, level 255.
    fade.shortenFor(100);
    clock.advance(milliseconds(20));
    EXPECT_TRUE(fade.tick().ended);
    EXPECT_EQ(desk.level[1], 255);
}

TEST_F(CrossfadeTest, AutoIndicatorBlinksOnlyWithoutManualStepWhichTheEndClears)
{
    store.scene(1).fadeTime = 100;
    member(1, 1, 0);
    manualStep = false;
    // Without manual step the indicator alternates Green and Red, starting with Green on start.
    std::vector<AutoBlink> blinks{fade.start(1).blink};
    for (int tick = 0; tick < 3; ++tick) {
        clock.advance(milliseconds(10));
        blinks.push_back(fade.tick().blink);
    }
    EXPECT_EQ(blinks, (std::vector<AutoBlink>{AutoBlink::Green, AutoBlink::Red, AutoBlink::Green, AutoBlink::Red}));

    manualStep = true;
    // With manual step set, start gives no blink, and the end of the fade clears the fixture's
    // flag.
    EXPECT_EQ(fade.start(1).blink, AutoBlink::None);
    while (fade.running()) {
        clock.advance(milliseconds(10));
        fade.tick();
    }
    EXPECT_FALSE(manualStep);
}

} // namespace
} // namespace corvela
