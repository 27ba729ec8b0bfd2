// Runs a WAV file through the sound control as the desk does and prints the beats it would fire,
// one time in seconds a line. The sound is first made what the desk records (unsigned 8-bit
// mono at the file's rate), unless --raw is given.
//
//   beat_track [--mode beat|threshold] [--threshold N] [--interval MS] [--hold BARS]
//              [--latency MS] [--raw] [--bpm] file.wav
//
// --latency: how long a recorded block takes to reach the desk; a beat can be fired only once
// the block that predicts it has arrived. --bpm adds the clock's tempo after each beat time.

#include "sound/beat_clock.h"
#include "sound/sound_control.h"

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace corvela;

// Prints the message to stderr after a "beat_track: " prefix and returns 1, so each error path can
// end main with `return fail(...)` and exit with status 1.
int fail(const std::string& message)
{
    std::fprintf(stderr, "beat_track: %s\n", message.c_str());
    return 1;
}

// Goes through fail, so a bad or missing argument also exits with status 1 after the usage line.
int usage()
{
    return fail("usage: beat_track [--mode beat|threshold] [--threshold N] [--interval MS] [--hold BARS] "
                "[--latency MS] [--raw] [--bpm] file.wav");
}

// Converts through std::chrono::duration<double>, so the result is fractional seconds whatever
// tick Clock::Duration counts.
double seconds(Clock::Duration time)
{
    return std::chrono::duration<double>(time).count();
}

} // namespace

int main(int argc, char** argv)
{
    // Defaults when no option is given: beat tracking, at least 250 ms between beats, threshold
    // -30, and 40 ms latency.
    SoundSettings settings;
    settings.mode = BeatMode::Tracking;
    settings.minimumBeatInterval = 250;
    settings.threshold = -30;
    bool raw = false;
    bool showTempo = false;
    double latencyMs = 40;
    std::string path;
    for (int n = 1; n < argc; ++n) {
        const std::string option = argv[n];
        // The number lambda and --mode consume the value with ++n, so the loop then skips past it;
        // an option at the end with nothing after it is refused.
        const bool hasValue = n + 1 < argc;
        auto number = [&](double low, double high, double& out) {
            if (!hasValue)
                return false;
            char* end = nullptr;
            out = std::strtod(argv[++n], &end);
            // Accepts the value only if strtod read something, read all of it, and it lies in
            // [low, high]; "40ms" fails because end stops at 'm'.
            return end != argv[n] && *end == '\0' && out >= low && out <= high;
        };
        double value = 0;
        // --mode with no value after it falls through to the last branch and so to usage.
        if (option == "--mode" && hasValue) {
            const std::string mode = argv[++n];
            if (mode == "beat")
                settings.mode = BeatMode::Tracking;
            else if (mode == "threshold")
                settings.mode = BeatMode::Threshold;
            else
                return usage();
        } else if (option == "--threshold") {
            if (!number(-130, 10, value))
                return usage();
            // The cast truncates toward zero, so --threshold -30.7 gives -30.
            settings.threshold = static_cast<int>(value);
        } else if (option == "--interval") {
            if (!number(50, 2000, value))
                return usage();
            settings.minimumBeatInterval = static_cast<int>(value);
        } else if (option == "--hold") {
            if (!number(0, kLongestHoldBars, value))
                return usage();
            settings.tracker.holdBars = static_cast<int>(value);
        } else if (option == "--latency") {
            if (!number(0, 2000, latencyMs))
                return usage();
        } else if (option == "--raw") {
            raw = true;
        } else if (option == "--bpm") {
            showTempo = true;
        } else if (!option.starts_with("--") && path.empty()) {
            path = option;
        } else {
            return usage();
        }
    }
    if (path.empty())
        return usage();

    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return fail(path + ": cannot read it as sound: " + sf_strerror(nullptr));
    if (info.samplerate < 8000 || info.samplerate > kHighestSampleRate) {
        sf_close(file);
        return fail(path + ": sample rate " + std::to_string(info.samplerate) + " Hz is outside 8000-192000 Hz");
    }
    // libsndfile returns frames interleaved, so the buffer holds frames × channels floats.
    std::vector<float> frames(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    if (read != info.frames)
        return fail(path + ": the file ends before its last sample");
    std::vector<float> mono(static_cast<std::size_t>(info.frames));
    // Downmixes by averaging the channels: stereo 0.5 and -0.1 give 0.2.
    for (std::size_t frame = 0; frame < mono.size(); ++frame) {
        float sum = 0;
        for (int channel = 0; channel < info.channels; ++channel)
            sum += frames[frame * static_cast<std::size_t>(info.channels) + static_cast<std::size_t>(channel)];
        mono[frame] = sum / static_cast<float>(info.channels);
    }
    // Refuses input the tracker cannot judge before any tracking starts.
    switch (checkRecording(mono)) {
    case RecordingFault::Silent:
        return fail(path + ": the recording is silent");
    case RecordingFault::DcOffset:
        return fail(path + ": the recording has a DC offset (its mean is far from zero)");
    case RecordingFault::Clipped:
        return fail(path + ": the recording is clipped (samples at full scale)");
    case RecordingFault::None:
        break;
    }

    const int rate = info.samplerate;
    // The multiplication by 1000 here and by 1'000'000 below both treat Clock::Duration as
    // microseconds: 40 ms becomes 40000.
    const auto latency = Clock::Duration(static_cast<long long>(latencyMs * 1000));
    std::vector<Clock::Duration> fired;
    std::vector<double> tempi;
    if (raw) {
        // The tracker alone on the file's own samples, fed in blocks of the desk's size.
        BeatTracker tracker(rate, settings.tracker);
        BeatClock clock;
        // Feeds blocks of kAnalysisSamples; the last block may be shorter.
        for (std::size_t offset = 0; offset < mono.size(); offset += kAnalysisSamples) {
            const std::size_t count = std::min<std::size_t>(kAnalysisSamples, mono.size() - offset);
            tracker.push(std::span<const float>(mono).subspan(offset, count));
            // The time the desk would hold this block: the tracker's time plus the latency.
            const Clock::Duration arrived = tracker.time() + latency;
            // While the tracker has no beat, the clock is stopped, so no beats fire during a loss
            // of tracking.
            if (const auto beat = tracker.beat())
                clock.follow(*beat, arrived);
            else
                clock.stop();
            // When the following block would arrive, e.g. a 1024-sample block at 44100 Hz adds
            // 23219 µs; beats due before then are taken now.
            const Clock::Duration nextArrival = arrived + Clock::Duration(kAnalysisSamples * 1'000'000LL / rate);
            for (const Clock::Duration beat : clock.take(nextArrival)) {
                // A beat predicted before this block arrived cannot fire earlier, so it fires at
                // the arrival time.
                fired.push_back(std::max(beat, arrived));
                // One tempo is pushed per beat, so tempi stays index-aligned with fired for the
                // printout.
                tempi.push_back(clock.bpm());
            }
        }
    } else {
        // Maps [-1, 1] to unsigned 8 bit around 128 with rounding and clamping: 0 gives 128, -1.0
        // gives 0, and 1.0 gives 256, clamped to 255.
        std::vector<std::uint8_t> samples(mono.size());
        for (std::size_t n = 0; n < mono.size(); ++n)
            samples[n] = static_cast<std::uint8_t>(std::clamp(std::lround(128 + mono[n] * 128.0F), 0L, 255L));
        // fireBeats runs the desk's whole path on the 8-bit samples with the same latency and
        // settings.
        for (const FiredBeat& beat : fireBeats(samples, rate, settings, latency)) {
            fired.push_back(beat.time);
            tempi.push_back(beat.bpm);
        }
    }
    for (std::size_t n = 0; n < fired.size(); ++n) {
        if (showTempo)
            std::printf("%.4f %.2f\n", seconds(fired[n]), tempi[n]);
        else
            std::printf("%.4f\n", seconds(fired[n]));
    }
    return 0;
}
