// Whole tallowick-cli processes writing each output, measured in CPU time
// (user and system, the process's own), each beside its floor in the same
// run:
// - DOCX, 1,000 decomposition problems: the process against zlib alone
//   taking the CRC-32 and raw-deflating the package's own parts (inflated
//   again from the written file) at the export's level; the size of
//   word/document.xml.
// - PDF, type 11: seconds and bytes a page.
// CPU time is what a loaded machine leaves comparable: wall time counts the
// other processes' turns.
#include "BenchSupport.h"
#include "PackageParts.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace {

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// CPU seconds of the children waited for so far.
double ChildrenCpu() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// CPU seconds of this process's threads so far.
double OwnCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The program measured: TALLOWICK_CLI when set (another build, to compare
// on the same machine in the same minutes), else this build's.
QString CliPath() {
    const QString path = qEnvironmentVariable("TALLOWICK_CLI");
    return path.isEmpty() ? QStringLiteral(TALLOWICK_CLI_PATH) : path;
}

// Runs tallowick-cli with `arguments`; its CPU seconds, or a negative value
// when it failed.
double RunCli(const QStringList& arguments) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    const double before = ChildrenCpu();
    process.start(CliPath(), arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return -1;
    return ChildrenCpu() - before;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The decomposition worksheet of 1,000 problems as a Word document (42
// pages), paired run by run with zlib alone over the same parts.
void BM_DocxOverZlib(benchmark::State& state) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("fenjie.docx"));
    const QStringList arguments = {QStringLiteral("--type"),  QStringLiteral("0"),
                                   QStringLiteral("--count"), QStringLiteral("1000"),
                                   QStringLiteral("--seed"),  QStringLiteral("7"),
                                   QStringLiteral("--docx"),  file};
    std::vector<double> process, zlib, ratio;
    std::vector<QByteArray> parts;
    std::vector<unsigned char> out;
    for (auto _ : state) {
        const double cpu = RunCli(arguments);
        if (cpu < 0) {
            state.SkipWithError("tallowick-cli failed");
            return;
        }
        if (parts.empty())
            parts = bench::PackageParts(file);
        std::vector<std::uint32_t> crcs;
        const double start = OwnCpu();
        benchmark::DoNotOptimize(bench::DeflateAll(parts, out, &crcs));
        const double floor = OwnCpu() - start;
        process.push_back(cpu);
        zlib.push_back(floor);
        ratio.push_back(cpu / floor);
    }
    qint64 documentBytes = 0, allBytes = 0;
    for (const QByteArray& part : parts) {
        allBytes += part.size();
        documentBytes = std::max(documentBytes, part.size()); // word/document.xml
    }
    state.counters["process_cpu_ms"] = Median(process) * 1e3;
    state.counters["zlib_cpu_ms"] = Median(zlib) * 1e3;
    state.counters["process_over_zlib"] = Median(ratio);
    state.counters["document_xml_MB"] = static_cast<double>(documentBytes) / 1e6;
    state.counters["parts_MB"] = static_cast<double>(allBytes) / 1e6;
    state.counters["docx_kB"] = static_cast<double>(QFile(file).size()) / 1e3;
}
BENCHMARK(BM_DocxOverZlib)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();

// Type 11 worksheets written as PDF: CPU seconds and bytes a page.
// Argument: the count of problems (9 a page).
void BM_PdfPerPage(benchmark::State& state) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("sheet.pdf"));
    const QStringList arguments = {QStringLiteral("--type"),  QStringLiteral("11"),
                                   QStringLiteral("--count"), QString::number(state.range(0)),
                                   QStringLiteral("--seed"),  QStringLiteral("7"),
                                   QStringLiteral("--pdf"),   file};
    std::vector<double> process;
    for (auto _ : state) {
        const double cpu = RunCli(arguments);
        if (cpu < 0) {
            state.SkipWithError("tallowick-cli failed");
            return;
        }
        process.push_back(cpu);
    }
    const double pages = static_cast<double>((state.range(0) + 8) / 9);
    const double bytes = static_cast<double>(QFile(file).size());
    state.counters["process_cpu_s"] = Median(process);
    state.counters["pages"] = pages;
    state.counters["cpu_ms_a_page"] = Median(process) * 1e3 / pages;
    state.counters["pdf_MB"] = bytes / 1e6;
    state.counters["bytes_a_page"] = bytes / pages;
}
BENCHMARK(BM_PdfPerPage)->Arg(1000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PdfPerPage)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return bench::RunGuiBenchmarks(argc, argv);
}
