// One output tick's computation (510 levels and the packet) and a whole tick with the console
// on screen, painting included, both against the recording converter.

#include "app/program.h"
#include "app/main_frame.h"
#include "console/main_console.h"
#include "output/recording_transport.h"
#include "qt_benchmark_main.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace corvela;

void OutputComputation(benchmark::State& state)
{
    auto record = std::make_shared<RecordingTransport::Record>();
    Desk desk;
    ConverterLink link(std::make_unique<RecordingTransport>(record));
    OutputControl output(desk, link);
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        desk.level[channel] = static_cast<std::uint8_t>(channel * 7);
        desk.mode[channel] = channel % 2 ? ChannelMode::Mastered : ChannelMode::Plain;
    }
    desk.masterPosition = 100;
    int sent = 0;
    for (auto _ : state) {
        desk.computeOutputLevels();
        benchmark::DoNotOptimize(desk.output.data());
        ++sent;
    }
    state.SetItemsProcessed(sent);
}
BENCHMARK(OutputComputation);

void OutputTickWithPacket(benchmark::State& state)
{
    auto record = std::make_shared<RecordingTransport::Record>();
    Desk desk;
    ConverterLink link(std::make_unique<RecordingTransport>(record));
    OutputControl output(desk, link);
    for (auto _ : state) {
        output.tick();
        link.waitIdle();
        state.PauseTiming();
        record->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(OutputTickWithPacket);

void ConsoleRefreshOnScreen(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / "corvela-bench";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(CORVELA_DATA "/corvela.de", folder / "corvela.ini",
        std::filesystem::copy_options::overwrite_existing);
    auto record = std::make_shared<RecordingTransport::Record>();
    auto program = createProgram(folder, std::make_unique<RecordingTransport>(record));
    // The benchmark drives the ticks itself.
    program->mainConsole->findChild<QTimer*>("AutoXMit")->stop();
    QApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        // Levels change every tick, as during a fade, so every fader moves.
        for (int channel = 1; channel <= 12; ++channel)
            program->desk.level[channel] = static_cast<std::uint8_t>(step + channel);
        ++step;
        program->mainConsole->outputTick();
        QApplication::processEvents(); // paints what changed
        record->clear();
    }
    program.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(ConsoleRefreshOnScreen)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return corvela::runBenchmarksWithWindows(argc, argv);
}
