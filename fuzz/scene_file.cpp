// Scene files (.sce): a file read is written and must read back the same; loaded into the
// scene store and saved from there, it must be readable again and hold the scenes loaded.

#include "files/line_text.h"
#include "fuzz_support.h"
#include "scenes/scene_files.h"
#include "scenes/scene_operations.h"

using namespace corvela;
using namespace corvela::fuzz;

namespace {

// A writer keeps every text one line of its file.
SceneFileContent asWritten(SceneFileContent content)
{
    for (auto& record : content.records)
        record.name = oneLine(record.name);
    for (auto& name : content.functionName)
        name = oneLine(name);
    return content;
}

void savedFromTheStoreReadsBack(const std::filesystem::path& input)
{
    SceneStore& store = fresh<SceneStore>();
    Desk& desk = fresh<Desk>();
    mustTake([&] { return loadSceneFile(store, desk, input, SceneFileFormat::Scenes, SceneFileCommand::Load); },
        "a scene file the reader took was refused by the load");
    if (checkSave(store) != SaveCheck::Ready)
        return;
    std::vector<Scene> listed;
    for (int position = 0; position < store.list.recordCount(); ++position)
        listed.push_back(store.scene(store.list.sceneAt(position)));
    const auto file = scratchFolder() / "saved.sce";
    saveSceneFile(store, desk, file);
    const SceneFileContent saved =
        mustTake([&] { return readSceneFile(file); }, "the program refuses its own saved scene file");
    require(saved.records.size() == listed.size(), "a save writes another number of scenes than the list names");
    for (std::size_t record = 0; record < listed.size(); ++record) {
        Scene expected = listed[record];
        expected.name = oneLine(expected.name);
        require(saved.records[record] == expected, "a saved scene differs from the scene loaded");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto input = inputFile(data, size, "input.sce");
    const auto content = taken([&] { return readSceneFile(input); });
    if (!content)
        return 0;
    require(content->records.size() <= static_cast<std::size_t>(kUserScenes), "more scenes than a file may hold");
    require(writtenAndRead(*content, "written.sce", writeSceneFile, readSceneFile) == asWritten(*content),
        "scenes change when written and read again");
    savedFromTheStoreReadsBack(input);
    return 0;
}
