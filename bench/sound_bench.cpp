// One block of the sound control's analysis: eight bands over 1024 samples, the beat detector
// and the channel levels, as every recorded block (about 23 ms at 44.1 kHz) needs.
#include "sound/sound_control.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

using namespace corvela;

void analyseOneBlock(benchmark::State& state)
{
    SoundSettings settings;
    constexpr std::array<float, kSoundBands> kCentres{50, 100, 250, 500, 1000, 2500, 5000, 10000};
    for (int band = 0; band < kSoundBands; ++band)
        settings.bands[static_cast<std::size_t>(band)] = {kCentres[static_cast<std::size_t>(band)],
            std::to_string(band + 1) + "," + std::to_string(band + 11), 0.1F};
    SoundControl control(settings);
    Desk desk;
    MacroRunner macros(desk);
    control.start(44100, {});
    std::vector<std::uint8_t> block(kAnalysisSamples);
    for (std::size_t n = 0; n < block.size(); ++n)
        block[n] = static_cast<std::uint8_t>(128 + 90 * std::sin(2 * std::numbers::pi * 440 * static_cast<double>(n) / 44100));
    long long time = 0;
    for (auto _ : state) {
        time += 23'220;
        benchmark::DoNotOptimize(control.processBlock(block, Clock::Duration(time), desk, {}, macros));
    }
}
BENCHMARK(analyseOneBlock);

void bandPeakOfOneBand(benchmark::State& state)
{
    SampleHistory history;
    for (auto _ : state)
        benchmark::DoNotOptimize(bandPeak(history.samples(), 1000, 44100));
}
BENCHMARK(bandPeakOfOneBand);

} // namespace

BENCHMARK_MAIN();
