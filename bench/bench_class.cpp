// Class sets: a class of pupils with 100 mixed problems each and the answer
// booklet, from the class list to the written PDF or Word document. The
// peak memory (of the last run; run each case in a process of its own with
// --benchmark_filter for the whole process's peak) shows whether it grows
// with the class (10, 20, 40 and 200 pupils).
#include "BenchSupport.h"

#include "export/ExportDOCX.h"
#include "report/PageOutput.h"
#include "worksheets/ClassSet.h"

#include <QTemporaryDir>

namespace {

// Starts a new peak of the resident set at the current size.
void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Arguments: output (0 PDF, 1 DOCX), pupils. Type 11, whole operands from 1
// to 100, 100 problems a pupil, with answers.
void BM_ClassSet(benchmark::State& state) {
    const bool docx = state.range(0) == 1;
    const int pupils = static_cast<int>(state.range(1));
    QTemporaryDir folder;
    const QString file =
        folder.filePath(docx ? QStringLiteral("class.docx") : QStringLiteral("class.pdf"));
    int pages = 0;
    long overBaseKb = 0;
    long peakKb = 0;
    for (auto _ : state) {
        const long baseKb = bench::StatusKb("VmRSS");
        ResetPeakResident();
        worksheets::TClassSetRequest request;
        request.Generate = bench::Request(11, false, 100);
        request.Generate.Answers = true;
        for (int k = 1; k <= pupils; ++k)
            request.Names << QStringLiteral("学生%1").arg(k);
        request.Seed = 40;
        worksheets::TClassSetPages set(std::move(request));
        if (!set.Plan().Ok()) {
            state.SkipWithError("the class set was refused");
            break;
        }
        pages = set.Count();
        if (docx) {
            docx::TDOCXExport filter;
            filter.ShowDialog = false;
            filter.FileName = file;
            report::TExportReportInfo info;
            info.Name = set.Title();
            filter.Export(set, info);
            if (!filter.OutputComplete())
                state.SkipWithError("the export did not write its file");
        } else if (!report::WritePdf(set, file, set.Title()).Ok()) {
            state.SkipWithError("the PDF was not written");
        }
        peakKb = bench::StatusKb("VmHWM");
        overBaseKb = peakKb - baseKb;
    }
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1e3;
    state.counters["peak_over_base_MB"] = static_cast<double>(overBaseKb) / 1e3;
}
BENCHMARK(BM_ClassSet)
    ->ArgNames({"docx", "pupils"})
    ->ArgsProduct({{0, 1}, {10, 20, 40, 200}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return bench::RunGuiBenchmarks(argc, argv);
}
