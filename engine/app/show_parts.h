#pragma once
// The parts of a show the desk has no file of its own for, built from its state and put back:
// the channel levels (a scene file of one record holding every channel) and a sequence table
// with the scenes it plays (a sequence file and its own scene file).

#include "effects/macro_runner.h"
#include "output/desk.h"
#include "scenes/scene_files.h"
#include "scenes/sequence_files.h"
#include "scenes/sequence_table.h"

#include <string>

namespace corvela {

inline constexpr const char* kShowLevelsName = "Levels";

// One record, every channel a member, its value the fader position of the channel's level.
SceneFileContent levelsToShow(const Desk& desk);
// Each member channel of the first record takes its level; the file's references are the
// positions' meaning, the desk's own references stay.
void applyShowLevels(Desk& desk, const SceneFileContent& levels);

// A table as a show keeps it: every scene its rows play becomes a record of its own scene file
// (in the order of first use) and the rows name those records; macro rows and rows without a
// scene number stay as they are.
struct ShowTable {
    SequenceFileContent sequence;
    SceneFileContent scenes;
};
ShowTable tableToShow(const SequenceTable& table, const SceneStore& store, const Desk& desk,
    const std::string& sceneFileName);
// "tableA.sce" .. "tableD.sce".
std::string showTableSceneFileName(int table);

// What changes on the desk without the operator's hand (running tables, playing macros, the
// sound control, control surfaces): the autosave compares it with what it saved last.
struct LiveShowState {
    PerChannel<std::uint8_t> level{};
    int masterPosition = 0;
    bool macrosRunning = false;
    std::array<bool, kMacroSlots> macroSlotsEnabled{};
    bool operator==(const LiveShowState&) const = default;
};
LiveShowState liveShowState(const Desk& desk, const MacroRunner& macros);

} // namespace corvela
