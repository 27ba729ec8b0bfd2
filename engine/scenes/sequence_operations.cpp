/*
 * Loads, imports and saves sequence tables together with the scene files they name. A load checks
 * both files completely, then writes the scene records into the store at a base and shifts the
 * table's scene cells by that base. The base is either the table's own range or the position after
 * the scene list. A save reverses this, turning scene numbers back into record numbers of a single
 * scene file, and checkSequenceSave decides whether that is possible.
 */
#include "scenes/sequence_operations.h"

#include "files/line_text.h"
#include "files/text_file.h"
#include "scenes/scene_files.h"
#include "scenes/scene_operations.h"

#include <algorithm>

namespace corvela {

namespace {

std::filesystem::path sceneFileOf(const std::filesystem::path& sequenceFile, const std::string& written,
    const std::vector<std::filesystem::path>& folders)
{
    const auto found = findNamedFile(written, folders);
    if (!found)
        throw FileError(sequenceFile, 1, FileFault::SceneFileNotFound, {written});
    return *found;
}

// The line of a row's scene cell: the path, the step count, then four lines per row.
int sceneCellLine(std::size_t row)
{
    return 3 + 4 * static_cast<int>(row);
}


// Where a row's scene is found in the file the table is saved with: its record number.
enum class RowSource { None, UserScene, OwnScene, Other };

RowSource sourceOf(const SequenceTable& table, int row)
{
    const SequenceRow& cells = table.rows[static_cast<std::size_t>(row - 1)];
    if (cells.isMacro() || isBlank(cells.scene))
        return RowSource::None;
    const auto scene = table.sceneOfRow(row);
    // A cell that sceneOfRow cannot resolve counts as Other, as does a scene above 500 that lies
    // outside the table's own range.
    if (!scene)
        return RowSource::Other;
    if (*scene <= kUserScenes)
        return RowSource::UserScene;
    return table.ownsScene(*scene) ? RowSource::OwnScene : RowSource::Other;
}

// The record of a user scene in the last scene file: the position of its list entry.
std::optional<int> recordOf(const SceneStore& store, int scene)
{
    const auto position = store.list.positionOf(scene);
    // Entries at or past userRecordCount are not written by a scene save, so they have no record.
    // Example: scene 7 at position 2, with a count of 5, is record 3.
    if (!position || *position >= store.userRecordCount())
        return std::nullopt;
    return *position + 1;
}

} // namespace

SequenceLoad loadSequence(SequenceTable& table, SceneStore& store, Desk& desk, const std::filesystem::path& file,
    const std::vector<std::filesystem::path>& sceneFolders, SequencePlacement placement)
{
    SequenceFileContent content = readSequenceFile(file);
    std::vector<std::filesystem::path> folders = sceneFolders;
    folders.push_back(file.parent_path());
    const std::filesystem::path scenePath = sceneFileOf(file, content.sceneFile, folders);
    const SceneFileContent scenes = readSceneFile(scenePath);
    const int count = static_cast<int>(scenes.records.size());

    const bool ownRange = placement == SequencePlacement::TableRange;
    // Outside a table range, records follow the list, so with 40 entries record 1 becomes scene
    // 41.
    const int base = ownRange ? table.sceneBase() : store.list.size();
    if (!ownRange && base + count > kUserScenes)
        throw FileError(scenePath, 0, FileFault::ScenesDoNotFitAfterList, {std::to_string(count), std::to_string(base)});
    for (std::size_t row = 0; row < content.rows.size(); ++row) {
        const SequenceRow& cells = content.rows[row];
        if (cells.isMacro() || isBlank(cells.scene))
            continue;
        // Beyond the reader's 1-500 check, each cell must also name a record this scene file
        // actually holds.
        if (parseInteger(cells.scene).value_or(0) > count)
            throw FileError(file, sceneCellLine(row), FileFault::SceneNotInSceneFile,
                {parseInteger(cells.scene) ? std::to_string(*parseInteger(cells.scene)) : cells.scene, std::to_string(count)});
    }

    // Both files are sound: apply.
    SequenceLoad load;
    load.firstScene = base + 1;
    load.count = count;
    load.sceneFile = scenePath;
    for (int record = 0; record < count; ++record) {
        store.scene(base + 1 + record) = scenes.records[static_cast<std::size_t>(record)];
        load.longestFadeTime = std::max(load.longestFadeTime, scenes.records[static_cast<std::size_t>(record)].fadeTime);
    }
    if (ownRange) {
        // Entry k stands for scene k + 1, so the table's entries come after the padding.
        for (int position = store.list.size(); position < base + kScenesPerTable; ++position)
            store.list.append(position + 1, "");
    }
    for (int scene = base + 1; scene <= base + count; ++scene)
        store.list.setScene(scene, store.scene(scene).name);
    // Runs only once the list holds the new entries, as takeMarksFromLastRecord requires.
    takeMarksFromLastRecord(store, desk, scenes);

    for (auto& cells : content.rows) {
        if (cells.isMacro() || isBlank(cells.scene))
            continue;
        // Record numbers become store scenes: record 3 with base 40 becomes "43".
        cells.scene = std::to_string(*parseInteger(cells.scene) + base);
    }
    table.rows = std::move(content.rows);
    table.saved = true;
    table.sequenceFile = file;
    if (ownRange) {
        table.sceneFile = scenePath;
        table.sceneFileScenes = count;
        // Registering the range makes userRecordCount leave these scenes out of the operator's
        // scene saves.
        store.tableRangeLoaded(base + 1);
    } else if (base == 0) {
        store.lastSceneFile = scenePath;
    } else {
        // The operator's scenes no longer equal any one scene file.
        store.saved = false;
    }
    return load;
}

OlderSequenceLoad importOlderSequence(SequenceTable& tableA, SceneStore& store, Desk& desk,
    const std::filesystem::path& file, const std::vector<std::filesystem::path>& sceneFolders)
{
    const OlderSequenceFileContent content = readOlderSequenceFile(file);
    std::vector<std::filesystem::path> folders = sceneFolders;
    folders.push_back(file.parent_path());
    const std::filesystem::path scenePath = sceneFileOf(file, content.sceneFile, folders);
    // The scene file is loaded before the table is touched, so a fault there leaves tableA
    // unchanged. The filled rows then take the imported names and fade times.
    loadSceneFile(store, desk, scenePath, SceneFileFormat::OlderScenes, SceneFileCommand::Import);

    OlderSequenceLoad load;
    load.programme = content.programme;
    load.dwellTime = content.dwellTime > 0 ? content.dwellTime : kDefaultDwellTime;
    store.defaultDwellTime = load.dwellTime;
    fillFromProgramme(tableA, store, load.programme, load.dwellTime);
    tableA.sequenceFile = file;
    return load;
}

SequenceSaveVerdict checkSequenceSave(const SequenceTable& table, const SceneStore& store)
{
    bool user = false;
    bool own = false;
    for (int row = 1; row <= static_cast<int>(table.rows.size()); ++row) {
        switch (sourceOf(table, row)) {
        case RowSource::None:
            break;
        case RowSource::UserScene:
            user = true;
            break;
        case RowSource::OwnScene:
            own = true;
            break;
        case RowSource::Other:
            return {SequenceSaveCheck::MixedScenes};
        }
    }
    // User scenes and own-range scenes come from different scene files, and one sequence file
    // names only one scene file.
    if (user && own)
        return {SequenceSaveCheck::MixedScenes};
    if (own) {
        if (table.sceneFile.empty())
            return {SequenceSaveCheck::NoSceneFile};
        // A scene of the range past the scene file's records (a padding entry dropped in, say)
        // would make the file refuse to load.
        for (int row = 1; row <= static_cast<int>(table.rows.size()); ++row) {
            if (sourceOf(table, row) != RowSource::OwnScene)
                continue;
            const int scene = *table.sceneOfRow(row);
            // Example: with a base of 1000 and 20 records, a row naming scene 1025 gives 25 > 20
            // and is refused.
            if (scene - table.sceneBase() > table.sceneFileScenes)
                return {SequenceSaveCheck::SceneNotInSceneFile, row, scene, table.sceneFileScenes};
        }
        return {SequenceSaveCheck::Ready};
    }
    // A table without any scene row also ends up here, and it needs a saved store with a last
    // scene file.
    if (!store.saved)
        return {SequenceSaveCheck::ScenesUnsaved};
    if (store.lastSceneFile.empty())
        return {SequenceSaveCheck::NoSceneFile};
    for (int row = 1; row <= static_cast<int>(table.rows.size()); ++row) {
        if (sourceOf(table, row) == RowSource::UserScene && !recordOf(store, *table.sceneOfRow(row)))
            return {SequenceSaveCheck::SceneNotInSceneFile, row, *table.sceneOfRow(row), store.userRecordCount()};
    }
    return {SequenceSaveCheck::Ready};
}

SequenceFileContent sequenceToSave(const SequenceTable& table, const SceneStore& store)
{
    SequenceFileContent content;
    bool own = false;
    for (int row = 1; row <= static_cast<int>(table.rows.size()); ++row)
        own = own || sourceOf(table, row) == RowSource::OwnScene;
    content.sceneFile = (own ? table.sceneFile : store.lastSceneFile).generic_string();
    content.rows = table.rows;
    for (int row = 1; row <= static_cast<int>(table.rows.size()); ++row) {
        std::string& cell = content.rows[static_cast<std::size_t>(row - 1)].scene;
        const RowSource source = sourceOf(table, row);
        // Scene numbers count the records of the scene file, so a load adds the base only once.
        if (source == RowSource::OwnScene)
            cell = std::to_string(*table.sceneOfRow(row) - table.sceneBase());
        else if (source == RowSource::UserScene)
            cell = std::to_string(recordOf(store, *table.sceneOfRow(row)).value_or(0));
    }
    return content;
}

void saveSequence(SequenceTable& table, const SceneStore& store, const std::filesystem::path& file)
{
    // The flag and the path change only after the write returns, so a throwing write leaves them
    // as they were.
    writeSequenceFile(file, sequenceToSave(table, store));
    table.saved = true;
    table.sequenceFile = file;
}

void fillFromProgramme(SequenceTable& table, const SceneStore& store, const std::vector<int>& scenes, int dwellTime)
{
    table.clearRows();
    for (const int number : scenes) {
        // The first number outside 1-2500 ends the table, and any later numbers are dropped.
        if (!isCommandSceneNumber(number))
            break;
        // The store is const here, so an unmade scene is not created; it reads as fresh, with an
        // empty name and fade time 0.
        const Scene& scene = store.scene(number);
        table.rows.push_back(
            {std::to_string(number), scene.name, std::to_string(scene.fadeTime), std::to_string(dwellTime)});
    }
    table.saved = false;
}

} // namespace corvela
