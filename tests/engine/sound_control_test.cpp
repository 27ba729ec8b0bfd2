/*
 * Checks the sound control from the signal up. First come bandPeak's per-band figures and the
 * bandBar and bandLevel scaling, the rolling SampleHistory, and SampleBlocks regrouping arbitrary
 * pieces into timed windows. Then come the BeatDetector's timing and automatic threshold, and the
 * parsing of channel lists and band captions. Last, SoundControl drives a Desk, the sequence
 * tables and the macros from blocks of samples. The SoundControlTest fixture owns the tables and
 * passes raw pointers to start and processBlock. Its block() helper advances the sound time 100 ms
 * per call and sends a window that is silent but for one sample.
 */
#include "sound/sound_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace corvela {
namespace {

using std::chrono::milliseconds;
// Sample rate in hertz used for every sine, every bandPeak call and every SampleBlocks.
constexpr int kRate = 44100;
// One centre per band, from 50 Hz up to 10 kHz; the discrimination test plays a sine at each.
constexpr std::array<float, kSoundBands> kCentres{50, 100, 250, 500, 1000, 2500, 5000, 10000};

// Fills a whole analysis window from a formula of the sample index. A lambda without captures
// converts to the function pointer, and each value is cut to a byte.
AnalysisWindow filled(int (*sample)(int))
{
    AnalysisWindow window{};
    for (int n = 0; n < kAnalysisSamples; ++n)
        window[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(sample(n));
    return window;
}

// Sample n is kSilentSample plus amplitude × sin(2π f n / kRate), rounded to the nearest step. At
// 1000 Hz one period spans 44.1 samples.
std::vector<std::uint8_t> sine(double frequency, int samples, double amplitude = 100)
{
    std::vector<std::uint8_t> wave;
    for (int n = 0; n < samples; ++n)
        wave.push_back(static_cast<std::uint8_t>(
            kSilentSample + std::nearbyint(amplitude * std::sin(2 * std::numbers::pi * frequency * n / kRate))));
    return wave;
}

TEST(BandAnalyser, ReproducesTheSinglePrecisionFigures)
{
    // Worked out beside the code with every stored value cut to single precision; double
    // precision throughout would give 2889 and 33260.
    const AnalysisWindow ramp = filled([](int n) { return n * 37 % 256; });
    EXPECT_EQ(bandPeak(ramp, 50, kRate), 2888);
    EXPECT_EQ(bandPeak(ramp, 500, kRate), 33261);
    EXPECT_EQ(bandPeak(ramp, 250, kRate), 4375);
    // One sample 10 steps above silence: the resonator's peak is close to rate ÷ 200π for
    // the bands well below the Nyquist frequency.
    const AnalysisWindow impulse = filled([](int n) { return n == 0 ? 138 : kSilentSample; });
    // 44100 ÷ 200π is about 70.2, which gives the 70 at 1 kHz. At 10 kHz, close to the 22050 Hz
    // Nyquist frequency, the reading departs to 101.
    EXPECT_EQ(bandPeak(impulse, 1000, kRate), 70);
    EXPECT_EQ(bandPeak(impulse, 10000, kRate), 101);

    // The factor is single precision too: 5 × 0.1f is a hair above one half.
    struct Case {
        long long peak;
        float factor;
        int bar;
    };
    // Halves round to even, so 5 × 0.5 = 2.5 gives 2 and 7 × 0.5 = 3.5 gives 4. A large product
    // stops at kBandBarMaximum, a negative factor gives 0, and 25999 × 1 passes unchanged.
    for (const Case& test : {Case{5, 0.1F, 1}, Case{5, 0.5F, 2} /* 2.5 to even */, Case{7, 0.5F, 4},
             Case{1'000'000, 1, kBandBarMaximum}, Case{500, -1, 0}, Case{25999, 1, 25999}})
        EXPECT_EQ(bandBar(test.peak, test.factor), test.bar) << test.peak << " x " << test.factor;
    // bar ÷ 26000 × 255 with halves to even: 13000 gives 127.5.
    for (const auto& [bar, level] : std::vector<std::pair<int, int>>{{0, 0}, {13000, 128}, {26000, 255}, {102, 1}, {50, 0}})
        EXPECT_EQ(bandLevel(bar), level) << bar;
}

TEST(BandAnalyser, EachBandAnswersItsOwnCentreMostAndSilenceNotAtAll)
{
    // strength[band][tone] is that band's peak for a sine at the tone's centre. Each sine is
    // pushed into a fresh history, so earlier tones leave nothing behind.
    std::array<std::array<long long, kSoundBands>, kSoundBands> strength{}; // [band][sine]
    for (int tone = 0; tone < kSoundBands; ++tone) {
        SampleHistory history;
        history.push(sine(kCentres[static_cast<std::size_t>(tone)], kAnalysisSamples));
        for (int band = 0; band < kSoundBands; ++band)
            strength[static_cast<std::size_t>(band)][static_cast<std::size_t>(tone)] =
                bandPeak(history.samples(), kCentres[static_cast<std::size_t>(band)], kRate);
    }
    // Each band must read its own centre tone more than three times as strongly as any other tone.
    // Its own tone must also be read more than three times more strongly by it than by any other
    // band.
    for (std::size_t band = 0; band < kSoundBands; ++band) {
        for (std::size_t tone = 0; tone < kSoundBands; ++tone) {
            if (tone != band) {
                EXPECT_GT(strength[band][band], 3 * strength[band][tone]) << "band " << band << " tone " << tone;
                EXPECT_GT(strength[band][band], 3 * strength[tone][band]) << "band " << band << " tone " << tone;
            }
        }
    }
    // A fresh history holds only kSilentSample, which every band measures as zero.
    SampleHistory silence;
    for (const float centre : kCentres)
        EXPECT_EQ(bandPeak(silence.samples(), centre, kRate), 0) << centre;
    // A centre of 0 Hz and a sample rate of 0 are both answered with 0, even for a full-scale
    // alternating wave.
    EXPECT_EQ(bandPeak(filled([](int n) { return n % 2 ? 255 : 0; }), 0, kRate), 0);
    EXPECT_EQ(bandPeak(filled([](int n) { return n % 2 ? 255 : 0; }), 1000, 0), 0);
}

TEST(SampleHistory, KeepsTheLatestSamplesInOrder)
{
    SampleHistory history;
    history.push(std::vector<std::uint8_t>{1, 2, 3});
    history.push(std::vector<std::uint8_t>{4});
    // samples stays a reference to the history's window, so later pushes show through it.
    const auto& samples = history.samples();
    // Pushes append at the back, so after four samples in two pushes the fifth from the end is
    // still the initial silence.
    EXPECT_EQ(samples[kAnalysisSamples - 5], kSilentSample);
    EXPECT_EQ((std::vector<int>(samples.end() - 4, samples.end())), (std::vector<int>{1, 2, 3, 4}));
    // A push longer than the window keeps only its last kAnalysisSamples bytes. The first 10 of
    // the kAnalysisSamples + 10 fall off, so the front reads 10.
    std::vector<std::uint8_t> long_(kAnalysisSamples + 10);
    for (std::size_t n = 0; n < long_.size(); ++n)
        long_[n] = static_cast<std::uint8_t>(n);
    history.push(long_);
    EXPECT_EQ(samples.front(), 10);
    EXPECT_EQ(samples.back(), static_cast<std::uint8_t>(kAnalysisSamples + 9));
}

TEST(SampleBlocks, RegroupsAnyPiecesIntoTimedBlocks)
{
    SampleBlocks blocks(kRate);
    std::vector<std::pair<std::size_t, long long>> taken;
    const auto take = [&](std::span<const std::uint8_t> block, Clock::Duration time) {
        taken.emplace_back(block.size(), time.count());
    };
    blocks.add(std::vector<std::uint8_t>(1000), take);
    // 1000 bytes are fewer than one window, so nothing is handed out yet.
    EXPECT_TRUE(taken.empty());
    blocks.add(std::vector<std::uint8_t>(3000), take);
    // 4000 bytes in all make three whole windows. Each is stamped at its end in microseconds: 1024
    // samples is 1024 × 1 000 000 ÷ 44100, and the third window ends at 3072.
    ASSERT_EQ(taken.size(), 3U);
    EXPECT_EQ(taken[0].first, static_cast<std::size_t>(kAnalysisSamples));
    EXPECT_EQ(taken[0].second, 1024LL * 1'000'000 / kRate);
    EXPECT_EQ(taken[2].second, 3072LL * 1'000'000 / kRate);
}

TEST(SampleBlocks, BytesAddedWhileABlockIsTakenStartTheNextBlock)
{
    // Taking a block may wait (a notice runs its own event loop) while more sound arrives.
    SampleBlocks blocks(kRate);
    std::vector<std::vector<std::uint8_t>> taken;
    // take calls add again on its first call, as a nested event loop would. The byte 7 must not
    // disturb the block being taken, and must instead start the next one.
    std::function<void(std::span<const std::uint8_t>, Clock::Duration)> take =
        [&](std::span<const std::uint8_t> block, Clock::Duration) {
            taken.emplace_back(block.begin(), block.end());
            if (taken.size() == 1)
                blocks.add(std::vector<std::uint8_t>{7}, take);
        };
    blocks.add(std::vector<std::uint8_t>(kAnalysisSamples, 1), take);
    // kAnalysisSamples - 1 bytes plus the 7 that arrived during the first take fill exactly one
    // more window.
    blocks.add(std::vector<std::uint8_t>(kAnalysisSamples - 1, 2), take);
    ASSERT_EQ(taken.size(), 2U);
    EXPECT_EQ(taken[0], std::vector<std::uint8_t>(kAnalysisSamples, 1));
    ASSERT_EQ(taken[1].size(), static_cast<std::size_t>(kAnalysisSamples));
    EXPECT_EQ(taken[1].front(), 7); // the byte that came in meanwhile, kept and first
    EXPECT_EQ(taken[1].back(), 2);
}

TEST(BeatDetector, BeatsAreMeasuredFromTheLastBeatTaken)
{
    BeatDetector detector;
    int threshold = -50;
    std::vector<bool> taken;
    // The last argument is the shortest beat interval in milliseconds. 200 is 70 ms after 130 and
    // falls short of 100; 231 is 101 ms after and passes.
    for (int at : {0, 60, 90, 130, 130, 200, 231})
        taken.push_back(detector.judge(60, milliseconds(at), threshold, false, 100).taken);
    // 60 and 90 are measured from 0; 130 again from 0; a second beat in the same
    // millisecond is taken; 200 from 130 is too soon and 231 from 130 is not.
    EXPECT_EQ(taken, (std::vector<bool>{true, false, false, true, true, false, true}));

    // A level of 49 does not reach a threshold of -50, where 60 did.
    BeatVerdict quiet = detector.judge(49, milliseconds(5000), threshold, false, 100);
    EXPECT_FALSE(quiet.reachedThreshold);
    // Threshold 0: a block whose largest sample is 127 (level 0) is a beat.
    int zero = 0;
    BeatDetector fresh;
    EXPECT_TRUE(fresh.judge(0, milliseconds(0), zero, false, 50).taken);
    EXPECT_FALSE(fresh.judge(-1, milliseconds(100), zero, false, 50).reachedThreshold);
}

TEST(BeatDetector, AutomaticThresholdIsTheMeanOfTenBlocksPlusFive)
{
    BeatDetector detector;
    int threshold = -1;
    std::optional<int> moved;
    for (int block = 0; block < 10; ++block) {
        // threshold is taken by reference and rewritten. Only the tenth automatic block returns a
        // new value: the mean level 20 plus 5, negated, gives -25.
        const BeatVerdict verdict = detector.judge(20, milliseconds(block * 23), threshold, true, 50);
        EXPECT_EQ(verdict.newThreshold.has_value(), block == 9);
        moved = verdict.newThreshold;
    }
    EXPECT_EQ(threshold, -25);
    EXPECT_EQ(moved, -25);
    // Loud music is held to the slider's range.
    for (int block = 0; block < 10; ++block)
        detector.judge(200, milliseconds(1000 + block), threshold, true, 50);
    // Ten blocks at level 200 would ask for -205; what comes out is kLowestThreshold.
    EXPECT_EQ(threshold, kLowestThreshold);
}

TEST(SoundControlTexts, ChannelListsAndBandCaptions)
{
    struct ListCase {
        const char* list;
        std::vector<int> channels;
        bool faulty;
    };
    // A zero or a negative entry ends the list without a fault, so 12 after the 0 and 5 after the
    // -2 are dropped. 600 is passed over while the 5 after it is kept, and spaces are allowed. A
    // non-number or a trailing comma marks the list faulty but keeps what came before.
    for (const ListCase& test : {ListCase{"4,9,12", {4, 9, 12}, false}, ListCase{"4,9,0,12", {4, 9}, false},
             ListCase{"", {}, false}, ListCase{"7", {7}, false}, ListCase{"4,x,5", {4}, true},
             ListCase{"600,5", {5}, false}, ListCase{" 3 , 8", {3, 8}, false}, ListCase{"4,9,", {4, 9}, true},
             ListCase{"-2,5", {}, false}}) {
        const BandChannels read = readBandChannels(test.list);
        EXPECT_EQ(read.channels, test.channels) << test.list;
        EXPECT_EQ(read.faulty, test.faulty) << test.list;
    }
    struct CaptionCase {
        const char* typed;
        const char* caption;
        std::optional<float> frequency;
    };
    // 12500 and 10000 become 12,5k and 10,0k, while 1000 and 123456 stay as typed.
    // frequencyOfCaption reads a comma or a dot and a k suffix, and gives nullopt for no number or
    // for 3e38 × 1000, which is beyond a float's range.
    for (const CaptionCase& test : {CaptionCase{"12500", "12,5k", 12500.0F}, CaptionCase{"1000", "1000", 1000.0F},
             CaptionCase{"10000", "10,0k", 10000.0F}, CaptionCase{"2,5k", "2,5k", 2500.0F},
             CaptionCase{"0.5k", "0.5k", 500.0F}, CaptionCase{"123456", "123456", 123456.0F},
             CaptionCase{"2500.5", "2500.5", 2500.5F}, CaptionCase{"abc", "abc", std::nullopt},
             CaptionCase{"k", "k", std::nullopt}, CaptionCase{"3e38k", "3e38k", std::nullopt}}) {
        EXPECT_EQ(bandCaptionOf(test.typed), test.caption) << test.typed;
        EXPECT_EQ(frequencyOfCaption(bandCaptionOf(test.typed)), test.frequency) << test.typed;
    }
}

// Owns each table through unique_ptr and keeps the matching raw pointers in tables, the form that
// start and processBlock take. SetUp makes beats come from the level, with threshold -60 and at
// least 50 ms between beats.
class SoundControlTest : public ::testing::Test {
protected:
    SceneStore store;
    Desk desk;
    ManualClock clock;
    MacroRunner macros{desk};
    SoundSettings settings;
    SoundControl control{settings};
    std::array<std::unique_ptr<SequenceTable>, kSequenceTables> owned;
    std::array<SequenceTable*, kSequenceTables> tables{};
    Clock::Duration soundTime{0};

    void SetUp() override
    {
        for (int table = 0; table < kSequenceTables; ++table) {
            owned[static_cast<std::size_t>(table)] = std::make_unique<SequenceTable>(table, store, desk, clock);
            tables[static_cast<std::size_t>(table)] = owned[static_cast<std::size_t>(table)].get();
        }
        settings.mode = BeatMode::Threshold; // these beats are the level's
        settings.threshold = -60;
        settings.minimumBeatInterval = 50;
    }
    SequenceTable& table(int index) { return *tables[static_cast<std::size_t>(index)]; }
    // Scene n puts channel n to `level` (a scene keeps fader positions).
    void makeScene(int number, int fadeTime, int level = 200)
    {
        Scene& scene = store.scene(number);
        scene.name = "scene " + std::to_string(number);
        scene.fadeTime = fadeTime;
        scene.dwellTime = 1000;
        scene.membership[number] = kMember;
        // The value is stored as 255 - level, so the default 200 is kept as 55, and a recall must
        // show 200 on the desk.
        scene.value[number] = static_cast<std::uint8_t>(255 - level);
    }
    void addRow(int index, const std::string& scene, const std::string& name = "")
    {
        table(index).rows.push_back({scene, name, "", ""});
    }
    SoundBlockReport block(int peak)
    {
        std::vector<std::uint8_t> samples(kAnalysisSamples, kSilentSample);
        samples[10] = static_cast<std::uint8_t>(peak);
        // 100 ms per block is twice the fixture's 50 ms minimum interval, so consecutive beats are
        // never rejected as too soon.
        soundTime += milliseconds(100);
        return control.processBlock(samples, soundTime, desk, tables, macros);
    }
    // The peak sits 80 above 127, the level-0 sample of the detector test, which reaches the
    // fixture's -60 threshold. quiet() sends only kSilentSample.
    SoundBlockReport beat() { return block(127 + 80); }
    SoundBlockReport quiet() { return block(kSilentSample); }
};

TEST_F(SoundControlTest, SoundToLightWritesEachBandsLevelIntoItsChannelsAndSilenceLightsNothing)
{
    for (int band = 0; band < kSoundBands; ++band) {
        auto& setting = settings.bands[static_cast<std::size_t>(band)];
        setting.centreFrequency = kCentres[static_cast<std::size_t>(band)];
        setting.amplitudeFactor = 1;
        // Band b feeds channels 61 + b and 71 + b, so the band at index 4 owns 65 and 75.
        setting.channelList = std::to_string(61 + band) + "," + std::to_string(71 + band);
    }
    control.start(kRate, tables);
    // The first block is short and the rest of the window silence: nothing flashes.
    std::vector<std::uint8_t> first(4, kSilentSample);
    // Four samples are analysed together with the rest of the window, which is still silence.
    SoundBlockReport report = control.processBlock(first, milliseconds(1), desk, tables, macros);
    EXPECT_TRUE(report.bandsAnalysed);
    EXPECT_EQ(report.bars, (std::array<int, kSoundBands>{}));
    for (int channel = 61; channel <= 78; ++channel)
        EXPECT_EQ(desk.level[channel], 0) << channel;

    // A quiet 1 kHz tone lights band 5 most, into both its channels.
    const auto tone = sine(1000, kAnalysisSamples, 2);
    report = control.processBlock(tone, milliseconds(30), desk, tables, macros);
    // strongest is the index of the highest bar; index 4 is the 1000 Hz centre.
    const auto strongest = std::max_element(report.bars.begin(), report.bars.end()) - report.bars.begin();
    EXPECT_EQ(strongest, 4);
    EXPECT_GT(report.bars[4], 0);
    EXPECT_EQ(desk.level[65], bandLevel(report.bars[4]));
    EXPECT_EQ(desk.level[75], bandLevel(report.bars[4]));
    EXPECT_GT(desk.level[65], desk.level[64]);

    // After a stop, the next capture starts from silence, not from the old samples.
    control.stop();
    control.start(kRate, tables);
    report = control.processBlock(first, milliseconds(1), desk, tables, macros);
    EXPECT_EQ(report.bars, (std::array<int, kSoundBands>{}));

    // With soundToLight off, no band is analysed and a level set by hand stays.
    control.soundToLight = false;
    desk.level[65] = 9;
    report = control.processBlock(tone, milliseconds(60), desk, tables, macros);
    EXPECT_FALSE(report.bandsAnalysed);
    EXPECT_EQ(desk.level[65], 9);

    settings.bands[2].channelList = "3,oops";
    control.soundToLight = true;
    report = control.processBlock(tone, milliseconds(90), desk, tables, macros);
    // settings.bands[2] is reported as band 3, counting from 1. The list is read again at each
    // block, so a change made after start is seen.
    EXPECT_EQ(report.faultyBands, std::vector<int>{3});
}

TEST_F(SoundControlTest, BeatsWithoutFadeRecallAtOnceTableAKeepsRunningOthersStop)
{
    for (int scene : {1, 2, 3})
        makeScene(scene, 500);
    for (int index : {0, 1}) {
        for (int scene : {1, 2, 3})
            addRow(index, std::to_string(scene));
    }
    // Only tables A and B follow the beat.
    settings.tablesFollowingBeat = {true, true, false, false};
    table(0).start(1);
    table(1).start(1);
    control.start(kRate, tables);
    // A silent block reaches no threshold and steps nothing.
    EXPECT_TRUE(quiet().steps.empty());

    // Four beats walk rows 1, 2 and 3 and then wrap to row 1 in both tables.
    for (int expectedRow : {1, 2, 3, 1}) {
        const SoundBlockReport report = beat();
        ASSERT_TRUE(report.beatCompleted);
        ASSERT_EQ(report.steps.size(), 2U);
        for (const auto& step : report.steps) {
            EXPECT_EQ(step.report.outcome, StepOutcome::Recalled);
            EXPECT_EQ(step.report.row, expectedRow);
        }
        EXPECT_EQ(desk.level[expectedRow], 200); // at once, in spite of the scene's fade
        // Cleared so that the next round sees only its own recall.
        desk.level[expectedRow] = 0;
        clock.advance(milliseconds(100));
    }
    EXPECT_TRUE(table(0).running());
    EXPECT_FALSE(table(1).running());
}

TEST_F(SoundControlTest, BeatsWithFadesPlayTheRowSoonAndTheTableWaitsForTheNextBeat)
{
    makeScene(1, 300);
    makeScene(2, 0);
    addRow(0, "1");
    addRow(0, "2");
    table(0).start(1);
    // With fades allowed, a beat only marks a manual step, and the row plays once the table is
    // advanced after kManualStepDelay.
    control.withoutFade = false;
    control.start(kRate, tables);

    SoundBlockReport report = beat();
    ASSERT_EQ(report.steps.size(), 1U);
    // The beat is a manual step of table A alone: its own flag, no other table's or the console's.
    EXPECT_TRUE(table(0).manualStep());
    EXPECT_FALSE(table(1).manualStep());
    EXPECT_FALSE(table(0).running());
    clock.advance(milliseconds(kManualStepDelay));
    auto advance = table(0).advance();
    ASSERT_TRUE(advance.step.has_value());
    EXPECT_EQ(advance.step->outcome, StepOutcome::Faded);
    EXPECT_EQ(advance.step->row, 1);
    // The fade runs to its end, and then nothing is due: the beats step the table.
    while (auto due = table(0).nextWakeUp()) {
        clock.advance(*due - clock.now());
        advance = table(0).advance();
        EXPECT_FALSE(advance.step.has_value());
        EXPECT_EQ(advance.fade.blink, AutoBlink::None); // a manual step's fade does not blink "Auto"
    }
    EXPECT_EQ(desk.level[1], 200);
    EXPECT_FALSE(table(0).manualStep()); // cleared when its fade ended

    // Scene 2 has fade 0, so its step is a plain recall and leaves nothing due.
    report = beat();
    clock.advance(milliseconds(kManualStepDelay));
    advance = table(0).advance();
    ASSERT_TRUE(advance.step.has_value());
    EXPECT_EQ(advance.step->outcome, StepOutcome::Recalled);
    EXPECT_EQ(advance.step->row, 2);
    EXPECT_FALSE(table(0).nextWakeUp().has_value());
}

TEST_F(SoundControlTest, AMacroRowEndsTheBeatAndMacroSwitchesFollowCompleteBeats)
{
    makeScene(5, 0);
    addRow(0, "M1", "Start");
    addRow(0, "5");
    addRow(1, "5");
    settings.tablesFollowingBeat = {true, true, false, false};
    // Slots 1 and 2 are created and disabled, so a switch of M2 can be seen.
    ASSERT_EQ(macros.createSlot(), 1);
    ASSERT_EQ(macros.createSlot(), 2);
    macros.setSlotEnabled(1, false);
    macros.setSlotEnabled(2, false);
    control.switchesMacro[1] = true; // M2
    control.start(kRate, tables);

    // Table A's first row is the macro M1. This beat runs it and ends there, so B is not stepped,
    // the beat is not complete and M2 stays off.
    SoundBlockReport report = beat();
    EXPECT_FALSE(report.beatCompleted);
    ASSERT_EQ(report.steps.size(), 1U);
    EXPECT_EQ(report.steps[0].report.outcome, StepOutcome::Macro);
    EXPECT_EQ(report.steps[0].report.macroKey, "1");
    // A is now at row 2.
    EXPECT_EQ(control.pointer(0), 2);
    EXPECT_EQ(control.pointer(1), 0); // B waits
    EXPECT_FALSE(macros.slot(2).enabled);

    // The second beat steps A to scene 5 and B to its row, completes, and switches M2 on.
    report = beat();
    EXPECT_TRUE(report.beatCompleted);
    EXPECT_EQ(report.steps.size(), 2U);
    EXPECT_TRUE(macros.slot(2).enabled);
    report = beat();
    EXPECT_FALSE(report.beatCompleted); // the macro row again
    report = beat();
    // The fourth beat completes again and switches M2 back off.
    EXPECT_FALSE(macros.slot(2).enabled);
}

TEST_F(SoundControlTest, PointersStartAtRowOneSkipBlankRowsAndReportBadCells)
{
    makeScene(1, 0);
    makeScene(2, 0);
    for (int index : {0, 2}) {
        addRow(index, "1");
        addRow(index, "");
        addRow(index, "x");
        addRow(index, "2");
    }
    settings.tablesFollowingBeat = {true, false, true, false};
    // Table C is set to start with step 1, while A keeps its place across a restart.
    table(2).startWithFirstStep = true;
    control.start(kRate, tables);
    std::vector<StepOutcome> outcomes;
    for (int count = 0; count < 3; ++count) {
        for (const auto& step : beat().steps) {
            if (step.table == 0)
                outcomes.push_back(step.report.outcome);
        }
    }
    // The blank row reports Skipped and the x row BadCell, and each takes a beat of its own.
    EXPECT_EQ(outcomes, (std::vector{StepOutcome::Recalled, StepOutcome::Skipped, StepOutcome::BadCell}));
    EXPECT_EQ(control.pointer(0), 4);
    // Only row 1 was recalled, so channel 1 is at 200.
    EXPECT_EQ(desk.level[1], 200);

    // A new start: table C (start with step 1) plays its first row again, A goes on.
    control.stop();
    control.start(kRate, tables);
    const SoundBlockReport report = beat();
    ASSERT_EQ(report.steps.size(), 2U);
    // Steps come in table order, A before C: A resumes at row 4 and C plays row 1 again.
    EXPECT_EQ(report.steps[0].report.row, 4);
    EXPECT_EQ(report.steps[1].report.row, 1);
}

} // namespace
} // namespace corvela
