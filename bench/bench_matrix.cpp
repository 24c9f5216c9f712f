// Placing and preparing worksheet-like pages in the export matrix: one page
// of the dense worksheet (93 problem cells), one of the decomposition
// worksheet (24 cells, 48 diagonal lines drawn as pictures, 48 boxes), and
// 1,000 decomposition pages in sequence with the picture store on disk,
// read back cell by cell as the DOCX writer reads them. Peak and current
// resident memory are reported as counters.
#include "export/ExportMatrix.h"
#include "report/LineView.h"
#include "report/TableObject.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

using namespace report;
using namespace docx;

namespace {

using TPage = std::vector<std::unique_ptr<TView>>;

// Creates a view of type T at the given bounds and moves it into the page, which owns it from then
// on. The returned pointer stays valid while the page holds the view, even after the vector grows,
// because only the unique_ptr is moved.
template <class T> T* AddTo(TPage& page, double left, double top, double width, double height) {
    auto view = std::make_unique<T>();
    view->Left = left;
    view->Top = top;
    view->Width = width;
    view->Height = height;
    T* raw = view.get();
    page.push_back(std::move(view));
    return raw;
}

// The font size defaults to 14; the heading passes 18 and the page number 10.
TMemoView* Text(TPage& page, double left, double top, double width, double height,
                const QString& text, double size = 14) {
    auto* memo = AddTo<TMemoView>(page, left, top, width, height);
    memo->SetText(text);
    memo->Font.Size = size;
    return memo;
}

// Heading, title line and footer as on every worksheet, in page units from
// the page's top-left corner (margins included).
void HeaderAndFooter(TPage& page, double margin) {
    const double top = 37.7953;
    Text(page, margin + 285.35, top, 147.4, 30.24, "数学作业练习", 18);
    Text(page, margin, top + 37.8, 264.57, 22.68, "口算题卡");
    Text(page, margin + 287.24, top + 37.8, 151.18, 22.68, "姓名：");
    Text(page, margin + 570.71, top + 37.8, 136.06, 22.68, "评分：");
    Text(page, margin, top + 1020.47, 128.5, 22.68, "家长签字：");
    // HAlign is set on the memo that Text returns, in the same statement.
    Text(page, margin + 374.17, top + 1020.47, 343.94, 22.68, "2024年6月11日")->HAlign =
        THAlign::haRight;
    auto* number = Text(page, margin + 311.81, top + 1020.47, 94.49, 22.68, "1 / 1", 10);
    number->HAlign = THAlign::haCenter;
    number->VAlign = TVAlign::vaCenter;
}

// 3 columns of 31 rows give the 93 cells, plus the 7 memos of HeaderAndFooter. Each cell reads its
// index plus 17; for example, row 2, column 1 gives "  7 + 17 =".
TPage FengkuangPage() {
    TPage page;
    const double margin = 37.7953;
    HeaderAndFooter(page, margin);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 31; ++row) {
            auto* cell = AddTo<TTableCell>(page, margin + column * 239.370078740158,
                                           margin + 75.5906 + row * 30.2362204724409,
                                           239.370078740158, 30.2362204724409);
            cell->SetText(QStringLiteral("  %1 + %2 =").arg(row * 3 + column).arg(17));
            cell->Frame.Typ = ftAll;
            cell->Frame.SetColor(clNone);
            // Only the first 6 rows are centred vertically; every later row is aligned to the top.
            cell->VAlign = row < 6 ? TVAlign::vaCenter : TVAlign::vaTop;
        }
    return page;
}

// 4 columns of 6 rows give 24 cells. Each cell carries two lines and two framed boxes, so the page
// holds 48 lines and 48 boxes besides the 7 header and footer memos. A cell's label is 10 + row *
// 4 + column, so row 1, column 2 reads 16.
TPage FenjiePage() {
    TPage page;
    const double margin = 11 * UnitsPerMm, top = 37.7953 + 71.81107;
    HeaderAndFooter(page, margin);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 6; ++row) {
            const double x = margin + column * 177.6377952755906, y = top + row * 156.850393700787;
            auto* cell = AddTo<TTableCell>(page, x, y, 177.6377952755906, 156.850393700787);
            cell->SetText(QString::number(10 + row * 4 + column));
            cell->Frame.Typ = ftAll;
            cell->HAlign = THAlign::haCenter;
            const double lineTop = y + 31.7480315;
            // The two lines start 15.9 units apart at the same top and have widths of opposite
            // sign.
            AddTo<TLineView>(page, x + 81.5906, lineTop, -18.89765, 37.7953);
            AddTo<TLineView>(page, x + 97.48825, lineTop, 18.89765, 37.7953);
            for (double boxLeft : {36.66141732, 97.51181102})
                AddTo<TMemoView>(page, x + boxLeft, y + 79.37007874, 45.35433071, 37.79527559)
                    ->Frame.Typ = ftAll;
        }
    return page;
}

// The matrix as the DOCX writer sets it up.
std::unique_ptr<TIEMatrix> DocxMatrix(const QString& tempDir) {
    auto m = std::make_unique<TIEMatrix>(true, tempDir);
    m->ShowProgress = false;
    m->Inaccuracy = 2;
    m->MaxCellWidth = 500;
    m->MaxCellHeight = 500;
    m->PlainRich = false;
    m->BrushAsBitmap = false;
    m->EMFPictures = true;
    return m;
}

// Every view of the page is added before Prepare, which runs once per matrix.
void PlaceAndPrepare(TIEMatrix& m, TPage& page) {
    for (auto& view : page)
        m.AddObject(*view);
    m.Prepare();
}

// Reads every cell as the page writer does; returns the picture count.
int ReadCells(TIEMatrix& m) {
    // The loops stop one short of Width() and Height(), so the last column and row are never read.
    // An object met again at a later cell already has Counter 1, so it is counted as a picture at
    // most once. It is counted only when its metafile has a positive width.
    int pictures = 0;
    for (int y = 0; y + 1 < m.Height(); ++y)
        for (int x = 0; x + 1 < m.Width(); ++x)
            if (TIEMObject* o = m.GetObject(x, y)) {
                benchmark::DoNotOptimize(m.GetStyle(x, y));
                if (o->Counter == 0 && o->GetMetafile().Width > 0)
                    ++pictures;
                o->Counter = 1;
            }
    return pictures;
}

// ru_maxrss is the peak of the whole process so far and is never reset here. A later benchmark
// therefore reports the largest peak of every benchmark run before it in this process.
double PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss);
}

// The second field of statm is the resident page count; for example, 5000 pages of 4096 bytes make
// 5000 * 4096 / 1024 = 20000 kB.
double CurrentResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024;
}

void BM_PlaceAndPrepare(benchmark::State& state, TPage (*makePage)()) {
    QTemporaryDir dir;
    // The page is built once, outside the timed loop. Each iteration times only a fresh matrix
    // being set up, filled and prepared.
    TPage page = makePage();
    int width = 0, height = 0;
    for (auto _ : state) {
        auto m = DocxMatrix(dir.path());
        PlaceAndPrepare(*m, page);
        width = m->Width();
        height = m->Height();
        benchmark::DoNotOptimize(m->GetCell(0, 0));
    }
    // The counters subtract one from the matrix size, matching the cells that ReadCells reads.
    state.counters["columns"] = width - 1;
    state.counters["rows"] = height - 1;
    state.counters["peak_rss_kb"] = PeakResidentKb();
}
BENCHMARK_CAPTURE(BM_PlaceAndPrepare, fengkuang, &FengkuangPage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlaceAndPrepare, fenjie, &FenjiePage)->Unit(benchmark::kMillisecond);

// 1,000 decomposition pages in sequence, one matrix per page as the DOCX
// writer makes them; memory must not grow with the page count.
void BM_Fenjie1000Pages(benchmark::State& state) {
    QTemporaryDir dir;
    TPage page = FenjiePage();
    double after100 = 0, after1000 = 0;
    int pictures = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // Each matrix is destroyed at the end of its loop pass. If the resident size after
            // 1000 pages is close to the size after 100, memory does not grow with the page count.
            auto m = DocxMatrix(dir.path());
            PlaceAndPrepare(*m, page);
            // Only the last page's picture count is kept, since every page is the same.
            pictures = ReadCells(*m);
            // Index 99 is the end of the 100th page.
            if (i == 99)
                after100 = CurrentResidentKb();
        }
        after1000 = CurrentResidentKb();
    }
    state.counters["pictures_per_page"] = pictures;
    state.counters["rss_after_100_pages_kb"] = after100;
    state.counters["rss_after_1000_pages_kb"] = after1000;
    state.counters["peak_rss_kb"] = PeakResidentKb();
}
BENCHMARK(BM_Fenjie1000Pages)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application exists before any benchmark runs and lives until main returns, so every
    // benchmark runs inside it. The environment variable is set only when it is not already set,
    // and main returns 0 whatever the benchmarks do.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
