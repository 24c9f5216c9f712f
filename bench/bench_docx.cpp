// Worksheets saved as Word documents: export time and peak memory for
// 1,000 problems of types 0, 8 and 8 in top-student mode and for 100,000
// of type 8; in the same run the time zlib alone needs to deflate the
// package's parts, inflated again from the written file (the export's time
// over it is printed as a ratio); and a whole
// `tallowick-cli --type 8 --count 1000 --docx` process.
#include "BenchSupport.h"
#include "PackageParts.h"
#include "export/ExportDOCX.h"
#include "worksheets/GenerateJob.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <vector>

using namespace worksheets;

namespace {

// Starts a new peak of the resident set at the current size.
void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void ConfigureFilter(docx::TDOCXExport& filter, const QString& file) {
    filter.ShowDialog = false;
    filter.FileName = file;
}

// Arguments: type, top-student mode, count. The worksheet is generated and
// prepared once; each iteration exports it to a file.
void BM_ExportDocx(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    const bool topStudent = state.range(1) != 0;
    const int count = static_cast<int>(state.range(2));
    TWorksheets sheets;
    TRandomSource random(DeterministicClock(1));
    report::TReport& sheet = bench::GenerateAndPrepare(sheets, random, type, topStudent, count);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("worksheet.docx"));

    const long baseKb = bench::StatusKb("VmRSS");
    ResetPeakResident();
    std::chrono::duration<double> exporting{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        docx::TDOCXExport filter;
        ConfigureFilter(filter, file);
        report::ExportReport(sheet, filter);
        exporting += std::chrono::steady_clock::now() - start;
        if (!filter.OutputComplete())
            state.SkipWithError("the export did not write its file");
    }
    const long peakKb = bench::StatusKb("VmHWM");
    const double exportSeconds =
        exporting.count() /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));

    // zlib alone on the same parts, timed here in the same run.
    const std::vector<QByteArray> parts = bench::PackageParts(file);
    std::size_t rawBytes = 0;
    for (const QByteArray& part : parts)
        rawBytes += static_cast<std::size_t>(part.size());
    const int rounds = 3;
    std::vector<unsigned char> out;
    std::size_t deflated = bench::DeflateAll(parts, out); // sizes the buffer, untimed
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        deflated = bench::DeflateAll(parts, out);
    const double zlibSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;

    state.counters["pages"] = sheet.PreparedPages().Count();
    state.counters["docx_kB"] = static_cast<double>(QFile(file).size()) / 1e3;
    state.counters["parts_MB"] = static_cast<double>(rawBytes) / 1e6;
    state.counters["zlib_kB"] = static_cast<double>(deflated) / 1e3;
    state.counters["zlib_ms"] = zlibSeconds * 1e3;
    state.counters["export_over_zlib"] = exportSeconds / zlibSeconds;
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1e3;
    state.counters["peak_over_base_MB"] = static_cast<double>(peakKb - baseKb) / 1e3;
}
BENCHMARK(BM_ExportDocx)
    ->ArgNames({"type", "top", "count"})
    ->Args({0, 0, 1000})
    ->Args({8, 0, 1000})
    ->Args({8, 1, 1000})
    ->Args({8, 0, 100000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A whole tallowick-cli process: start, generate 1,000 problems, prepare
// the pages (112 of type 8), export them as DOCX and exit. Arguments: type,
// top-student mode.
void BM_CliDocxProcess(benchmark::State& state) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("x.docx"));
    QStringList arguments = {QStringLiteral("--type"),  QString::number(state.range(0)),
                             QStringLiteral("--count"), QStringLiteral("1000"),
                             QStringLiteral("--docx"),  file};
    if (state.range(1) != 0)
        arguments << QStringLiteral("--top-student");
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QStringLiteral(TALLOWICK_CLI_PATH), arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            state.SkipWithError("tallowick-cli failed");
    }
    state.counters["docx_kB"] = static_cast<double>(QFile(file).size()) / 1e3;
}
BENCHMARK(BM_CliDocxProcess)
    ->ArgNames({"type", "top"})
    ->Args({8, 0})
    ->Args({8, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return bench::RunGuiBenchmarks(argc, argv);
}
