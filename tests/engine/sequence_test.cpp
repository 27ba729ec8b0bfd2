/*
 * Drives the four sequence tables against one shared SceneStore, Desk and ManualClock. Time passes
 * only when a test advances the clock, and a table plays a step only when advance() is called, so
 * each step time can be checked to the millisecond. The tests cover cycle timing, single steps,
 * bad cells, sequence permits, and typed and general times. They also cover sequence files saved
 * and loaded together with the scene file they name, including damaged files, older formats and
 * programme lists. Each test gets fresh tables built in SetUp and a temporary folder of its own.
 */
#include "files/text_file.h"
#include "scenes/scene_files.h"
#include "scenes/scene_operations.h"
#include "scenes/sequence_files.h"
#include "scenes/sequence_operations.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace corvela {
namespace {

using std::chrono::milliseconds;
// Folder of the fixture files, from the build's CORVELA_FIXTURES definition.
const std::filesystem::path kFixtures = CORVELA_FIXTURES;

class SequenceTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("corvela-sequence-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    SceneStore store;
    Desk desk;
    // Test clock: it moves only through advance(), and the tables read it through now().
    ManualClock clock;
    // One table for each index, all built on the same store, desk and clock, so they share scenes
    // and channels.
    std::array<std::unique_ptr<SequenceTable>, kSequenceTables> tables;

    void SetUp() override
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The index passed decides a table's scene range; the tests below find table A's loaded
        // scenes from 501, B's from 1001, C's including 1501 and 1601, and D's from 2001.
        for (int table = 0; table < kSequenceTables; ++table)
            tables[static_cast<std::size_t>(table)] = std::make_unique<SequenceTable>(table, store, desk, clock);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    SequenceTable& table(int index) { return *tables[static_cast<std::size_t>(index)]; }

    // Scene n sets channel n to the value, a change of 200 from the desk's start.
    void makeScene(int number, int fadeTime, int dwellTime, int channel = 0, int value = 55)
    {
        Scene& scene = store.scene(number);
        scene.name = "scene " + std::to_string(number);
        scene.fadeTime = fadeTime;
        scene.dwellTime = dwellTime;
        // A channel of 0 means the scene's own number, so scene 3 sets channel 3.
        const int member = channel ? channel : number;
        scene.membership[member] = kMember;
        scene.value[member] = static_cast<std::uint8_t>(value);
        // The list entry lets scene saves and sequence loads find the scene.
        store.list.setScene(number, scene.name);
    }
    void addRow(SequenceTable& target, int scene)
    {
        // Rows are numbered from 1, so the new row's number is the current count plus one; its
        // scene cell holds the number as text, as a typed cell would.
        target.setRowScene(static_cast<int>(target.rows.size()) + 1, std::to_string(scene), store.scene(scene).name);
    }
    // Runs every table with ticks every `tick`, each fifth one `late` later, each playing what is
    // due within `early`; records when steps play.
    std::array<std::vector<long long>, kSequenceTables> run(
        milliseconds until, milliseconds tick, milliseconds late, milliseconds early = milliseconds(0))
    {
        std::array<std::vector<long long>, kSequenceTables> steps;
        int count = 0;
        while (clock.now() < until) {
            // Every fifth wake-up comes late: with tick 10 and late 15 the clock moves 10, 10, 10,
            // 10, then 25 ms.
            clock.advance(++count % 5 == 0 ? tick + late : tick);
            for (int index = 0; index < kSequenceTables; ++index) {
                // Each table plays what falls due within `early` of now.
                const auto result = table(index).advance(early);
                // advance() can return a step that played nothing, so only outcomes other than
                // None count as played.
                if (result.step && result.step->outcome != StepOutcome::None)
                    steps[static_cast<std::size_t>(index)].push_back(
                        std::chrono::duration_cast<milliseconds>(clock.now()).count());
            }
        }
        return steps;
    }
    void writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines)
    {
        writeTextLines(file, lines);
    }
};

TEST_F(SequenceTest, OneCycleIsFadePlusDwellAndAStepWithoutFadeIsPutOnAtOnce)
{
    // Scene 3 fades for 1000 ms and dwells for 2000 ms; scene 4 has no fade and dwells for 500 ms.
    makeScene(3, 1000, 2000);
    makeScene(4, 0, 500);
    SequenceTable& a = table(0);
    addRow(a, 3);
    addRow(a, 4);
    a.start(1);
    // After start, the first step waits out row 1's dwell time of 2000 ms.
    EXPECT_EQ(a.stepInterval(), 2000); // the chosen row's dwell time

    std::vector<std::pair<long long, StepReport>> played;
    while (clock.now() < milliseconds(8000)) {
        clock.advance(milliseconds(10));
        if (auto result = a.advance(); result.step)
            played.emplace_back(std::chrono::duration_cast<milliseconds>(clock.now()).count(), *result.step);
        // By 4800 ms the fade that began at 2000 ms has run its 1000 ms, so channel 3 holds its
        // value and no fade is running.
        if (clock.now() == milliseconds(4800)) {
            EXPECT_EQ(desk.positionForLevel(3), 55); // faded in, held
            EXPECT_FALSE(a.fade().running());
        }
    }
    ASSERT_GE(played.size(), 3u);
    EXPECT_EQ(played[0].first, 2000);
    EXPECT_EQ(played[0].second.scene, 3);
    EXPECT_EQ(played[0].second.outcome, StepOutcome::Faded);
    // Each step is followed after its own fade plus dwell: scene 3's 1000 + 2000 puts the next
    // step at 5000, where scene 4, having no fade, is recalled at once.
    EXPECT_EQ(played[1].first, 2000 + 1000 + 2000);
    EXPECT_EQ(played[1].second.outcome, StepOutcome::Recalled);
    EXPECT_EQ(desk.positionForLevel(4), 55);
    // Scene 4 adds 0 + 500, so row 1 comes round again at 5500.
    EXPECT_EQ(played[2].first, 5000 + 500); // then step 1 again
    EXPECT_EQ(played[2].second.row, 1);
}

TEST_F(SequenceTest, FourTablesKeepTheirOwnCycleTimesOverAHundredStepsAlsoWithLateTicks)
{
    // Fade and dwell times for each table, in ms; table B has no fade, so its steps are recalls.
    const std::array<std::pair<int, int>, kSequenceTables> times{{{300, 200}, {0, 170}, {120, 480}, {1000, 1000}}};
    for (int index = 0; index < kSequenceTables; ++index) {
        const int first = 10 + index * 10;
        for (int scene = first; scene < first + 3; ++scene) {
            // Each table gets three scenes on its own channel, index + 1, with values alternating
            // between 255 and 0 so that every step changes the channel.
            makeScene(scene, times[static_cast<std::size_t>(index)].first, times[static_cast<std::size_t>(index)].second,
                index + 1, scene % 2 ? 255 : 0);
            addRow(table(index), scene);
        }
        table(index).start(1);
    }
    // A timer of their own (10 ms, late now and then), or the output tick's 30 ms playing what
    // falls due before the next one.
    struct Waking {
        milliseconds tick, late, early;
    };
    // First waking: a 10 ms timer with each fifth tick 15 ms late. Second waking: 30 ms output
    // ticks, each playing what falls due within the next 28 ms.
    for (const Waking waking : {Waking{milliseconds(10), milliseconds(15), milliseconds(0)},
             Waking{milliseconds(30), milliseconds(0), milliseconds(28)}}) {
        SCOPED_TRACE("tick " + std::to_string(waking.tick.count()) + " ms");
        for (int index = 0; index < kSequenceTables; ++index) {
            // Restarting puts every table back on step 1, with the clock's current time as begin.
            table(index).stop();
            table(index).start(1);
        }
        const auto begin = std::chrono::duration_cast<milliseconds>(clock.now()).count();
        // Runs long enough for 100 cycles of the slowest table, 1000 + 1000 ms, plus the first
        // dwell, so each table has at least 101 steps.
        const auto steps = run(milliseconds(begin + 100 * 2000 + 2000), waking.tick, waking.late, waking.early);
        for (int index = 0; index < kSequenceTables; ++index) {
            const auto& at = steps[static_cast<std::size_t>(index)];
            const long long cycle = times[static_cast<std::size_t>(index)].first + times[static_cast<std::size_t>(index)].second;
            ASSERT_GE(at.size(), 101u) << "table " << index;
            // Step k is due at begin plus the first dwell plus k cycles; for table A, with a cycle
            // of 500, step 100 is due at begin + 200 + 50000.
            for (std::size_t step = 0; step <= 100; ++step) {
                // Every step comes within one wake-up of when it is due, so nothing adds up.
                const long long due =
                    begin + times[static_cast<std::size_t>(index)].second + static_cast<long long>(step) * cycle;
                EXPECT_GE(at[step], due - waking.early.count()) << "table " << index << " step " << step;
                // A step may come at most one wake-up late, the tick plus the late time, and at
                // most `early` before it is due; measuring each step from begin keeps lateness
                // from adding up.
                EXPECT_LT(at[step], due + (waking.tick + waking.late).count()) << "table " << index << " step " << step;
            }
        }
    }
}

TEST_F(SequenceTest, StepOnAStoppedTablePlaysOneStepAndNeverStopsAnotherTable)
{
    makeScene(1, 200, 300);
    makeScene(2, 0, 300);
    makeScene(5, 100, 100);
    SequenceTable& a = table(0);
    SequenceTable& b = table(1);
    addRow(a, 1);
    addRow(a, 2);
    addRow(b, 5);
    b.start(1);
    // With B running, stepOnce on the stopped table A plays A's next step, here a 200 ms fade, and
    // A must stay stopped when the fade ends.
    a.stepOnce();
    auto steps = run(milliseconds(3000), milliseconds(10), milliseconds(0));
    EXPECT_EQ(steps[0].size(), 1u); // the faded step, then A stays stopped
    // B's scene 5 cycles every 200 ms, so 3000 ms leave room for at least 14 of its steps.
    EXPECT_GE(steps[1].size(), 14u); // B went on through A's step and fade end
    EXPECT_FALSE(a.running());

    a.stepOnce(); // a step without fade: still a single step
    steps = run(milliseconds(6000), milliseconds(10), milliseconds(0));
    EXPECT_EQ(steps[0].size(), 1u);
    // The second single step moves A on to row 2, scene 2.
    EXPECT_EQ(a.currentScene(), 2);
    EXPECT_GE(steps[1].size(), 14u);
}

TEST_F(SequenceTest, BadCellsAreReportedWithTheirRowAndTheTableGoesOn)
{
    makeScene(1, 0, 100);
    SequenceTable& a = table(0);
    // Row 1 has no number, row 2 is past 2500, row 3 has a negative fade time, row 4 is macro M1,
    // and row 5 plays scene 1 with a typed dwell time of 100 ms.
    a.rows = {{"x7", "", "", ""}, {"3000", "", "", ""}, {"1", "", "-5", ""}, {"M1", "Start", "", ""}, {"1", "", "", "100"}};
    a.start(5);
    std::vector<StepReport> reports;
    // Collects one report for each of the five rows; a bad cell must not stop the table.
    while (reports.size() < 5) {
        clock.advance(milliseconds(10));
        if (auto result = a.advance(); result.step)
            reports.push_back(*result.step);
    }
    const std::vector<std::pair<FileFault, std::string>> faults{
        {FileFault::NotASceneNumber, "x7"}, {FileFault::NotASceneNumber, "3000"}, {FileFault::NotATime, "-5"}};
    for (int row : {1, 2, 3}) {
        const StepReport& report = reports[static_cast<std::size_t>(row - 1)];
        EXPECT_EQ(report.outcome, StepOutcome::BadCell) << row;
        EXPECT_EQ(report.row, row);
        EXPECT_EQ(report.fault, faults[static_cast<std::size_t>(row - 1)].first) << row;
        EXPECT_EQ(report.faultDetails.at(0), faults[static_cast<std::size_t>(row - 1)].second) << row;
    }
    EXPECT_EQ(reports[3].outcome, StepOutcome::Macro);
    // The macro's key is the cell text after "M".
    EXPECT_EQ(reports[3].macroKey, "1");
    EXPECT_EQ(reports[4].outcome, StepOutcome::Recalled);
    // Scene 1 has no fade, so the step is a recall.
    EXPECT_EQ(reports[4].scene, 1);
    EXPECT_TRUE(a.running());
}

TEST_F(SequenceTest, OnlyChannelsWithSequencePermitMove)
{
    makeScene(1, 100, 100, 1, 0);
    store.scene(1).membership[2] = kMember;
    store.scene(1).value[2] = 0;
    // Channel 2 loses its sequence permit, although it is a member of scene 1.
    desk.sequencePermit[2] = 0;
    SequenceTable& a = table(0);
    addRow(a, 1);
    a.stepOnce();
    run(milliseconds(500), milliseconds(10), milliseconds(0));
    EXPECT_EQ(desk.positionForLevel(1), 0);
    // Channel 1 moves to 0, while channel 2 keeps its starting position 255.
    EXPECT_EQ(desk.positionForLevel(2), 255);
}

TEST_F(SequenceTest, TimesTypedOrMovedReachTheStoreAndCountAsUnsaved)
{
    makeScene(1, 100, 100);
    makeScene(2, 300, 400);
    SequenceTable& a = table(0);
    addRow(a, 1);
    addRow(a, 2);
    a.saved = true;
    // Row 1, column 3, is the fade time: the typed 750 goes into scene 1, and the table counts as
    // unsaved.
    EXPECT_TRUE(a.takeTypedTime(1, 3, "750"));
    EXPECT_EQ(store.scene(1).fadeTime, 750);
    EXPECT_FALSE(a.saved);
    // Text that is not a time is refused.
    EXPECT_FALSE(a.takeTypedTime(1, 4, "soon"));
    a.saved = true;
    // Switching the general dwell time on puts it into every row's dwell cell; moving it later
    // rewrites the cells, here to 3000.
    a.setGeneralDwellTime(true, 2500);
    EXPECT_FALSE(a.saved);
    EXPECT_EQ(a.rows[1].dwellTime, "2500");
    a.generalDwellTimeMoved(3000);
    EXPECT_EQ(a.rows[0].dwellTime, "3000");
    // Switching it off gives each row its scene's own dwell time back; the scene's dwell time
    // never changed.
    a.setGeneralDwellTime(false, 0);
    EXPECT_EQ(a.rows[1].dwellTime, "400");
    EXPECT_EQ(store.scene(2).dwellTime, 400);

    a.rows.push_back({"2x", "typed", "", ""});
    // Only rows whose scene cell is the number 2 take the new name; "2x" is not a scene number, so
    // its typed name stays.
    a.sceneRenamed(2, "neu");
    EXPECT_EQ(a.rows[1].name, "neu");
    EXPECT_EQ(a.rows[0].name, "scene 1");
    EXPECT_EQ(a.rows[2].name, "typed"); // not a scene number
}

TEST_F(SequenceTest, SavedAndLoadedTablesPlayTheSameScenesWithTheSameTimes)
{
    // Scenes 1, 2, 3 and 10 stand in the list in that order: the scene file holds them as
    // records 1-4, and the sequence file must say so.
    for (int scene : {1, 2, 3, 10})
        makeScene(scene, scene * 100, scene * 10 + 10, scene, scene);
    // Scene n fades n*100 ms and dwells n*10+10 ms on channel n with value n; scene 10, for
    // example, fades 1000 and dwells 110.
    SequenceTable& a = table(0);
    // The rows are out of list order and row 2's fade is typed over, so the file must map each row
    // to its record and keep typed times.
    for (int scene : {10, 2, 3, 1})
        addRow(a, scene);
    a.rows[1].fadeTime = "777";
    // The scene file is saved first, because the sequence save names it.
    saveSceneFile(store, desk, dir / "show.sce");
    ASSERT_EQ(checkSequenceSave(a, store).check, SequenceSaveCheck::Ready);
    saveSequence(a, store, dir / "show.squ");
    EXPECT_TRUE(a.saved);

    // Into table B, twice: saved again from B, the file must not add the base a second time.
    for (int round = 0; round < 2; ++round) {
        SequenceTable& b = table(1);
        // The second round loads the file just saved from B, which must give the same rows as A's
        // file.
        loadSequence(b, store, desk, dir / (round == 0 ? "show.squ" : "again.squ"), {dir}, SequencePlacement::TableRange);
        ASSERT_EQ(b.rows.size(), a.rows.size());
        for (int row = 1; row <= 4; ++row) {
            // A's rows point at the operator's scenes, B's at the copies B loaded into its own
            // range.
            const Scene& original = store.scene(*a.sceneOfRow(row));
            const Scene& copy = store.scene(*b.sceneOfRow(row));
            EXPECT_TRUE(b.ownsScene(*b.sceneOfRow(row)));
            EXPECT_EQ(copy.value, original.value) << row;
            EXPECT_EQ(copy.membership, original.membership) << row;
            EXPECT_EQ(copy.name, original.name);
            EXPECT_EQ(b.rows[static_cast<std::size_t>(row - 1)].fadeTime, a.rows[static_cast<std::size_t>(row - 1)].fadeTime);
            EXPECT_EQ(b.rows[static_cast<std::size_t>(row - 1)].dwellTime, a.rows[static_cast<std::size_t>(row - 1)].dwellTime);
        }
        // The list is padded with empty entries up to position 1000, where B's scenes begin at
        // scene 1001.
        EXPECT_EQ(store.list.sceneAt(1000), 1001); // the list is padded up to the table's range
        EXPECT_EQ(store.list.at(999), "1000) ");
        ASSERT_EQ(checkSequenceSave(b, store).check, SequenceSaveCheck::Ready);
        saveSequence(b, store, dir / "again.squ");
        // Saving from B writes the rows with the same record numbers as A's file, not shifted by
        // B's range.
        EXPECT_EQ(readSequenceFile(dir / "again.squ").rows, readSequenceFile(dir / "show.squ").rows);
    }

    // The table's scenes stand in the list from position 1000 on, yet the operator's own scenes
    // still save, and only they do.
    store.scene(2).name = "changed";
    store.list.setScene(2, "changed");
    // The operator's four scenes still save, without B's copies from 1001 on.
    ASSERT_EQ(checkSave(store), SaveCheck::Ready);
    saveSceneFile(store, desk, dir / "own.sce");
    const SceneFileContent own = readSceneFile(dir / "own.sce");
    ASSERT_EQ(own.records.size(), 4u);
    EXPECT_EQ(own.records[1].name, "changed");
    // A named entry past the 500th that no table loaded (table A's range) is still refused.
    store.list.setScene(600, "stray");
    EXPECT_EQ(checkSave(store), SaveCheck::TooManyScenes);
}

TEST_F(SequenceTest, SaveRefusesTablesNoOneSceneFileHolds)
{
    makeScene(1, 100, 100);
    makeScene(1601, 100, 100);
    SequenceTable& b = table(1);
    addRow(b, 1);
    // The scenes are unsaved, and that answer comes before the others.
    store.saved = false;
    EXPECT_EQ(checkSequenceSave(b, store).check, SequenceSaveCheck::ScenesUnsaved);
    store.saved = true;
    // The saved flag is set, but no scene file was ever written, so the table has none to name.
    EXPECT_EQ(checkSequenceSave(b, store).check, SequenceSaveCheck::NoSceneFile); // never saved
    addRow(b, 1601);
    // Scene 1601 lies in another table's range than scene 1, and no single scene file holds both.
    EXPECT_EQ(checkSequenceSave(b, store).check, SequenceSaveCheck::MixedScenes); // table C's scene
}

TEST_F(SequenceTest, ARowPastTheTableSceneFileIsRefusedAtSaveWithItsRow)
{
    // Table A loaded with a file of four scenes owns 501-504; the padding entry 515 is no scene of it.
    for (int scene : {1, 2, 3, 4})
        makeScene(scene, scene * 10, 100);
    SequenceTable& a = table(0);
    for (int scene : {1, 2, 3, 4})
        addRow(a, scene);
    saveSceneFile(store, desk, dir / "four.sce");
    saveSequence(a, store, dir / "four.squ");
    loadSequence(a, store, desk, dir / "four.squ", {dir}, SequencePlacement::TableRange);
    ASSERT_TRUE(checkSequenceSave(a, store).ready());
    // Row 5 names scene 515, past the four scenes of the table's scene file.
    a.rows.push_back({"515", "", "", ""});
    const auto verdict = checkSequenceSave(a, store);
    EXPECT_EQ(verdict.check, SequenceSaveCheck::SceneNotInSceneFile);
    EXPECT_EQ(verdict.row, 5);
    EXPECT_EQ(verdict.scene, 515);
    // The verdict gives the row, the scene and the scene file's record count.
    EXPECT_EQ(verdict.count, 4);

    // A file naming such a scene is refused at load in the operator's language, with its line.
    auto content = sequenceToSave(a, store);
    // Record 15 lies past the scene file's four records.
    content.rows.back().scene = "15";
    writeSequenceFile(dir / "past.squ", content);
    try {
        loadSequence(table(1), store, desk, dir / "past.squ", {dir}, SequencePlacement::TableRange);
        FAIL() << "loaded";
    } catch (const FileError& error) {
        EXPECT_EQ(error.line(), 3 + 4 * 4);
        EXPECT_EQ(error.fault(), FileFault::SceneNotInSceneFile);
        // describe(1) gives the message in the language with index 1, where the scene is named as
        // "Szene 15".
        EXPECT_NE(error.describe(1).find("Szene 15"), std::string::npos) << error.describe(1);
    }
}

TEST_F(SequenceTest, DamagedSequenceFilesChangeNothing)
{
    std::filesystem::copy_file(kFixtures / "three_scenes.sce", dir / "three.sce");
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int line;
    };
    const std::vector<Case> cases{
        {"ends early", {"three.sce", "2", "1", "a", "100", "200", "2"}, 8},
        {"step count not a number", {"three.sce", "two"}, 2},
        {"fade time not a number", {"three.sce", "1", "1", "a", "fast", "200"}, 5},
        {"scene beyond the scene file", {"three.sce", "1", "4", "a", "100", "200"}, 3},
        {"scene number not a number", {"three.sce", "1", "1b", "a", "100", "200"}, 3},
        {"scene file missing", {"C:\\Shows\\none.sce", "0"}, 1},
        {"scene file is a folder", {dir.string(), "0"}, 1},
    };
    SequenceTable& c = table(2);
    // A row and an unsaved flag are set beforehand, to show that a failed load keeps the table as
    // it was.
    c.rows = {{"7", "kept", "1", "2"}};
    c.saved = false;
    const auto listBefore = store.list.entries();
    for (const auto& test : cases) {
        writeLines(dir / "bad.squ", test.lines);
        try {
            loadSequence(c, store, desk, dir / "bad.squ", {dir}, SequencePlacement::TableRange);
            ADD_FAILURE() << test.what << ": loaded";
        } catch (const FileError& error) {
            EXPECT_EQ(error.line(), test.line) << test.what;
            EXPECT_EQ(error.file().filename(), "bad.squ") << test.what;
        }
        EXPECT_EQ(c.rows, (std::vector<SequenceRow>{{"7", "kept", "1", "2"}})) << test.what;
        EXPECT_FALSE(c.saved);
        EXPECT_EQ(store.list.entries(), listBefore) << test.what;
        // No scene was copied into scene 1501, in table C's range.
        EXPECT_TRUE(store.scene(1501).name.empty()) << test.what;
    }
}

TEST_F(SequenceTest, ASceneFileLineOfOnlyALineBreakNamesNoSceneFile)
{
    // A lone CR is no line end when read, but the writer makes it a blank: such a file would
    // be saved as one the program refuses.
    writeLines(dir / "cr.squ", {"\r", "0"});
    // The older sequence layout is a scene file line, a programme line and a dwell time line; here
    // the first holds spaces around a CR.
    writeLines(dir / "cr.seq", {" \r ", "1", "800"});
    for (const auto& read : {std::function<void()>([&] { readSequenceFile(dir / "cr.squ"); }),
             std::function<void()>([&] { readOlderSequenceFile(dir / "cr.seq"); })}) {
        try {
            read();
            ADD_FAILURE() << "a line break was taken for a scene file";
        } catch (const FileError& error) {
            EXPECT_EQ(error.line(), 1);
        }
    }
}

TEST_F(SequenceTest, AWindowsPathFallsBackToTheDataFolderThenTheSequenceFolder)
{
    const auto data = dir / "data";
    const auto shows = dir / "shows";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(shows);
    // The scene file is named by a Windows path that does not exist here.
    writeLines(shows / "show.squ", {"C:\\Licht\\Shows\\three.sce", "1", "3", "wash", "100", "200"});
    std::filesystem::copy_file(kFixtures / "three_scenes.sce", shows / "three.sce");

    SequenceTable& d = table(3);
    // Only the sequence's own folder holds three.sce, so it is found there after the data folder
    // fails.
    auto load = loadSequence(d, store, desk, shows / "show.squ", {data}, SequencePlacement::TableRange);
    EXPECT_EQ(load.sceneFile, shows / "three.sce");
    // Table D's row for record 3 becomes scene 2003, in D's range.
    EXPECT_EQ(d.rows[0].scene, "2003");
    EXPECT_EQ(store.scene(2003).name, "Wash");

    std::filesystem::copy_file(kFixtures / "three_scenes.sce", data / "three.sce");
    // Once the data folder holds the file too, it is found there first.
    load = loadSequence(d, store, desk, shows / "show.squ", {data}, SequencePlacement::TableRange);
    EXPECT_EQ(load.sceneFile, data / "three.sce");
}

TEST_F(SequenceTest, AutostartPutsTheScenesAfterTheListAndTableAPlaysFromStepOne)
{
    // A sequence file with two rows: scene 3 with a dwell time of 200, then macro M2.
    writeLines(dir / "auto.squ", {"three.sce", "2", "3", "wash", "100", "200", "M2", "Stop", "", ""});
    std::filesystem::copy_file(kFixtures / "three_scenes.sce", dir / "three.sce");
    SequenceTable& a = table(0);
    // AfterSceneList puts the file's scenes after the current list, which is empty here, so they
    // keep numbers 1 to 3 and row 1 points at scene 3 itself.
    const auto load = loadSequence(a, store, desk, dir / "auto.squ", {dir}, SequencePlacement::AfterSceneList);
    EXPECT_EQ(load.firstScene, 1);
    EXPECT_EQ(store.list.size(), 3);
    EXPECT_EQ(a.rows[0].scene, "3");
    EXPECT_EQ(a.rows[1].scene, "M2");
    EXPECT_EQ(store.lastSceneFile, dir / "three.sce");
    a.start(1);
    // After row 1's dwell time of 200 ms, the first step plays scene 3.
    clock.advance(milliseconds(200));
    const auto result = a.advance();
    ASSERT_TRUE(result.step);
    EXPECT_EQ(result.step->scene, 3);
}

TEST_F(SequenceTest, OlderSequenceFillsTableAFromItsProgramme)
{
    std::filesystem::copy_file(kFixtures / "sixty_scenes.sne", dir / "old.sne");
    // The name after the last "\" is looked up as written, then in the folders.
    writeLines(dir / "old.seq", {"A:\\BREVIK\\old.sne", "5,60,1", "800"});
    makeScene(70, 100, 100); // the operator's own scene keeps its entry
    store.lastSceneFile = dir / "mine.sce";
    SequenceTable& a = table(0);
    const auto load = importOlderSequence(a, store, desk, dir / "old.seq", {});
    // Scene 70 keeps the first entry and the 60 imported scenes follow it, 61 entries in all.
    EXPECT_EQ(store.list.sceneAt(0), 70);
    EXPECT_EQ(store.list.size(), 61);
    EXPECT_EQ(store.list.at(60), SceneList::entryText(60, store.scene(60).name));
    // No scene file of ours holds the imported scenes: saving the table asks for the scenes first.
    EXPECT_FALSE(store.saved);
    // The import leaves the operator's last scene file alone.
    EXPECT_EQ(store.lastSceneFile, dir / "mine.sce");
    EXPECT_EQ(load.programme, (std::vector<int>{5, 60, 1}));
    ASSERT_EQ(a.rows.size(), 3u);
    EXPECT_EQ(a.rows[1].scene, "60");
    EXPECT_EQ(a.rows[1].name, store.scene(60).name);
    EXPECT_EQ(a.rows[2].dwellTime, "800");

    // Programme scene 61 lies past the file's 60 scenes, so the import throws and table A keeps
    // its three rows.
    writeLines(dir / "bad.seq", {"old.sne", "5,61", "800"});
    EXPECT_THROW(importOlderSequence(a, store, desk, dir / "bad.seq", {}), FileError);
    EXPECT_EQ(a.rows.size(), 3u);
}

TEST_F(SequenceTest, ProgrammeListsAndSelectors)
{
    struct Case {
        std::string text;
        std::vector<int> scenes;
        std::optional<std::string> bad;
    };
    // Parts are split at commas, trimmed and skipped when empty, and the list ends at the first
    // bad part, which is reported; 0 and 2501 are bad, so "3,2501" keeps only 3.
    for (const auto& test : std::vector<Case>{{"3,4,12", {3, 4, 12}, {}},
             {" 3 , 4", {3, 4}, {}},
             {"3,,4", {3}, {}},
             {"3,x,4", {3}, "x"},
             {"3,2501", {3}, "2501"},
             {"0", {}, "0"},
             {"", {}, {}}}) {
        const auto list = parseProgrammeList(test.text);
        EXPECT_EQ(list.scenes, test.scenes) << test.text;
        EXPECT_EQ(list.badPart, test.bad) << test.text;
    }
    // A dwell time of 0 becomes 1; "1,5" is not a number.
    EXPECT_EQ(programmeDwellAnswer("0"), 1);
    EXPECT_EQ(programmeDwellAnswer("1500"), 1500);
    EXPECT_EQ(programmeDwellAnswer("1,5"), std::nullopt);

    // Tables are chosen by 1 to 4 or by a to d in either case, giving index 0 to 3; anything else,
    // or more than one character, chooses none.
    for (const auto& [selector, index] : std::vector<std::pair<std::string, std::optional<int>>>{
             {"1", 0}, {"a", 0}, {"A", 0}, {"b", 1}, {"3", 2}, {"D", 3}, {"5", {}}, {"", {}}, {"ab", {}}})
        EXPECT_EQ(tableOfSelector(selector), index) << selector;
}

TEST_F(SequenceTest, ProgrammeFillsTableAWithTheDefaultDwellTime)
{
    makeScene(4, 250, 900);
    makeScene(9, 0, 900);
    SequenceTable& a = table(0);
    a.rows = {{"1", "old", "", ""}};
    // The programme replaces the old row with one row per scene, each holding the scene's name and
    // fade time and the given dwell time of 1200.
    fillFromProgramme(a, store, {4, 9}, 1200);
    EXPECT_EQ(a.rows, (std::vector<SequenceRow>{{"4", "scene 4", "250", "1200"}, {"9", "scene 9", "0", "1200"}}));
    EXPECT_FALSE(a.saved);
}

} // namespace
} // namespace corvela
