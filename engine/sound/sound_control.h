#pragma once
// The sound control: recorded blocks drive the light. Each block feeds the band bars, whose
// levels go straight into the channels of each band's channel list, and the beat detector,
// whose beats step the chosen sequence tables one row and switch the chosen macros.

#include "app/clock.h"
#include "effects/macro_runner.h"
#include "output/desk.h"
#include "scenes/sequence_table.h"
#include "sound/band_analyser.h"
#include "sound/beat_detector.h"
#include "sound/beat_tracker.h"
#include "sound/sound_settings.h"

#include <array>
#include <optional>
#include <span>
#include <utility>
#include <string>
#include <vector>

namespace corvela {

// The rates of the rate box, by the index the settings file keeps.
inline constexpr std::array<int, kSampleRates> kSampleRateItems{48000, 44100, 41000, 22050, 11025, 2205};
inline constexpr int kHighestSampleRate = 192000;

// A band's channel list "4,9,12": the channels up to the first number below 1. A part that is
// not a number ends the list there and marks it faulty; channels above 510 are skipped.
struct BandChannels {
    std::vector<int> channels;
    bool faulty = false;
};
BandChannels readBandChannels(const std::string& list);

// The band editor's text as the band button shows it: a whole number of five digits is
// written in kHz with one decimal ("12500" becomes "12,5k"); anything else stays as typed.
std::string bandCaptionOf(const std::string& typed);
// The centre frequency a caption stands for: "12,5k" is 12500 Hz, "440" 440 Hz.
std::optional<float> frequencyOfCaption(const std::string& caption);

// Recorded bytes, however the sound system hands them over, regrouped into full analysis
// blocks. Each block is timed by the sound's own clock: the samples recorded up to its end.
class SampleBlocks {
public:
    explicit SampleBlocks(int sampleRate = 44100) : sampleRate_(sampleRate) {}
    // Calls take(block, time) for every block completed by these bytes.
    template <typename Take> void add(std::span<const std::uint8_t> bytes, Take take)
    {
        for (const std::uint8_t byte : bytes) {
            pending_.push_back(byte);
            if (pending_.size() < kAnalysisSamples)
                continue;
            recorded_ += kAnalysisSamples;
            // The block leaves the buffer before it is taken, so bytes added while it is taken
            // start the next block.
            const std::vector<std::uint8_t> block = std::exchange(pending_, {});
            take(std::span<const std::uint8_t>(block), timeOf(recorded_));
        }
    }

private:
    Clock::Duration timeOf(long long samples) const
    {
        return Clock::Duration(samples * 1'000'000 / sampleRate_);
    }

    int sampleRate_;
    long long recorded_ = 0;
    std::vector<std::uint8_t> pending_;
};

struct BeatTableStep {
    int table = 0;
    StepReport report; // Macro: the window runs the macro command as for a table's own step
};

struct SoundBlockReport {
    int peak = 0;
    int level = 0; // peak - 127
    bool bandsAnalysed = false;
    std::array<int, kSoundBands> bars{};
    std::vector<int> faultyBands; // 1..8: channel lists with a part that is not a number
    BeatVerdict beat; // the threshold's verdict (threshold mode)
    // Beat tracking: what the tracker holds after this block. `trackedBeat` is in sound time.
    bool tracking = false;
    bool holdsBeat = false;
    bool silent = false;
    double bpm = 0;
    std::optional<BeatEvent> trackedBeat;
    // The beat ran to its end (a macro row ends it early).
    bool beatCompleted = false;
    std::vector<BeatTableStep> steps;
};

class SoundControl {
public:
    explicit SoundControl(SoundSettings& settings) : settings_(settings) {}

    // Options of the window that the settings file does not keep.
    bool withoutFade = true;
    bool soundToLight = true;
    std::array<bool, kMacroSlots> switchesMacro{};

    bool running() const { return running_; }
    int sampleRate() const { return sampleRate_; }
    // A new capture: fresh samples and beat count; a table that starts with step 1 plays its
    // first row at the next beat.
    void start(int sampleRate, const std::array<SequenceTable*, kSequenceTables>& tables);
    void stop();
    // Tables the beats step with their fades do not step on by themselves after a fade.
    void followBeats(const std::array<SequenceTable*, kSequenceTables>& tables) const;

    // One recorded block, timed by the sound's own clock. Does nothing while stopped. In the
    // threshold mode a block that reaches the threshold is a beat at once; in beat tracking the
    // block goes to the tracker, and the beats come from the beat clock it feeds (playBeat).
    SoundBlockReport processBlock(std::span<const std::uint8_t> block, Clock::Duration now, Desk& desk,
        const std::array<SequenceTable*, kSequenceTables>& tables, MacroRunner& macros);
    // One beat: the chosen tables step, the chosen macros switch.
    SoundBlockReport playBeat(const std::array<SequenceTable*, kSequenceTables>& tables, MacroRunner& macros);
    const BeatTracker* tracker() const { return tracker_ ? &*tracker_ : nullptr; }

    // The row of a table its next beat plays; 0 before the first.
    int pointer(int table) const { return pointers_[static_cast<std::size_t>(table)]; }
    const SampleHistory& history() const { return history_; }

private:
    void analyseBands(SoundBlockReport& report, Desk& desk) const;
    void beat(SoundBlockReport& report, const std::array<SequenceTable*, kSequenceTables>& tables, MacroRunner& macros);

    SoundSettings& settings_;
    bool running_ = false;
    int sampleRate_ = 44100;
    SampleHistory history_;
    BeatDetector detector_;
    std::optional<BeatTracker> tracker_;
    std::array<int, kSequenceTables> pointers_{};
};

// The beats the desk fires for a whole recording (unsigned 8-bit mono), block by block as the
// sound control takes them: in the threshold mode when a block reaches the threshold; in beat
// tracking on the beat clock, each beat at its time unless it was due before the block that
// predicts it could arrive (`latency` after the block's last sample). Times in sound time.
struct FiredBeat {
    Clock::Duration time{0};
    double bpm = 0; // the clock's tempo; 0 in the threshold mode
};
std::vector<FiredBeat> fireBeats(std::span<const std::uint8_t> samples, int sampleRate, const SoundSettings& settings,
    Clock::Duration latency);

} // namespace corvela
