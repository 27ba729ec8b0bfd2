#pragma once
// Loading and saving sequence tables with the scene files they refer to, importing the older
// sequence file and building table A from a programme list.

#include "output/desk.h"
#include "scenes/scene_store.h"
#include "scenes/sequence_table.h"

#include <filesystem>
#include <string>
#include <vector>

namespace corvela {

// Where the scenes of a loaded sequence file go: the table's own range (the menu's load) or
// after the entries of the scene list (the start-up's autostart of table A).
enum class SequencePlacement { TableRange, AfterSceneList };

struct SequenceLoad {
    int firstScene = 0;
    int count = 0;
    int longestFadeTime = 0;
    std::filesystem::path sceneFile;
};

// Reads the sequence file and the scene file it names whole, then puts the scenes into the
// store, the entries into the scene list and the steps (scene numbers moved by the base) into
// the table. The scene file is looked for as written, then by its name in each folder. A fault
// throws FileError; the store, the list and the table then stay as they were.
SequenceLoad loadSequence(SequenceTable& table, SceneStore& store, Desk& desk,
    const std::filesystem::path& file, const std::vector<std::filesystem::path>& sceneFolders,
    SequencePlacement placement);

// .seq: its scene file (.sne) is loaded as scenes 1-60 and table A is filled from its programme
// list with its dwell time. Throws FileError with nothing changed.
struct OlderSequenceLoad {
    std::vector<int> programme;
    int dwellTime = 0;
};
OlderSequenceLoad importOlderSequence(SequenceTable& tableA, SceneStore& store, Desk& desk,
    const std::filesystem::path& file, const std::vector<std::filesystem::path>& sceneFolders);

// A table refers to one scene file: the operator's scenes (1-500) the last scene file holds, or
// the table's own range the scene file it was loaded with holds.
enum class SequenceSaveCheck {
    Ready,
    ScenesUnsaved,      // the operator's scenes differ from the last scene file
    NoSceneFile,        // no scene file holds the table's scenes
    MixedScenes,        // rows of both kinds, or scenes of another table
    SceneNotInSceneFile // a row names a scene past the records of the scene file
};
struct SequenceSaveVerdict {
    SequenceSaveCheck check = SequenceSaveCheck::Ready;
    int row = 0;   // SceneNotInSceneFile: the first such row (1-based) ...
    int scene = 0; // ... the scene it names ...
    int count = 0; // ... and how many scenes the scene file holds
    bool ready() const { return check == SequenceSaveCheck::Ready; }
};
SequenceSaveVerdict checkSequenceSave(const SequenceTable& table, const SceneStore& store);
// The file content: scenes of the table's own range are written as records of its scene file.
SequenceFileContent sequenceToSave(const SequenceTable& table, const SceneStore& store);
// Writes the file (temporary file and rename) and marks the table saved. Throws FileError.
void saveSequence(SequenceTable& table, const SceneStore& store, const std::filesystem::path& file);

// Table A emptied and filled with one row per scene: its name, fade time and the dwell time.
void fillFromProgramme(SequenceTable& table, const SceneStore& store, const std::vector<int>& scenes, int dwellTime);

} // namespace corvela
