// The program's start to a usable console: every window created, the start screen's work done
// (without its one-second wait) and the first paint, against the recording converter.

#include "app/program.h"
#include "app/start_screen.h"
#include "output/recording_transport.h"
#include "qt_benchmark_main.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace corvela;

void StartToUsableConsole(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / "corvela-start-bench";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(CORVELA_DATA "/corvela.de", folder / "corvela.ini",
        std::filesystem::copy_options::overwrite_existing);
    auto record = std::make_shared<RecordingTransport::Record>();
    for (auto _ : state) {
        auto program = createProgram(folder, std::make_unique<RecordingTransport>(record));
        program->startScreen->finishStartUp();
        QApplication::processEvents(); // the first paint
        state.PauseTiming();
        program.reset();
        QApplication::processEvents();
        record->clear();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(StartToUsableConsole)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return corvela::runBenchmarksWithWindows(argc, argv);
}
