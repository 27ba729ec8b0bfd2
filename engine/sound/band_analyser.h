#pragma once
// Sound to light: the strength of eight bands of the recorded sound. Each band is a resonator
// tuned to the band's centre frequency, started from rest for every analysis and run over the
// latest 1024 samples; its largest output is the band's strength. The arithmetic is single
// precision wherever a value is kept, so the figures match the desk's long-standing ones.

#include <array>
#include <cstdint>
#include <span>

namespace corvela {

inline constexpr int kAnalysisSamples = 1024;
inline constexpr int kBandBarMaximum = 26000;
// Unsigned 8-bit sound is silent at 128.
inline constexpr int kSilentSample = 128;

using AnalysisWindow = std::array<std::uint8_t, kAnalysisSamples>;

// The latest 1024 samples in the order they were recorded, silence before the first. A short
// block moves the older samples along instead of leaving stale ones behind it.
class SampleHistory {
public:
    SampleHistory() { clear(); }
    void clear() { samples_.fill(kSilentSample); }
    void push(std::span<const std::uint8_t> block);
    const AnalysisWindow& samples() const { return samples_; }

private:
    AnalysisWindow samples_{};
};

// The resonator's largest output over the window, scaled by centre ÷ 100 and cut to a whole
// number; 0 for a centre of 0 or a rate that is not positive.
long long bandPeak(const AnalysisWindow& samples, float centreFrequency, int sampleRate);
// The band bar: peak × amplitude factor rounded half to even, held to 0..26000.
int bandBar(long long peak, float amplitudeFactor);
// The level a bar gives its channels: bar ÷ 26000 × 255, rounded half to even.
std::uint8_t bandLevel(int bar);

} // namespace corvela
