/*
 * Tests the function-key table, which maps 120 keys on ten levels of F1–F12 to a row of scene,
 * sequence letter, name and file. A key whose row names a scene holds its own number, and any
 * other key holds 10000 plus a row number, as `applyFunctionKeyTable` sets it from a read table.
 * The tests cover saving and reading the fixed-length table file, file and line for each read
 * fault, what a key calls, filling a row from drops, the printout, and loading one scene from a
 * scene file into a `SceneStore` without touching the rest. Every test works in its own temporary
 * folder, created in `SetUp` and removed in `TearDown`.
 */
#include "files/text_file.h"
#include "scenes/function_key_table.h"
#include "scenes/scene_files.h"
#include "scenes/scene_operations.h"
#include "test_name.h"

#include <gtest/gtest.h>

namespace corvela {
namespace {

class FunctionKeyTableTest : public ::testing::Test {
protected:
    // The folder is named after the running test, so tests never see each other's files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("corvela-fkt-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path write(const std::vector<std::string>& lines)
    {
        writeTextLines(dir / "keys.fkt", lines);
        return dir / "keys.fkt";
    }
};

TEST_F(FunctionKeyTableTest, KeyNumbersNamesAndLevels)
{
    // Level 2, F3 gives 2 × 12 + 3 = 27. Going back, key 120 gives (120 − 1) / 12 = level 9 and
    // (120 − 1) % 12 + 1 = F12.
    EXPECT_EQ(functionKeyNumber(2, 3), 27);
    EXPECT_EQ(functionKeyName(27), "F3");
    EXPECT_EQ(functionKeyLevel(27), 2);
    EXPECT_EQ(functionKeyName(120), "F12");
    EXPECT_EQ(functionKeyLevel(120), 9);
}

TEST_F(FunctionKeyTableTest, SavedTableLoadsBackAndSetsTheKindOfEachKey)
{
    // Rows are indexed by key number from 1, with fields in the order scene, sequence letter, name
    // and file.
    FunctionKeyRows rows{};
    rows[1] = {" 5", "", " Blue wash", "/shows/club.sce"};
    rows[7] = {"", "", "", ""};
    rows[27] = {"12", "", "12) Red", "/shows/club.sce"};
    rows[120] = {"", "C", "Chase", "/shows/chase.squ"};
    writeFunctionKeyTableFile(dir / "keys.fkt", rows);
    // The file always has the full number of lines, however few rows are filled.
    EXPECT_EQ(readTextLines(dir / "keys.fkt").size(), static_cast<std::size_t>(kFunctionKeyTableLines));

    FunctionKeyRows loaded{};
    FunctionKeyTable keys{};
    applyFunctionKeyTable(readFunctionKeyTableFile(dir / "keys.fkt"), loaded, keys);
    // Leading spaces in scene and name survive the round trip.
    EXPECT_EQ(loaded, rows);
    EXPECT_EQ(keys[1], 1);
    EXPECT_EQ(keys[27], 27);
    EXPECT_EQ(keys[7], 10007); // empty scene and file: a sequence key that loads nothing
    EXPECT_EQ(keys[120], 10120);
}

TEST_F(FunctionKeyTableTest, AShortFileChangesOnlyItsRows)
{
    FunctionKeyRows rows{};
    FunctionKeyTable keys{};
    rows[3] = {"9", "", "kept", "/a.sce"};
    keys[3] = 3;
    // Eight lines fill rows 1 and 2 at four lines a row; row 3 and its key keep what they had.
    applyFunctionKeyTable(readFunctionKeyTableFile(write({"4", "", "four", "/b.sce", "", "B", "seq", "/s.squ"})), rows, keys);
    EXPECT_EQ(rows[1].scene, "4");
    EXPECT_EQ(keys[1], 1);
    EXPECT_EQ(rows[2].sequence, "B");
    EXPECT_EQ(keys[2], 10002);
    EXPECT_EQ(rows[3].name, "kept");
    EXPECT_EQ(keys[3], 3);
}

struct BadTable {
    const char* name;
    std::vector<std::string> lines;
    int line;
    FileFault fault;
};

class FunctionKeyTableFaults : public FunctionKeyTableTest, public ::testing::WithParamInterface<BadTable> {};

TEST_P(FunctionKeyTableFaults, NameFileAndLine)
{
    const auto& bad = GetParam();
    try {
        // Each case must be refused on the given line with the given fault, and the error must
        // name the file.
        readFunctionKeyTableFile(write(bad.lines));
        FAIL() << "read";
    } catch (const FileError& error) {
        EXPECT_EQ(error.line(), bad.line);
        EXPECT_EQ(error.fault(), bad.fault);
        EXPECT_EQ(error.file(), dir / "keys.fkt");
    }
}

std::vector<std::string> fullTableWith(std::vector<std::string> extra)
{
    // A full table of empty lines followed by the extra lines, so the first extra line is one past
    // the last value.
    std::vector<std::string> lines(kFunctionKeyTableLines);
    lines.insert(lines.end(), extra.begin(), extra.end());
    return lines;
}

INSTANTIATE_TEST_SUITE_P(Cases, FunctionKeyTableFaults,
    ::testing::Values(BadTable{"row cut short", {"5", "", "name"}, 4, FileFault::EndsTooEarly},
        BadTable{"scene not a number", {"five", "", "", ""}, 1, FileFault::NotASceneNumber},
        BadTable{"scene out of range", {"3002", "", "", ""}, 1, FileFault::NotASceneNumber},
        BadTable{"unknown table", {"", "E", "", ""}, 2, FileFault::NotASequenceLetter},
        BadTable{"more than 120 rows", fullTableWith({"1"}), kFunctionKeyTableLines + 1, FileFault::GoesOnAfterLastValue}),
    [](const auto& testInfo) { return testing::readableTestName(testInfo.param.name); });

TEST_F(FunctionKeyTableTest, WhatAKeyCalls)
{
    using Kind = FunctionKeyCall::Kind;
    FunctionKeyRows rows{};
    FunctionKeyTable keys{};
    rows[3] = {" 12", "", " Red", "/club.sce"};
    keys[3] = 3;
    rows[4] = {"x", "", "", "/club.sce"};
    keys[4] = 4;
    // The key refers to row 9 through 10000 + 9.
    keys[5] = 10009; // row 9 names the sequence
    rows[9] = {"", "B", "Chase", "/chase.squ"};
    keys[6] = 0; // never assigned, row empty

    const auto scene = functionKeyCall(keys, rows, 3);
    EXPECT_EQ(scene.kind, Kind::Scene);
    EXPECT_EQ(scene.scene, 12);
    EXPECT_EQ(scene.file, "/club.sce");
    // A scene cell that is not a number calls nothing and reports the bad cell instead.
    EXPECT_EQ(functionKeyCall(keys, rows, 4).kind, Kind::BadSceneCell);
    const auto sequence = functionKeyCall(keys, rows, 5);
    EXPECT_EQ(sequence.kind, Kind::Sequence);
    EXPECT_EQ(sequence.row, 9);
    // Letter B gives table 1.
    EXPECT_EQ(sequence.table, 1);
    EXPECT_EQ(sequence.file, "/chase.squ");
    EXPECT_EQ(functionKeyCall(keys, rows, 6).kind, Kind::Nothing);
}

TEST_F(FunctionKeyTableTest, DropsAndTypedScenesFillTheRow)
{
    FunctionKeyRow row{"", "C", "old", "/old.squ"};
    // Dropping a sequence file on a row keeps its letter and name and replaces only the file.
    dropSequenceFile(row, "/new.squ");
    EXPECT_EQ(row, (FunctionKeyRow{"", "C", "old", "/new.squ"}));
    row = {};
    dropSequenceFile(row, "/new.squ");
    // An empty row gets letter A.
    EXPECT_EQ(row.sequence, "A");

    // A list entry of the form ` 5) Blue` is split into scene and name around `)`, keeping the
    // leading spaces. An entry without that form is refused and the row keeps its old file.
    EXPECT_TRUE(dropSceneEntry(row, " 5) Blue", "/club.sce"));
    EXPECT_EQ(row, (FunctionKeyRow{" 5", "", " Blue", "/club.sce"}));
    EXPECT_FALSE(dropSceneEntry(row, "no scene", "/other.sce"));
    EXPECT_EQ(row.file, "/club.sce");

    // Typed scene numbers are accepted from 1 to 2500.
    EXPECT_EQ(sceneKeyAnswer("2500"), 2500);
    EXPECT_FALSE(sceneKeyAnswer("2501"));
    EXPECT_FALSE(sceneKeyAnswer("0"));
    EXPECT_FALSE(sceneKeyAnswer("abc"));
}

TEST_F(FunctionKeyTableTest, PrintoutJoinsRowsWithoutFileIntoStarLines)
{
    FunctionKeyRows rows{};
    rows[3] = {"12", "", "  Red  ", "/club.sce"};
    rows[120] = {"", "D", "Chase", "/chase.squ"};
    const auto lines = functionKeyPrintout({"K", "L", "S", "Q", "N", "F"}, rows);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "K\tL\tS\tQ\tN\t\t\t\tF");
    // Each row without a file becomes one star, and neighbouring ones are joined into a single
    // line. Rows 1–2 give two stars and rows 4–119 give 116.
    EXPECT_EQ(lines[1], "**");
    // Key 3 is on level 0, and the name's surrounding spaces are trimmed.
    EXPECT_EQ(lines[2], "F3\t\t0\t\t12\t\t\tRed\t\t\t\t/club.sce");
    EXPECT_EQ(lines[3], std::string(116, '*'));
    EXPECT_EQ(lines[4], "F12\t\t9\t\t\tD\t\tChase\t\t\t\t/chase.squ");
}

// ---- One scene fresh from its file ---------------------------------------------------------

class OneSceneTest : public FunctionKeyTableTest {
protected:
    // Writes 30 records with fade 100 and default names. Record 30 has fade 3000, fader 4 as a
    // member at 200, and a fader reference of 0 on fader 4 where every other fader has 255.
    std::filesystem::path sceneFile()
    {
        SceneFileContent content;
        content.faderReference.fill(255);
        content.records.resize(30);
        for (int record = 0; record < 30; ++record) {
            content.records[static_cast<std::size_t>(record)].name = "Scene " + std::to_string(record + 1);
            content.records[static_cast<std::size_t>(record)].fadeTime = 100;
        }
        Scene& thirty = content.records[29];
        thirty.fadeTime = 3000;
        thirty.membership[4] = kMember;
        thirty.value[4] = 200;
        content.faderReference[4] = 0;
        writeSceneFile(dir / "club.sce", content);
        return dir / "club.sce";
    }
};

TEST_F(OneSceneTest, TakesTheRecordAndPadsTheList)
{
    SceneStore store;
    Desk desk;
    for (int scene = 1; scene <= 20; ++scene)
        store.list.append(scene, "mine");
    store.marks[7] = FaderMark::Marked;
    // Loads record 30 from the file into a store whose list already holds 20 entries, with fader 7
    // marked.
    loadOneScene(store, desk, sceneFile(), 30);
    EXPECT_EQ(store.scene(30).fadeTime, 3000);
    EXPECT_EQ(store.scene(30).name, "Scene 30");
    EXPECT_EQ(store.scene(30).value[4], 200);
    EXPECT_TRUE(store.scene(30).isMember(4));
    // Marks follow the loaded scene: its member fader is marked and earlier marks are cleared.
    EXPECT_EQ(store.marks[4], FaderMark::Marked);
    EXPECT_EQ(store.marks[7], FaderMark::Untouched);
    EXPECT_EQ(desk.faderReference[4], 0);
    ASSERT_EQ(store.list.size(), 30);
    // `at` is zero-based, so `at(20)` is scene 21, one of the empty entries added to pad the list
    // up to 30.
    EXPECT_EQ(store.list.at(20), "21) ");
    EXPECT_EQ(store.list.at(29), "30) Scene 30");
    EXPECT_EQ(store.list.at(0), " 1) mine"); // the other scenes stay

    loadOneScene(store, desk, sceneFile(), 30); // again: its entry is replaced, not added
    EXPECT_EQ(store.list.size(), 30);
}

TEST_F(OneSceneTest, AMissingRecordOrFileChangesNothing)
{
    SceneStore store;
    Desk desk;
    store.scene(31).name = "kept";
    // The copy taken before the failing loads shows below that neither failure changed the store.
    const SceneStore before = store;
    // The file holds only 30 records, so asking for 31 throws.
    EXPECT_THROW(loadOneScene(store, desk, sceneFile(), 31), FileError);
    EXPECT_THROW(loadOneScene(store, desk, dir / "gone.sce", 5), FileError);
    EXPECT_EQ(store.scene(31).name, "kept");
    EXPECT_EQ(store.list.entries(), before.list.entries());
}

} // namespace
} // namespace corvela
