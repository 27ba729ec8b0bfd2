// The fixture browser over the installed qlcplus-data library: opening it the first time (every
// definition read for the list and the refusals), one definition read on demand, and the
// search run at each keystroke.

#include "fixtures/fixture_catalogue.h"

#include <benchmark/benchmark.h>

namespace {

const std::filesystem::path kLibrary = "/usr/share/qlcplus/fixtures";

void openingTheLibrary(benchmark::State& state)
{
    std::size_t entries = 0;
    for (auto _ : state) {
        const auto catalogue = corvela::scanFixtureFolders({kLibrary});
        entries = catalogue.entries.size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["definitions"] = static_cast<double>(entries);
}
BENCHMARK(openingTheLibrary)->Unit(benchmark::kMillisecond)->Iterations(5);

void readingOneDefinition(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(corvela::readFixtureFile(kLibrary / "Martin" / "Martin-MAC250-Entour.qxf"));
}
BENCHMARK(readingOneDefinition)->Unit(benchmark::kMicrosecond);

// Each keystroke of "martin mac 250" searches the whole list again.
void searchingAsTyped(benchmark::State& state)
{
    const auto catalogue = corvela::scanFixtureFolders({kLibrary});
    const std::string typed = "martin mac 250";
    std::size_t length = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(corvela::searchFixtures(catalogue, typed.substr(0, length)));
        length = length % typed.size() + 1;
    }
}
BENCHMARK(searchingAsTyped)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
