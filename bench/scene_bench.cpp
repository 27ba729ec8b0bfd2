// Saving and loading a full scene store (500 named scenes over 510 channels, about half a
// million lines) and one crossfade tick over 510 member channels.

#include "scenes/crossfade.h"
#include "scenes/scene_operations.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace corvela;

// Runs on every call; create_directories leaves an existing folder as it is, so both file
// benchmarks share it.
std::filesystem::path benchFolder()
{
    const auto folder = std::filesystem::temp_directory_path() / "corvela-scene-bench";
    std::filesystem::create_directories(folder);
    return folder;
}

// Fills every user scene. Scene n gets a fade time of 100 times n and takes channel c as a member
// when c+n is a multiple of three, about a third of the channels. Scene 1, for instance, takes
// channels 2, 5, 8 and so on, and its channel 1 value is (7+1)%256 = 8. Each scene is also
// appended to the list under its number.
void fillStore(SceneStore& store, Desk& desk)
{
    for (int number = 1; number <= kUserScenes; ++number) {
        Scene& scene = store.scene(number);
        scene.name = "Szene für Bühne " + std::to_string(number);
        scene.fadeTime = 100 * number;
        scene.dwellTime = 1000;
        for (int channel = 1; channel <= kChannelCount; ++channel) {
            scene.membership[channel] = (channel + number) % 3 == 0 ? kMember : kNotMember;
            scene.value[channel] = static_cast<std::uint8_t>((channel * 7 + number) % 256);
        }
        store.list.append(number, scene.name);
    }
    for (int channel = 1; channel <= kChannelCount; ++channel)
        desk.functionName.set(channel, "Kanal " + std::to_string(channel));
}

void SaveFullSceneStore(benchmark::State& state)
{
    SceneStore store;
    Desk desk;
    fillStore(store, desk);
    const auto file = benchFolder() / "save.sce";
    for (auto _ : state)
        saveSceneFile(store, desk, file);
}
BENCHMARK(SaveFullSceneStore)->Unit(benchmark::kMillisecond);

void LoadFullSceneStore(benchmark::State& state)
{
    SceneStore store;
    Desk desk;
    fillStore(store, desk);
    const auto file = benchFolder() / "load.sce";
    // Written once, before timing. target and targetDesk are reused, so every iteration after the
    // first loads over what the previous one loaded.
    saveSceneFile(store, desk, file);
    SceneStore target;
    Desk targetDesk;
    for (auto _ : state) {
        const auto load = loadSceneFile(target, targetDesk, file, SceneFileFormat::Scenes, SceneFileCommand::Load);
        benchmark::DoNotOptimize(load.count);
    }
}
BENCHMARK(LoadFullSceneStore)->Unit(benchmark::kMillisecond);

void CrossfadeTickOverAllChannels(benchmark::State& state)
{
    SceneStore store;
    Desk desk;
    ManualClock clock;
    bool manualStep = true;
    Scene& scene = store.scene(1);
    scene.fadeTime = 2'000'000'000; // runs as long as the benchmark
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        scene.membership[channel] = kMember;
        scene.value[channel] = static_cast<std::uint8_t>(channel % 256);
    }
    Crossfade fade(store, desk, clock, manualStep);
    fade.start(1);
    for (auto _ : state) {
        // The manual clock moves 10 ms per iteration, so every tick finds the fade further along
        // without any real waiting.
        clock.advance(std::chrono::milliseconds(10));
        benchmark::DoNotOptimize(fade.tick());
    }
}
BENCHMARK(CrossfadeTickOverAllChannels)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
