/*
 * Runs and edits one sequence table. start, "Step" and stepToRow set a step deadline; advance()
 * plays due fade ticks and steps; playStep reads the row under the step pointer, parses its cells,
 * and then either starts the table's crossfade or recalls the scene straight onto the desk. The
 * two deadlines live in stepDue_ and fadeDue_. fadeEnded and rearm set the next step from
 * stepTime_, so the dwell counts from when a step was due. Editing methods change the rows, write
 * typed times through to the scene store and mark the table unsaved. General fade and dwell times
 * rewrite rows down to the first blank scene cell and keep each scene's own time in a backup map
 * to give back.
 */
#include "scenes/sequence_table.h"

#include "files/line_text.h"
#include "files/text_file.h"

#include <algorithm>
#include <limits>

namespace corvela {

namespace {

using std::chrono::milliseconds;


// A time cell: 0 or more ms.
std::optional<int> timeOf(const std::string& cell)
{
    // The upper check keeps a value too large for int from being narrowed; negative numbers and
    // text give no time.
    const auto time = parseInteger(cell);
    if (!time || *time < 0 || *time > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*time);
}

} // namespace

// fadeManualStep_ is declared before fade_, so the flag is already constructed when the crossfade
// is built with it; swapping the two fields would change that.
SequenceTable::SequenceTable(int table, SceneStore& store, Desk& desk, const Clock& clock)
    : table_(table), store_(store), desk_(desk), clock_(clock), fade_(store, desk, clock, fadeManualStep_)
{
    fade_.useSequenceRules();
}

// ---- Running ---------------------------------------------------------------------------------

void SequenceTable::takeIntervalFromRow(int chosenRow)
{
    // A chosen row outside 1..size() falls back to row 1.
    if (chosenRow < 1 || chosenRow > static_cast<int>(rows.size()))
        chosenRow = 1;
    if (rows.empty() || isBlank(rows[static_cast<std::size_t>(chosenRow - 1)].dwellTime)) {
        stepInterval_ = kFirstStepInterval;
        return;
    }
    // A dwell of 0 or an unreadable dwell cell leaves the previous interval in place, unlike a
    // blank cell, which resets it to 100 ms.
    const auto dwell = timeOf(rows[static_cast<std::size_t>(chosenRow - 1)].dwellTime);
    if (dwell && *dwell > 0)
        stepInterval_ = *dwell;
}

void SequenceTable::toggle(int chosenRow)
{
    if (running_)
        stop();
    else
        start(chosenRow);
}

void SequenceTable::start(int chosenRow)
{
    // The interval must be set before the deadline below is computed from it. Without
    // startWithFirstStep the pointer resumes where the table stopped.
    takeIntervalFromRow(chosenRow);
    if (startWithFirstStep)
        stepPointer_ = 1;
    running_ = true;
    stepTime_ = clock_.now();
    stepFadeTime_ = 0;
    // The first step falls due one interval after start: a chosen row with dwell "2000" plays its
    // first step 2 s later.
    stepDue_ = stepTime_ + milliseconds(stepInterval_);
}

void SequenceTable::stop()
{
    // Both timers stop; a fade halfway stays where it is.
    running_ = false;
    stepDue_.reset();
    fadeDue_.reset();
}

void SequenceTable::stepOnce()
{
    // running_ is left alone, so on a stopped table rearm and fadeEnded clear the step deadline
    // after this one step.
    fadeManualStep_ = true;
    stepTime_ = clock_.now();
    stepFadeTime_ = 0;
    stepDue_ = stepTime_ + milliseconds(kManualStepDelay);
}

void SequenceTable::stepToRow(int row)
{
    // A fade under way goes on until the row's own step replaces it.
    running_ = false;
    // An out-of-range row is not rejected here; playStep resets it to row 1.
    stepPointer_ = row;
    stepOnce();
}

SequenceAdvance SequenceTable::advance(Clock::Duration early)
{
    SequenceAdvance result;
    const Clock::Duration now = clock_.now();
    // The fade is handled first, so a fade ending here sets stepDue_ through fadeEnded, and this
    // same call can then play the step if that deadline has already passed.
    if (fadeDue_ && now + early >= *fadeDue_) {
        result.fadeTicked = true;
        result.fade = fade_.tick();
        if (result.fade.ended || !fade_.running())
            fadeEnded();
        else
            fadeDue_ = now + milliseconds(fade_.timerInterval());
    }
    if (stepDue_ && now + early >= *stepDue_)
        result.step = playStep(now);
    return result;
}

std::optional<Clock::Duration> SequenceTable::nextWakeUp() const
{
    // The window wakes for whichever deadline comes first.
    if (stepDue_ && fadeDue_)
        return std::min(*stepDue_, *fadeDue_);
    return stepDue_ ? stepDue_ : fadeDue_;
}

void SequenceTable::fadeEnded()
{
    // For example, a step due at 10000 ms with fade 2000 and interval 3000 is next due at 15000
    // ms.
    fadeDue_.reset();
    // The dwell time runs from the end of the fade; a stopped table played a single step.
    if (running_ && !stepsFollowBeats_)
        stepDue_ = stepTime_ + milliseconds(stepFadeTime_) + milliseconds(stepInterval_);
    else
        stepDue_.reset();
}

void SequenceTable::rearm(Clock::Duration from)
{
    // Only a running table arms its next step, so a stopped table ends after a manual step with
    // nothing pending.
    if (running_)
        stepDue_ = from + milliseconds(stepInterval_);
    else
        stepDue_.reset();
}

StepReport SequenceTable::playStep(Clock::Duration now)
{
    // A step more than one interval late starts the count afresh instead of catching up.
    const Clock::Duration due = *stepDue_;
    // With interval 1000 and the step due at 5000, a call at 6200 is 1200 late, so the count
    // restarts at 6200; a call at 5300 keeps 5000, and the next step falls due at 6000.
    stepTime_ = now - due >= milliseconds(std::max(stepInterval_, 1)) ? now : due;
    stepFadeTime_ = 0;
    stepDue_.reset();

    StepReport report;
    // After the last row the pointer has passed size(), and this reset wraps it to row 1, which
    // makes the table loop.
    if (stepPointer_ < 1 || stepPointer_ > static_cast<int>(rows.size()))
        stepPointer_ = 1;
    // An empty table keeps ticking at its interval and reports row 0.
    if (rows.empty()) {
        rearm(stepTime_);
        return report;
    }
    report.row = stepPointer_;
    const SequenceRow row = rows[static_cast<std::size_t>(stepPointer_ - 1)];
    ++stepPointer_;

    // A macro row changes neither the interval nor the desk; it only reports what macroRowStep
    // finds.
    if (row.isMacro()) {
        rearm(stepTime_);
        return macroRowStep(report.row);
    }
    // A bad cell still rearms the step, so a running table passes over the row instead of
    // stopping.
    auto badCell = [&](FileFault fault, std::vector<std::string> details) {
        report.outcome = StepOutcome::BadCell;
        report.fault = fault;
        report.faultDetails = std::move(details);
        rearm(stepTime_);
        return report;
    };
    // The dwell cell is read before the scene cell, so a row with a dwell time and no scene still
    // changes the interval.
    if (!isBlank(row.dwellTime)) {
        const auto dwell = timeOf(row.dwellTime);
        if (!dwell)
            return badCell(FileFault::NotATime, {row.dwellTime});
        if (*dwell > 0)
            stepInterval_ = *dwell;
    }
    if (isBlank(row.scene)) {
        report.outcome = StepOutcome::Skipped;
        rearm(stepTime_);
        return report;
    }
    const auto scene = parseInteger(row.scene);
    // The fault details carry the cell as written and the highest allowed scene number for the
    // message.
    if (!scene || !isCommandSceneNumber(*scene))
        return badCell(FileFault::NotASceneNumber, {row.scene, std::to_string(kHighestCommandScene)});
    std::optional<int> fadeTime;
    if (!isBlank(row.fadeTime)) {
        fadeTime = timeOf(row.fadeTime);
        if (!fadeTime)
            return badCell(FileFault::NotATime, {row.fadeTime});
    }
    currentScene_ = static_cast<int>(*scene);
    Scene& target = store_.scene(currentScene_);
    // A fade cell is written into the stored scene, so later recalls of that scene use it too.
    if (fadeTime)
        target.fadeTime = *fadeTime;
    report.scene = currentScene_;
    report.fadeTime = target.fadeTime;
    report.dwellTime = target.dwellTime;

    // The next step is not armed here; fadeEnded arms it once the fade is over, adding
    // stepFadeTime_.
    if (target.fadeTime > 0) {
        report.outcome = StepOutcome::Faded;
        stepFadeTime_ = target.fadeTime;
        fade_.start(currentScene_);
        fadeDue_ = now + milliseconds(fade_.timerInterval());
    } else {
        report.outcome = StepOutcome::Recalled;
        recall(currentScene_);
        rearm(stepTime_);
    }
    return report;
}

void SequenceTable::recall(int scene)
{
    const Scene& source = store_.scene(scene);
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        // Only channels that are members of the scene and whose sequence permit is 1 change.
        if (source.isMember(channel) && desk_.sequencePermit[channel] == 1)
            desk_.level[channel] = static_cast<std::uint8_t>(desk_.levelForPosition(channel, source.value[channel]));
    }
    fade_.shortenFor(source.fadeTime);
}

StepReport SequenceTable::recallRow(int row, RecallRun run)
{
    StepReport report;
    // Out-of-range, blank and macro rows return a report with outcome None before anything is
    // stopped.
    if (row < 1 || row > static_cast<int>(rows.size()) || isBlank(rowAt(row).scene) || rowAt(row).isMacro())
        return report;
    if (run == RecallRun::Stop)
        stop();
    report.row = row;
    const auto scene = sceneOfRow(row);
    // With a scene cell that is not a scene number the table is already stopped under
    // RecallRun::Stop, and nothing is put on the output.
    if (!scene)
        return badSceneCell(row);
    report.outcome = StepOutcome::Recalled;
    report.scene = *scene;
    report.fadeTime = store_.scene(*scene).fadeTime;
    report.dwellTime = store_.scene(*scene).dwellTime;
    recall(*scene);
    return report;
}

StepReport SequenceTable::badSceneCell(int row) const
{
    StepReport report;
    report.row = row;
    report.outcome = StepOutcome::BadCell;
    report.fault = FileFault::NotASceneNumber;
    // rows.at throws std::out_of_range for a row outside 1..size().
    report.faultDetails = {rows.at(static_cast<std::size_t>(row - 1)).scene, std::to_string(kHighestCommandScene)};
    return report;
}

StepReport SequenceTable::macroRowStep(int row) const
{
    const SequenceRow& macro = rows.at(static_cast<std::size_t>(row - 1));
    StepReport report;
    report.row = row;
    // Only the exact names "Start" and "Stop" switch a macro; the key is the second character of
    // the scene cell.
    if (macro.name == "Start" || macro.name == "Stop") {
        report.outcome = StepOutcome::Macro;
        report.macroKey = macro.scene.substr(1, 1);
        report.macroAction = macro.name;
    } else {
        report.outcome = StepOutcome::Skipped;
    }
    return report;
}

// ---- Editing ---------------------------------------------------------------------------------

SequenceRow& SequenceTable::rowAt(int row)
{
    // rows.at throws for a row outside 1..size(); callers check the range or append a row first.
    return rows.at(static_cast<std::size_t>(row - 1));
}

std::optional<int> SequenceTable::sceneOfRow(int row) const
{
    if (row < 1 || row > static_cast<int>(rows.size()))
        return std::nullopt;
    const SequenceRow& cells = rows[static_cast<std::size_t>(row - 1)];
    if (cells.isMacro())
        return std::nullopt;
    const auto scene = parseInteger(cells.scene);
    if (!scene || !isCommandSceneNumber(*scene))
        return std::nullopt;
    return static_cast<int>(*scene);
}

void SequenceTable::setRowScene(int row, const std::string& sceneCell, const std::string& nameCell)
{
    if (row < 1 || row > static_cast<int>(rows.size()) + 1)
        return;
    // The row just past the end stands for the grid's empty last row and appends a row.
    if (row == static_cast<int>(rows.size()) + 1)
        rows.emplace_back();
    SequenceRow& cells = rowAt(row);
    cells.scene = sceneCell;
    cells.name = nameCell;
    // The times are filled in only when the cell holds a valid scene number; otherwise the row
    // keeps its earlier time cells.
    if (const auto scene = sceneOfRow(row)) {
        cells.fadeTime = std::to_string(store_.scene(*scene).fadeTime);
        cells.dwellTime = std::to_string(store_.scene(*scene).dwellTime);
    }
    saved = false;
}

bool SequenceTable::completeRow(int row)
{
    const auto scene = sceneOfRow(row);
    if (!scene)
        return false;
    SequenceRow& cells = rowAt(row);
    const Scene& source = store_.scene(*scene);
    cells.name = source.name;
    cells.fadeTime = std::to_string(source.fadeTime);
    cells.dwellTime = std::to_string(source.dwellTime);
    saved = false;
    return true;
}

void SequenceTable::insertRow(int row)
{
    if (row < 1 || row > static_cast<int>(rows.size()) + 1)
        return;
    rows.insert(rows.begin() + (row - 1), SequenceRow{});
    saved = false;
}

void SequenceTable::removeRow(int row)
{
    if (row < 1 || row > static_cast<int>(rows.size()))
        return;
    rows.erase(rows.begin() + (row - 1));
    saved = false;
}

void SequenceTable::clearRows()
{
    rows.clear();
    stepPointer_ = 1;
    saved = false;
}

bool SequenceTable::takeTypedTime(int row, int column, const std::string& cell)
{
    const auto scene = sceneOfRow(row);
    const auto time = timeOf(cell);
    // Column 3 is the fade time and column 4 the dwell time. The cell keeps its text as typed, so
    // "0500" stays in the row while the store gets 500.
    if (!scene || !time || (column != 3 && column != 4))
        return false;
    SequenceRow& cells = rowAt(row);
    (column == 3 ? cells.fadeTime : cells.dwellTime) = cell;
    (column == 3 ? store_.scene(*scene).fadeTime : store_.scene(*scene).dwellTime) = *time;
    saved = false;
    return true;
}

void SequenceTable::sceneRenamed(int scene, const std::string& name)
{
    for (int row = 1; row <= static_cast<int>(rows.size()); ++row) {
        // An empty optional never equals a scene number, so macro rows and bad cells are passed
        // over. Unlike a fade time change, a rename does not mark the table unsaved.
        if (sceneOfRow(row) == scene)
            rowAt(row).name = name;
    }
}

bool SequenceTable::sceneFadeTimeChanged(int scene, int fadeTime)
{
    const std::string cell = std::to_string(fadeTime);
    bool changed = false;
    for (int row = 1; row <= static_cast<int>(rows.size()); ++row) {
        // Only cells that really change count, so a repeated value leaves the saved flag alone.
        if (sceneOfRow(row) == scene && rowAt(row).fadeTime != cell) {
            rowAt(row).fadeTime = cell;
            changed = true;
        }
    }
    if (changed)
        saved = false;
    return changed;
}

template <typename Apply>
void SequenceTable::forGeneralRows(Apply apply)
{
    for (int row = 1; row <= static_cast<int>(rows.size()); ++row) {
        // The walk ends at the first blank scene cell; macro rows and bad cells before it are
        // skipped without ending it.
        if (isBlank(rowAt(row).scene))
            break;
        if (const auto scene = sceneOfRow(row))
            apply(rowAt(row), store_.scene(*scene), *scene);
    }
}

void SequenceTable::setGeneralTime(bool on, int time, GeneralTime& general, std::string SequenceRow::*cell, int Scene::*field)
{
    // Switching to the state already set does nothing, so the backup is never overwritten.
    if (on == general.on)
        return;
    general.on = on;
    forGeneralRows([&](SequenceRow& cells, Scene& scene, int number) {
        if (on) {
            // Switching on rewrites only the cells. try_emplace keeps the first backup of a scene
            // that appears in several rows.
            general.backup.try_emplace(number, scene.*field);
            cells.*cell = std::to_string(time);
        } else if (const auto kept = general.backup.find(number); kept != general.backup.end()) {
            scene.*field = kept->second;
            cells.*cell = std::to_string(kept->second);
        }
    });
    // The backup is emptied after use, so the next switch-on records fresh values.
    if (!on)
        general.backup.clear();
    saved = false;
}

void SequenceTable::setGeneralFadeTime(bool on, int fadeTime)
{
    setGeneralTime(on, fadeTime, generalFade_, &SequenceRow::fadeTime, &Scene::fadeTime);
}

void SequenceTable::setGeneralDwellTime(bool on, int dwellTime)
{
    setGeneralTime(on, dwellTime, generalDwell_, &SequenceRow::dwellTime, &Scene::dwellTime);
}

void SequenceTable::generalFadeTimeMoved(int fadeTime)
{
    if (!generalFade_.on)
        return;
    // Only the cells follow the slider; the backup keeps the times from when the general time was
    // switched on.
    forGeneralRows([&](SequenceRow& cells, Scene&, int) { cells.fadeTime = std::to_string(fadeTime); });
    saved = false;
}

void SequenceTable::generalDwellTimeMoved(int dwellTime)
{
    if (!generalDwell_.on)
        return;
    forGeneralRows([&](SequenceRow& cells, Scene&, int) { cells.dwellTime = std::to_string(dwellTime); });
    saved = false;
}

std::optional<int> tableOfSelector(const std::string& selector)
{
    // Each string lists the characters that select the table at its index; for example, "b" gives
    // 1.
    static const std::string names[kSequenceTables] = {"1aA", "2bB", "3cC", "4dD"};
    // An empty or longer selector names no table.
    if (selector.size() != 1)
        return std::nullopt;
    for (int table = 0; table < kSequenceTables; ++table) {
        if (names[table].find(selector[0]) != std::string::npos)
            return table;
    }
    return std::nullopt;
}

} // namespace corvela
