#include "drum_pattern.h"
#include "sound/beat_clock.h"
#include "sound/sound_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace corvela {
namespace {

using testing::decodeDrum;
using testing::kDrumKit;
using testing::kDrumRate;

TEST(DrumBeats, EveryHitOfARealDrumPatternIsOneBeatAtItsTime)
{
    const auto kick = decodeDrum(kDrumKit / "EE_Kick_Power.flac");
    const auto snare = decodeDrum(kDrumKit / "EE_Snare_1.flac");
    ASSERT_FALSE(kick.empty()) << "hydrogen-drumkits is not installed (scripts/install-deps installs it)";
    ASSERT_FALSE(snare.empty());

    for (const int bpm : {90, 120, 140}) {
        const auto pattern = testing::drumPattern(kick, snare, bpm, 16);
        SoundSettings settings;
        settings.mode = BeatMode::Threshold;
        settings.threshold = -30;
        settings.minimumBeatInterval = 250;
        SoundControl control(settings);
        control.soundToLight = false;
        Desk desk;
        MacroRunner macros(desk);
        control.start(kDrumRate, {});
        SampleBlocks blocks(kDrumRate);
        std::vector<double> beats;
        // Handed over in uneven pieces, as a sound server does.
        const std::span<const std::uint8_t> all(pattern.samples);
        for (std::size_t offset = 0; offset < all.size(); offset += 3000) {
            blocks.add(all.subspan(offset, std::min<std::size_t>(3000, all.size() - offset)),
                [&](std::span<const std::uint8_t> block, Clock::Duration time) {
                    if (control.processBlock(block, time, desk, {}, macros).beat.taken)
                        beats.push_back(std::chrono::duration<double>(time).count());
                });
        }
        ASSERT_EQ(beats.size(), pattern.hitSeconds.size()) << bpm << " BPM";
        // A beat is seen at the end of the block that holds the hit's first loud samples.
        const double block = static_cast<double>(kAnalysisSamples) / kDrumRate;
        for (std::size_t n = 0; n < beats.size(); ++n) {
            EXPECT_GE(beats[n], pattern.hitSeconds[n]) << bpm << " BPM, hit " << n;
            EXPECT_LE(beats[n], pattern.hitSeconds[n] + 2 * block) << bpm << " BPM, hit " << n;
        }
    }
}

// ---- Beat tracking -------------------------------------------------------------------------

constexpr double kTolerance = 0.070; // s
const Clock::Duration kLatency = std::chrono::milliseconds(40);

double secondsOf(Clock::Duration time)
{
    return std::chrono::duration<double>(time).count();
}

class BeatTracking : public ::testing::Test {
protected:
    std::vector<float> kick = decodeDrum(kDrumKit / "EE_Kick_Power.flac");
    std::vector<float> snare = decodeDrum(kDrumKit / "EE_Snare_1.flac");
    void SetUp() override
    {
        ASSERT_FALSE(kick.empty()) << "hydrogen-drumkits is not installed (scripts/install-deps installs it)";
        ASSERT_FALSE(snare.empty());
    }

    // Every beat fired from `from` to `to` (s) is within 70 ms of a true beat and at the true
    // tempo (within 1 BPM), and every true beat there got one.
    static void expectOnTheBeat(const std::vector<FiredBeat>& fired, const std::vector<double>& truth, double bpm,
        double from, double to, const std::string& what)
    {
        std::vector<double> unmatched;
        for (const double beat : truth) {
            if (beat >= from && beat <= to &&
                std::ranges::none_of(fired, [beat](const FiredBeat& f) { return std::abs(secondsOf(f.time) - beat) <= kTolerance; }))
                unmatched.push_back(beat);
        }
        EXPECT_TRUE(unmatched.empty()) << what << ": " << unmatched.size() << " true beats missed, the first at "
                                       << (unmatched.empty() ? 0.0 : unmatched.front()) << " s";
        for (const FiredBeat& beat : fired) {
            const double at = secondsOf(beat.time);
            if (at < from || at > to)
                continue;
            const auto nearest = std::ranges::min(truth, {}, [at](double t) { return std::abs(t - at); });
            EXPECT_LE(std::abs(nearest - at), kTolerance) << what << ": a beat at " << at << " s";
            EXPECT_NEAR(beat.bpm, bpm, 1.0) << what << ": at " << at << " s";
        }
    }
};

TEST_F(BeatTracking, ADrumTrackIsFollowedAtItsTempoAndPhaseAtBothRates)
{
    for (const int rate : {44100, 11025}) {
        for (const double bpm : {84.0, 128.0, 172.0}) {
            const auto track = testing::drumTrack(kick, snare, {{bpm, static_cast<int>(bpm / 4)}}, rate);
            const auto fired = fireBeats(track.samples, rate, SoundSettings{}, kLatency);
            const std::string what = std::to_string(rate) + " Hz, " + std::to_string(static_cast<int>(bpm)) + " BPM";
            ASSERT_FALSE(fired.empty()) << what;
            // Locked within three seconds, and on the beat from there to the last hit.
            expectOnTheBeat(fired, track.hitSeconds, bpm, 3.0, track.hitSeconds.back(), what);
        }
    }
}

TEST_F(BeatTracking, ATempoChangeIsFollowedWithinAFewSeconds)
{
    const auto track = testing::drumTrack(kick, snare, {{110, 24}, {132, 40}}, 11025);
    const auto fired = fireBeats(track.samples, 11025, SoundSettings{}, kLatency);
    const double change = track.hitSeconds[24];
    expectOnTheBeat(fired, track.hitSeconds, 110, 3.0, change, "before the change");
    expectOnTheBeat(fired, track.hitSeconds, 132, change + 5.0, track.hitSeconds.back(), "after the change");
}

TEST_F(BeatTracking, TwoBarsOfBreakAreBridgedAndThenTheBeatStops)
{
    const auto track = testing::drumTrack(kick, snare, {{120, 24}, {120, 8, true}, {120, 16}, {120, 24, true}}, 44100);
    const auto fired = fireBeats(track.samples, 44100, SoundSettings{}, kLatency);
    // Through the two silent bars and on after them.
    expectOnTheBeat(fired, track.hitSeconds, 120, 3.0, track.hitSeconds[47], "through the break");
    // Long after the music ended, nothing fires.
    const double end = track.hitSeconds[47] + 60 / 120.0 * 12;
    EXPECT_TRUE(std::ranges::none_of(fired, [end](const FiredBeat& beat) { return secondsOf(beat.time) > end; }));
}

TEST_F(BeatTracking, SilenceAndCaptureNoiseGiveNoBeat)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> leastBit(-1, 1);
    for (const int rate : {44100, 11025}) {
        std::vector<std::uint8_t> silence(static_cast<std::size_t>(rate * 10), kSilentSample);
        std::vector<std::uint8_t> noise(silence.size());
        for (std::uint8_t& sample : noise)
            sample = static_cast<std::uint8_t>(kSilentSample + leastBit(random));
        for (const auto* input : {&silence, &noise}) {
            EXPECT_TRUE(fireBeats(*input, rate, SoundSettings{}, kLatency).empty()) << rate;
            BeatTracker tracker(rate);
            tracker.push(*input);
            EXPECT_TRUE(tracker.silent());
            EXPECT_FALSE(tracker.holdsBeat());
        }
    }
    // The threshold a new desk starts with does not fire on silence either.
    SoundSettings threshold;
    threshold.mode = BeatMode::Threshold;
    EXPECT_TRUE(fireBeats(std::vector<std::uint8_t>(44100 * 2, kSilentSample), 44100, threshold, kLatency).empty());
}

TEST(BeatClock, TapsSetItAndATapDuringTrackingNudgesThePhase)
{
    using std::chrono::milliseconds;
    TapTempo taps;
    for (int at : {0, 500, 1000, 1500})
        taps.tap(milliseconds(at));
    BeatClock clock;
    ASSERT_TRUE(taps.beat());
    clock.follow(*taps.beat(), milliseconds(1500));
    EXPECT_EQ(clock.bpm(), 120);
    // The fourth tap is a beat, and the beats go on at its tempo.
    EXPECT_EQ(clock.take(milliseconds(2600)),
        (std::vector<Clock::Duration>{milliseconds(1500), milliseconds(2000), milliseconds(2500)}));

    // The tracker's word on a running clock: no beat twice, none within half a beat.
    clock.follow({milliseconds(2600), 120, BeatSource::Tracker}, milliseconds(2600));
    EXPECT_EQ(clock.nextBeat(), milliseconds(3100));
    clock.follow({milliseconds(2950), 120, BeatSource::Tracker}, milliseconds(2700));
    EXPECT_EQ(clock.nextBeat(), milliseconds(2950));
    EXPECT_EQ(clock.source(), BeatSource::Tracker);
    // A tap 40 ms after a beat of the grid pulls the phase 20 ms later.
    clock.nudge(milliseconds(2990));
    EXPECT_EQ(clock.nextBeat(), milliseconds(2970));
    EXPECT_EQ(clock.take(milliseconds(3470)), (std::vector<Clock::Duration>{milliseconds(2970), milliseconds(3470)}));
    clock.stop();
    EXPECT_TRUE(clock.take(milliseconds(10000)).empty());

    // A beat whose source knows no tempo yet (the first pulse of a MIDI clock) comes alone.
    clock.follow({milliseconds(10000), 0, BeatSource::Midi}, milliseconds(10000));
    EXPECT_EQ(clock.source(), BeatSource::Midi);
    EXPECT_EQ(clock.take(milliseconds(20000)), (std::vector<Clock::Duration>{milliseconds(10000)}));
    EXPECT_FALSE(clock.running());
    // The next one with its tempo sets the grid again.
    clock.follow({milliseconds(20469), 128, BeatSource::Midi}, milliseconds(20470));
    EXPECT_EQ(clock.take(milliseconds(20470)), (std::vector<Clock::Duration>{milliseconds(20469)}));
    EXPECT_EQ(clock.nextBeat(), std::chrono::microseconds(20'937'750)); // 60000 / 128 = 468.75 ms on

    // Tempi are folded into 60-200 BPM.
    for (const auto& [given, folded] : std::vector<std::pair<double, double>>{{240, 120}, {40, 80}, {201, 100.5}, {60, 60}, {0, 0}})
        EXPECT_EQ(foldTempo(given), folded) << given;
}

} // namespace
} // namespace corvela
