// One macro step of the output tick with all eight slots playing, each on ten PAN and ten TILT
// channels: the point of every slot written through the fader references.

#include "effects/macro_runner.h"

#include <benchmark/benchmark.h>

namespace {

using namespace corvela;

void MacroStepWithEightSlots(benchmark::State& state)
{
    Desk desk;
    MacroRunner runner(desk);
    for (int number = 1; number <= kMacroSlots; ++number) {
        runner.createSlot();
        MacroSlot& slot = runner.slot(number);
        const int base = 20 * (number - 1) + 1;
        std::string pan;
        std::string tilt;
        for (int i = 0; i < kMaxMacroChannels; ++i) {
            pan += (i ? "," : "") + std::to_string(base + i);
            tilt += (i ? "," : "") + std::to_string(base + 10 + i);
        }
        slot.setChannelTexts(pan, tilt);
        FigureShape circle;
        circle.first = {135, 135};
        circle.second = {235, 135};
        slot.points = figurePoints(circle);
    }
    runner.setRunning(true);
    for (auto _ : state) {
        runner.step();
        benchmark::DoNotOptimize(desk.level);
    }
}
BENCHMARK(MacroStepWithEightSlots)->Unit(benchmark::kNanosecond);

// Playback off: what every output tick pays while no macro plays.
void MacroStepWhileOff(benchmark::State& state)
{
    Desk desk;
    MacroRunner runner(desk);
    runner.createSlot();
    for (auto _ : state) {
        runner.step();
        benchmark::DoNotOptimize(desk.level);
    }
}
BENCHMARK(MacroStepWhileOff)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
