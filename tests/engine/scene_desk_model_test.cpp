/*
 * Tests how SceneDeskModel edits the SceneStore it is built on, checking the store directly after
 * each call. Deleting entries empties their scenes. Inserting an entry moves each later scene up
 * one number with its name, values and memberships, while fade times stay with the numbers. Both
 * edits clear the saved flag. Further cases cover the general and individual fade-time modes, the
 * slider range, quick-call captions, list stepping and the one-millisecond fade floor.
 */
#include "scenes/scene_desk_model.h"

#include <gtest/gtest.h>

namespace corvela {
namespace {

class SceneDeskModelTest : public ::testing::Test {
protected:
    SceneStore store;
    // Declared after store so that store is constructed before desk is built from it.
    SceneDeskModel desk{store};

    // Scene n, from 1, gets the n-th name, fade time 100·n, channel n as a member at value n, and
    // a list entry; for {"a", "b"} scene 2 is "b" with 200 ms.
    void makeScenes(const std::vector<std::string>& names)
    {
        int number = 1;
        for (const auto& name : names) {
            Scene& scene = store.scene(number);
            scene.name = name;
            scene.fadeTime = 100 * number;
            scene.membership[number] = kMember;
            scene.value[number] = static_cast<std::uint8_t>(number);
            store.list.append(number++, name);
        }
    }
};

TEST_F(SceneDeskModelTest, DeletingEntriesEmptiesTheirScenesAndKeepsTheOtherNumbers)
{
    makeScenes({"a", "b", "c", "d", "e", "f"});
    // Positions count from 0, so 2 and 4 are the entries of scenes 3 and 5; those scenes lose
    // name, membership and values, which read 255, but keep their fade times.
    desk.deleteEntries({2, 4});
    EXPECT_EQ(store.list.entries(), (std::vector<std::string>{" 1) a", " 2) b", " 4) d", " 6) f"}));
    EXPECT_EQ(store.scene(3).name, "");
    EXPECT_FALSE(store.scene(3).isMember(3));
    EXPECT_EQ(store.scene(3).value[3], 255);
    EXPECT_EQ(store.scene(3).fadeTime, 300);
    EXPECT_EQ(store.scene(4).name, "d");

    // The entry for scene 4 now stands at position 2: deleting it empties scene 4, not scene 3.
    store.scene(3).name = "not listed";
    desk.deleteEntries({2});
    EXPECT_EQ(store.scene(4).name, "");
    EXPECT_EQ(store.scene(3).name, "not listed");

    store.lastSceneFile = "show.sce";
    desk.deleteAll();
    EXPECT_TRUE(store.list.empty());
    EXPECT_EQ(store.scene(6).name, "");
    EXPECT_TRUE(store.lastSceneFile.empty());
}

TEST_F(SceneDeskModelTest, InsertMovesLaterScenesUpAndLeavesTheTimes)
{
    makeScenes({"A", "B", "C"});
    const Scene b = store.scene(2);
    // Position 1 holds " 2) B": the new entry takes number 2, B and C move to scenes 3 and 4 with
    // values and memberships, and each number keeps its own fade time, so scene 3 has 300 and
    // scene 2 has 200.
    ASSERT_TRUE(desk.insertAt(1));
    EXPECT_EQ(store.list.entries(), (std::vector<std::string>{" 1) A", "2) ", " 3) B", " 4) C"}));
    EXPECT_EQ(store.scene(3).name, "B");
    EXPECT_EQ(store.scene(3).value, b.value);
    EXPECT_EQ(store.scene(3).membership, b.membership);
    EXPECT_EQ(store.scene(3).fadeTime, 300);
    EXPECT_EQ(store.scene(2).fadeTime, 200);
    EXPECT_EQ(store.scene(2).name, "B");
    EXPECT_EQ(store.scene(4).name, "C");

    EXPECT_FALSE(desk.insertAt(-1));
    EXPECT_FALSE(desk.insertAt(4));
    store.list.clear();
    // With all kUserScenes numbers listed the insert is refused, leaving the list's size and scene
    // 501 as they were.
    for (int scene = 1; scene <= kUserScenes; ++scene)
        store.list.append(scene, "x");
    store.scene(501).name = "sequence A";
    EXPECT_FALSE(desk.insertAt(3));
    EXPECT_EQ(store.list.size(), kUserScenes);
    EXPECT_EQ(store.scene(501).name, "sequence A");
}

TEST_F(SceneDeskModelTest, InsertOnAListWithGapsMovesEachSceneTogetherWithItsEntry)
{
    makeScenes({"a", "b", "c", "d", "e", "f"});
    desk.deleteEntries({2, 4});
    // The list is now 1, 2, 4, 6; inserting on position 1 moves scenes 2, 4 and 6 to 3, 5 and 7,
    // so the empty gaps shift from 3 and 5 to 4 and 6.
    ASSERT_TRUE(desk.insertAt(1)); // on " 2) b"
    EXPECT_EQ(store.list.entries(), (std::vector<std::string>{" 1) a", "2) ", " 3) b", " 5) d", " 7) f"}));
    // Every entry still names the scene that holds its name, values and memberships, so a save
    // writes all of them; the times stay with the numbers.
    struct Moved {
        int scene;
        const char* name;
        int channel; // the one member channel the scene was made with
        int fadeTime;
    };
    for (const auto& [scene, name, channel, fadeTime] :
        {Moved{3, "b", 2, 300}, Moved{5, "d", 4, 500}, Moved{7, "f", 6, 0}}) {
        EXPECT_EQ(store.scene(scene).name, name) << scene;
        EXPECT_TRUE(store.scene(scene).isMember(channel)) << scene;
        EXPECT_EQ(store.scene(scene).value[channel], channel) << scene;
        EXPECT_EQ(store.scene(scene).fadeTime, fadeTime) << scene;
    }
    EXPECT_EQ(store.scene(2).name, "b"); // the new entry's scene keeps what it held
    EXPECT_EQ(store.scene(4).name, "");  // the deleted scenes stay empty gaps
    EXPECT_EQ(store.scene(6).name, "");
}

TEST_F(SceneDeskModelTest, InsertRenumbersEveryEntryOfAMovedSceneWhereverItStands)
{
    makeScenes({"a", "b", "c"});
    store.list.clear();
    for (const int scene : {3, 1, 2})
        store.list.append(scene, store.scene(scene).name);
    store.scene(700).name = "sequence A";
    store.list.append(700, "sequence A");
    // Every scene from 2 upward moves one number, so the entry at position 0, before the insertion
    // point, becomes " 4) c", while scene 700 keeps its number.
    ASSERT_TRUE(desk.insertAt(2)); // on " 2) b"
    EXPECT_EQ(store.list.entries(), (std::vector<std::string>{" 4) c", " 1) a", "2) ", " 3) b", "700) sequence A"}));
    EXPECT_EQ(store.scene(4).name, "c");
    EXPECT_EQ(store.scene(3).name, "b");
    EXPECT_EQ(store.scene(700).name, "sequence A");
    EXPECT_EQ(store.scene(701).name, "");

    // Scene 500 listed: nothing can move up, however short the list.
    store.list.clear();
    store.list.append(1, "a");
    store.list.append(500, "last");
    store.scene(500).name = "last";
    // Scene 2 still holds "b" from makeScenes, so no scene moved.
    EXPECT_FALSE(desk.insertAt(0));
    EXPECT_EQ(store.list.entries(), (std::vector<std::string>{" 1) a", "500) last"}));
    EXPECT_EQ(store.scene(2).name, "b");
}

TEST_F(SceneDeskModelTest, DeleteAndInsertLeaveTheScenesUnsaved)
{
    makeScenes({"a", "b", "c"});
    // Sets saved, runs the edit and reports whether the edit cleared the flag.
    const auto unsavedAfter = [this](const auto& edit) {
        store.saved = true;
        edit();
        return !store.saved;
    };
    EXPECT_TRUE(unsavedAfter([this] { EXPECT_TRUE(desk.insertAt(1)); }));
    EXPECT_TRUE(unsavedAfter([this] { desk.deleteEntries({0}); }));
    EXPECT_FALSE(unsavedAfter([this] { desk.deleteEntries({99}); })); // nothing there: nothing changed
    EXPECT_TRUE(unsavedAfter([this] { desk.deleteAll(); }));
}

TEST_F(SceneDeskModelTest, GeneralFadeTimeGoesToEverySceneAndIndividualTimesComeBack)
{
    makeScenes({"a", "b"});
    // The second argument chooses where the time goes: 2 gives scene 2 750 ms and leaves scene 1
    // at 100.
    desk.fadeTimeMoved(750, 2);
    EXPECT_EQ(store.scene(2).fadeTime, 750);
    EXPECT_EQ(store.scene(1).fadeTime, 100);
    desk.fadeTimeMoved(900, 0); // no entry chosen: nothing stored
    EXPECT_EQ(store.scene(2).fadeTime, 750);

    // In the general mode a moved time reaches every scene, even unused 3001, without making
    // unused ones such as 3000; chooseIndividualFadeTime brings back the earlier times, 100 and
    // 750, and 0 for scene 3001.
    desk.chooseGeneralFadeTime();
    EXPECT_FALSE(store.isMade(3000)) << "keeping the times made every unused scene";
    desk.fadeTimeMoved(4000, 1);
    EXPECT_EQ(store.scene(2).fadeTime, 4000);
    EXPECT_EQ(store.scene(3001).fadeTime, 4000);
    desk.chooseIndividualFadeTime();
    EXPECT_EQ(store.scene(1).fadeTime, 100);
    EXPECT_EQ(store.scene(2).fadeTime, 750);
    EXPECT_EQ(store.scene(3001).fadeTime, 0);
}

TEST_F(SceneDeskModelTest, SliderRangeFromTheTimeQuestionsAndLoadedFiles)
{
    // The slider runs over negated times: the defaults give 0 to −10000, and shortest 500 with
    // longest 20000 give −500 to −20000.
    EXPECT_EQ(desk.sliderMinimum(), -10000);
    EXPECT_EQ(desk.sliderMaximum(), 0);
    EXPECT_TRUE(desk.setShortestTime("500"));
    EXPECT_TRUE(desk.setLongestTime("20000"));
    EXPECT_EQ(desk.sliderMinimum(), -20000);
    EXPECT_EQ(desk.sliderMaximum(), -500);
    // Non-numeric text and negative times other than -1 are refused without changing the range.
    EXPECT_FALSE(desk.setShortestTime("fast"));
    EXPECT_FALSE(desk.setLongestTime("-3"));
    EXPECT_EQ(desk.sliderMaximum(), -500);
    EXPECT_EQ(desk.sliderMinimum(), -20000);
    EXPECT_TRUE(desk.setShortestTime("-1")); // cancelled
    EXPECT_TRUE(desk.setLongestTime(""));
    EXPECT_EQ(desk.sliderMaximum(), 0);
    EXPECT_EQ(desk.sliderMinimum(), -10000);
    // widenTo(25000) lowers the minimum to −25000 and the later widenTo(300) does not raise it
    // again.
    desk.widenTo(25000);
    desk.widenTo(300);
    EXPECT_EQ(desk.sliderMinimum(), -25000);
}

TEST_F(SceneDeskModelTest, QuickCallCaptionsStepsAndTheShortestFade)
{
    struct Case {
        const char* caption;
        std::optional<int> scene;
    };
    // Only "S" followed by digits for a scene from 1 to 2500 names a scene; no digits, another
    // letter, 0, 2501 or trailing text give none.
    for (const auto& [caption, scene] : {Case{"S5", 5}, Case{"S2500", 2500}, Case{"S", std::nullopt},
             Case{"X5", std::nullopt}, Case{"S0", std::nullopt}, Case{"S2501", std::nullopt},
             Case{"S1a", std::nullopt}, Case{"", std::nullopt}})
        EXPECT_EQ(SceneDeskModel::sceneOfButton(caption), scene) << caption;

    makeScenes({"a", "b", "c"});
    EXPECT_EQ(desk.nextStepPosition(-1), 0);
    EXPECT_EQ(desk.nextStepPosition(0), 1);
    EXPECT_EQ(desk.nextStepPosition(2), 0);

    store.scene(5).fadeTime = 0;
    // A zero fade time is raised to 1 and stored back; 200 comes back unchanged.
    EXPECT_EQ(desk.atLeastOneMillisecond(5), 1);
    EXPECT_EQ(store.scene(5).fadeTime, 1);
    EXPECT_EQ(desk.atLeastOneMillisecond(2), 200);
}

} // namespace
} // namespace corvela
