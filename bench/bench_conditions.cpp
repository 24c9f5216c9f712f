// Time to prepare and draw 1,000 problems of a type under the teacher's
// conditions, over 1 to 100 and over the widest ranges the condition takes
// (0 to 2^31 - 1 for carrying and whole quotients, which need operands not
// below 0; the whole 32-bit range for unique problems and, as a fifth
// condition, for whole quotients). A request the drawer
// refuses shows as an error with its message.
#include "problems/ProblemDrawer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr int ProblemsPerIteration = 1000;

enum Condition { RegroupEvery, DivisionExact, Unique, AllThree, RegroupNone, SignedExact };

// Arguments: type, condition, wide (0: 1 to 100; 1: the widest range).
void BM_Conditions(benchmark::State& state) {
    GenerationSettings settings;
    settings.problemType = static_cast<ProblemType>(state.range(0));
    const auto condition = static_cast<Condition>(state.range(1));
    Difficulty difficulty;
    difficulty.regroup = condition == RegroupEvery || condition == AllThree ? Regroup::Every
                         : condition == RegroupNone                         ? Regroup::None
                                                                            : Regroup::Any;
    difficulty.division =
        condition == DivisionExact || condition == AllThree || condition == SignedExact
            ? DivisionRule::Exact
            : DivisionRule::Any;
    difficulty.unique = condition == Unique || condition == AllThree;
    if (state.range(2) == 1) {
        settings.rangeFrom = condition == Unique || condition == SignedExact
                                 ? std::numeric_limits<std::int32_t>::min()
                                 : 0;
        settings.rangeTo = std::numeric_limits<std::int32_t>::max();
    }
    TRandomSource random(SteadyClock());
    for (auto _ : state) {
        TProblemDrawer drawer(settings, difficulty, ".");
        if (const base::TExpected<void> prepared = drawer.Prepare(ProblemsPerIteration, random);
            !prepared) {
            state.SkipWithError(prepared.Error().Message.c_str());
            break;
        }
        for (int i = 0; i < ProblemsPerIteration; ++i) {
            base::TExpected<Problem> problem = drawer.Draw(random);
            benchmark::DoNotOptimize(problem);
        }
    }
    state.SetItemsProcessed(state.iterations() * ProblemsPerIteration);
}
BENCHMARK(BM_Conditions)
    ->ArgNames({"type", "condition", "wide"})
    ->ArgsProduct({benchmark::CreateDenseRange(1, 11, 1), {0, 1, 2, 3, 4}, {0, 1}})
    ->ArgsProduct({{9, 10, 11}, {5}, {1}})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
