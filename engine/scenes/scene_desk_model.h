#pragma once
// The scene desk's own state and list commands: the desk's current scene, the fade-time
// slider's range, the general fade time with its backup, quick-call captions, deleting and
// inserting list entries.

#include "scenes/scene_store.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvela {

class SceneDeskModel {
public:
    static constexpr int kLongestFadeOnSlider = 10000; // ms, at start

    explicit SceneDeskModel(SceneStore& store);

    int currentScene = 0; // the console fade's target, set before each start

    // The scene called last from the desk (quick-call, recall, fade), which the status bar shows
    // as current; 0 once a fader is entered by hand. Its listener is told of every change.
    int activeScene() const { return activeScene_; }
    void setActiveScene(int scene);
    void setActiveSceneListener(std::function<void()> listener) { activeSceneListener_ = std::move(listener); }
    std::string lastNumericChoice;

    // The slider's positions are negated fade times.
    int sliderMinimum() const { return sliderMinimum_; }
    int sliderMaximum() const { return sliderMaximum_; }
    void widenTo(int fadeTime);
    // Answers to the shortest and longest time questions; false for an answer that is not a
    // whole number of 0 or more (that end stays). A cancel or an empty answer means 0 and 10000.
    bool setShortestTime(const std::string& answer);
    bool setLongestTime(const std::string& answer);

    bool generalFadeTime() const { return general_; }
    // The general fade time keeps a copy of every scene's own; going back restores it.
    void chooseGeneralFadeTime();
    void chooseIndividualFadeTime();
    // The slider moved: the scene of the chosen entry takes the time, with the general fade
    // time every scene does. selectedScene 0: no entry chosen, nothing is stored.
    void fadeTimeMoved(int fadeTime, int selectedScene);

    // "S12" gives 12; nothing for a caption that is not "S" and a scene number 1-2500.
    static std::optional<int> sceneOfButton(const std::string& caption);
    // A scene called from the desk fades in at least 1 ms; returns its fade time.
    int atLeastOneMillisecond(int scene);

    // Removes the entries and empties the scenes they name.
    void deleteEntries(std::vector<int> positions);
    // Empties every scene and the list and forgets the last scene file.
    void deleteAll();
    // A new entry at the position for the scene it names; that scene and every user scene above
    // it up to the highest one listed move one up with their names, values and memberships, and
    // every entry naming them follows. False (nothing changed) without a position, on an entry
    // that names no user scene, or when scene 500 would be passed.
    bool insertAt(int position);
    // The entry after the chosen one, the first after the last or without a choice; -1 on an
    // empty list.
    int nextStepPosition(int chosen) const;

private:
    void setFadeTime(int scene, int fadeTime);

    SceneStore& store_;
    int sliderMinimum_ = -kLongestFadeOnSlider;
    int sliderMaximum_ = 0;
    bool general_ = false;
    std::vector<int> fadeBackup_;
    int activeScene_ = 0;
    std::function<void()> activeSceneListener_;
};

} // namespace corvela
