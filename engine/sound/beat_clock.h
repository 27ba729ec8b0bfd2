#pragma once
// The one beat the desk follows. Sources (the beat tracker, taps on the space bar, a MIDI clock)
// tell it where a beat lies and at what tempo; whatever the beat drives (sequence table steps,
// macros) asks it for the next beat and takes the beats that have come due. Times are on the
// caller's clock (the program's steady clock; sound time in the command-line tracker).

#include "app/clock.h"

#include <optional>
#include <vector>

namespace corvela {

enum class BeatSource { Taps, Tracker, Midi };

// A source's word: a beat at `time` (past or future), at `bpm` beats a minute.
struct BeatEvent {
    Clock::Duration time{0};
    double bpm = 0;
    BeatSource source = BeatSource::Taps;
};

inline constexpr int kTapsPerRound = 4;
inline constexpr double kLowestTempo = 60;  // BPM
inline constexpr double kHighestTempo = 200;

// A tempo folded into 60-200 BPM by halving or doubling; 0 stays 0.
double foldTempo(double bpm);

class BeatClock {
public:
    // A source's beat: the clock's grid becomes time + k × period. The next beat is the grid's
    // beat after the last one fired (never a second beat within half a period of it) that is
    // not already past at `now` (a beat a little late still comes). A beat whose source knows
    // no tempo yet (the first of a MIDI clock) comes alone: one beat, none after it.
    void follow(const BeatEvent& event, Clock::Duration now);
    // A tap during a run keeps the tempo and pulls the phase halfway to the tap.
    void nudge(Clock::Duration tap);
    // No more beats until a source speaks again (the tracker lost the beat, a MIDI stop).
    void stop();

    bool running() const { return next_.has_value(); }
    double bpm() const { return bpm_; }
    BeatSource source() const { return source_; }
    std::optional<Clock::Duration> nextBeat() const { return next_; }
    // The beats due by `now`, each at its own time, in order; the clock moves past them.
    std::vector<Clock::Duration> take(Clock::Duration now);

private:
    Clock::Duration period() const;

    std::optional<Clock::Duration> next_;
    std::optional<Clock::Duration> lastFired_;
    double bpm_ = 0;
    BeatSource source_ = BeatSource::Taps;
};

// Taps on the space bar. A round of four gives the mean spacing; every further tap within a
// beat and a half of the tempo fits a least-squares line through the whole run, so a long run
// does not drift. A pause of two beats begins a new run.
class TapTempo {
public:
    // Taps still wanted in the present round (3, 2, 1), or 0 once a tempo stands.
    int tap(Clock::Duration now);
    int tapsInRound() const { return roundTaps_; }
    // ms, halves to even; 0 until four taps were given.
    int interval() const { return interval_; }
    // The fitted line's beat nearest the last tap, once a tempo stands.
    std::optional<BeatEvent> beat() const;

private:
    std::vector<Clock::Duration> run_;
    int roundTaps_ = 0;
    int interval_ = 0;
    double fittedPeriodMs_ = 0;
    double fittedLastMs_ = 0;
};

// Sound time to the desk's clock. Each block arrives some time after its last sample was
// recorded; the smallest such delay over the last seconds, less the capture buffer's own
// length, says when a sample was in the air.
class CaptureTiming {
public:
    void reset() { samples_.clear(); }
    void setBufferLatency(Clock::Duration latency) { bufferLatency_ = latency; }
    // A block whose last sample is at `soundTime` reached the desk at `arrival`.
    void blockArrived(Clock::Duration soundTime, Clock::Duration arrival);
    bool known() const { return !samples_.empty(); }
    // The desk's time of a sample at `soundTime`.
    Clock::Duration deskTime(Clock::Duration soundTime) const;
    // Capture latency measured: buffer plus the smallest delay seen beyond it.
    Clock::Duration latency() const { return bufferLatency_; }

private:
    struct Arrival {
        Clock::Duration soundTime;
        Clock::Duration delay;
    };
    std::vector<Arrival> samples_;
    Clock::Duration bufferLatency_{0};
};

} // namespace corvela
