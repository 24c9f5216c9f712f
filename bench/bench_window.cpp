// The window as the user meets it: from creating the main window to its
// first painted preview, one regenerate of 1,000 problems from the click to
// the repainted preview, and scrolling and zooming through a worksheet of
// 10,000 pages.
#include "app/Application.h"
#include "app/Preview.h"
#include "app/RadioGroup.h"
#include "app/shuxue.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Shows the window at a desktop size and waits until the preview has
// painted with pages on it.
void OpenAndWaitForPreview(app::TForm1& form) {
    form.resize(1280, 900);
    form.show();
    QEventLoop loop;
    QObject::connect(form.prvw1, &app::TPreview::Painted, &loop, [&] {
        if (form.prvw1->LastPaintedPages().first >= 0) {
            loop.quit();
        }
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit); // never hang
    loop.exec();
}

void BM_StartToFirstPreview(benchmark::State& state) {
    for (auto _ : state) {
        app::TForm1 form;
        OpenAndWaitForPreview(form);
        benchmark::DoNotOptimize(form.prvw1->LastPaintedPages());
        state.PauseTiming();
        form.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstPreview)->Unit(benchmark::kMillisecond);

// Type, top-student mode; 1,000 problems, from the click on the generate
// button to the preview painted again.
void BM_Regenerate1000(benchmark::State& state) {
    app::TForm1 form;
    OpenAndWaitForPreview(form);
    form.chk1->setChecked(state.range(1) != 0);
    form.rg1->SetItemIndex(static_cast<int>(state.range(0)));
    form.edt1->setText(QStringLiteral("1000"));
    for (auto _ : state) {
        form.btn1->click();
        form.prvw1->viewport()->grab(); // paints the pages in view
    }
    state.counters["pages"] = form.prvw1->PageCount();
}
BENCHMARK(BM_Regenerate1000)
    ->Args({0, 0})
    ->Args({8, 0})
    ->Args({8, 1})
    ->Unit(benchmark::kMillisecond);

// One scroll step through a worksheet of 10,000 pages, repainted.
void BM_Scroll10000Pages(benchmark::State& state) {
    app::TForm1 form;
    OpenAndWaitForPreview(form);
    form.rg1->SetItemIndex(8);
    form.edt1->setText(QStringLiteral("90000")); // chengchu: 10,000 pages
    QScrollBar* bar = form.prvw1->verticalScrollBar();
    int step = 0;
    int painted = 0;
    for (auto _ : state) {
        bar->setValue((step++ * 97 * 40) % bar->maximum());
        form.prvw1->viewport()->grab();
        painted += form.prvw1->LastPaintedPages().first >= 0;
    }
    state.counters["pages"] = form.prvw1->PageCount();
    state.counters["painted"] = painted;
}
BENCHMARK(BM_Scroll10000Pages)->Unit(benchmark::kMillisecond);

// One zoom step through a worksheet of 10,000 pages, in the middle of it,
// from the step to the repainted preview: alternately one step in and one
// out around the zoom in percent.
void BM_ZoomStep10000Pages(benchmark::State& state) {
    app::TForm1 form;
    OpenAndWaitForPreview(form);
    form.rg1->SetItemIndex(8);
    form.edt1->setText(QStringLiteral("90000")); // chengchu: 10,000 pages
    app::TPreview& preview = *form.prvw1;
    preview.SetZoom(state.range(0) / 100.0);
    preview.ScrollToPage(5000);
    preview.viewport()->grab();
    bool in = true;
    int painted = 0;
    for (auto _ : state) {
        if (in) {
            preview.ZoomIn();
        } else {
            preview.ZoomOut();
        }
        in = !in;
        preview.viewport()->grab();
        painted += preview.LastPaintedPages().second - preview.LastPaintedPages().first + 1;
    }
    state.counters["pages"] = preview.PageCount();
    state.counters["in view"] = benchmark::Counter(painted, benchmark::Counter::kAvgIterations);
    state.counters["page"] = preview.CurrentPage() + 1;
}
BENCHMARK(BM_ZoomStep10000Pages)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QElapsedTimer sinceStart;
    sinceStart.start();
    app::TApplication application(argc, argv);
    // The windows read and write their settings in a folder of the bench's
    // own: the user's saved settings neither change the figures nor change.
    const QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
    {
        // The program's own start: application object, window, first preview.
        app::TForm1 form;
        OpenAndWaitForPreview(form);
        std::printf("start to first painted preview (first in process): %.1f ms\n",
                    sinceStart.nsecsElapsed() / 1e6);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
