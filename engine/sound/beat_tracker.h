#pragma once
// Follows the beat of recorded music. The sound is cut into hops of about 10 ms; each hop's
// energy in three bands (kick below 150 Hz, snare body 150-2000 Hz, above 2000 Hz) is taken in
// dB, so the rise from one hop to the next (the onset strength) is the same for a quiet song
// as for a loud one. The tempo is the onset strength's strongest periodicity over the last
// seconds (its multiples agreeing, a faster periodicity at half the period counting against
// it, 60-200 BPM preferred around 120); the phase is where a comb of that period, laid over
// the last beats, meets the most onset strength. The beat carries on through a break for a
// bar or two.

#include "app/clock.h"
#include "sound/beat_clock.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace corvela {

struct BeatTrackerSettings {
    int holdBars = 2; // bars of four beats carried through a break
    bool operator==(const BeatTrackerSettings&) const = default;
};

class BeatTracker {
public:
    explicit BeatTracker(int sampleRate, BeatTrackerSettings settings = {});

    // Unsigned 8-bit samples (silence 128), recorded straight after the ones before.
    void push(std::span<const std::uint8_t> samples);
    // The same as samples -1..1.
    void push(std::span<const float> samples);

    // Sound time: the end of the last sample taken.
    Clock::Duration time() const;
    // The tracker knows tempo and phase and has heard onsets within the hold.
    bool holdsBeat() const { return holds_; }
    // The tempo found (0 before one is).
    double bpm() const { return bpm_; }
    // The latest beat (sound time) with its tempo, while the beat is held.
    std::optional<BeatEvent> beat() const;
    // The input has been silent for a second or more.
    bool silent() const;
    int sampleRate() const { return rate_; }

private:
    struct Biquad {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        double z1 = 0, z2 = 0;
        double run(double x)
        {
            const double y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };
    static constexpr int kBands = 3;

    void sample(double x);
    void endHop();
    void estimateTempo();
    void estimatePhase();
    double envelopeAt(double framesBack) const;
    double envelopeAt(const std::vector<float>& envelope, double framesBack) const;
    // Normalised autocorrelation of the last `window` frames: of the cymbals, or of the rest.
    std::vector<double> autocorrelation(bool cymbalsOnly, std::size_t window, std::size_t lags) const;

    int rate_;
    BeatTrackerSettings settings_;
    int hop_;             // samples
    double framesPerSecond_;
    Biquad low_, midHigh_, midLow_, high_;
    std::array<double, kBands> energy_{};
    std::array<double, kBands> lastLevel_{};
    int inHop_ = 0;
    long long samples_ = 0;
    long long frames_ = 0;

    std::vector<float> envelope_; // onset strength, a ring of the last seconds
    std::vector<float> cymbalEnvelope_; // its part above 2000 Hz
    double meanOnset_ = 0;        // running mean over the last seconds
    long long lastStrongOnset_ = -1000000;
    long long lastSound_ = -1000000;

    double periodFrames_ = 0; // 0: no tempo yet
    double bpm_ = 0;
    double phaseFrames_ = 0; // frames back from now to the latest beat
    bool phaseKnown_ = false;
    bool holds_ = false;
};

// What is wrong with a recording as beat input: nothing, or a reason.
enum class RecordingFault { None, Silent, DcOffset, Clipped };
RecordingFault checkRecording(std::span<const float> samples);

} // namespace corvela
