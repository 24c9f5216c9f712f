// The mistakes book and progress on a school year of records: a class of 40
// pupils with 200 marked sheets of 50 problems each. Making a pupil's next
// sheet with review items, the review sheet of their due facts alone, and
// the class's progress (summary and gradebook) and one pupil's progress
// (as the 学习情况 dialog reads it), each from opening the store as a run
// of the command line does. The store's size goes in a counter.
#include "BenchRun.h"
#include "problems/ProblemSet.h"
#include "records/Progress.h"
#include "records/Review.h"
#include "records/Store.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Pupils = 40;
constexpr int SheetsEach = 200;
constexpr int Problems = 50;
constexpr int DrawnSets = 64; // the sets the sheets are made of, in turn
const QDateTime FirstDay(QDate(2026, 9, 1), QTime(8, 0), Qt::UTC);
const QString ClassName = QStringLiteral("三年级二班");

TProblemRequest AddRequest(int count, std::uint64_t seed) {
    TProblemRequest request;
    request.StartText = "1";
    request.EndText = "20";
    request.CountText = std::to_string(count);
    request.Type = ProblemType::ptAdd;
    request.Seed = seed;
    return request;
}

QString PupilName(int k) {
    return QStringLiteral("学生%1").arg(k);
}

// Every pupil's sheets, one a school day, each marked with about one
// problem in ten wrong or blank.
base::TExpected<void> FillYear(records::TStore& store) {
    std::vector<TProblemSet> sets;
    for (int s = 0; s < DrawnSets; ++s) {
        TRandomSource random(DeterministicClock(static_cast<std::uint64_t>(s)));
        sets.push_back(DrawProblemSet(AddRequest(Problems, s), random, ".").Value());
    }
    std::vector<records::TNewSheet> sheets;
    for (int day = 0; day < SheetsEach; ++day)
        for (int k = 0; k < Pupils; ++k)
            sheets.push_back(records::SheetOfSet(
                sets[static_cast<std::size_t>((day * Pupils + k) % DrawnSets)], ".",
                {PupilName(k), ClassName}, FirstDay.addDays(day), QStringLiteral("bench")));
    const base::TExpected<std::vector<QString>> codes = store.Record(sheets);
    if (!codes)
        return codes.Error();
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < codes->size(); ++i) {
        std::vector<records::TResult> results(Problems, records::TResult::rsRight);
        for (records::TResult& result : results) {
            state = state * 1664525u + 1013904223u;
            if (state % 10 == 0)
                result = (state >> 8) % 2 ? records::TResult::rsWrong : records::TResult::rsBlank;
        }
        if (base::TExpected<records::TTally> marked =
                store.Mark((*codes)[i], results, sheets[i].Made.addSecs(3600));
            !marked)
            return marked.Error();
    }
    return {};
}

// The store of the year, made once for every benchmark.
const QString& YearStore() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("records.sqlite"));
        auto store = records::TStore::Open(file);
        if (!store || !FillYear(**store))
            return QString();
        return file;
    }();
    return path;
}

// The store opened as a run that reads it opens it, with its clock the day after the year.
std::unique_ptr<records::TStore> OpenYear(benchmark::State& state) {
    if (YearStore().isEmpty()) {
        state.SkipWithError("the year of records could not be made");
        return nullptr;
    }
    auto store = records::TStore::OpenForReading(YearStore());
    if (!store) {
        state.SkipWithError(store.Error().Message.c_str());
        return nullptr;
    }
    records::TClock clock;
    clock.Now = [] { return FirstDay.addDays(SheetsEach); };
    (*store)->SetClock(clock);
    return std::move(*store);
}

// A pupil's due facts as a run reads them: the store opened, the book worked
// out; none, the benchmark stopped, when that fails.
std::optional<std::vector<records::TBookEntry>> DueFacts(benchmark::State& state) {
    const std::unique_ptr<records::TStore> store = OpenYear(state);
    if (!store)
        return std::nullopt;
    const auto book = store->Book({PupilName(7), ClassName});
    if (!book) {
        state.SkipWithError(book.Error().Message.c_str());
        return std::nullopt;
    }
    return book->Due(store->Clock().Today());
}

void Counters(benchmark::State& state) {
    state.counters["store_MB"] = static_cast<double>(QFileInfo(YearStore()).size()) / 1e6;
}

// Making the year's store, once, before the others; its time is the setup's.
void BM_MakeYear(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(YearStore());
    Counters(state);
}
BENCHMARK(BM_MakeYear)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the store to read it alone.
void BM_OpenYear(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(OpenYear(state));
    Counters(state);
}
BENCHMARK(BM_OpenYear)->Unit(benchmark::kMillisecond)->UseRealTime();

// A pupil's next sheet of 50 with 25 % review items: the book read, the due
// facts that fit turned into problems, the sheet drawn.
void BM_SheetWithReview(benchmark::State& state) {
    std::size_t review = 0;
    for (auto _ : state) {
        const std::optional<std::vector<records::TBookEntry>> due = DueFacts(state);
        if (!due)
            break;
        TProblemRequest request = AddRequest(Problems, 99);
        request.Included = records::ReviewProblems(*due, request, 25, ".");
        TRandomSource random(DeterministicClock(99));
        const TDrawResult drawn = DrawProblemSet(request, random, ".");
        review = request.Included.size();
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["review_items"] = static_cast<double>(review);
    Counters(state);
}
BENCHMARK(BM_SheetWithReview)->Unit(benchmark::kMillisecond)->UseRealTime();

// The review sheet of a pupil's due facts alone.
void BM_ReviewSheet(benchmark::State& state) {
    std::size_t facts = 0;
    for (auto _ : state) {
        const std::optional<std::vector<records::TBookEntry>> due = DueFacts(state);
        if (!due)
            break;
        const std::vector<TProblemSet> sets = records::ReviewSheetSets(*due, ".");
        facts = sets.empty() ? 0 : sets.front().Problems.size();
        benchmark::DoNotOptimize(sets);
    }
    state.counters["due_facts"] = static_cast<double>(facts);
    Counters(state);
}
BENCHMARK(BM_ReviewSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

// The class's progress: its 8,000 sheets, the gradebook and the summary.
void BM_ClassProgress(benchmark::State& state) {
    std::size_t rows = 0;
    for (auto _ : state) {
        const std::unique_ptr<records::TStore> store = OpenYear(state);
        if (!store)
            break;
        const auto sheets = store->Sheets(std::nullopt, ClassName);
        if (!sheets) {
            state.SkipWithError(sheets.Error().Message.c_str());
            break;
        }
        const std::vector<records::TSheetSummary> book = records::Gradebook(*sheets);
        const std::vector<records::TKindProgress> summary = records::ProgressByKind(book);
        rows = book.size();
        benchmark::DoNotOptimize(summary);
    }
    state.counters["sheets"] = static_cast<double>(rows);
    Counters(state);
}
BENCHMARK(BM_ClassProgress)->Unit(benchmark::kMillisecond)->UseRealTime();

// A pupil's progress as the 学习情况 dialog opens it: their sheets, the
// figures by kind, the mistakes book, the facts missed most.
void BM_PupilProgress(benchmark::State& state) {
    std::size_t sheets = 0;
    for (auto _ : state) {
        const std::unique_ptr<records::TStore> store = OpenYear(state);
        if (!store)
            break;
        const auto progress = records::PupilProgress(*store, {0, PupilName(7), ClassName});
        if (!progress) {
            state.SkipWithError(progress.Error().Message.c_str());
            break;
        }
        sheets = progress->Sheets.size();
        benchmark::DoNotOptimize(progress);
    }
    state.counters["sheets"] = static_cast<double>(sheets);
    Counters(state);
}
BENCHMARK(BM_PupilProgress)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv); // Qt SQL loads its driver through it
    return bench::RunBenchmarks(argc, argv);
}
