/*
 * Converts desk state into the show parts that have no file of their own, and back again.
 * levelsToShow and applyShowLevels store and restore channel levels through a scene file with one
 * record. tableToShow gives a sequence table its own scene file, and liveShowState takes the
 * snapshot the autosave compares.
 */
#include "app/show_parts.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace corvela {

SceneFileContent levelsToShow(const Desk& desk)
{
    SceneFileContent content;
    Scene levels;
    levels.name = kShowLevelsName;
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        // level = |reference - value|
        const int level = desk.level[channel];
        // The record holds fader positions. A channel whose reference is 0 stores its level and
        // any other channel stores 255 - level, so level 200 under reference 255 is stored as 55.
        levels.value[channel] = static_cast<std::uint8_t>(desk.faderReference[channel] == 0 ? level : 255 - level);
        levels.membership[channel] = kMember;
    }
    content.records.push_back(levels);
    content.faderReference = desk.faderReference;
    std::copy(desk.functionName.begin(), desk.functionName.end(), content.functionName.begin());
    return content;
}

void applyShowLevels(Desk& desk, const SceneFileContent& levels)
{
    if (levels.records.empty())
        return;
    const Scene& record = levels.records.front();
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        // Channels that are not members of the record keep their level. The file's own references
        // turn positions back into levels: |255 - 55| = 200.
        if (record.isMember(channel))
            desk.level[channel] =
                static_cast<std::uint8_t>(std::abs(levels.faderReference[channel] - record.value[channel]));
    }
}

ShowTable tableToShow(const SequenceTable& table, const SceneStore& store, const Desk& desk,
    const std::string& sceneFileName)
{
    ShowTable shown;
    shown.sequence.sceneFile = sceneFileName;
    shown.sequence.rows = table.rows;
    std::map<int, int> recordOfScene;
    for (int row = 1; row <= static_cast<int>(table.rows.size()); ++row) {
        const auto scene = table.sceneOfRow(row);
        if (!scene || table.rows[static_cast<std::size_t>(row - 1)].isMacro())
            continue;
        // Record numbers count from 1 in order of first use. Rows playing scenes 7, 3, 7 become
        // records 1, 2, 1, and scene 7 is copied from the store only once. Skipped rows keep the
        // text copied from table.rows.
        auto [found, added] = recordOfScene.try_emplace(*scene, static_cast<int>(shown.scenes.records.size()) + 1);
        if (added)
            shown.scenes.records.push_back(store.scene(*scene));
        shown.sequence.rows[static_cast<std::size_t>(row - 1)].scene = std::to_string(found->second);
    }
    shown.scenes.faderReference = desk.faderReference;
    std::copy(desk.functionName.begin(), desk.functionName.end(), shown.scenes.functionName.begin());
    return shown;
}

std::string showTableSceneFileName(int table)
{
    // table counts from 0, so 0 gives "tableA.sce" and 3 gives "tableD.sce".
    return std::string("table") + static_cast<char>('A' + table) + ".sce";
}

LiveShowState liveShowState(const Desk& desk, const MacroRunner& macros)
{
    LiveShowState state;
    state.level = desk.level;
    state.masterPosition = desk.masterPosition;
    state.macrosRunning = macros.running();
    // A slot counts as enabled only if it has been created. Slot numbers 1..kMacroSlots fill the
    // array from index 0.
    for (int number = 1; number <= kMacroSlots; ++number)
        state.macroSlotsEnabled[static_cast<std::size_t>(number - 1)] = macros.isCreated(number) && macros.slot(number).enabled;
    return state;
}

} // namespace corvela
