// The output tick's refresh of the group and device windows: ten group windows with 20 faders
// and 20 device windows with 60 faders while every level changes; as they open (overlapping,
// so the ones wholly covered draw nothing), tiled (every window partly in sight), and hidden.

#include "app/program.h"
#include "app/main_frame.h"
#include "app/notices.h"
#include "app/on_screen.h"
#include "app/start_screen.h"
#include "console/main_console.h"
#include "devices/device_commands.h"
#include "devices/device_files.h"
#include "devices/fader_assignment.h"
#include "devices/device_window.h"
#include "devices/fader_window.h"
#include "devices/group_commands.h"
#include "devices/group_window.h"
#include "output/recording_transport.h"
#include "qt_benchmark_main.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace corvela;

constexpr int kDeviceWindows = 20;

enum class Windows { AsOpened, Tiled, Hidden };

std::unique_ptr<Program> programWithWindows(const std::filesystem::path& folder, Windows windows)
{
    const bool shown = windows != Windows::Hidden;
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(CORVELA_DATA "/corvela.de", folder / "corvela.ini",
        std::filesystem::copy_options::overwrite_existing);
    // A notice (the stage's default icon is not in this bare folder) would wait for a click.
    setNoticeHandler([](const QString&, const QString&) {});
    // Device windows are made through a device group file, as at start.
    std::vector<std::filesystem::path> files;
    Desk names;
    for (int device = 0; device < kDeviceWindows; ++device) {
        DeviceSetup setup;
        setup.name = "Device" + std::to_string(device);
        for (int column = 1; column <= kDeviceColumns; ++column)
            setup.channels.push_back((device * kDeviceColumns + column - 1) % kChannelCount + 1);
        files.push_back(folder / (setup.name + ".grt"));
        writeDeviceFile(files.back(), setup, names, {});
    }
    writeDeviceGroupFile(folder / "standard.grg", files);
    auto program = createProgram(folder, std::make_unique<RecordingTransport>(std::make_shared<RecordingTransport::Record>()));
    program->startScreen->finishStartUp(); // loads the devices
    program->ticker.shutdown(); // the benchmark drives the ticks
    for (int group = 0; group < kGroupCount; ++group) {
        auto& setup = program->groups[static_cast<std::size_t>(group)];
        for (int column = 1; column <= kGroupColumns; ++column)
            setup.channels.push_back(group * kGroupColumns + column);
        program->groupWindows[static_cast<std::size_t>(group)]->applySetup();
        if (shown)
            program->groupCommands->showGroup(group + 1);
    }
    if (!shown) {
        for (auto* child : program->frame->mdiArea()->subWindowList()) {
            if (child->widget() != program->mainConsole)
                child->hide();
        }
    }
    if (windows == Windows::Tiled)
        program->frame->mdiArea()->tileSubWindows();
    QApplication::processEvents();
    return program;
}

// Columns an operator sees: the refresh draws these and leaves the others until they come into sight.
int columnsInSight(Program& program)
{
    int count = 0;
    const auto countOf = [&](FaderWindow* window) {
        const QRegion seen = uncoveredRegion(window);
        for (int number = 1; number <= static_cast<int>(window->channels().size()); ++number) {
            if (window->column(number)->fader()->isVisibleTo(window) && seen.intersects(window->column(number)->area()))
                ++count;
        }
    };
    for (auto* window : program.groupWindows)
        countOf(window);
    for (const auto& [number, window] : program.deviceWindows)
        countOf(window);
    return count;
}

// Painted: the timing takes in what the tick's refresh makes Qt paint and send to the display.
// Otherwise that paint runs between the timed refreshes, as the event loop runs it between ticks,
// so every refresh starts from windows with nothing left to draw.
enum class Painting { Apart, Included };

// Apart from the bench's loop so that a profiler can take the timed refresh alone.
[[gnu::noinline]] void timedRefresh(Program& program)
{
    refreshFaderWindows(program);
}

void refreshWindows(benchmark::State& state, Windows windows, Painting painting = Painting::Apart)
{
    const auto folder = std::filesystem::temp_directory_path() / "corvela-group-bench";
    auto program = programWithWindows(folder, windows);
    state.counters["columns_in_sight"] = columnsInSight(*program);
    state.counters["frame_width"] = program->frame->width();
    // The first refresh after the windows open draws every column; the ticks after it are timed.
    refreshFaderWindows(*program);
    QApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        // Every level changes every tick, as during a fade over the whole universe.
        for (int channel = 1; channel <= kChannelCount; ++channel)
            program->desk.level[channel] = static_cast<std::uint8_t>(step + channel);
        ++step;
        timedRefresh(*program);
        if (painting == Painting::Included) {
            QApplication::processEvents();
        } else {
            state.PauseTiming();
            QApplication::processEvents();
            state.ResumeTiming();
        }
    }
    program.reset();
    std::filesystem::remove_all(folder);
}

void GroupAndDeviceWindowsAsOpened(benchmark::State& state)
{
    refreshWindows(state, Windows::AsOpened);
}
BENCHMARK(GroupAndDeviceWindowsAsOpened)->Unit(benchmark::kMicrosecond);

void GroupAndDeviceWindowsAsOpenedPainted(benchmark::State& state)
{
    refreshWindows(state, Windows::AsOpened, Painting::Included);
}
BENCHMARK(GroupAndDeviceWindowsAsOpenedPainted)->Unit(benchmark::kMicrosecond);

void GroupAndDeviceWindowsTiled(benchmark::State& state)
{
    refreshWindows(state, Windows::Tiled);
}
BENCHMARK(GroupAndDeviceWindowsTiled)->Unit(benchmark::kMicrosecond);

void GroupAndDeviceWindowsTiledPainted(benchmark::State& state)
{
    refreshWindows(state, Windows::Tiled, Painting::Included);
}
BENCHMARK(GroupAndDeviceWindowsTiledPainted)->Unit(benchmark::kMicrosecond);

void GroupAndDeviceWindowsHidden(benchmark::State& state)
{
    refreshWindows(state, Windows::Hidden);
}
BENCHMARK(GroupAndDeviceWindowsHidden)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return corvela::runBenchmarksWithWindows(argc, argv);
}
