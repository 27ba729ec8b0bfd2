#pragma once
// The tempo tapped on the space bar and the run that steps the chosen sequence tables one row
// per beat, each row's scene put on the output at once. The window's timer calls beat().

#include "app/clock.h"
#include "scenes/sequence_table.h"

#include <array>
#include <optional>
#include <vector>

namespace corvela {

inline constexpr int kTapsPerRound = 4;
// Beats closer than one output tick could not be seen; an untapped tempo runs at this pace.
inline constexpr int kShortestBeatInterval = 30; // ms

// Taps of one round of four: the interval is the mean spacing of taps 1 to 4.
class BeatTapper {
public:
    // Taps still wanted after this one (3, 2, 1), or 0 when the round is complete.
    int tap(Clock::Duration now);
    int tapsGiven() const { return taps_; }
    // ms, halves to even; 0 until a round was completed.
    int interval() const { return interval_; }

private:
    int taps_ = 0;
    Clock::Duration firstTap_{0};
    int interval_ = 0;
};

class ManualBeat {
public:
    // Table A is stepped unless the operator chooses otherwise.
    std::array<bool, kSequenceTables> stepsTable{true, false, false, false};
    BeatTapper tapper;

    // The pace of the run's timer.
    int beatInterval() const;
    bool running() const { return running_; }
    // A second start while running changes nothing.
    bool start();
    void stop() { running_ = false; }

    struct Step {
        int table = 0;
        StepReport report;
    };
    // One beat: each chosen table stops its own run, plays the row its pointer names and moves
    // the pointer on, wrapping after the last row. An empty or bad scene cell ends the run
    // there; the reports of the tables stepped so far come back with it.
    std::vector<Step> beat(const std::array<SequenceTable*, kSequenceTables>& tables);

    // The row a table plays at its next beat; 0 before its first.
    int pointer(int table) const { return pointers_[static_cast<std::size_t>(table)]; }

private:
    bool running_ = false;
    std::array<int, kSequenceTables> pointers_{};
};

} // namespace corvela
