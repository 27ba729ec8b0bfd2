#pragma once
// The tempo tapped on the space bar and the run that steps the chosen sequence tables one row
// per beat, each row's scene put on the output at once. The taps set the program's beat clock
// (sound/beat_clock.h), whose beats call beat().

#include "app/clock.h"
#include "scenes/sequence_table.h"
#include "sound/beat_clock.h"

#include <array>
#include <optional>
#include <vector>

namespace corvela {


// Beats closer than one output tick could not be seen; an untapped tempo runs at this pace.
inline constexpr int kShortestBeatInterval = 30; // ms

class ManualBeat {
public:
    // Table A is stepped unless the operator chooses otherwise.
    std::array<bool, kSequenceTables> stepsTable{true, false, false, false};
    TapTempo tapper;

    // The pace of a run without a tapped tempo.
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
