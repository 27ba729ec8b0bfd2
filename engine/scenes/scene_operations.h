#pragma once
// What the scene commands do to the store and the channel state: loading, adding and saving
// scene files, making and calling scenes, the fader marks and the parking of memberships.

#include "output/desk.h"
#include "scenes/scene_store.h"

#include <filesystem>
#include <optional>
#include <string>

namespace corvela {

// ---- Scene files -------------------------------------------------------------------------

enum class SceneFileFormat { Scenes, OlderScenes }; // .sce, .sne
// Load: the file's scenes become scenes 1..N and the whole list. Add: they follow the listed
// scenes. Import (a sequence of the older format): they become scenes 1..N, replacing only
// those scenes' entries, and the scenes count as unsaved, as no scene file of ours holds them.
enum class SceneFileCommand { Load, Add, Import };

struct SceneFileLoad {
    bool fits = true;    // false: an add that does not fit into scenes 1-500; nothing changed
    int firstScene = 0;  // the first scene written
    int count = 0;       // scenes in the file
    int freeScenes = 0;  // user scenes an add still had room for
    int longestFadeTime = 0;
};

// Reads the file whole and only then puts it into the store: a load from scene 1 on, an add
// after the scenes the list uses. A fault in the file throws FileError; then, as when an add
// does not fit, the store, the list, the saved flag and the channels stay as they were.
// Afterwards a channel is parked exactly when a listed scene holds it parked.
SceneFileLoad loadSceneFile(SceneStore& store, Desk& desk, const std::filesystem::path& file,
    SceneFileFormat format, SceneFileCommand command);

struct SceneFileContent;
// The fader marks follow the file's last record; marked channels take its fader reference and
// function name. A channel parked in a listed scene stays parked: call it once the list is new.
void takeMarksFromLastRecord(SceneStore& store, Desk& desk, const SceneFileContent& content);

// One scene taken fresh from a scene file (a function key's scene): record `scene` replaces
// that scene's times, name, values and memberships; the fader marks follow its memberships and
// member channels take the file's fader reference. The list gets the scene's entry, padded with
// numbered empty entries up to it. A file without that record, or any fault, throws FileError
// with nothing changed.
void loadOneScene(SceneStore& store, Desk& desk, const std::filesystem::path& file, int scene);

enum class SaveCheck { Ready, EmptyList, TooManyScenes };
SaveCheck checkSave(const SceneStore& store);
// The records the list names, in list order, with the desk's fader references and function names.
SceneFileContent sceneFileToSave(const SceneStore& store, const Desk& desk);
// Writes the records the list names, in list order; then scenes 1-510 without a dwell time get
// the default one and the saved flag is set. Throws FileError with nothing changed.
void saveSceneFile(SceneStore& store, const Desk& desk, const std::filesystem::path& file);

// ---- Making and calling scenes -----------------------------------------------------------

enum class SceneNumberAnswer { Valid, Zero, OutOfRange, NotANumber };
// Scene numbers typed by the operator: 1-2500.
SceneNumberAnswer checkSceneNumber(const std::string& answer, int& number);

// Presets of the fade and dwell questions: the scene below's times, scene 1 its own.
int fadeTimePreset(const SceneStore& store, int scene);
int dwellTimePreset(const SceneStore& store, int scene);
// Typed times: below 1 ms a fade becomes 1, below 10 ms a dwell becomes 10.
std::optional<int> fadeTimeAnswer(const std::string& answer);
std::optional<int> dwellTimeAnswer(const std::string& answer);
// An empty name becomes "Scene " and the scene number minus one.
std::string sceneNameAnswer(int scene, const std::string& answer);

// The scene's list entry, and the levels of the marked channels as fader positions; unmarked
// channels leave the scene, their stored values stay.
void captureScene(SceneStore& store, const Desk& desk, int scene);
// Puts the member channels of the scene on the desk at once.
void recallScene(const SceneStore& store, Desk& desk, int scene);

// Moving a channel to another number takes its stored values and memberships along: in every
// scene the destination takes the source's value and membership, the source leaves the scene.
// A move that changes scene data clears the saved flag.
void moveChannelSceneData(SceneStore& store, int source, int destination);

// ---- Fader marks -------------------------------------------------------------------------

// A click on a value label: marked becomes unmarked, anything else marked; parked stays.
void toggleMark(SceneStore& store, int channel);
// Every channel unmarked.
void clearMarks(SceneStore& store);
// Channels first to last (kept within 1-510) marked; false when the range is not one.
bool markRange(SceneStore& store, long long first, long long last);
// Touching a fader marks its channel unless it was unmarked on purpose.
void markEnteredFader(SceneStore& store, int channel);

enum class Parking { Parked, Restored, RestoredWithoutFile, Nothing };
// Shift-click on a value label. A marked channel writes its memberships to the file and leaves
// every scene; scenes where it is still parked keep the flags the file holds. A parked channel
// takes back from the file only the flags still parked: memberships loaded or made since stay.
// A file fault throws FileError with nothing changed; a missing file ends the parking with the
// memberships still parked.
Parking parkOrRestore(SceneStore& store, int channel, const std::filesystem::path& file);

} // namespace corvela
