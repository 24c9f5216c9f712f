// Answer keys: the time to work out and write the answers of 1,000 problems
// of each type (the widest operands: the whole 32-bit range with 15 places,
// and the default 1 to 100), read against a target of under 5 ms; and
// 100,000 problems with their answer pages written to PDF and DOCX, with the
// peak memory beside the same output without answers.
#include "BenchSupport.h"
#include "export/ExportDOCX.h"
#include "problems/Answers.h"
#include "problems/Generators.h"
#include "report/PageOutput.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>
#include <limits>
#include <vector>

namespace {

constexpr int ProblemsPerIteration = 1000;

// Arguments: type, widest operands (1) or 1 to 100 whole (0). The problems
// are drawn once; each iteration writes the answers of all 1,000.
void BM_Answers(benchmark::State& state) {
    GenerationSettings settings;
    settings.problemType = static_cast<ProblemType>(state.range(0));
    if (state.range(1) == 1) {
        settings.rangeFrom = std::numeric_limits<std::int32_t>::min();
        settings.rangeTo = std::numeric_limits<std::int32_t>::max();
        settings.decimalMode = DecimalMode::Fixed;
        settings.fixedPlaces = 15;
    }
    TRandomSource random(DeterministicClock(1));
    std::vector<Problem> problems;
    for (int i = 0; i < ProblemsPerIteration; ++i)
        problems.push_back(DrawProblem(settings, random, "."));
    for (auto _ : state)
        for (const Problem& problem : problems) {
            std::string answer = AnswerText(problem.form, ".");
            benchmark::DoNotOptimize(answer);
        }
    state.SetItemsProcessed(state.iterations() * ProblemsPerIteration);
}
BENCHMARK(BM_Answers)
    ->ArgNames({"type", "widest"})
    ->ArgsProduct({benchmark::CreateDenseRange(1, 11, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Starts a new peak of the resident set at the current size.
void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Arguments: output (0 PDF, 1 DOCX), answers (0, 1), count. Type 11 with up
// to 2 places, top-student mode. Generating and preparing are timed with the
// writing; the peak counts from the start of each run.
void BM_AnswerKeyOutput(benchmark::State& state) {
    const bool docx = state.range(0) == 1;
    const bool answers = state.range(1) == 1;
    const int count = static_cast<int>(state.range(2));
    QTemporaryDir folder;
    const QString file = folder.filePath(docx ? QStringLiteral("a.docx") : QStringLiteral("a.pdf"));
    const long baseKb = bench::StatusKb("VmRSS");
    ResetPeakResident();
    int pages = 0;
    for (auto _ : state) {
        worksheets::TWorksheets sheets;
        TRandomSource random(DeterministicClock(1));
        worksheets::TGenerateRequest request = bench::Request(11, true, count);
        request.Decimals = DecimalMode::UpTo;
        request.Answers = answers;
        const worksheets::TGenerateResult result =
            worksheets::RunGenerateJob(sheets, request, random, QStringLiteral("."));
        report::TReport& sheet = sheets.Worksheet(result->Worksheet);
        sheet.PrepareReport();
        pages = sheet.PreparedPages().Count();
        if (docx) {
            docx::TDOCXExport filter;
            filter.ShowDialog = false;
            filter.FileName = file;
            report::ExportReport(sheet, filter);
            if (!filter.OutputComplete())
                state.SkipWithError("the export did not write its file");
        } else if (!report::WritePdf(sheet.PreparedPages(), file, sheet.Name).Ok()) {
            state.SkipWithError("the PDF was not written");
        }
    }
    const long peakKb = bench::StatusKb("VmHWM");
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1e3;
    state.counters["peak_over_base_MB"] = static_cast<double>(peakKb - baseKb) / 1e3;
}
BENCHMARK(BM_AnswerKeyOutput)
    ->ArgNames({"docx", "answers", "count"})
    ->ArgsProduct({{0, 1}, {0, 1}, {10000, 100000}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return bench::RunGuiBenchmarks(argc, argv);
}
