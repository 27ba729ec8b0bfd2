// Sequence files (.squ) read, written and read again; the sibling controller's older sequence
// files (.seq) are only read, and what they name must fit the 60 scenes of their scene file.

#include "files/line_text.h"
#include "fuzz_support.h"
#include "scenes/scene_store.h"
#include "scenes/sequence_files.h"

using namespace corvela;
using namespace corvela::fuzz;

namespace {

// The writer keeps every cell one line of its file.
SequenceFileContent asWritten(SequenceFileContent content)
{
    content.sceneFile = oneLine(content.sceneFile);
    for (auto& row : content.rows) {
        for (auto* cell : {&row.scene, &row.name, &row.fadeTime, &row.dwellTime})
            *cell = oneLine(*cell);
    }
    return content;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto input = inputFile(data, size, "input.squ");
    if (const auto content = taken([&] { return readSequenceFile(input); })) {
        require(content->rows.size() <= static_cast<std::size_t>(kMaxSequenceSteps), "more steps than a table holds");
        require(writtenAndRead(*content, "written.squ", writeSequenceFile, readSequenceFile) == asWritten(*content),
            "a sequence changes when written and read again");
    }
    if (const auto older = taken([&] { return readOlderSequenceFile(input); })) {
        for (const int scene : older->programme)
            require(scene >= 1 && scene <= 60, "an older sequence names a scene its scene file does not hold");
        require(older->dwellTime >= 0, "an older sequence has a negative dwell time");
    }
    return 0;
}
