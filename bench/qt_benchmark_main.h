#pragma once
// main() of the benchmarks that need the windows: a QApplication, offscreen unless a platform
// is chosen, around Google Benchmark's own run.

#include <QApplication>

#include <benchmark/benchmark.h>

namespace corvela {

inline int runBenchmarksWithWindows(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace corvela
