// Problems per second for every type, without and with decimals. One
// iteration draws 1,000 problems, so the time per iteration reads directly
// against the target of 1,000 problems in under 5 ms.
#include "problems/Generators.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr int ProblemsPerIteration = 1000;

void DrawProblems(benchmark::State& state, const GenerationSettings& settings) {
    TRandomSource random(SteadyClock());
    for (auto _ : state) {
        for (int i = 0; i < ProblemsPerIteration; ++i) {
            std::string text = MakeProblem(settings, random, ".");
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * ProblemsPerIteration);
}

// Arguments: type, decimal mode (0 none, 1 fixed, 2 up to), default range 1 to 100, 2 places.
void BM_Problems(benchmark::State& state) {
    GenerationSettings settings;
    settings.problemType = static_cast<ProblemType>(state.range(0));
    settings.decimalMode = static_cast<DecimalMode>(state.range(1));
    DrawProblems(state, settings);
}
BENCHMARK(BM_Problems)
    ->ArgNames({"type", "decimals"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 11, 1), {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// The redrawing types over the whole 32-bit range and over 0 to 1, the
// widest and the narrowest ranges, with 15 decimal places.
void BM_ExtremeRanges(benchmark::State& state) {
    GenerationSettings settings;
    settings.problemType = static_cast<ProblemType>(state.range(0));
    const bool whole = state.range(1) == 1;
    settings.rangeFrom = whole ? std::numeric_limits<std::int32_t>::min() : 0;
    settings.rangeTo = whole ? std::numeric_limits<std::int32_t>::max() : 1;
    settings.decimalMode = DecimalMode::Fixed;
    settings.fixedPlaces = 15;
    DrawProblems(state, settings);
}
BENCHMARK(BM_ExtremeRanges)
    ->ArgNames({"type", "whole32"})
    ->ArgsProduct({{4, 6, 9, 11}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
