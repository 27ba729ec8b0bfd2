// One output tick while the four sequence tables fade at once, each over all 510 channels: every
// table's fade tick, then the output levels computed from the channel levels.

#include "scenes/sequence_table.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

using namespace corvela;

void OutputTickWithFourTablesFading(benchmark::State& state)
{
    SceneStore store;
    Desk desk;
    ManualClock clock;
    std::array<std::unique_ptr<SequenceTable>, kSequenceTables> tables;
    // Each table swings every channel between 0 and 255 over 7 s: a fade tick at every output
    // tick, and a new step whenever a fade ends.
    for (int index = 0; index < kSequenceTables; ++index) {
        auto& table = tables[static_cast<std::size_t>(index)];
        table = std::make_unique<SequenceTable>(index, store, desk, clock);
        for (int step = 0; step < 2; ++step) {
            const int number = 1 + 2 * index + step;
            Scene& scene = store.scene(number);
            scene.fadeTime = 7000;
            for (int channel = 1; channel <= kChannelCount; ++channel) {
                scene.membership[channel] = kMember;
                scene.value[channel] = static_cast<std::uint8_t>((channel + step) % 2 ? 255 : 0);
            }
            table->rows.push_back({std::to_string(number), "", "", "1"});
        }
        table->start(1);
    }
    clock.advance(std::chrono::milliseconds(1));
    for (auto& table : tables)
        table->advance(); // the first steps: every table starts its fade
    for (auto _ : state) {
        clock.advance(std::chrono::milliseconds(30));
        for (auto& table : tables)
            benchmark::DoNotOptimize(table->advance());
        desk.computeOutputLevels();
        benchmark::DoNotOptimize(desk.output);
    }
}
BENCHMARK(OutputTickWithFourTablesFading)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
