// Worksheets saved as Word documents: export time and peak memory for
// 1,000 problems of types 0, 8 and 8 in top-student mode and for 100,000
// of type 8; in the same run the time zlib alone needs to deflate the
// package's parts, inflated again from the written file (the export's time
// over it is printed as a ratio); and a whole
// `tallowick-cli --type 8 --count 1000 --docx` process.
#include "BenchSupport.h"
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

std::uint32_t LittleEndian(const QByteArray& bytes, qsizetype at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Every part of a written package, inflated again from the file: the
// document part is deflated while it is written and never staged whole, so
// the package is the one place that holds all parts.
std::vector<QByteArray> PackageParts(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray zip = file.readAll();
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return {};
    const int entries = static_cast<int>(LittleEndian(zip, end + 10, 2));
    qsizetype at = LittleEndian(zip, end + 16, 4);
    std::vector<QByteArray> parts;
    for (int i = 0; i < entries; ++i) {
        const int method = static_cast<int>(LittleEndian(zip, at + 10, 2));
        const std::uint32_t packed = LittleEndian(zip, at + 20, 4);
        const std::uint32_t size = LittleEndian(zip, at + 24, 4);
        const qsizetype local = LittleEndian(zip, at + 42, 4);
        at += 46 + LittleEndian(zip, at + 28, 2) + LittleEndian(zip, at + 30, 2) +
              LittleEndian(zip, at + 32, 2);
        const qsizetype data =
            local + 30 + LittleEndian(zip, local + 26, 2) + LittleEndian(zip, local + 28, 2);
        QByteArray part(static_cast<qsizetype>(size), Qt::Uninitialized);
        if (method == 0) {
            part = zip.mid(data, size);
        } else {
            z_stream z{};
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
            z.avail_in = packed;
            z.next_out = reinterpret_cast<Bytef*>(part.data());
            z.avail_out = size;
            inflate(&z, Z_FINISH);
            inflateEnd(&z);
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

// Raw deflate of every part at zlib's default level, as the ZIP writer
// deflates them, into `out` (grown as needed); returns the compressed size.
std::size_t DeflateAll(const std::vector<QByteArray>& parts, std::vector<unsigned char>& out) {
    std::size_t total = 0;
    for (const QByteArray& part : parts) {
        z_stream z{};
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        const std::size_t bound = deflateBound(&z, static_cast<uLong>(part.size()));
        if (out.size() < bound)
            out.resize(bound);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.constData()));
        z.avail_in = static_cast<uInt>(part.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FINISH);
        total += z.total_out;
        deflateEnd(&z);
    }
    return total;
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
    const std::vector<QByteArray> parts = PackageParts(file);
    std::size_t rawBytes = 0;
    for (const QByteArray& part : parts)
        rawBytes += static_cast<std::size_t>(part.size());
    const int rounds = 3;
    std::vector<unsigned char> out;
    std::size_t deflated = DeflateAll(parts, out); // sizes the buffer, untimed
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        deflated = DeflateAll(parts, out);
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
