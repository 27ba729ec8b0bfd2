/*
 * Turns a stream of samples into a tempo and a beat phase. Each sample passes through Butterworth
 * sections into three band energies. At the end of every hop, endHop turns these into a weighted
 * rise in dB, writes it and its top-band part into two rings, and notes strong onsets and sound.
 * From 1.2 s on, estimateTempo scores candidate periods on the autocorrelation of the rings every
 * 0.1 s. Once a tempo stands, estimatePhase updates every hop how many frames back the latest beat
 * lies, and beat() turns that into sound time.
 */
#include "sound/beat_tracker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvela {

namespace {

constexpr double kHopSeconds = 0.01;
constexpr double kMemorySeconds = 8;
constexpr double kTempoWindowSeconds = 6;
constexpr double kFirstTempoSeconds = 1.2;
constexpr double kTempoEverySeconds = 0.1;
constexpr double kLongestLagSeconds = 2.4;
constexpr double kMeanSeconds = 3;
// Below -50 dBFS a band counts as quiet: 8-bit capture noise makes no onsets.
constexpr double kFloorDb = -50;
constexpr double kMidTop = 1000; // Hz
// Sound above -42 dBFS in a band: more than 8-bit capture noise (about -44 dBFS).
constexpr double kSoundDb = -42;
constexpr double kStrongOnsetDb = 6;
constexpr std::array<double, 3> kBandWeights{1.0, 0.8, 0.5};
// The kick and the snare say where the beat is; cymbals, often twice as fast, only help.
constexpr double kCymbalTempoWeight = 0.25;
// A tempo near the one found wins over a new one only when clearly weaker.
constexpr double kKeepTempoBonus = 1.15;
constexpr double kHalfPeriodPenalty = 0.0;
constexpr double kPreferredPeriodSeconds = 0.6; // 100 BPM
constexpr double kPreferenceOctaves = 1.0;
constexpr int kCombBeats = 8;
constexpr double kCombDecay = 0.85;
// Where in its hop a rise of energy lies on average.
constexpr double kOnsetInHop = 0.3;

struct Coefficients {
    double b0, b1, b2, a1, a2;
};

// Second-order Butterworth sections (the audio EQ cookbook's).
Coefficients lowPass(double frequency, double rate)
{
    const double w = 2 * std::numbers::pi * std::min(frequency, 0.45 * rate) / rate;
    // alpha is sin w over 2Q with Q = 1/√2, the Butterworth value. The frequency is held below
    // 0.45 of the rate so that w stays under π. The signs of a1 and a2 suit Biquad::run, which
    // subtracts them.
    const double alpha = std::sin(w) / (2 * std::numbers::sqrt2 / 2);
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    return {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

Coefficients highPass(double frequency, double rate)
{
    const double w = 2 * std::numbers::pi * std::min(frequency, 0.45 * rate) / rate;
    const double alpha = std::sin(w) / (2 * std::numbers::sqrt2 / 2);
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

template <typename Filter> void set(Filter& filter, const Coefficients& c)
{
    filter.b0 = c.b0;
    filter.b1 = c.b1;
    filter.b2 = c.b2;
    filter.a1 = c.a1;
    filter.a2 = c.a2;
}

// Between the samples by a cubic through the four nearest (Catmull-Rom), so a peak between two
// lags is found where it is, not drawn to the nearer lag.
double interpolated(const std::vector<double>& values, double at)
{
    // The cubic needs the values from index - 1 to index + 2, so outside that range it gives 0. At
    // a whole lag it returns that lag's own value.
    if (at < 1 || at + 2 >= static_cast<double>(values.size()))
        return 0;
    const auto index = static_cast<std::size_t>(at);
    const double t = at - static_cast<double>(index);
    const double p0 = values[index - 1], p1 = values[index], p2 = values[index + 1], p3 = values[index + 2];
    return p1 + 0.5 * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
}

} // namespace

BeatTracker::BeatTracker(int sampleRate, BeatTrackerSettings settings)
    : rate_(std::max(sampleRate, 1)), settings_(settings)
{
    // Example: 44100 Hz gives hops of 441 samples, 100 frames a second and rings of 800 frames.
    // 11025 Hz gives hops of 110 samples and about 100.2 frames a second.
    hop_ = std::max(1, static_cast<int>(std::lround(rate_ * kHopSeconds)));
    framesPerSecond_ = static_cast<double>(rate_) / hop_;
    set(low_, lowPass(150, rate_));
    set(midHigh_, highPass(150, rate_));
    set(midLow_, lowPass(kMidTop, rate_));
    set(high_, highPass(kMidTop, rate_));
    envelope_.assign(static_cast<std::size_t>(std::ceil(kMemorySeconds * framesPerSecond_)), 0.0F);
    cymbalEnvelope_ = envelope_;
    lastLevel_.fill(kFloorDb);
}

void BeatTracker::push(std::span<const std::uint8_t> samples)
{
    for (const std::uint8_t value : samples)
        sample((static_cast<int>(value) - 128) / 128.0);
}

void BeatTracker::push(std::span<const float> samples)
{
    for (const float value : samples)
        sample(value);
}

Clock::Duration BeatTracker::time() const
{
    return Clock::Duration(samples_ * 1'000'000 / rate_);
}

void BeatTracker::sample(double x)
{
    const double low = low_.run(x);
    // The middle band is the 150 Hz high-pass run into the 1000 Hz low-pass. The top band is
    // everything above 1000 Hz.
    const double mid = midLow_.run(midHigh_.run(x));
    const double high = high_.run(x);
    energy_[0] += low * low;
    energy_[1] += mid * mid;
    energy_[2] += high * high;
    ++samples_;
    if (++inHop_ == hop_)
        endHop();
}

void BeatTracker::endHop()
{
    double onset = 0;
    double cymbals = 0;
    bool sound = false;
    for (int band = 0; band < kBands; ++band) {
        const auto index = static_cast<std::size_t>(band);
        const double meanSquare = energy_[index] / hop_;
        // Adding 1e-20 keeps the logarithm finite on digital silence, and the floor keeps quiet
        // noise from counting as rises.
        const double level = std::max(10 * std::log10(meanSquare + 1e-20), kFloorDb);
        // Only rises count. Example: low rises from -38 to -30, middle falls, and top rises from
        // -45 to -40. The onset is 8 + 0 + 0.5 × 5 = 10.5, and cymbals is 2.5.
        const double rise = kBandWeights[index] * std::max(0.0, level - lastLevel_[index]);
        onset += rise;
        if (band == kBands - 1)
            cymbals = rise;
        sound = sound || level > kSoundDb;
        lastLevel_[index] = level;
        energy_[index] = 0;
    }
    inHop_ = 0;
    // This is the slot of frame frames_, written before frames_ counts it, so frames_ - 1 is
    // always the latest frame.
    const auto slot = static_cast<std::size_t>(frames_ % static_cast<long long>(envelope_.size()));
    envelope_[slot] = static_cast<float>(onset);
    cymbalEnvelope_[slot] = static_cast<float>(cymbals);
    // A running mean with a time constant of three seconds' worth of frames, which is 300 at 100
    // frames a second.
    meanOnset_ += (onset - meanOnset_) / (kMeanSeconds * framesPerSecond_);
    if (onset > kStrongOnsetDb && onset > 2 * meanOnset_)
        lastStrongOnset_ = frames_;
    if (sound)
        lastSound_ = frames_;
    ++frames_;

    const auto every = static_cast<long long>(std::lround(kTempoEverySeconds * framesPerSecond_));
    // At 100 frames a second the first estimate comes at frame 120, then one every tenth frame.
    if (frames_ >= kFirstTempoSeconds * framesPerSecond_ && frames_ % every == 0)
        estimateTempo();
    if (periodFrames_ > 0)
        estimatePhase();
    // Example: two bars at 50 frames a beat (120 BPM at 100 frames a second) hold for 400 + 75
    // frames after the last strong onset, which is 4.75 s.
    const double hold = settings_.holdBars * 4 * periodFrames_;
    // After the last hit come the bars of the break, then the beat on which the music returns.
    holds_ = periodFrames_ > 0 && phaseKnown_ && static_cast<double>(frames_ - lastStrongOnset_) <= hold + 1.5 * periodFrames_;
}

double BeatTracker::envelopeAt(double framesBack) const
{
    return envelopeAt(envelope_, framesBack);
}

double BeatTracker::envelopeAt(const std::vector<float>& envelope, double framesBack) const
{
    // framesBack 0 is the latest frame.
    const double frame = static_cast<double>(frames_ - 1) - framesBack;
    // Frames before frame 0 were never written, and more than size - 2 frames back a slot may
    // already hold a newer frame, so both read 0. The bound uses the size of envelope_, which both
    // rings share.
    if (frame < 0 || framesBack < 0 || framesBack > static_cast<double>(envelope_.size() - 2))
        return 0;
    const auto below = static_cast<long long>(frame);
    const double fraction = frame - static_cast<double>(below);
    const auto size = static_cast<long long>(envelope_.size());
    const double a = envelope[static_cast<std::size_t>(below % size)];
    // Interpolates linearly between the frame at or before the point and the next later frame.
    // Past the latest frame that value is 0, but it is reached only when the fraction is 0.
    const double b = below + 1 < frames_ ? envelope[static_cast<std::size_t>((below + 1) % size)] : 0.0;
    return a * (1 - fraction) + b * fraction;
}

std::vector<double> BeatTracker::autocorrelation(bool cymbalsOnly, std::size_t window, std::size_t lags) const
{
    const auto& envelope = cymbalsOnly ? cymbalEnvelope_ : envelope_;
    std::vector<double> x(window);
    double mean = 0;
    for (std::size_t n = 0; n < window; ++n) {
        // x runs oldest first. For the drums the cymbal part is subtracted, which leaves the low
        // and middle bands.
        x[n] = envelopeAt(envelope, static_cast<double>(window - 1 - n));
        if (!cymbalsOnly)
            x[n] -= envelopeAt(cymbalEnvelope_, static_cast<double>(window - 1 - n));
        mean += x[n];
    }
    mean /= static_cast<double>(window);
    for (double& value : x)
        value -= mean;
    std::vector<double> result(lags, 0.0);
    for (std::size_t lag = 0; lag < lags && lag < window; ++lag) {
        double sum = 0;
        for (std::size_t n = 0; n + lag < window; ++n)
            sum += x[n] * x[n + lag];
        // Each sum is divided by the number of pairs in it, so long lags are not shrunk for having
        // fewer. Lags at or beyond the window stay 0.
        result[lag] = sum / static_cast<double>(window - lag);
    }
    // Scaled so that lag 0 is 1. A flat window is left at 0 and tells estimateTempo there are no
    // onsets.
    if (result[0] > 1e-9) {
        const double zero = result[0];
        for (double& value : result)
            value /= zero;
    }
    return result;
}

void BeatTracker::estimateTempo()
{
    const auto window = static_cast<std::size_t>(std::min<double>(static_cast<double>(frames_), kTempoWindowSeconds * framesPerSecond_));
    // Example at 100 frames a second: after 6 s the window is 600 frames and lags reach 240 (2.4
    // s). At the first estimate, 120 frames give lags up to 72, and the 4 extra lags give the
    // cubic its neighbours.
    const double span = std::min(kLongestLagSeconds * framesPerSecond_, static_cast<double>(window) * 0.6);
    const auto lags = static_cast<std::size_t>(span) + 4;
    // Kick and snare, and the cymbals apart.
    const std::vector<double> drums = autocorrelation(false, window, lags);
    const std::vector<double> cymbals = autocorrelation(true, window, lags);
    if (drums[0] <= 1e-9 && cymbals[0] <= 1e-9)
        return; // no onsets to go by: the tempo found stays

    const double shortest = framesPerSecond_ * 60 / kHighestTempo;
    const double longest = framesPerSecond_ * 60 / kLowestTempo;
    double best = 0;
    double bestScore = 0;
    for (double period = shortest; period <= longest; period += 0.05) {
        // Example: with span 240, period 50 sums the lags 50, 100, 150 and 200. Dividing by √4
        // keeps short periods from winning just by having more multiples.
        const int multiples = std::max(1, static_cast<int>(span / period));
        double drumSum = 0;
        double cymbalSum = 0;
        for (int k = 1; k <= multiples; ++k) {
            drumSum += interpolated(drums, k * period);
            cymbalSum += interpolated(cymbals, k * period);
        }
        // Drums twice as fast as this period say it is half the tempo.
        double score = (drumSum + kCymbalTempoWeight * cymbalSum) / std::sqrt(multiples) -
                       kHalfPeriodPenalty * std::max(0.0, interpolated(drums, period / 2));
        const double octaves = std::log2(period / (kPreferredPeriodSeconds * framesPerSecond_));
        // A weight one octave wide around 60 frames on a log scale. A period of 30 frames (200
        // BPM) keeps exp(-0.5) ≈ 0.61 of its score, and 100 frames keeps about 0.76.
        score *= std::exp(-0.5 * octaves * octaves / (kPreferenceOctaves * kPreferenceOctaves));
        // A period within 4% of the standing one gains 15%, so the tempo does not flip between
        // near ties.
        if (periodFrames_ > 0 && std::abs(period / periodFrames_ - 1) < 0.04)
            score *= kKeepTempoBonus;
        if (score > bestScore) {
            bestScore = score;
            best = period;
        }
    }
    if (best <= 0 || bestScore < 0.05)
        return;
    periodFrames_ = best;
    bpm_ = 60 * framesPerSecond_ / best;
}

void BeatTracker::estimatePhase()
{
    const double period = periodFrames_;
    const auto candidates = static_cast<int>(std::ceil(period));
    // After one more hop the latest beat lies one frame further back, and past a whole period a
    // new beat has come. Example: period 50, phase 49.6 gives 0.6.
    const double predicted = std::fmod(phaseFrames_ + 1, period);
    const double history = static_cast<double>(std::min<long long>(frames_, static_cast<long long>(envelope_.size()) - 2));
    std::vector<double> scores(static_cast<std::size_t>(candidates), 0.0);
    double total = 0;
    for (int phase = 0; phase < candidates; ++phase) {
        double score = 0;
        double weight = 1;
        for (int k = 0; k < kCombBeats; ++k, weight *= kCombDecay) {
            const double back = phase + k * period;
            if (back + 1 > history)
                break;
            // Reads up to eight beats back, each weighted 0.85 of the one before. Each beat reads
            // its own frame and half of each neighbour, so a beat that falls between frames still
            // scores.
            score += weight * (0.5 * envelopeAt(back - 1) + envelopeAt(back) + 0.5 * envelopeAt(back + 1));
        }
        scores[static_cast<std::size_t>(phase)] = score;
        total += score;
    }
    // With no strong onset ever heard, the gap is also over two periods, so the phase only runs
    // on.
    const double mean = total / candidates;
    // In a break the comb sees only the last few hits, off-beats among them: the beat goes on
    // as it went.
    if (mean <= 1e-9 || static_cast<double>(frames_ - lastStrongOnset_) > 2 * period) {
        phaseFrames_ = predicted;
        return;
    }
    double bestScore = -1;
    int best = 0;
    for (int phase = 0; phase < candidates; ++phase) {
        double distance = std::abs(phase - predicted);
        distance = std::min(distance, period - distance);
        const double spread = 0.08 * period;
        // Once a phase stands, candidates near the predicted one gain up to 30%, falling off with
        // a spread of 8% of the period. The distance is taken round the period.
        const double continuity = phaseKnown_ ? 1 + 0.3 * std::exp(-0.5 * distance * distance / (spread * spread)) : 1;
        const double score = scores[static_cast<std::size_t>(phase)] * continuity;
        if (score > bestScore) {
            bestScore = score;
            best = phase;
        }
    }
    if (scores[static_cast<std::size_t>(best)] < 1.3 * mean) {
        phaseFrames_ = predicted; // no clear beat in what was heard: keep going
        return;
    }
    // The peak between its neighbours.
    double refined = best;
    if (best > 0 && best + 1 < candidates) {
        const double left = scores[static_cast<std::size_t>(best - 1)];
        const double middle = scores[static_cast<std::size_t>(best)];
        const double right = scores[static_cast<std::size_t>(best + 1)];
        // Moves to the vertex of the parabola through the three scores, but only at a peak and by
        // at most half a frame. Example: scores 2, 4, 3 give a curve of -3 and a shift of +0.167.
        // The first and last candidates are not refined.
        const double curve = left - 2 * middle + right;
        if (curve < 0)
            refined += std::clamp(0.5 * (left - right) / curve, -0.5, 0.5);
    }
    phaseFrames_ = refined;
    phaseKnown_ = true;
}

std::optional<BeatEvent> BeatTracker::beat() const
{
    if (!holds_)
        return std::nullopt;
    const double frame = static_cast<double>(frames_ - 1) - phaseFrames_;
    // The beat's frame starts frames_ - 1 - phase hops in, and 0.3 of a hop is added. Example:
    // frames_ 1000, phase 12.4, hop 441 at 44100 Hz: (987.6 + 0.3) × 0.01 = 9.879 s.
    const double seconds = (frame + kOnsetInHop) * hop_ / rate_;
    return BeatEvent{Clock::Duration(static_cast<long long>(std::llround(seconds * 1e6))), bpm_, BeatSource::Tracker};
}

bool BeatTracker::silent() const
{
    // lastSound_ starts far in the past, so the tracker reads silent until a hop goes above -42
    // dB.
    return static_cast<double>(frames_ - lastSound_) > framesPerSecond_;
}

RecordingFault checkRecording(std::span<const float> samples)
{
    if (samples.empty())
        return RecordingFault::Silent;
    double sum = 0;
    double squares = 0;
    std::size_t clipped = 0;
    for (const float value : samples) {
        sum += value;
        squares += static_cast<double>(value) * value;
        clipped += std::abs(value) >= 0.999F ? 1 : 0;
    }
    const double count = static_cast<double>(samples.size());
    const double mean = sum / count;
    // A variance of 1e-6 is an RMS of 0.001. Near-constant input counts as a DC offset if its mean
    // passes 0.01, and as silence otherwise.
    const double variance = std::max(0.0, squares / count - mean * mean);
    // Below -60 dBFS of sound there is nothing to follow.
    if (variance < 1e-6)
        return std::abs(mean) > 0.01 ? RecordingFault::DcOffset : RecordingFault::Silent;
    if (std::abs(mean) > 0.1)
        return RecordingFault::DcOffset;
    // More than 0.1% of samples at full scale, which is over 48 in 48 000.
    if (static_cast<double>(clipped) / count > 0.001)
        return RecordingFault::Clipped;
    return RecordingFault::None;
}

} // namespace corvela
