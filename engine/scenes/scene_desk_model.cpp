/*
 * Keeps the scene desk's state on top of a shared SceneStore: the active scene with its change
 * listener, the slider range set from typed time answers, general versus individual fade time with
 * a per-slot backup, quick-call caption parsing, and list edits that delete or insert entries.
 * Fade times set for many scenes go through setFadeTime, which reads through a const view and
 * writes only on a change. Each list edit that changes something clears store_.saved.
 */
#include "scenes/scene_desk_model.h"

#include "files/text_file.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace corvela {

namespace {
// An answer of "-1" counts as a cancel and is treated like an empty answer.
constexpr const char* kCancelled = "-1";

// Empty or cancelled answers give the caller's fallback. Whole numbers from 0 to 100,000,000 are
// returned as they are, and anything else gives nothing. For example, "" with unanswered 10000
// gives 10000, "250" gives 250, and "-3" or "abc" give nothing.
std::optional<int> timeLimit(const std::string& answer, int unanswered)
{
    if (answer.empty() || answer == kCancelled)
        return unanswered;
    const auto typed = parseInteger(answer);
    if (!typed || *typed < 0 || *typed > 100'000'000)
        return std::nullopt;
    return static_cast<int>(*typed);
}
} // namespace

// The listener fires only on a real change, so setting the same scene twice calls it once.
void SceneDeskModel::setActiveScene(int scene)
{
    if (activeScene_ == scene)
        return;
    activeScene_ = scene;
    if (activeSceneListener_)
        activeSceneListener_();
}

SceneDeskModel::SceneDeskModel(SceneStore& store) : store_(store) {}

// Slider positions are negated times, so only a longer fade widens the range. With a minimum of
// -10000, a fade of 15000 gives -15000, and a fade of 800 leaves it as it is.
void SceneDeskModel::widenTo(int fadeTime)
{
    sliderMinimum_ = std::min(sliderMinimum_, -fadeTime);
}

// The shortest time sets the slider's maximum end: "500" gives -500 and a cancel gives 0. A
// rejected answer leaves the maximum unchanged.
bool SceneDeskModel::setShortestTime(const std::string& answer)
{
    const auto time = timeLimit(answer, 0);
    if (time)
        sliderMaximum_ = -*time;
    return time.has_value();
}

// The longest time sets the minimum end: a cancel restores -kLongestFadeOnSlider.
bool SceneDeskModel::setLongestTime(const std::string& answer)
{
    const auto time = timeLimit(answer, kLongestFadeOnSlider);
    if (time)
        sliderMinimum_ = -*time;
    return time.has_value();
}

void SceneDeskModel::setFadeTime(int scene, int fadeTime)
{
    // A fresh scene that keeps its fade time stays unmade.
    if (std::as_const(store_).scene(scene).fadeTime != fadeTime)
        store_.scene(scene).fadeTime = fadeTime;
}

// A fresh backup is taken on every switch to general, one value per slot at index scene - 1.
void SceneDeskModel::chooseGeneralFadeTime()
{
    general_ = true;
    fadeBackup_.resize(kSceneSlots);
    for (int scene = 1; scene <= kSceneSlots; ++scene) // read only: fresh scenes stay unmade
        fadeBackup_[static_cast<std::size_t>(scene - 1)] = std::as_const(store_).scene(scene).fadeTime;
}

// With no backup ever taken, going back to individual restores nothing. Otherwise every slot gets
// its saved time, through setFadeTime so unchanged slots are not written.
void SceneDeskModel::chooseIndividualFadeTime()
{
    general_ = false;
    if (fadeBackup_.empty())
        return;
    for (int scene = 1; scene <= kSceneSlots; ++scene)
        setFadeTime(scene, fadeBackup_[static_cast<std::size_t>(scene - 1)]);
}

// The chosen scene is written directly even when its time is unchanged. In general mode every
// other slot follows through setFadeTime.
void SceneDeskModel::fadeTimeMoved(int fadeTime, int selectedScene)
{
    if (!isSceneNumber(selectedScene))
        return;
    store_.scene(selectedScene).fadeTime = fadeTime;
    if (general_) {
        for (int scene = 1; scene <= kSceneSlots; ++scene)
            setFadeTime(scene, fadeTime);
    }
}

// "S12" parses "12" and gives 12. A caption not starting with 'S', or whose rest is no number or
// no command scene number (such as "S0"), gives nothing.
std::optional<int> SceneDeskModel::sceneOfButton(const std::string& caption)
{
    if (caption.empty() || caption.front() != 'S')
        return std::nullopt;
    const auto number = parseInteger(caption.substr(1));
    if (!number || !isCommandSceneNumber(*number))
        return std::nullopt;
    return static_cast<int>(*number);
}

// The raised time is stored in the scene itself, so a fade time of 0 becomes 1 and stays 1.
int SceneDeskModel::atLeastOneMillisecond(int scene)
{
    int& fadeTime = store_.scene(scene).fadeTime;
    fadeTime = std::max(fadeTime, 1);
    return fadeTime;
}

// Positions are removed from highest to lowest and without duplicates, so removing one never
// shifts a lower position still waiting. For example, {1,3,3} becomes {3,1}. Positions outside the
// list are skipped.
void SceneDeskModel::deleteEntries(std::vector<int> positions)
{
    std::sort(positions.begin(), positions.end(), std::greater<>());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (const int position : positions) {
        if (position < 0 || position >= store_.list.size())
            continue;
        const int scene = store_.list.sceneAt(position);
        // An entry naming no scene number is removed without emptying any scene.
        if (isSceneNumber(scene))
            store_.scene(scene).empty();
        store_.list.removeAt(position);
        store_.saved = false;
    }
}

void SceneDeskModel::deleteAll()
{
    // Only made scenes are emptied; fresh slots are left untouched.
    for (int scene = 1; scene <= kSceneSlots; ++scene)
        if (store_.isMade(scene))
            store_.scene(scene).empty();
    store_.list.clear();
    store_.lastSceneFile.clear();
    store_.saved = false;
}

// Example: the list names scenes 1, 2, 3 and 5, and position 1 names 2. Then first = 2 and last =
// 5, slots 6..3 take name, value and membership from 5..2, the list renumbers 2..5 up by one, and
// an empty entry for 2 goes in at position 1.
bool SceneDeskModel::insertAt(int position)
{
    auto& list = store_.list;
    // The list must have room for one more entry within kUserScenes.
    if (position < 0 || position >= list.size() || list.size() + 1 > kUserScenes)
        return false;
    const int first = list.sceneAt(position);
    if (first < 1 || first > kUserScenes)
        return false;
    // The block moves whole, gaps included, so every entry keeps the data it shows.
    int last = first;
    // The highest listed user scene bounds the block; entries above kUserScenes are ignored.
    for (int entry = 0; entry < list.size(); ++entry) {
        const int scene = list.sceneAt(entry);
        if (scene <= kUserScenes)
            last = std::max(last, scene);
    }
    if (last + 1 > kUserScenes)
        return false;
    // Times stay with their scene numbers; name, values and memberships move one up.
    for (int scene = last + 1; scene > first; --scene) {
        Scene& upper = store_.scene(scene);
        const Scene& lower = store_.scene(scene - 1);
        upper.name = lower.name;
        upper.value = lower.value;
        upper.membership = lower.membership;
    }
    list.moveUp(first, last);
    list.insertEmpty(position, first);
    store_.saved = false;
    return true;
}

// The position wraps to the start. With 3 entries, chosen 1 gives 2, chosen 2 gives 0, and chosen
// -1 gives 0.
int SceneDeskModel::nextStepPosition(int chosen) const
{
    const int count = store_.list.size();
    if (count == 0)
        return -1;
    return chosen < 0 || chosen + 1 >= count ? 0 : chosen + 1;
}

} // namespace corvela
