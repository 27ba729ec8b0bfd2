// One block of the sound control's analysis: eight bands over 1024 samples, the beat detector
// and the channel levels, as every recorded block (about 23 ms at 44.1 kHz) needs.
#include "sound/sound_control.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

// Beat tracking: one second of 44.1 kHz sound (a kick-like burst every half second over a
// steady noise) through the tracker, as 43 blocks of 1024 samples. The target is under 5 ms.
void trackOneSecondAt44k(benchmark::State& state)
{
    constexpr int kRate = 44100;
    std::vector<std::uint8_t> second(kRate);
    std::uint32_t noise = 1;
    for (std::size_t n = 0; n < second.size(); ++n) {
        noise = noise * 1664525U + 1013904223U;
        const double t = static_cast<double>(n % (kRate / 2)) / kRate;
        const double kick = 0.8 * std::exp(-t * 30) * std::sin(2 * std::numbers::pi * 60 * t);
        const double hiss = (static_cast<double>(noise >> 24) - 128) / 128 * 0.05;
        second[n] = static_cast<std::uint8_t>(std::clamp(std::lround(128 + 127 * (kick + hiss)), 0L, 255L));
    }
    BeatTracker tracker(kRate);
    for (int warm = 0; warm < 8; ++warm)
        tracker.push(second); // past the first tempo estimate, as a running desk is
    for (auto _ : state) {
        for (std::size_t offset = 0; offset < second.size(); offset += kAnalysisSamples)
            tracker.push(std::span<const std::uint8_t>(second).subspan(offset, std::min<std::size_t>(kAnalysisSamples, second.size() - offset)));
        benchmark::DoNotOptimize(tracker.beat());
    }
    state.SetLabel(std::to_string(tracker.bpm()) + " BPM");
}
BENCHMARK(trackOneSecondAt44k)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
