// The sibling controller's scene files (.sne) are only read: loaded into the scene store and
// saved from there as a .sce, the scenes must read back as they were loaded.

#include "files/line_text.h"
#include "fuzz_support.h"
#include "scenes/scene_files.h"
#include "scenes/scene_operations.h"

using namespace corvela;
using namespace corvela::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Content = OlderSceneFileContent;
    const auto input = inputFile(data, size, "input.sne");
    Content content;
    // A refused .sne ends the run through FileError. The content is kept so it can be compared
    // with what the store later saves.
    try {
        content = readOlderSceneFile(input);
    } catch (const FileError&) {
        return 0;
    }
    SceneStore& store = fresh<SceneStore>();
    Desk& desk = fresh<Desk>();
    // The same input then goes through the store's loader, which must take every file the reader
    // took.
    mustTake([&] { return loadSceneFile(store, desk, input, SceneFileFormat::OlderScenes, SceneFileCommand::Load); },
        "an older scene file the reader took was refused by the load");
    // When the store is not ready to save, there is nothing to compare.
    if (checkSave(store) != SaveCheck::Ready)
        return 0;
    const int count = store.list.recordCount();
    const auto file = scratchFolder() / "saved.sce";
    saveSceneFile(store, desk, file);
    const SceneFileContent saved =
        mustTake([&] { return readSceneFile(file); }, "the program refuses its own scene file saved from a .sne");
    require(static_cast<int>(saved.records.size()) == count, "a save writes another number of scenes than loaded");
    // The content arrays count scenes from 1 while the saved records start at 0, so scene 1 is
    // records[0].
    for (int scene = 1; scene <= count; ++scene) {
        const Scene& record = saved.records[static_cast<std::size_t>(scene - 1)];
        require(record.fadeTime == content.fadeTime[scene], "a fade time changes from .sne to .sce");
        // The name is compared through oneLine, because the saved file holds each text on one
        // line.
        require(record.name == oneLine(content.sceneName[scene]), "a scene name changes from .sne to .sce");
        for (int channel = 1; channel <= kChannelCount; ++channel) {
            // Channels up to Content::kChannels must be members and keep their values; every
            // channel above that must not be a member.
            const bool inFile = channel <= Content::kChannels;
            require(record.isMember(channel) == inFile, "a membership changes from .sne to .sce");
            if (inFile)
                require(record.value[channel] == content.value[scene][channel], "a value changes from .sne to .sce");
        }
    }
    // Fader references and function names are compared only for the channels the older file
    // covers.
    for (int channel = 1; channel <= Content::kChannels; ++channel) {
        require(saved.faderReference[channel] == content.faderReference[channel], "a fader reference changes");
        require(saved.functionName[channel] == oneLine(content.functionName[channel]), "a function name changes");
    }
    return 0;
}
