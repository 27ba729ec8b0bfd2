// The output computation (510 levels), one output tick (levels, packet, handed to the link), the
// same until the writer thread has written it, and a whole tick with the console on screen,
// painting included.

#include "app/program.h"
#include "app/main_frame.h"
#include "console/main_console.h"
#include "output/recording_transport.h"
#include "qt_benchmark_main.h"

#include <QApplication>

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

// A converter that takes every packet at once and keeps none, so the queue never grows.
class DiscardingTransport : public ConverterTransport {
public:
    bool attached() override { return true; }
    bool write(const Packet&, std::chrono::milliseconds) override { return true; }
    void release() override {}
};

// What the output tick itself costs on its thread: the 510 levels from what the desk published,
// the packet, and the packet handed to the link's queue (the writer thread writes it meanwhile,
// on its own time).
void OutputTick(benchmark::State& state)
{
    Desk desk;
    ConverterLink link(std::make_unique<DiscardingTransport>());
    OutputControl output(desk, link);
    for (int channel = 1; channel <= kChannelCount; ++channel)
        desk.mode[channel] = channel % 2 ? ChannelMode::Mastered : ChannelMode::Plain;
    output.publish();
    for (auto _ : state)
        benchmark::DoNotOptimize(output.tickOnTime());
}
BENCHMARK(OutputTick);

// What the desk's thread pays to hand its levels over to the tick's thread, each time it is
// about to sleep.
void PublishLevels(benchmark::State& state)
{
    Desk desk;
    ConverterLink link(std::make_unique<DiscardingTransport>());
    OutputControl output(desk, link);
    for (auto _ : state)
        output.publish();
}
BENCHMARK(PublishLevels);

// The tick and then the wait until the writer thread has written its packet: wall-clock time,
// thread wake-up included; the tick does not wait like this.
void OutputTickUntilWritten(benchmark::State& state)
{
    Desk desk;
    ConverterLink link(std::make_unique<DiscardingTransport>());
    OutputControl output(desk, link);
    for (auto _ : state) {
        output.tick();
        link.waitIdle();
    }
}
BENCHMARK(OutputTickUntilWritten);

void ConsoleRefreshOnScreen(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / "corvela-bench";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(CORVELA_DATA "/corvela.de", folder / "corvela.ini",
        std::filesystem::copy_options::overwrite_existing);
    auto record = std::make_shared<RecordingTransport::Record>();
    auto program = createProgram(folder, std::make_unique<RecordingTransport>(record));
    // The benchmark drives the ticks itself.
    program->ticker.shutdown();
    QApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        // Levels change every tick, as during a fade, so every fader moves.
        for (int channel = 1; channel <= 12; ++channel)
            program->desk.level[channel] = static_cast<std::uint8_t>(step + channel);
        ++step;
        program->output.tick();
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
