// The records store on a real SQLite file: what recording a class set of 40
// pupils × 100 problems adds to writing it (the sheets made from the drawn
// sets and stored in one transaction, the store opened as a run opens it),
// listing the 1,000 sheets of one pupil, and opening a store as it grows
// (the quick check reads the whole file).
#include "BenchRun.h"
#include "problems/ProblemSet.h"
#include "records/Store.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int ClassSize = 40;
constexpr int Problems = 100;

// The sets of a class: type 11, whole operands from 1 to 100, drawn once.
const std::vector<TProblemSet>& ClassSets() {
    static const std::vector<TProblemSet> sets = [] {
        std::vector<TProblemSet> drawn;
        for (int k = 0; k < ClassSize; ++k) {
            TProblemRequest request;
            request.StartText = "1";
            request.EndText = "100";
            request.CountText = std::to_string(Problems);
            request.Type = ProblemType::ptFourOpMix;
            request.Seed = static_cast<std::uint64_t>(k);
            TRandomSource random(DeterministicClock(*request.Seed));
            drawn.push_back(DrawProblemSet(request, random, ".").Value());
        }
        return drawn;
    }();
    return sets;
}

std::vector<records::TNewSheet> ClassSheets(const QString& className) {
    std::vector<records::TNewSheet> sheets;
    int k = 0;
    for (const TProblemSet& set : ClassSets())
        sheets.push_back(records::SheetOfSet(set, ".",
                                             {QStringLiteral("学生%1").arg(++k), className},
                                             QDateTime::currentDateTimeUtc(), "bench"));
    return sheets;
}

// Arguments: class sets already in the store before the one timed.
void BM_RecordClassSet(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath("records.sqlite");
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto store = records::TStore::Open(path);
        if (!store || !(*store)->Record(ClassSheets(QStringLiteral("班%1").arg(i))).Ok())
            state.SkipWithError("the earlier class sets were not recorded");
    }
    int round = 0;
    for (auto _ : state) {
        auto store = records::TStore::Open(path);
        if (!store) {
            state.SkipWithError(store.Error().Message.c_str());
            break;
        }
        const std::vector<records::TNewSheet> sheets =
            ClassSheets(QStringLiteral("计时%1").arg(++round));
        if (!(*store)->Record(sheets).Ok())
            state.SkipWithError("the class set was not recorded");
    }
    state.counters["sheets_before"] = static_cast<double>(state.range(0) * ClassSize);
}
BENCHMARK(BM_RecordClassSet)
    ->ArgName("class_sets_before")
    ->Arg(0)
    ->Arg(25)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Arguments: sheets of the pupil listed (20 problems each), among those of
// 39 other pupils with 25 each.
void BM_ListPupilSheets(benchmark::State& state) {
    QTemporaryDir folder;
    auto store = records::TStore::Open(folder.filePath("records.sqlite"));
    if (!store) {
        state.SkipWithError(store.Error().Message.c_str());
        return;
    }
    TProblemRequest request;
    request.StartText = "1";
    request.EndText = "100";
    request.CountText = "20";
    request.Type = ProblemType::ptAdd;
    TRandomSource random(DeterministicClock(1));
    const TProblemSet set = DrawProblemSet(request, random, ".").Value();
    std::vector<records::TNewSheet> sheets;
    const QDateTime start(QDate(2026, 9, 1), QTime(8, 0), Qt::UTC);
    for (int64_t i = 0; i < state.range(0); ++i)
        sheets.push_back(records::SheetOfSet(set, ".", {"小明", {}}, start.addSecs(i * 3600), "b"));
    for (int k = 0; k < 39 * 25; ++k)
        sheets.push_back(records::SheetOfSet(set, ".", {QStringLiteral("同学%1").arg(k % 39), {}},
                                             start.addSecs(k * 60), "b"));
    if (!(*store)->Record(sheets).Ok())
        state.SkipWithError("the sheets were not recorded");
    std::size_t listed = 0;
    for (auto _ : state) {
        const auto found = (*store)->Sheets(QStringLiteral("小明"));
        listed = found ? found->size() : 0;
        benchmark::DoNotOptimize(listed);
    }
    state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_ListPupilSheets)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arguments: class sets of 40 × 100 problems in the store; the time to open
// it, checks and all, as every run that records does.
void BM_OpenStore(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath("records.sqlite");
    {
        auto store = records::TStore::Open(path);
        for (int64_t i = 0; store && i < state.range(0); ++i)
            if (!(*store)->Record(ClassSheets(QStringLiteral("班%1").arg(i))).Ok())
                state.SkipWithError("the class sets were not recorded");
    }
    for (auto _ : state) {
        auto store = records::TStore::Open(path);
        if (!store)
            state.SkipWithError(store.Error().Message.c_str());
    }
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_OpenStore)
    ->ArgName("class_sets")
    ->Arg(0)
    ->Arg(25)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv); // Qt SQL loads its driver through it
    return bench::RunBenchmarks(argc, argv);
}
