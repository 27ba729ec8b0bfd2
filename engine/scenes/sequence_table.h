#pragma once
// A sequence table: step rows of scene, fade time and dwell time played one after the other in
// a loop, each table with its own crossfade engine. One cycle of a step lasts its fade time
// plus its dwell time. The table keeps its own deadlines on the Clock; the window calls
// advance() when nextWakeUp() says so.

#include "app/clock.h"
#include "files/file_faults.h"
#include "output/desk.h"
#include "scenes/crossfade.h"
#include "scenes/scene_store.h"
#include "scenes/sequence_files.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace corvela {

inline constexpr int kSequenceTables = 4;
inline constexpr int kScenesPerTable = 500;
inline constexpr int kFirstStepInterval = 100; // ms, when the chosen row has no dwell time
inline constexpr int kManualStepDelay = 10;    // ms from "Step" to the step

enum class StepOutcome { None, Faded, Recalled, Macro, Skipped, BadCell };
// Whether recalling a row stops the table's run.
enum class RecallRun { Stop, Keep };

struct StepReport {
    StepOutcome outcome = StepOutcome::None;
    int row = 0; // 1-based row played; 0 for none
    int scene = 0;
    int fadeTime = 0;
    int dwellTime = 0;
    std::string macroKey;    // Macro: the character after "M"
    std::string macroAction; // Macro: "Start" or "Stop"
    // BadCell: what is wrong with the row, as a fault text with its details.
    FileFault fault = FileFault::NotATime;
    std::vector<std::string> faultDetails;
};

struct SequenceAdvance {
    std::optional<StepReport> step;
    bool fadeTicked = false;
    FadeTick fade;
};

class SequenceTable {
public:
    // table 0..3 for A..D.
    SequenceTable(int table, SceneStore& store, Desk& desk, const Clock& clock);
    SequenceTable(const SequenceTable&) = delete;
    SequenceTable& operator=(const SequenceTable&) = delete;

    int table() const { return table_; }
    char letter() const { return static_cast<char>('A' + table_); }
    // Scenes loaded with a sequence file go to base + 1 ... base + 500.
    int sceneBase() const { return kScenesPerTable * (table_ + 1); }
    bool ownsScene(int scene) const { return scene > sceneBase() && scene <= sceneBase() + kScenesPerTable; }

    // The step rows; the grid shows one empty row after them.
    std::vector<SequenceRow> rows;
    bool saved = true;
    bool startWithFirstStep = false;
    std::filesystem::path sequenceFile; // loaded or saved last
    std::filesystem::path sceneFile;    // where the scenes of the table's own range came from
    int sceneFileScenes = 0;            // how many scenes it holds: base + 1 .. base + this

    // ---- Running ---------------------------------------------------------------------------
    bool running() const { return running_; }
    // The start/stop button: the chosen row's dwell time becomes the step interval; with
    // "start with step 1" the next step is the first.
    void toggle(int chosenRow);
    void start(int chosenRow);
    void stop();
    // "Step": the next step in 10 ms. A stopped table plays that one step and stays stopped; a
    // running table goes on running.
    void stepOnce();
    // With sound control driving the steps, a fade's end does not start the dwell time.
    void setStepsFollowBeats(bool follow) { stepsFollowBeats_ = follow; }
    // Plays what is due: a fade tick, a step. Returns what happened for the window to show.
    // What falls due within `early` from now counts as due (woken by the output tick before it).
    SequenceAdvance advance(Clock::Duration early = Clock::Duration{0});
    // When advance() is next needed; nothing while neither a step nor a fade is pending.
    std::optional<Clock::Duration> nextWakeUp() const;

    int stepPointer() const { return stepPointer_; }
    int currentScene() const { return currentScene_; }
    int stepInterval() const { return stepInterval_; }
    const Crossfade& fade() const { return fade_; }

    // Right mouse button on a row: the table stops and the row's scene is put on the output.
    // Keep leaves a running table running on its own steps.
    StepReport recallRow(int row, RecallRun run = RecallRun::Stop);
    // What a step to row 1..size() reports when its scene cell holds no scene number.
    StepReport badSceneCell(int row) const;
    // What a step to macro row 1..size() reports: "Start" and "Stop" switch a macro, other
    // macro rows are passed over.
    StepReport macroRowStep(int row) const;
    // A beat with fades: the table stops and plays the row in 10 ms, with the row's fade.
    void stepToRow(int row);
    // Set by "Step" and by a beat's step with fade, cleared when the table's fade ends; while it
    // is set the table's fade does not blink the "Auto" lamp. Each table has its own.
    bool manualStep() const { return fadeManualStep_; }

    // ---- Editing ---------------------------------------------------------------------------
    // Puts scene into row 1..size()+1 (the empty last row adds a row): the scene number as
    // given, the scene's name, fade and dwell time from the store.
    void setRowScene(int row, const std::string& sceneCell, const std::string& nameCell);
    // A scene number typed into a row: name, fade and dwell time from the store. False when the
    // cell holds no scene number 1-2500 (the row stays as typed).
    bool completeRow(int row);
    void insertRow(int row);
    void removeRow(int row);
    void clearRows();
    // A typed fade (column 3) or dwell (column 4) time: the row's scene takes it in the store.
    // False for a macro row, a row without a scene or a cell that is not a time.
    bool takeTypedTime(int row, int column, const std::string& cell);
    // A scene's new name, shown in every row that holds the scene.
    void sceneRenamed(int scene, const std::string& name);
    // A scene's new fade time, from the scene desk's slider, shown in every row that holds the
    // scene; true when a cell changed (the table then counts as unsaved).
    bool sceneFadeTimeChanged(int scene, int fadeTime);
    // The general fade and dwell times: every row down to the first without a scene shows the
    // slider's time, which its scene takes; switching off gives the scenes their own times back.
    void setGeneralFadeTime(bool on, int fadeTime);
    void setGeneralDwellTime(bool on, int dwellTime);
    void generalFadeTimeMoved(int fadeTime);
    void generalDwellTimeMoved(int dwellTime);

    // The scene number a row's scene cell holds, when it is one of 1-2500.
    std::optional<int> sceneOfRow(int row) const;

private:
    // The general fade and dwell times keep each scene's own time to give it back.
    struct GeneralTime {
        bool on = false;
        std::map<int, int> backup; // scene number -> its own time
    };

    StepReport playStep(Clock::Duration now);
    void rearm(Clock::Duration from);
    void recall(int scene);
    void takeIntervalFromRow(int chosenRow);
    void fadeEnded();
    SequenceRow& rowAt(int row);
    template <typename Apply> void forGeneralRows(Apply apply);
    void setGeneralTime(bool on, int time, GeneralTime& general, std::string SequenceRow::*cell, int Scene::*field);

    int table_;
    SceneStore& store_;
    Desk& desk_;
    const Clock& clock_;
    bool fadeManualStep_ = false; // the engine's own flag: one table never stops another
    Crossfade fade_;

    bool running_ = false;
    bool stepsFollowBeats_ = false;
    int stepPointer_ = 1;
    int currentScene_ = 0;
    int stepInterval_ = kFirstStepInterval;
    // Deadlines count from when a step was due, not when it was played, so late ticks do not
    // add up over many steps.
    Clock::Duration stepTime_{0};
    int stepFadeTime_ = 0;
    std::optional<Clock::Duration> stepDue_;
    std::optional<Clock::Duration> fadeDue_;
    GeneralTime generalFade_;
    GeneralTime generalDwell_;
};

// The table a sequence selector names: "1", "a", "A" table A (0) ... "4", "d", "D" table D (3).
std::optional<int> tableOfSelector(const std::string& selector);

} // namespace corvela
