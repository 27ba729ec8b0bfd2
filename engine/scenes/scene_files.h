#pragma once
// The scene file (.sce), the sibling controller's older scene file (.sne, read only) and the
// per-channel fader membership file (.fdr). Each reader reads the whole file and returns it
// only when every line is sound; otherwise it throws FileError naming the file and the line.

#include "scenes/scene_store.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace corvela {

// .sce: line 1 the record count N; N records of fade time, dwell time and name; then for each
// of the 510 channels the N pairs of membership flag and value, the fader reference and the
// channel's function name. Records carry no scene numbers.
struct SceneFileContent {
    std::vector<Scene> records;
    PerChannel<int> faderReference{};
    PerChannel<std::string> functionName{};
    bool operator==(const SceneFileContent&) const = default;
};

SceneFileContent readSceneFile(const std::filesystem::path& file);
void writeSceneFile(const std::filesystem::path& file, const SceneFileContent& content);

// .sne: 60 channels of fader reference and function name, 60 scenes of fade time and name,
// then the values channel by channel. No dwell times, no membership flags.
struct OlderSceneFileContent {
    static constexpr int kChannels = 60;
    static constexpr int kScenes = 60;
    std::array<int, kChannels + 1> faderReference{};
    std::array<std::string, kChannels + 1> functionName{};
    std::array<int, kScenes + 1> fadeTime{};
    std::array<std::string, kScenes + 1> sceneName{};
    std::array<std::array<std::uint8_t, kChannels + 1>, kScenes + 1> value{}; // [scene][channel]
};

OlderSceneFileContent readOlderSceneFile(const std::filesystem::path& file);

// .fdr: one channel's membership flag in scenes 1..3001, one line each.
using MembershipFlags = std::array<std::uint8_t, kSceneSlots + 1>; // index = scene number

// "Fader0.fdr" for channel 1, "Fader11.fdr" for channel 12.
std::string membershipFileName(int channel);
MembershipFlags readMembershipFile(const std::filesystem::path& file);
void writeMembershipFile(const std::filesystem::path& file, const MembershipFlags& flags);

} // namespace corvela
