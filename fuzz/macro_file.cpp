// A .mkr macro file read, written and read again, then loaded into a slot and played.

#include "effects/macro_files.h"
#include "fuzz_support.h"

#include <algorithm>

using namespace corvela;
using namespace corvela::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto input = inputFile(data, size, "Makro 1.mkr");
    const auto content = taken([&] { return readMacroFile(input); });
    if (!content)
        return 0;
    require(writtenAndRead(*content, "written.mkr", writeMacroFile, readMacroFile) == *content,
        "a macro changes when written and read again");
    // What the file holds must play on channels 1..510 only, whatever the step width.
    Desk& desk = fresh<Desk>();
    MacroRunner runner(desk);
    const int number = *runner.createSlot();
    MacroSlot& slot = runner.slot(number);
    loadMacroFile(slot, *content);
    for (const auto* channels : {&slot.panChannels, &slot.tiltChannels}) {
        for (const int channel : *channels)
            require(isChannel(channel), "a macro names channel " + std::to_string(channel));
    }
    applyFigure(slot, content->figure, {}, content->xScalePercent, content->yScalePercent, kDefaultMacroSteps);
    runner.setRunning(true);
    runner.setStepWidth(static_cast<int>(size % kMaxMacroStepWidth) + 1);
    for (int tick = 0; tick < 4; ++tick)
        runner.step();
    require(slot.playbackRow >= 1 && slot.playbackRow <= std::max<int>(1, static_cast<int>(slot.points.size())),
        "the playback row left the points");
    return 0;
}
