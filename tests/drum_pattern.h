#pragma once
// Real drum recordings for the sound control's tests: Debian's hydrogen-drumkits (the Electric
// Empire kit, GPL), decoded with libsndfile and played as a pattern of known tempo.

#include "sound/band_analyser.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace corvela::testing {

inline const std::filesystem::path kDrumKit = "/usr/share/hydrogen/data/drumkits/ElectricEmpireKit";
inline constexpr int kDrumRate = 44100; // the kit's recordings

// The recording's first channel as samples -1..1; empty when it cannot be read.
inline std::vector<float> decodeDrum(const std::filesystem::path& file)
{
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (sound == nullptr)
        return {};
    std::vector<float> frames(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(sound, frames.data(), info.frames);
    sf_close(sound);
    if (info.samplerate != kDrumRate)
        return {};
    std::vector<float> mono;
    for (std::size_t frame = 0; frame < frames.size(); frame += static_cast<std::size_t>(info.channels))
        mono.push_back(frames[frame]);
    return mono;
}

struct DrumPattern {
    std::vector<std::uint8_t> samples; // unsigned 8-bit mono at 44.1 kHz
    std::vector<double> hitSeconds;
};

// Kick on the odd beats, snare on the even ones, after a quarter second of silence.
inline DrumPattern drumPattern(const std::vector<float>& kick, const std::vector<float>& snare, int bpm, int beats)
{
    DrumPattern pattern;
    const double spacing = 60.0 / bpm;
    const double lead = 0.25;
    std::vector<float> mix(static_cast<std::size_t>((lead + spacing * beats + 0.5) * kDrumRate), 0.0F);
    for (int beat = 0; beat < beats; ++beat) {
        const double at = lead + beat * spacing;
        pattern.hitSeconds.push_back(at);
        const auto& hit = beat % 2 == 0 ? kick : snare;
        const auto start = static_cast<std::size_t>(at * kDrumRate);
        for (std::size_t n = 0; n < hit.size() && start + n < mix.size(); ++n)
            mix[start + n] += hit[n];
    }
    for (const float value : mix)
        pattern.samples.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(kSilentSample + value * 127), 0L, 255L)));
    return pattern;
}

// A drum track of sections, each some beats at a tempo (kick on odd beats, snare on even ones),
// or silent beats (a break). The true beats run through the breaks. Unsigned 8-bit mono at
// 44.1 kHz, or at 11025 Hz (each four samples' mean, as a plain low-pass).
struct DrumSection {
    double bpm;
    int beats;
    bool silent = false;
};

inline DrumPattern drumTrack(const std::vector<float>& kick, const std::vector<float>& snare,
    const std::vector<DrumSection>& sections, int rate)
{
    const double lead = 0.25;
    double length = lead + 1.0;
    for (const DrumSection& section : sections)
        length += section.beats * 60 / section.bpm;
    std::vector<float> mix(static_cast<std::size_t>(length * kDrumRate), 0.0F);
    DrumPattern pattern;
    double at = lead;
    int beat = 0;
    for (const DrumSection& section : sections) {
        for (int n = 0; n < section.beats; ++n, ++beat) {
            pattern.hitSeconds.push_back(at);
            if (!section.silent) {
                const auto& hit = beat % 2 == 0 ? kick : snare;
                const auto start = static_cast<std::size_t>(at * kDrumRate);
                for (std::size_t k = 0; k < hit.size() && start + k < mix.size(); ++k)
                    mix[start + k] += hit[k];
            }
            at += 60 / section.bpm;
        }
    }
    const int step = rate == kDrumRate ? 1 : kDrumRate / rate;
    for (std::size_t n = 0; n + static_cast<std::size_t>(step) <= mix.size(); n += static_cast<std::size_t>(step)) {
        float sum = 0;
        for (int k = 0; k < step; ++k)
            sum += mix[n + static_cast<std::size_t>(k)];
        const float value = sum / static_cast<float>(step);
        pattern.samples.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(kSilentSample + value * 127), 0L, 255L)));
    }
    return pattern;
}

} // namespace corvela::testing
