/*
 * Keeps the newest audio samples in a fixed window and measures how strongly a band around a
 * centre frequency rings over that window. The peak is then scaled to a bar height, and the bar to
 * a 0-255 level. Samples pass through push, then bandPeak, then bandBar, then bandLevel.
 */
#include "sound/band_analyser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvela {

void SampleHistory::push(std::span<const std::uint8_t> block)
{
    if (block.size() >= samples_.size()) {
        // A block at least as long as the window replaces it with the block's newest
        // kAnalysisSamples samples.
        std::copy(block.end() - kAnalysisSamples, block.end(), samples_.begin());
        return;
    }
    const auto fresh = static_cast<std::ptrdiff_t>(block.size());
    // A shorter block shifts the older samples forward by its length and fills the end. With a
    // 1024-sample window and a 256-sample block, samples 256..1023 move to 0..767.
    std::copy(samples_.begin() + fresh, samples_.end(), samples_.begin());
    std::copy(block.begin(), block.end(), samples_.end() - fresh);
}

long long bandPeak(const AnalysisWindow& samples, float centreFrequency, int sampleRate)
{
    if (sampleRate <= 0)
        return 0;
    // Intermediate results are wider, stored values single precision.
    const auto coefficient =
        static_cast<float>(2.0 * std::cos(2.0 * std::numbers::pi * static_cast<double>(centreFrequency) / sampleRate));
    // The gain rises with the centre frequency: a 1000 Hz band is weighted 10.
    const auto gain = static_cast<float>(static_cast<double>(centreFrequency) / 100.0);
    // Keeps absurd centres from a hand-edited file inside the integer range.
    constexpr double kLargest = 1e15;
    float previous = 0;
    float beforePrevious = 0;
    double peak = 0;
    for (const std::uint8_t sample : samples) {
        const auto output = static_cast<float>(static_cast<double>(coefficient) * previous - beforePrevious +
                                               0.1 * (static_cast<int>(sample) - kSilentSample));
        beforePrevious = previous;
        previous = output;
        const double strength = std::min(std::abs(std::trunc(static_cast<double>(gain) * output)), kLargest);
        if (strength > peak)
            peak = strength;
    }
    return static_cast<long long>(peak);
}

int bandBar(long long peak, float amplitudeFactor)
{
    // For example, a peak of 500 with factor 0.2 gives bar 100, clamped to 0..kBandBarMaximum.
    const double bar = std::nearbyint(static_cast<double>(peak) * static_cast<double>(amplitudeFactor));
    return static_cast<int>(std::clamp(bar, 0.0, static_cast<double>(kBandBarMaximum)));
}

std::uint8_t bandLevel(int bar)
{
    const int held = std::clamp(bar, 0, kBandBarMaximum);
    // The bar is scaled linearly so that kBandBarMaximum maps to 255, then rounded to the nearest
    // level.
    return static_cast<std::uint8_t>(std::nearbyint(static_cast<double>(held) / kBandBarMaximum * 255));
}

} // namespace corvela
