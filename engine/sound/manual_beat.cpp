/*
 * Steps the chosen sequence tables one row per beat during a manual run, and gives the run's pace
 * from the tapped tempo. start() sets the running flag that beat() checks and clears; each table's
 * row pointer lives on between beats and runs.
 */
#include "sound/manual_beat.h"

#include <algorithm>
#include <cmath>

namespace corvela {

int ManualBeat::beatInterval() const
{
    // The tapped interval is held to at least kShortestBeatInterval: a tapped 20 ms gives 30 ms.
    return std::max(tapper.interval(), kShortestBeatInterval);
}

bool ManualBeat::start()
{
    if (running_)
        return false;
    running_ = true;
    return true;
}

std::vector<ManualBeat::Step> ManualBeat::beat(const std::array<SequenceTable*, kSequenceTables>& tables)
{
    std::vector<Step> steps;
    // The loop also tests running_, so once a table ends the run, the tables after it are not
    // stepped on this beat.
    for (int index = 0; index < kSequenceTables && running_; ++index) {
        SequenceTable* table = tables[static_cast<std::size_t>(index)];
        if (!stepsTable[static_cast<std::size_t>(index)] || table == nullptr)
            continue;
        int& pointer = pointers_[static_cast<std::size_t>(index)];
        // Resetting a pointer that is 0 (no beat yet) or past the last row is the wrap: with 3
        // rows, pointer 4 becomes 1.
        if (pointer < 1 || pointer > static_cast<int>(table->rows.size()))
            pointer = 1;
        Step step{index, {}};
        step.report.row = pointer;
        const SequenceRow* row = table->rows.empty() ? nullptr : &table->rows[static_cast<std::size_t>(pointer - 1)];
        // A scene of only spaces, or of nothing at all, counts as empty.
        if (row == nullptr || row->scene.find_first_not_of(' ') == std::string::npos) {
            running_ = false; // nothing to play: the run ends, as an empty cell says
            step.report.outcome = StepOutcome::Skipped;
        } else if (!table->sceneOfRow(pointer)) {
            running_ = false;
            step.report = table->badSceneCell(pointer);
        } else {
            step.report = table->recallRow(pointer);
            ++pointer;
        }
        steps.push_back(step);
    }
    return steps;
}

} // namespace corvela
