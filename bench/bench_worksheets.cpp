// Generate job and preparation of the worksheets for 1,000 and 100,000
// problems, the memory the prepared pages hold, and the time to render one
// page to PNG.
#include "BenchSupport.h"
#include "report/PageOutput.h"
#include "report/PagePainter.h"
#include "worksheets/GenerateJob.h"

#include <QBuffer>
#include <QImageWriter>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>

using namespace worksheets;

namespace {

// Bytes of heap in use.
double HeapInUse() {
    return static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd);
}

// Arguments: type, top-student mode, count.
void BM_GenerateAndPrepare(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    const bool topStudent = state.range(1) != 0;
    const int count = static_cast<int>(state.range(2));
    TWorksheets sheets;
    TRandomSource random(DeterministicClock(1));
    const double heapBefore = HeapInUse();
    int pages = 0;
    for (auto _ : state) {
        pages = bench::GenerateAndPrepare(sheets, random, type, topStudent, count)
                    .PreparedPages()
                    .Count();
        benchmark::DoNotOptimize(pages);
    }
    // What the problem list and the prepared pages hold after a run.
    const double held = HeapInUse() - heapBefore;
    state.counters["pages"] = pages;
    state.counters["held_MB"] = held / 1e6;
    state.counters["held_kB_per_page"] = held / 1e3 / pages;
}
BENCHMARK(BM_GenerateAndPrepare)
    ->ArgNames({"type", "top", "count"})
    ->Args({0, 0, 1000})
    ->Args({8, 0, 1000})
    ->Args({8, 1, 1000})
    ->Args({0, 0, 100000})
    ->Args({8, 0, 100000})
    ->Args({8, 1, 100000})
    ->Unit(benchmark::kMillisecond);

// Preparation alone, over a problem list drawn once.
void BM_PrepareOnly(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TWorksheets sheets;
    TRandomSource random(DeterministicClock(1));
    report::TReport& sheet = bench::GenerateAndPrepare(sheets, random, 0, false, count);
    for (auto _ : state) {
        sheet.PrepareReport();
        benchmark::DoNotOptimize(sheet.PreparedPages().Count());
    }
    state.counters["pages"] = sheet.PreparedPages().Count();
}
BENCHMARK(BM_PrepareOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One page built from the prepared pages, drawn at `dpi` and encoded as PNG.
void BM_RenderPagePng(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    const bool topStudent = state.range(1) != 0;
    const double dpi = static_cast<double>(state.range(2));
    TWorksheets sheets;
    TRandomSource random(DeterministicClock(1));
    const report::TReport& sheet =
        bench::GenerateAndPrepare(sheets, random, type, topStudent, 1000);
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto page = sheet.PreparedPages().Page(1);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(report::RenderPage(*page, dpi));
        bytes = buffer.size();
    }
    state.counters["png_kB"] = static_cast<double>(bytes) / 1e3;
}
BENCHMARK(BM_RenderPagePng)
    ->ArgNames({"type", "top", "dpi"})
    ->Args({0, 0, 96})
    ->Args({8, 1, 96})
    ->Args({8, 0, 300})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const int status = bench::RunGuiBenchmarks(argc, argv);
    std::printf("peak resident set: %ld kB\n", bench::StatusKb("VmHWM"));
    return status;
}
