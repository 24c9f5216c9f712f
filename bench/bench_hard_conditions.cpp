// The hardest settings a user can give: conditions that almost nothing
// meets, ranges at the edges of the 32-bit numbers, unique problems from a
// large set. Each is run by the real tallowick-cli for 100,000 problems; a
// run still going after the cap is stopped with SIGINT. The figures are the
// seconds each took (or the cap), whether it was refused up front, and how
// long the program took to end after the signal; the last benchmark reports
// the slowest of the table.
#include "BenchSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <csignal>
#include <iterator>

namespace {

constexpr int CapMs = 20000;

const char* const Cases[] = {
    "--type divide --division exact --from -1000000000 --to -999990000",
    "--type mul-div-mix --division exact --from -1000000000 --to -999990000",
    "--type subtract --max-result 0 --decimals fixed",
    "--type subtract --max-result 0 --decimals upto",
    "--type reverse-subtract --max-result 0 --decimals fixed",
    "--type four-op-mix --from 0 --to 2147483647 --regroup none --division exact --max-result 1000",
    "--type four-op-mix --from 0 --to 2147483647 --regroup every --division exact "
    "--max-result 1000",
    "--type divide --unique --from 1 --to 1000001",
    "--type add --unique --decimals fixed --places 1 --from 1 --to 3",
    "--type subtract --max-result 5 --decimals fixed",
    "--type divide --division exact --unique --from -2147483648 --to -2000000000",
    "--type add --max-result 10 --decimals upto",
};

struct TRunFigures {
    double Seconds = 0;
    bool Refused = false;
    bool Capped = false;
    double StopMs = 0; // from SIGINT to the end, when capped
};

TRunFigures RunCase(const char* settings) {
    QStringList arguments = QString::fromLatin1(settings).split(QLatin1Char(' '));
    arguments << QStringLiteral("--count") << QStringLiteral("100000");
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(TALLOWICK_CLI_PATH), arguments);
    TRunFigures figures;
    if (!process.waitForFinished(CapMs)) {
        figures.Capped = true;
        const qint64 signalled = clock.elapsed();
        kill(static_cast<pid_t>(process.processId()), SIGINT);
        if (!process.waitForFinished(CapMs))
            process.kill();
        figures.StopMs = static_cast<double>(clock.elapsed() - signalled);
        process.waitForFinished();
    }
    figures.Seconds = static_cast<double>(clock.elapsed()) / 1e3;
    figures.Refused = !figures.Capped && process.exitCode() == 2;
    return figures;
}

// The slowest case run so far, and its index.
double SlowestSeconds = 0;
int SlowestCase = -1;

// One case of the table: arguments: its index.
void BM_HardConditions(benchmark::State& state) {
    TRunFigures figures;
    for (auto _ : state) {
        figures = RunCase(Cases[state.range(0)]);
        state.SetIterationTime(figures.Seconds);
    }
    if (figures.Seconds > SlowestSeconds) {
        SlowestSeconds = figures.Seconds;
        SlowestCase = static_cast<int>(state.range(0));
    }
    state.SetLabel(Cases[state.range(0)]);
    state.counters["refused"] = figures.Refused;
    state.counters["capped"] = figures.Capped;
    state.counters["stop_ms"] = figures.StopMs;
}
BENCHMARK(BM_HardConditions)
    ->DenseRange(0, static_cast<int>(std::size(Cases)) - 1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The slowest of the cases run before it (all, unless a filter left some
// out), and its index.
void BM_HardConditionsSlowest(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(SlowestSeconds);
    state.counters["slowest_case"] = SlowestCase;
}
BENCHMARK(BM_HardConditionsSlowest)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    return bench::RunGuiBenchmarks(argc, argv);
}
