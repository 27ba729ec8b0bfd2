/*
 * Exercises the scene engine against fixture files and a temporary folder for each test. It covers
 * loading a scene file in place or after the list, saving what the list names, answers to typed
 * numbers and times, capturing and recalling scenes, and fader marks. It also covers parking a
 * channel's memberships in a file and restoring them, copying the store, and moving a channel's
 * scene data. Each test gets a fresh SceneStore and Desk, and its folder is emptied before the
 * test and removed after it. Results are checked through the store's scenes, list entries, marks,
 * saved flag and last scene file.
 */
#include "files/text_file.h"
#include "scenes/scene_files.h"
#include "scenes/scene_operations.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace corvela {
namespace {

// Folder of the fixture files, set at build time by the CORVELA_FIXTURES definition; tests that
// need a damaged or written file make it under dir instead.
const std::filesystem::path kFixtures = CORVELA_FIXTURES;

class SceneOperationsTest : public ::testing::Test {
protected:
    // Named after the running test, so each test has a folder of its own and two tests writing the
    // same file name, such as show.sce, cannot collide.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("corvela-scene-ops-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    SceneStore store;
    Desk desk;

    void SetUp() override
    {
        // Removing first clears what an earlier run left behind if it never reached TearDown; the
        // parking tests rely on a membership file existing only when they wrote it.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Creates a scene in the store and gives it a list entry. Exactly one channel becomes a
    // member, channel number % kChannelCount + 1, with value number % 256; for scene 4 that is
    // channel 5 with value 4, so scenes made here differ in data as well as in name.
    void makeScene(int number, const std::string& name, int fadeTime = 100, int dwellTime = 500)
    {
        Scene& scene = store.scene(number);
        scene.name = name;
        scene.fadeTime = fadeTime;
        scene.dwellTime = dwellTime;
        scene.membership[number % kChannelCount + 1] = kMember;
        scene.value[number % kChannelCount + 1] = static_cast<std::uint8_t>(number % 256);
        // Save and Add both go by the list, so without this entry the scene would be invisible to
        // them.
        store.list.setScene(number, name);
    }
};

TEST_F(SceneOperationsTest, LoadPutsTheRecordsIntoScenesOneOnAndRebuildsTheList)
{
    // Scene 4 lies past the file's three records, so the load must leave it alone; the mark, name
    // and reference set on channel 1 show what the load resets.
    makeScene(4, "stays");
    store.marks[1] = FaderMark::Marked;
    desk.functionName.set(1, "old name");
    desk.faderReference[1] = 255;
    store.saved = false;

    // A Load writes the file's records to scenes 1 upwards, here 1 to 3, and reports the longest
    // fade time among them.
    const auto load = loadSceneFile(store, desk, kFixtures / "three_scenes.sce", SceneFileFormat::Scenes,
        SceneFileCommand::Load);
    EXPECT_TRUE(load.fits);
    EXPECT_EQ(load.firstScene, 1);
    EXPECT_EQ(load.count, 3);
    EXPECT_EQ(load.longestFadeTime, 10000);
    EXPECT_EQ(store.scene(1).name, "Übergang für Bühne");
    EXPECT_EQ(store.scene(3).value[510], 17);
    EXPECT_EQ(store.scene(4).name, "stays");
    // The list is rebuilt from the file alone: scene 4 keeps its data but loses its entry, and the
    // unnamed second record gets an entry with an empty name.
    EXPECT_EQ(store.list.entries(), (std::vector<std::string>{" 1) Übergang für Bühne", " 2) ", " 3) Wash"}));
    // A successful load counts as saved and remembers the file for later saves.
    EXPECT_TRUE(store.saved);
    EXPECT_EQ(store.lastSceneFile, kFixtures / "three_scenes.sce");

    // Marks follow the last record; only its members take the file's reference and name.
    EXPECT_EQ(store.marks[1], FaderMark::Untouched);
    EXPECT_EQ(desk.functionName[1], "old name");
    EXPECT_EQ(store.marks[3], FaderMark::Marked);
    // Channel 3 is a member of the last record, so it takes reference 0, the inverted flag and its
    // name from the file.
    EXPECT_EQ(desk.faderReference[3], 0);
    EXPECT_EQ(desk.flag[3], kFlagInverted);
    EXPECT_EQ(desk.functionName[3], "Nebel Ölpumpe");
}

TEST_F(SceneOperationsTest, OlderFileLoadKeepsDwellTimesAndMakesTheSixtyChannelsMembers)
{
    // Dwell time and a member above channel 60 are set beforehand, to show what the older format
    // does not carry.
    store.scene(5).dwellTime = 777;
    store.scene(5).membership[61] = kMember;
    loadSceneFile(store, desk, kFixtures / "sixty_scenes.sne", SceneFileFormat::OlderScenes, SceneFileCommand::Load);
    EXPECT_EQ(store.scene(5).dwellTime, 777);
    // Fade time, name and values come from the file's records.
    EXPECT_EQ(store.scene(1).fadeTime, 1500);
    EXPECT_EQ(store.scene(1).name, "Öffnung");
    EXPECT_EQ(store.scene(60).value[60], 42);
    // Each of the file's sixty channels becomes a member of each loaded scene; corners and middle
    // of that grid are sampled here.
    for (int scene : {1, 30, 60})
        for (int channel : {1, 33, 60})
            EXPECT_TRUE(store.scene(scene).isMember(channel));
    EXPECT_TRUE(store.scene(5).isMember(61)); // beyond the file's channels nothing changes
    EXPECT_EQ(desk.faderReference[2], 0);
    EXPECT_EQ(desk.functionName[1], "Spot gelb-grün");
    // One list entry for each record of the older file.
    EXPECT_EQ(store.list.size(), 60);
}

TEST_F(SceneOperationsTest, AddGoesAfterTheListAndKeepsTheChannelsOfAnOlderFile)
{
    // Twelve listed scenes, so an Add starts at scene 13 and the file's 60 records land on scenes
    // 13 to 72.
    for (int scene = 1; scene <= 12; ++scene)
        makeScene(scene, "S" + std::to_string(scene));
    desk.functionName.set(1, "mine");
    const auto load = loadSceneFile(store, desk, kFixtures / "sixty_scenes.sne", SceneFileFormat::OlderScenes,
        SceneFileCommand::Add);
    EXPECT_EQ(load.firstScene, 13);
    EXPECT_EQ(store.scene(13).name, "Öffnung");
    EXPECT_EQ(store.scene(72).value[60], 42);
    EXPECT_EQ(store.scene(12).name, "S12");
    EXPECT_EQ(store.list.size(), 72);
    // The 72nd entry, at index 71, is the file's 60th record under its new number.
    EXPECT_EQ(store.list.at(71), "72) Szene 60");
    // The Add keeps the channel name already on the desk.
    EXPECT_EQ(desk.functionName[1], "mine");
}

TEST_F(SceneOperationsTest, AddNeverOverwritesASceneTheListNames)
{
    // Scenes 3 and 5 were deleted: an add must not land on scene 6.
    for (int scene : {1, 2, 4, 6})
        makeScene(scene, "S" + std::to_string(scene));
    // The list has four entries but names scene 6 as its highest, so the Add starts after 6, at 7,
    // and its first entry follows the four existing ones at index 4.
    loadSceneFile(store, desk, kFixtures / "three_scenes.sce", SceneFileFormat::Scenes, SceneFileCommand::Add);
    EXPECT_EQ(store.scene(6).name, "S6");
    EXPECT_EQ(store.scene(7).name, "Übergang für Bühne");
    EXPECT_EQ(store.list.at(4), " 7) Übergang für Bühne");
}

TEST_F(SceneOperationsTest, AddThatPassesSceneFiveHundredChangesNothing)
{
    // Entries 1 to 450 leave 50 free scenes up to 500, fewer than the file's 60 records, so the
    // Add cannot fit.
    for (int scene = 1; scene <= 450; ++scene)
        store.list.append(scene, "x");
    store.saved = false;
    // Scene 501 lies past the 500 scenes an Add may fill; an Add going ahead from 451 would reach
    // it.
    store.scene(501).name = "sequence A";
    const auto before = store.list.entries();
    const auto load = loadSceneFile(store, desk, kFixtures / "sixty_scenes.sne", SceneFileFormat::OlderScenes,
        SceneFileCommand::Add);
    EXPECT_FALSE(load.fits);
    EXPECT_EQ(load.count, 60);
    // freeScenes is 500 minus the 450 listed entries.
    EXPECT_EQ(load.freeScenes, 50);
    EXPECT_EQ(store.list.entries(), before);
    // A refused Add is reported through fits and the counts, with no exception, and it touches
    // neither the saved flag nor the last file.
    EXPECT_FALSE(store.saved);
    EXPECT_EQ(store.scene(451).name, "");
    EXPECT_EQ(store.scene(501).name, "sequence A");
    EXPECT_TRUE(store.lastSceneFile.empty());
}

TEST_F(SceneOperationsTest, DamagedFileLeavesStoreListSavedFlagAndChannelsAlone)
{
    makeScene(1, "keep");
    store.saved = false;
    desk.functionName.set(3, "mine");
    auto lines = readTextLines(kFixtures / "three_scenes.sce");
    // Resizing the fixture to 3000 lines gives a file the reader rejects, as the throws below
    // require.
    lines.resize(3000);
    writeTextLines(dir / "cut.sce", lines);
    const Scene sceneBefore = store.scene(1);
    const auto marksBefore = store.marks;

    // Both commands must throw FileError before changing anything, so the scene, list, saved flag,
    // marks, names and last file checked after the loop stay as they were.
    for (auto command : {SceneFileCommand::Load, SceneFileCommand::Add})
        EXPECT_THROW(loadSceneFile(store, desk, dir / "cut.sce", SceneFileFormat::Scenes, command), FileError);
    EXPECT_EQ(store.scene(1), sceneBefore);
    EXPECT_EQ(store.list.entries(), std::vector<std::string>{" 1) keep"});
    EXPECT_FALSE(store.saved);
    EXPECT_EQ(store.marks, marksBefore);
    EXPECT_EQ(desk.functionName[3], "mine");
    EXPECT_TRUE(store.lastSceneFile.empty());
}

TEST_F(SceneOperationsTest, SaveWritesTheScenesTheListNamesAndLoadNumbersThemAnew)
{
    makeScene(1, "one");
    // A dwell time of 0 here and on scene 10 shows how a save treats zero dwell times.
    makeScene(2, "", 200, 0); // unnamed before a named entry: saved with an empty name
    makeScene(3, "three");
    makeScene(10, "ten", 900, 0);
    // Scene 600 has data but no list entry, so the save must leave it out of the file and leave
    // its dwell time alone.
    store.scene(600).name = "sequence A's"; // not in the list
    desk.functionName.set(7, "Spot");
    // The CR and the LF each come back as a space, giving "two  lines", so the name still takes
    // one line of the file.
    desk.functionName.set(8, "two\r\nlines"); // a text never breaks the file's lines
    store.saved = false;
    // The test only saves once checkSave answers Ready; other answers stand for refused saves.
    ASSERT_EQ(checkSave(store), SaveCheck::Ready);
    saveSceneFile(store, desk, dir / "show.sce");
    EXPECT_TRUE(store.saved);
    EXPECT_EQ(store.lastSceneFile, dir / "show.sce");
    // Dwell times of 0 take the default programme dwell time, in memory only.
    EXPECT_EQ(store.scene(10).dwellTime, 1000);
    EXPECT_EQ(store.scene(600).dwellTime, 0);

    const auto content = readSceneFile(dir / "show.sce");
    // Four records, for the list's scenes 1, 2, 3 and 10 in list order; scene 600 is left out.
    ASSERT_EQ(content.records.size(), 4u);
    EXPECT_EQ(content.records[1].name, "");
    // The file keeps the zero dwell time, while memory took the default of 1000 checked above.
    EXPECT_EQ(content.records[1].dwellTime, 0);
    EXPECT_EQ(content.functionName[7], "Spot");
    EXPECT_EQ(content.functionName[8], "two  lines");

    // Loading into a fresh store numbers the records anew, so scene 10 comes back as scene 4 with
    // the same fade, values and memberships.
    SceneStore fresh;
    Desk freshDesk;
    loadSceneFile(fresh, freshDesk, dir / "show.sce", SceneFileFormat::Scenes, SceneFileCommand::Load);
    EXPECT_EQ(fresh.scene(4).name, "ten");
    EXPECT_EQ(fresh.scene(4).fadeTime, 900);
    EXPECT_EQ(fresh.scene(4).value, store.scene(10).value);
    EXPECT_EQ(fresh.scene(4).membership, store.scene(10).membership);
    EXPECT_EQ(fresh.list.at(3), " 4) ten");
}

TEST_F(SceneOperationsTest, SaveTakesFiveHundredRecordsAndNoMore)
{
    // With no list entries there is nothing to save.
    EXPECT_EQ(checkSave(store), SaveCheck::EmptyList);
    // The 499 unnamed entries before the one named last still count: all 500 are written as
    // records.
    for (int scene = 1; scene <= 500; ++scene)
        store.list.append(scene, scene == 500 ? "last" : "");
    EXPECT_EQ(checkSave(store), SaveCheck::Ready);
    saveSceneFile(store, desk, dir / "full.sce");
    EXPECT_EQ(readSceneFile(dir / "full.sce").records.size(), 500u);

    // A 501st entry makes the list too long for one scene file.
    store.list.append(501, "one too many");
    EXPECT_EQ(checkSave(store), SaveCheck::TooManyScenes);
}

TEST_F(SceneOperationsTest, FailedSaveChangesNothing)
{
    makeScene(1, "one", 100, 0);
    store.saved = false;
    // Writing into a folder that does not exist throws FileError; the saved flag, the last file
    // and the zero dwell time all stay, so only a save that succeeds puts in the default dwell
    // time.
    EXPECT_THROW(saveSceneFile(store, desk, dir / "missing-folder" / "show.sce"), FileError);
    EXPECT_FALSE(store.saved);
    EXPECT_TRUE(store.lastSceneFile.empty());
    EXPECT_EQ(store.scene(1).dwellTime, 0);
}

TEST_F(SceneOperationsTest, TypedSceneNumbersAndTimes)
{
    struct Case {
        const char* typed;
        SceneNumberAnswer answer;
        int number;
    };
    // Spaces around the digits are ignored, 1 to 2500 are valid, 0 has its own answer, larger or
    // negative numbers are out of range, and empty or partly numeric text is no number. got starts
    // at 0 and is expected at 0 wherever the answer is not Valid.
    for (const auto& [typed, answer, number] : {Case{"5", SceneNumberAnswer::Valid, 5},
             Case{" 2500 ", SceneNumberAnswer::Valid, 2500}, Case{"0", SceneNumberAnswer::Zero, 0},
             Case{"2501", SceneNumberAnswer::OutOfRange, 0}, Case{"3002", SceneNumberAnswer::OutOfRange, 0},
             Case{"-4", SceneNumberAnswer::OutOfRange, 0}, Case{"", SceneNumberAnswer::NotANumber, 0},
             Case{"7a", SceneNumberAnswer::NotANumber, 0}}) {
        int got = 0;
        EXPECT_EQ(checkSceneNumber(typed, got), answer) << typed;
        EXPECT_EQ(got, number) << typed;
    }
    // Fade times below 1 come back as 1, numbers beyond the int range as 2147483647, and words as
    // no answer.
    EXPECT_EQ(fadeTimeAnswer("0"), 1);
    EXPECT_EQ(fadeTimeAnswer("-20"), 1);
    EXPECT_EQ(fadeTimeAnswer("2500"), 2500);
    EXPECT_EQ(fadeTimeAnswer("99999999999"), 2147483647);
    EXPECT_EQ(fadeTimeAnswer("zwei"), std::nullopt);
    // A typed dwell time of 5 comes back as 10; empty text gives no answer.
    EXPECT_EQ(dwellTimeAnswer("5"), 10);
    EXPECT_EQ(dwellTimeAnswer(""), std::nullopt);
    // An empty name becomes "Scene " with the number minus one, so scene 5 is offered as "Scene
    // 4"; a typed name is kept.
    EXPECT_EQ(sceneNameAnswer(1, ""), "Scene 0");
    EXPECT_EQ(sceneNameAnswer(5, ""), "Scene 4");
    EXPECT_EQ(sceneNameAnswer(5, "Intro"), "Intro");

    store.scene(3).fadeTime = 300;
    store.scene(3).dwellTime = 3000;
    store.scene(1).fadeTime = 11;
    // The presets for scene 4 come from scene 3, the one before it; scene 1 has none before it and
    // offers its own fade time, 11.
    EXPECT_EQ(fadeTimePreset(store, 4), 300);
    EXPECT_EQ(dwellTimePreset(store, 4), 3000);
    EXPECT_EQ(fadeTimePreset(store, 1), 11);
}

TEST_F(SceneOperationsTest, CaptureTakesTheMarkedChannelsAsFaderPositions)
{
    // Channel 1 is plain, channel 2 inverted and channel 3 unmarked, so each of the three takes a
    // different path through the capture.
    desk.level[1] = 200;
    desk.level[2] = 40;
    desk.invertChannel(2);
    desk.level[3] = 90;
    store.scene(5).value[3] = 12;
    store.scene(5).membership[3] = kMember;
    store.marks[1] = FaderMark::Marked;
    store.marks[2] = FaderMark::Marked;
    store.marks[3] = FaderMark::Unmarked;
    store.scene(5).name = "five";
    captureScene(store, desk, 5);
    const Scene& scene = store.scene(5);
    // Level 200 on a plain channel is stored as 255 minus 200, that is 55.
    EXPECT_EQ(scene.value[1], 55);
    EXPECT_EQ(scene.value[2], 40); // inverted: position = level
    EXPECT_TRUE(scene.isMember(1));
    // The unmarked channel leaves the scene but keeps its earlier value 12.
    EXPECT_FALSE(scene.isMember(3));
    EXPECT_EQ(scene.value[3], 12);

    // Calling it back gives the levels it was made from, only on its members.
    desk.level.fill(0);
    desk.level[3] = 77;
    recallScene(store, desk, 5);
    EXPECT_EQ(desk.level[1], 200);
    EXPECT_EQ(desk.level[2], 40);
    // Channel 3 is not a member, so the recall leaves its level 77 alone.
    EXPECT_EQ(desk.level[3], 77);
}

TEST_F(SceneOperationsTest, CreationAddsItsEntryWithoutTakingAnotherScenesEntry)
{
    for (int scene : {1, 2, 3, 10})
        makeScene(scene, "S" + std::to_string(scene));
    store.scene(4).name = "new";
    // Scene 4 had no entry, so capturing it appends " 4) new" after "10) S10", neither sorting it
    // in nor taking another scene's entry.
    captureScene(store, desk, 4);
    EXPECT_EQ(store.list.entries(), (std::vector<std::string>{" 1) S1", " 2) S2", " 3) S3", "10) S10", " 4) new"}));
    store.scene(3).name = "again";
    // Scene 3 already has an entry: the capture rewrites that entry with the new name, and the
    // list stays at five.
    captureScene(store, desk, 3);
    EXPECT_EQ(store.list.at(2), " 3) again");
    EXPECT_EQ(store.list.size(), 5);

    SceneStore shortList;
    for (int scene = 1; scene <= 3; ++scene)
        shortList.list.append(scene, "x");
    // Capturing an unlisted scene appends its entry after the three existing ones, with an empty
    // name when none was set.
    captureScene(shortList, desk, 7);
    EXPECT_EQ(shortList.list.at(3), " 7) ");
}

TEST_F(SceneOperationsTest, MarksByClickRangeAndTouch)
{
    // A label click flips the mark: Marked, then Unmarked.
    toggleMark(store, 4);
    EXPECT_EQ(store.marks[4], FaderMark::Marked);
    EXPECT_TRUE(store.anyMarked());
    toggleMark(store, 4);
    EXPECT_EQ(store.marks[4], FaderMark::Unmarked);
    EXPECT_FALSE(store.anyMarked());

    // Touching an untouched fader marks it.
    markEnteredFader(store, 9);
    EXPECT_EQ(store.marks[9], FaderMark::Marked);
    clearMarks(store);
    markEnteredFader(store, 9); // cleared on purpose: touching does not mark again
    EXPECT_EQ(store.marks[9], FaderMark::Unmarked);
    toggleMark(store, 9); // the label click does
    EXPECT_EQ(store.marks[9], FaderMark::Marked);

    clearMarks(store);
    // A range starting at 0, or one running backwards, marks nothing and answers false.
    EXPECT_FALSE(markRange(store, 0, 5));
    EXPECT_FALSE(markRange(store, 6, 5));
    EXPECT_FALSE(store.anyMarked());
    // Ranges reaching outside the channels are cut to them: -5 to 2 marks 1 and 2, and 508 to 600
    // marks 508 to 510, five channels in all.
    EXPECT_TRUE(markRange(store, -5, 2));
    EXPECT_TRUE(markRange(store, 508, 600));
    int marked = 0;
    for (int channel = 1; channel <= kChannelCount; ++channel)
        marked += store.marks[channel] == FaderMark::Marked;
    EXPECT_EQ(marked, 5);
    EXPECT_EQ(store.marks[510], FaderMark::Marked);
}

TEST_F(SceneOperationsTest, ParkingKeepsTheMembershipsInTheFileAndGivesThemBack)
{
    // Each channel has a membership file name of its own; the file goes into the test's folder.
    const auto file = dir / membershipFileName(1);
    store.scene(2).membership[1] = kMember;
    // Scene 2999 shows that scenes far up the store are written to the file too.
    store.scene(2999).membership[1] = kMember;
    const Scene before2 = store.scene(2);
    store.marks[1] = FaderMark::Marked;

    // Parking the marked channel writes its membership in every scene to the file and sets kParked
    // in the store, so scene 2 no longer counts it as a member.
    EXPECT_EQ(parkOrRestore(store, 1, file), Parking::Parked);
    EXPECT_TRUE(store.isParked(1));
    EXPECT_FALSE(store.scene(2).isMember(1));
    EXPECT_EQ(store.scene(1).membership[1], kParked);
    const auto written = readMembershipFile(file);
    EXPECT_EQ(written[2], kMember);
    EXPECT_EQ(written[2999], kMember);
    // Scenes where the channel was not a member are written as kNotMember.
    EXPECT_EQ(written[3], kNotMember);

    // A parked channel is never marked, however it is touched.
    toggleMark(store, 1);
    markEnteredFader(store, 1);
    markRange(store, 1, 3);
    clearMarks(store);
    EXPECT_EQ(store.marks[1], FaderMark::Parked);

    // The next Shift-click restores instead of parking again over the file.
    EXPECT_EQ(parkOrRestore(store, 1, file), Parking::Restored);
    EXPECT_EQ(store.scene(2), before2);
    EXPECT_TRUE(store.scene(2999).isMember(1));
    EXPECT_EQ(store.marks[1], FaderMark::Marked);
    EXPECT_FALSE(store.isParked(1));
    // The restore reads the file but leaves it as written.
    EXPECT_EQ(readMembershipFile(file), written);

    store.marks[2] = FaderMark::Unmarked;
    // Channel 2 is unmarked, so nothing is parked and no file is made.
    EXPECT_EQ(parkOrRestore(store, 2, dir / membershipFileName(2)), Parking::Nothing);
    EXPECT_FALSE(std::filesystem::exists(dir / membershipFileName(2)));
}

TEST_F(SceneOperationsTest, RestoreAfterALoadKeepsTheLoadedMembershipsAndParkingAgainKeepsTheFile)
{
    // Channel 1 is a member of scene 7 when it is parked; the file then loaded holds scenes 1-3
    // with channel 1 in scenes 1 and 2 and not parked.
    const auto file = dir / membershipFileName(1);
    store.scene(7).membership[1] = kMember;
    store.scene(3).membership[1] = kMember;
    store.marks[1] = FaderMark::Marked;
    // Parking writes scenes 3 and 7 to the file as members.
    ASSERT_EQ(parkOrRestore(store, 1, file), Parking::Parked);
    loadSceneFile(store, desk, kFixtures / "three_scenes.sce", SceneFileFormat::Scenes, SceneFileCommand::Load);
    EXPECT_FALSE(store.isParked(1)); // the file holds the channel's memberships
    EXPECT_EQ(store.marks[1], FaderMark::Untouched);
    EXPECT_TRUE(store.scene(1).isMember(1));
    // Scene 3 now holds the file's data, where channel 1 is not a member, in place of the parked
    // flag.
    EXPECT_FALSE(store.scene(3).isMember(1));
    EXPECT_EQ(store.scene(7).membership[1], kParked);

    // Parking once more keeps what the file holds for the scenes the memory has parked, and the
    // restore gives back scene 7 without touching the loaded scenes.
    store.marks[1] = FaderMark::Marked;
    ASSERT_EQ(parkOrRestore(store, 1, file), Parking::Parked);
    const auto written = readMembershipFile(file);
    // Scene 7 was still parked, so the file keeps its old entry kMember, while scenes 1 and 3 are
    // written from the loaded data.
    EXPECT_EQ(written[7], kMember);
    EXPECT_EQ(written[1], kMember);
    EXPECT_EQ(written[3], kNotMember);
    ASSERT_EQ(parkOrRestore(store, 1, file), Parking::Restored);
    // After the restore, scenes 1 and 2 keep the loaded membership, 3 stays out, 7 comes back from
    // the file and 8 was never a member.
    for (const auto& [scene, member] : std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {3, false}, {7, true}, {8, false}})
        EXPECT_EQ(store.scene(scene).isMember(1), member) << scene;
}

TEST_F(SceneOperationsTest, ParkedChannelsOfALoadedFileStayParkedAndRestoreFromTheirFile)
{
    // Saved while channel 5 was parked; the program starts again and loads the file.
    const auto file = dir / membershipFileName(5);
    makeScene(1, "one");
    makeScene(2, "two");
    store.scene(1).membership[5] = kMember;
    store.scene(2).membership[5] = kMember;
    store.scene(2).value[5] = 20;
    store.marks[5] = FaderMark::Marked;
    // Parked before the save, so the scene file holds channel 5 as parked in scenes 1 and 2.
    ASSERT_EQ(parkOrRestore(store, 5, file), Parking::Parked);
    saveSceneFile(store, desk, dir / "show.sce");
    // Kept to show that the restore later leaves the file untouched.
    const auto parkedFlags = readMembershipFile(file);

    SceneStore fresh;
    Desk freshDesk;
    fresh.marks[5] = FaderMark::Marked;
    loadSceneFile(fresh, freshDesk, dir / "show.sce", SceneFileFormat::Scenes, SceneFileCommand::Load);
    // The parked flags travel with the scene file, so the fresh store has channel 5 parked
    // although it never parked it.
    EXPECT_TRUE(fresh.isParked(5));
    toggleMark(fresh, 5);
    // The restore reads the membership file written before the save, giving back channel 5 in
    // scenes 1 and 2 with value 20 in scene 2.
    EXPECT_EQ(parkOrRestore(fresh, 5, file), Parking::Restored);
    EXPECT_EQ(readMembershipFile(file), parkedFlags);
    EXPECT_TRUE(fresh.scene(1).isMember(5));
    EXPECT_TRUE(fresh.scene(2).isMember(5));
    EXPECT_EQ(fresh.scene(2).value[5], 20);

    // An added file with the channel as a member: the restore fills only the parked scenes.
    ASSERT_EQ(parkOrRestore(fresh, 5, file), Parking::Parked);
    Scene added = fresh.scene(2);
    added.membership[5] = kMember;
    SceneFileContent content;
    content.records = {added};
    writeSceneFile(dir / "one.sce", content);
    // The single record lands after the listed scenes 1 and 2, as scene 3, with channel 5 a
    // member.
    loadSceneFile(fresh, freshDesk, dir / "one.sce", SceneFileFormat::Scenes, SceneFileCommand::Add);
    EXPECT_TRUE(fresh.isParked(5)); // scenes 1 and 2 still hold it parked
    writeMembershipFile(file, MembershipFlags{}); // a file that says "member of nothing"
    ASSERT_EQ(parkOrRestore(fresh, 5, file), Parking::Restored);
    // Scene 3 was never parked, so its loaded membership stays, while scene 1 takes the file's
    // "not a member".
    EXPECT_TRUE(fresh.scene(3).isMember(5));
    EXPECT_FALSE(fresh.scene(1).isMember(5));
}

TEST_F(SceneOperationsTest, ParkingFaultsLeaveTheChannelAsItWas)
{
    store.scene(4).membership[5] = kMember;
    store.marks[5] = FaderMark::Marked;
    // The file cannot be written, so parking throws, and the channel stays unparked with scene 4
    // still a member.
    EXPECT_THROW(parkOrRestore(store, 5, dir / "no-folder" / membershipFileName(5)), FileError);
    EXPECT_FALSE(store.isParked(5));
    EXPECT_TRUE(store.scene(4).isMember(5));

    const auto file = dir / membershipFileName(5);
    ASSERT_EQ(parkOrRestore(store, 5, file), Parking::Parked);
    auto lines = readTextLines(file);
    // Spoiling the fourth line of the file makes the restore throw, and the channel stays parked.
    lines[3] = "x";
    writeTextLines(file, lines);
    EXPECT_THROW(parkOrRestore(store, 5, file), FileError);
    EXPECT_TRUE(store.isParked(5));
    EXPECT_EQ(store.scene(4).membership[5], kParked);

    std::filesystem::remove(file);
    // With the file gone, the restore still unparks and marks the channel but has no memberships
    // to give back, so scene 4 loses channel 5.
    EXPECT_EQ(parkOrRestore(store, 5, file), Parking::RestoredWithoutFile);
    EXPECT_FALSE(store.isParked(5));
    EXPECT_EQ(store.marks[5], FaderMark::Marked);
    EXPECT_FALSE(store.scene(4).isMember(5));
}

TEST_F(SceneOperationsTest, UnusedScenesReadAsFreshAndCopiesOfTheStoreStandApart)
{
    // Reading through a const store returns a default Scene for an unused number without creating
    // it.
    const SceneStore& reading = store;
    EXPECT_EQ(reading.scene(2999), Scene{});
    // A fresh scene's values are 255.
    EXPECT_EQ(reading.scene(2999).value[7], 255);
    EXPECT_FALSE(store.isMade(2999)); // reading made nothing

    makeScene(4, "Blue");
    store.scene(4).value[7] = 30;
    // The copy owns its scenes: edits and new scenes in it do not reach the original.
    SceneStore copy = store;
    copy.scene(4).value[7] = 99;
    copy.scene(5).name = "Copy only";
    EXPECT_EQ(store.scene(4).value[7], 30);
    EXPECT_EQ(copy.scene(4).name, "Blue");
    EXPECT_FALSE(store.isMade(5));

    // Assigning back replaces the copy's scenes, so scene 5, made only in the copy, is gone.
    copy = store;
    EXPECT_EQ(copy.scene(4).value[7], 30);
    EXPECT_FALSE(copy.isMade(5));
}

TEST_F(SceneOperationsTest, MovingAChannelTakesItsSceneDataAlong)
{
    store.scene(3).membership[10] = kMember;
    store.scene(3).value[10] = 40;
    store.scene(3000).membership[10] = kParked;
    store.scene(3).membership[12] = kMember;
    // Membership and value move from channel 10 to channel 12, parked flags included.
    moveChannelSceneData(store, 10, 12);
    EXPECT_TRUE(store.scene(3).isMember(12));
    EXPECT_EQ(store.scene(3).value[12], 40);
    EXPECT_EQ(store.scene(3000).membership[12], kParked);
    EXPECT_FALSE(store.scene(3).isMember(10));
    EXPECT_EQ(store.scene(3).value[10], 40); // the source keeps its value, only leaves the scene
}

TEST_F(SceneOperationsTest, MovingAChannelClearsTheSavedFlagOnlyWhenSceneDataChanges)
{
    // Channels no scene uses: nothing to save.
    moveChannelSceneData(store, 20, 21);
    EXPECT_TRUE(store.saved);

    struct Case {
        const char* what;
        int scene;
        std::uint8_t membership;
        std::uint8_t value;
    };
    // Each case gives channel 10 one kind of scene data: a membership, a parked flag, or only a
    // value other than the fresh 255. Any of them makes the move count as a change.
    for (const auto& [what, scene, membership, value] : {Case{"member", 3, kMember, 255},
             Case{"parked", 3000, kParked, 255}, Case{"value only", 1, kNotMember, 40}}) {
        SceneStore changed;
        changed.scene(scene).membership[10] = membership;
        changed.scene(scene).value[10] = value;
        moveChannelSceneData(changed, 10, 12);
        EXPECT_FALSE(changed.saved) << what;
    }
}

TEST_F(SceneOperationsTest, SceneListEntries)
{
    // Numbers below 10 get a leading space, so " 5)" and "12)" line up.
    EXPECT_EQ(SceneList::entryText(5, "Intro"), " 5) Intro");
    EXPECT_EQ(SceneList::entryText(12, "Intro"), "12) Intro");
    // The number is read up to the first bracket, so a name holding ")" does not disturb it.
    EXPECT_EQ(SceneList::sceneOfEntry("12) x) y"), 12);
    EXPECT_EQ(SceneList::sceneOfEntry(" 7) "), 7);
    // Text without a bracket gives 1, while a non-number or a number out of range gives 0.
    EXPECT_EQ(SceneList::sceneOfEntry("no bracket"), 1);
    EXPECT_EQ(SceneList::sceneOfEntry("a) b"), 0);
    EXPECT_EQ(SceneList::sceneOfEntry("4000) b"), 0);
    // namePart drops the number, the bracket and the spaces around the name.
    EXPECT_EQ(SceneList::namePart(" 3)   Wash "), "Wash");
}

} // namespace
} // namespace corvela
