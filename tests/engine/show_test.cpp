/*
 * Checks how a show is saved and loaded. A manifest written with writeShowManifest must read back
 * equal, and fixture manifests of two versions must read correctly. Bad manifests must throw
 * FileError naming the file, the line and the fault, and part paths must stay inside the show
 * folder. writeShowFolder must keep the old folder whole when a write fails and must reuse
 * unchanged files by linking them. The recent-shows list, desk levels and a sequence table are
 * round-tripped through their files. Each test gets its own temporary folder from the ShowFolder
 * fixture, emptied before and after it runs.
 */
#include "app/clock.h"
#include "app/show.h"
#include "app/show_parts.h"
#include "scenes/sequence_operations.h"
#include "files/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace corvela {
namespace {

// Folder holding the fixture shows evening.show and playing.show that the manifest test reads.
const std::filesystem::path kFixtures = CORVELA_FIXTURES;

class ShowFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current test's name goes into the folder name, so different tests never share a
        // folder.
        folder_ = std::filesystem::temp_directory_path() /
            ("corvela-show-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clearing first removes whatever an earlier, aborted run of the same test left behind.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override
    {
        // Owner permissions are added back first because AFailedWriteKeepsTheOldShowWhole removes
        // write permission, and remove_all could not delete the contents of a folder left
        // unwritable by a failed assertion.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        std::filesystem::remove_all(folder_);
    }
    // Writes content byte for byte, in binary so CR LF stays exactly as given, and returns the
    // path. A file of the same name is overwritten, which the bad-manifest loop relies on when it
    // reuses bad.ini.
    std::filesystem::path file(const std::string& name, const std::string& content) const
    {
        const auto made = folder_ / name;
        std::ofstream(made, std::ios::binary) << content;
        return made;
    }
    std::filesystem::path folder_;
};

// Every field holds a non-default value: an open show, a negative window position, a part in a
// subfolder and slots 2 and 8 enabled. A round trip that dropped or mixed up any field would
// therefore compare unequal.
ShowManifest sampleManifest()
{
    ShowManifest manifest;
    manifest.closed = false;
    manifest.masterPosition = 37;
    manifest.outputRunning = false;
    manifest.parts = {{ShowPartKind::Scenes, "scenes.sce"}, {ShowPartKind::SequenceC, "Tables/tableC.squ"},
        {ShowPartKind::Macro8, "macro8.mkr"}, {ShowPartKind::SoundSettingsFile, "sndctrl.ini"}};
    manifest.windows = {{"Form1", true, -5, 0, 700, 500}, {"Geraet3", false, 10, 20, 300, 200}};
    manifest.macrosRunning = true;
    manifest.macroSlotsEnabled = {false, true, false, false, false, false, false, true};
    return manifest;
}

TEST_F(ShowFolder, ManifestWrittenIsReadBackAndTheFixtureReads)
{
    const auto written = folder_ / kShowManifestName;
    writeShowManifest(written, sampleManifest());
    EXPECT_EQ(readShowManifest(written), sampleManifest());
    // Windows-1252 with CR LF, one value a line.
    EXPECT_EQ(readTextLines(written).front(), "Corvela show");

    const auto fixture = readShowManifest(kFixtures / "evening.show" / kShowManifestName);
    EXPECT_TRUE(fixture.closed);
    EXPECT_EQ(fixture.masterPosition, 10);
    ASSERT_EQ(fixture.parts.size(), 3u);
    EXPECT_EQ(fixture.part(ShowPartKind::Devices)->path, "Devices/devices.grg");
    // showPartFile joins the part's relative path onto the show folder.
    EXPECT_EQ(showPartFile("/x/evening.show", *fixture.part(ShowPartKind::Devices)),
        std::filesystem::path("/x/evening.show/Devices/devices.grg"));
    // A kind missing from the manifest gives nullptr rather than an error.
    EXPECT_EQ(fixture.part(ShowPartKind::Groups), nullptr);
    ASSERT_EQ(fixture.windows.size(), 2u);
    EXPECT_EQ(fixture.windows[1], (ShowWindow{"PARLDMX", false, 20, 30, 400, 300}));
    // A first-version show knows no macro playback: nothing plays.
    EXPECT_FALSE(fixture.macrosRunning);
    EXPECT_EQ(fixture.macroSlotsEnabled, (std::array<bool, kMacroSlots>{}));

    // A second-version show: the windows from the back to the front and the macros that play.
    const auto playing = readShowManifest(kFixtures / "playing.show" / kShowManifestName);
    EXPECT_FALSE(playing.closed);
    ASSERT_EQ(playing.windows.size(), 2u);
    EXPECT_EQ(playing.windows.back(), (ShowWindow{"PARLDMX", true, 10, 20, 433, 304}));
    EXPECT_TRUE(playing.macrosRunning);
    EXPECT_EQ(playing.macroSlotsEnabled, (std::array<bool, kMacroSlots>{true, false, false, false, false, false, false, true}));
    EXPECT_EQ(playing.part(ShowPartKind::SoundSettingsFile)->path, "sndctrl.ini");

    // The window order and the macro playback are read as written.
    const auto lines = readTextLines(written);
    ASSERT_GE(lines.size(), 9u);
    // The second line is the version, 2 for a written manifest. The last nine lines are the
    // playback flag and then one flag per slot: 1, then 0 1 0 0 0 0 0 1 for sampleManifest.
    EXPECT_EQ(lines[1], "2");
    EXPECT_EQ(std::vector<std::string>(lines.end() - 9, lines.end()),
        (std::vector<std::string>{"1", "0", "1", "0", "0", "0", "0", "0", "1"}));
    auto broken = lines;
    // The second-to-last line is the flag of the seventh slot. Counted from 1, that line is
    // broken.size() - 1, which the error must name.
    broken[broken.size() - 2] = "2";
    writeTextLines(written, broken);
    try {
        readShowManifest(written);
        ADD_FAILURE() << "a macro slot flag of 2 was taken";
    } catch (const FileError& error) {
        EXPECT_EQ(error.line(), static_cast<int>(broken.size()) - 1);
    }
}

TEST_F(ShowFolder, ALaterManifestOpensWhatItKnowsAndNamesWhatItLeftOut)
{
    // In order, after the header: version 3, three flags or numbers, two parts, no windows, the
    // playback flag and eight slot flags. Then comes a line this reader does not know. The unknown
    // part hologram is dropped into leftOut, and the trailing line is accepted because the version
    // is later.
    const auto later = file("later.ini",
        "Corvela show\r\n3\r\n1\r\n0\r\n1\r\n2\r\nhologram\r\nholo.hlg\r\nscenes\r\nscenes.sce\r\n0\r\n"
        "1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\nmore to come\r\n");
    const auto manifest = readShowManifest(later);
    ASSERT_EQ(manifest.parts.size(), 1u);
    EXPECT_EQ(manifest.parts[0].kind, ShowPartKind::Scenes);
    EXPECT_EQ(manifest.leftOut, std::vector<std::string>{"hologram"});
    EXPECT_TRUE(manifest.macrosRunning);
    EXPECT_TRUE(manifest.macroSlotsEnabled[7]);
    // A part named twice: the first stands, the second is left out and named.
    const auto twice = readShowManifest(file("twice.ini",
        "Corvela show\r\n1\r\n1\r\n0\r\n1\r\n2\r\nscenes\r\na.sce\r\nscenes\r\nb.sce\r\n0\r\n"));
    ASSERT_EQ(twice.parts.size(), 1u);
    EXPECT_EQ(twice.parts[0].path, "a.sce");
    EXPECT_EQ(twice.leftOut, std::vector<std::string>{"scenes"});
    // The same unknown part in a manifest of this version is left out too, but lines after the
    // windows are not.
    EXPECT_THROW(readShowManifest(file("now.ini",
                     "Corvela show\r\n2\r\n1\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\nmore to come\r\n")),
        FileError);
}

TEST_F(ShowFolder, BadManifestsNameTheirLine)
{
    // content is a whole manifest, line is the 1-based line the error must name, and fault is the
    // expected kind.
    struct Case {
        std::string content;
        int line;
        FileFault fault;
    };
    const std::vector<Case> cases{
        {"Corvela shop\r\n1\r\n", 1, FileFault::NotThePointHeader},
        {"Corvela show\r\n1\r\n1\r\n", 4, FileFault::EndsTooEarly},
        {"Corvela show\r\n1\r\n2\r\n0\r\n1\r\n0\r\n0\r\n", 3, FileFault::OutsideRange},
        {"Corvela show\r\n1\r\n1\r\n256\r\n1\r\n0\r\n0\r\n", 4, FileFault::OutsideRange},
        {"Corvela show\r\n1\r\n1\r\n0\r\n1\r\n1\r\nscenes\r\n../scenes.sce\r\n0\r\n", 8, FileFault::CannotReach},
        {"Corvela show\r\n1\r\n1\r\n0\r\n1\r\n1\r\nscenes\r\n/etc/passwd\r\n0\r\n", 8, FileFault::CannotReach},
        {"Corvela show\r\n1\r\n1\r\n0\r\n1\r\n1\r\nscenes\r\nC:\\a.sce\r\n0\r\n", 8, FileFault::CannotReach},
        {"Corvela show\r\n1\r\n1\r\n0\r\n1\r\n0\r\n1\r\nForm1\r\n1\r\nleft\r\n", 10, FileFault::NotAWholeNumber},
    };
    for (const auto& fault : cases) {
        const auto bad = file("bad.ini", fault.content);
        try {
            readShowManifest(bad);
            ADD_FAILURE() << fault.content;
        } catch (const FileError& error) {
            EXPECT_EQ(error.line(), fault.line) << fault.content;
            EXPECT_EQ(error.fault(), fault.fault) << fault.content;
            // The error names the path that was read, not just a line.
            EXPECT_EQ(error.file(), bad);
        }
    }
    // Backslashes of a manifest made on Windows are read as folders.
    EXPECT_EQ(showPartPath("Devices\\Spot.grt"), "Devices/Spot.grt");
    // A lone dot step is refused like a double dot; showPartPath answers with nullopt, not an
    // exception.
    EXPECT_EQ(showPartPath("a/./b"), std::nullopt);
    // Two dots inside a name are part of the name; only a step of its own leaves a folder.
    EXPECT_EQ(showPartPath("scenes..old.scene"), "scenes..old.scene");
    EXPECT_EQ(showPartPath("Devices/../x"), std::nullopt);
}

TEST_F(ShowFolder, AFailedWriteKeepsTheOldShowWhole)
{
    const auto show = folder_ / "evening.show";
    // The first write creates the show with a.txt holding old.
    writeShowFolder(show, [](const std::filesystem::path& fresh) { writeTextLines(fresh / "a.txt", {"old"}); });
    EXPECT_EQ(readTextLines(show / "a.txt"), std::vector<std::string>{"old"});

    // The callback fills the fresh folder and then throws. The old show must stay untouched, and
    // the scratch folder evening.show.new must be removed.
    EXPECT_THROW(writeShowFolder(show,
                     [](const std::filesystem::path& fresh) {
                         writeTextLines(fresh / "a.txt", {"new"});
                         throw FileError(fresh / "b.txt", 0, FileFault::WriteError);
                     }),
        FileError);
    EXPECT_EQ(readTextLines(show / "a.txt"), std::vector<std::string>{"old"});
    EXPECT_FALSE(std::filesystem::exists(folder_ / "evening.show.new"));

    // A folder that cannot be written to: the old show stays.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    if (::geteuid() != 0) {
        EXPECT_THROW(writeShowFolder(show, [](const std::filesystem::path&) {}), FileError);
        EXPECT_EQ(readTextLines(show / "a.txt"), std::vector<std::string>{"old"});
    }
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);

    // A successful write replaces the whole folder, so a.txt, not written this time, disappears
    // and no evening.show.old is left.
    writeShowFolder(show, [](const std::filesystem::path& fresh) { writeTextLines(fresh / "c.txt", {"new"}); });
    EXPECT_FALSE(std::filesystem::exists(show / "a.txt"));
    EXPECT_TRUE(std::filesystem::exists(show / "c.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "evening.show.old"));
    // showFolderName adds .show only when it is missing and drops a trailing slash.
    EXPECT_EQ(showFolderName("/x/evening"), std::filesystem::path("/x/evening.show"));
    EXPECT_EQ(showFolderName("/x/evening.show/"), std::filesystem::path("/x/evening.show"));
}

TEST_F(ShowFolder, WrittenAgainOnlyWhatChangedIsWrittenAndTheRestKeepsItsFile)
{
    const auto show = folder_ / "recovery.show";
    // The inode identifies the file itself, so an equal inode across two writes means the file was
    // linked into the new folder, not written again.
    const auto inode = [&show](const char* name) {
        struct stat status {};
        EXPECT_EQ(::stat((show / name).c_str(), &status), 0) << name;
        return status.st_ino;
    };
    // Each write gives the same scenes.sce and subfolder file, and a levels.sce holding the given
    // text.
    const auto write = [&show](const std::string& levels) {
        writeShowFolder(show, [&levels](const std::filesystem::path& fresh) {
            writeTextLines(fresh / "scenes.sce", {"2", "Wash"});
            writeTextLines(fresh / "levels.sce", {levels});
            std::filesystem::create_directories(fresh / "sub");
            writeTextLines(fresh / "sub" / "x.txt", {"in a folder of its own"});
        });
    };
    write("10");
    const auto scenes = inode("scenes.sce");
    const auto levels = inode("levels.sce");
    write("20");
    EXPECT_EQ(inode("scenes.sce"), scenes); // unchanged: the same file, linked
    EXPECT_NE(inode("levels.sce"), levels);
    EXPECT_EQ(readTextLines(show / "levels.sce"), std::vector<std::string>{"20"});
    EXPECT_EQ(readTextLines(show / "scenes.sce"), (std::vector<std::string>{"2", "Wash"}));
    EXPECT_EQ(readTextLines(show / "sub" / "x.txt"), std::vector<std::string>{"in a folder of its own"});
    struct stat status {};
    ASSERT_EQ(::stat((show / "scenes.sce").c_str(), &status), 0);
    EXPECT_EQ(status.st_nlink, 1u); // the earlier folder is gone
    // None of the show's entries may be a leftover temporary name containing .tmp-.
    for (const auto& entry : std::filesystem::directory_iterator(show))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();

    // Outside a show folder's writing, a file is replaced through a temporary one as always.
    writeTextLines(show / "levels.sce", {"30"});
    EXPECT_EQ(readTextLines(show / "levels.sce"), std::vector<std::string>{"30"});
}

TEST_F(ShowFolder, RecentShowsKeepTheLastFiveNewestFirst)
{
    std::vector<std::filesystem::path> shows;
    // Seven adds of six names. The second c.show moves to the front instead of appearing twice,
    // and a.show, the oldest, falls off the five-entry list.
    for (const char* name : {"a.show", "b.show", "c.show", "d.show", "e.show", "f.show", "c.show"})
        addRecentShow(shows, folder_ / name);
    const std::vector<std::filesystem::path> expected{
        folder_ / "c.show", folder_ / "f.show", folder_ / "e.show", folder_ / "d.show", folder_ / "b.show"};
    EXPECT_EQ(shows, expected);
    const auto list = folder_ / kRecentShowsName;
    writeRecentShows(list, shows);
    EXPECT_EQ(readRecentShows(list), expected);
    // A missing list file reads as an empty list rather than throwing.
    EXPECT_TRUE(readRecentShows(folder_ / "none.ini").empty());
}


TEST_F(ShowFolder, LevelsAndATableComeBackFromTheirFiles)
{
    // Levels at channels 1, 2 and 510 go through levelsToShow into a scene file and are applied to
    // a fresh desk; the whole level array must come back equal.
    Desk desk;
    desk.invertChannel(2);
    desk.level[1] = 200;
    desk.level[2] = 30;
    desk.level[510] = 255;
    writeSceneFile(folder_ / "levels.sce", levelsToShow(desk));
    Desk again;
    again.level[3] = 99; // every channel takes the show's level
    applyShowLevels(again, readSceneFile(folder_ / "levels.sce"));
    EXPECT_EQ(again.level, desk.level);

    // Table C plays an operator's scene, a scene of table A's range and a macro row; the show
    // keeps the scenes in the table's own file.
    SceneStore store;
    ManualClock clock;
    SequenceTable tableC(2, store, desk, clock);
    // Scenes 7 and 505 each get a name, a fade time equal to their number and one member channel,
    // number % 500 (7 and 5), at 42, so the loaded copies can be matched field by field.
    for (const int number : {7, 505}) {
        store.scene(number).name = "scene " + std::to_string(number);
        store.scene(number).fadeTime = number;
        store.scene(number).membership[number % 500] = kMember;
        store.scene(number).value[number % 500] = 42;
    }
    tableC.setRowScene(1, "7", "scene 7");
    tableC.setRowScene(2, "505", "scene 505");
    // Row 3 is the macro row M1. Row 4 reuses scene 7, so the saved table must give both uses of
    // scene 7 the same number.
    tableC.rows.push_back({"M1", "Start", "", ""});
    tableC.setRowScene(4, "7", "scene 7");
    const ShowTable shown = tableToShow(tableC, store, desk, showTableSceneFileName(2));
    writeSequenceFile(folder_ / "tableC.squ", shown.sequence);
    writeSceneFile(folder_ / "tableC.sce", shown.scenes);

    SceneStore loadedStore;
    SequenceTable loaded(2, loadedStore, desk, clock);
    // With TableRange placement, the scenes take table C's numbers in order of first use: 7
    // becomes 1501 and 505 becomes 1502. The repeated 7 reuses 1501, and the macro row stays M1.
    loadSequence(loaded, loadedStore, desk, folder_ / "tableC.squ", {folder_}, SequencePlacement::TableRange);
    ASSERT_EQ(loaded.rows.size(), 4u);
    EXPECT_EQ(loaded.rows[0].scene, "1501");
    EXPECT_EQ(loaded.rows[1].scene, "1502");
    EXPECT_EQ(loaded.rows[2].scene, "M1");
    EXPECT_EQ(loaded.rows[3].scene, "1501");
    EXPECT_EQ(loadedStore.scene(1501), store.scene(7));
    EXPECT_EQ(loadedStore.scene(1502), store.scene(505));
}

} // namespace
} // namespace corvela
