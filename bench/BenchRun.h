// The end of every benchmark program's main(), once its application
// exists: runs the benchmarks named on the command line.
#pragma once

#include <benchmark/benchmark.h>

namespace bench {

// Returns the program's exit status.
inline int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
