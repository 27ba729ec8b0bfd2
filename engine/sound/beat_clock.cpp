/*
 * Keeps the one beat grid the desk follows. BeatEvents from TapTempo::beat or the tracker set the
 * grid through follow, and nudge shifts its phase. take hands out the beats that are due and
 * remembers the last one fired, so a new grid never fires again within half a period of it.
 * CaptureTiming maps sound time to desk time.
 */
#include "sound/beat_clock.h"

#include <algorithm>
#include <cmath>

namespace corvela {

namespace {

using Duration = Clock::Duration;

double milliseconds(Duration time)
{
    return std::chrono::duration<double, std::milli>(time).count();
}

Duration fromMilliseconds(double ms)
{
    return Duration(static_cast<long long>(std::llround(ms * 1000)));
}

} // namespace

double foldTempo(double bpm)
{
    // NaN, zero and negative tempos fail bpm > 0, and infinity could never halve into range, so
    // each of these gives 0. Other tempos keep their octave: 45 gives 90, 240 gives 120.
    if (!(bpm > 0) || !std::isfinite(bpm))
        return 0;
    while (bpm < kLowestTempo)
        bpm *= 2;
    while (bpm > kHighestTempo)
        bpm /= 2;
    return bpm;
}

// ---- BeatClock -----------------------------------------------------------------------------

Duration BeatClock::period() const
{
    return fromMilliseconds(60000.0 / bpm_);
}

void BeatClock::follow(const BeatEvent& event, Duration now)
{
    constexpr Duration kLateAllowed = std::chrono::milliseconds(30);
    const double bpm = foldTempo(event.bpm);
    source_ = event.source;
    if (bpm <= 0) {
        bpm_ = 0;
        // With no tempo there is one beat, no earlier than 30 ms before now, and take() clears it
        // once it has fired.
        next_ = std::max(event.time, now - kLateAllowed);
        return;
    }
    bpm_ = bpm;
    const Duration step = period();
    // The grid beat after the last one fired, at least half a period on from it.
    Duration after = now - kLateAllowed;
    if (lastFired_)
        after = std::max(after, *lastFired_ + step / 2);
    // This is the count of whole periods from the event to the first allowed time, rounded up, so
    // a future event's grid runs backwards too. Example: event at 1000 ms, step 500, now 2210:
    // after is 2180, 2.36 rounds up to 3, and the next beat is 2500. Had 2400 fired, after would
    // be 2650 and the next beat 3000.
    const double beats = std::ceil(milliseconds(after - event.time) / milliseconds(step));
    next_ = event.time + fromMilliseconds(beats * milliseconds(step));
}

void BeatClock::nudge(Duration tap)
{
    if (!next_)
        return;
    const Duration step = period();
    // The tap belongs to the grid beat nearest it.
    const double offset = milliseconds(tap - *next_);
    // Example: step 500, next 2500, tap 2040. The offset of -460 rounds to -1 beat, the error is
    // +40 ms, and the next beat moves 20 ms to 2520.
    const double beats = std::nearbyint(offset / milliseconds(step));
    const double error = offset - beats * milliseconds(step);
    Duration moved = *next_ + fromMilliseconds(error / 2);
    // If the pull brings it back within half a period of the beat fired, it waits one more period.
    if (lastFired_ && moved < *lastFired_ + step / 2)
        moved += step;
    next_ = moved;
}

void BeatClock::stop()
{
    next_.reset();
    lastFired_.reset();
}

std::vector<Duration> BeatClock::take(Duration now)
{
    std::vector<Duration> due;
    while (next_ && *next_ <= now) {
        due.push_back(*next_);
        lastFired_ = *next_;
        if (bpm_ > 0)
            *next_ += period();
        else
            next_.reset(); // a beat alone
    }
    return due;
}

// ---- TapTempo ------------------------------------------------------------------------------

int TapTempo::tap(Duration now)
{
    // A tap extends the run only after a finished round, with a tempo standing, later than the
    // last tap and within 1.5 fitted periods of it. During a round every tap counts, whatever its
    // spacing.
    const bool continues = interval_ > 0 && roundTaps_ == 0 && !run_.empty() && now > run_.back() &&
                           milliseconds(now - run_.back()) <= 1.5 * fittedPeriodMs_;
    if (!continues && roundTaps_ == 0)
        run_.clear();
    run_.push_back(now);
    if (!continues) {
        if (++roundTaps_ < kTapsPerRound)
            return kTapsPerRound - roundTaps_;
        roundTaps_ = 0;
        // Four taps: their mean spacing, as the desk has always taken it.
        const double spacing = milliseconds(run_.back() - run_.front()) / (kTapsPerRound - 1);
        interval_ = static_cast<int>(std::nearbyint(spacing));
        fittedPeriodMs_ = spacing;
        fittedLastMs_ = milliseconds(run_.back());
        return 0;
    }
    // A longer run: t = a + b × n through every tap of it.
    const double count = static_cast<double>(run_.size());
    double sumN = 0, sumT = 0, sumNN = 0, sumNT = 0;
    const double origin = milliseconds(run_.front());
    for (std::size_t n = 0; n < run_.size(); ++n) {
        const double x = static_cast<double>(n);
        const double t = milliseconds(run_[n]) - origin;
        sumN += x;
        sumT += t;
        sumNN += x * x;
        sumNT += x * t;
    }
    // The slope is a least-squares fit of ms from the first tap against the tap's index. The run
    // holds at least five taps here, so the divisor is positive. Example: taps at 0, 500, 1000,
    // 1500 and 2010 give slope 502 and intercept -2, which puts the last fitted beat at 2006.
    const double slope = (count * sumNT - sumN * sumT) / (count * sumNN - sumN * sumN);
    const double intercept = (sumT - slope * sumN) / count;
    fittedPeriodMs_ = slope;
    fittedLastMs_ = origin + intercept + slope * (count - 1);
    interval_ = static_cast<int>(std::nearbyint(slope));
    return 0;
}

std::optional<BeatEvent> TapTempo::beat() const
{
    if (interval_ <= 0 || fittedPeriodMs_ <= 0)
        return std::nullopt;
    return BeatEvent{fromMilliseconds(fittedLastMs_), 60000.0 / fittedPeriodMs_, BeatSource::Taps};
}

// ---- CaptureTiming -------------------------------------------------------------------------

void CaptureTiming::blockArrived(Duration soundTime, Duration arrival)
{
    constexpr Duration kRemembered = std::chrono::seconds(5);
    samples_.push_back({soundTime, arrival - soundTime});
    // Entries older than five seconds are dropped, but the latest entry always stays.
    while (samples_.size() > 1 && samples_.front().soundTime < soundTime - kRemembered)
        samples_.erase(samples_.begin());
}

Duration CaptureTiming::deskTime(Duration soundTime) const
{
    if (samples_.empty())
        return soundTime;
    Duration smallest = samples_.front().delay;
    for (const Arrival& arrival : samples_)
        smallest = std::min(smallest, arrival.delay);
    // Example: delays of 42, 38 and 55 ms with a 20 ms buffer put a sample at 1000 at 1018 on the
    // desk.
    return soundTime + smallest - bufferLatency_;
}

} // namespace corvela
