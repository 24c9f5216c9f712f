// The progress dialog of an export: a bar that advances one step per page,
// window-modal so that the window repaints between pages but takes no
// input while its pages are being written, and a cancel button that stops
// the export before its next page.
#pragma once

#include "report/ExportFilter.h"
#include "report/Progress.h"

#include <memory>

class QProgressDialog;
class QWidget;

namespace app {

class TExportProgressDialog : public report::TExportProgress {
public:
    explicit TExportProgressDialog(QWidget* parent);
    ~TExportProgressDialog() override;

    void ExportStarted(int pageCount) override;
    void PageExported(int pageIndex, int pageCount) override;
    void ExportFinished() override;
    bool Cancelled() const override;

    // The dialog while an export runs; none before and after.
    QProgressDialog* Dialog() const { return FDialog.get(); }

private:
    QWidget* FParent;
    std::unique_ptr<QProgressDialog> FDialog;
};

// An export's progress display ticked by a page writer (PDF, PNG) once a
// page; the writer stops when the display is cancelled.
class TPageTicks : public report::TProgress {
public:
    explicit TPageTicks(report::TExportProgress& display) : FDisplay(display) {}
    void Start(int steps, const QString&) override {
        FSteps = steps;
        FDone = 0;
        FDisplay.ExportStarted(steps);
    }
    void Tick() override { FDisplay.PageExported(FDone++, FSteps); }
    void Finish() override { FDisplay.ExportFinished(); }
    bool Cancelled() const override { return FDisplay.Cancelled(); }

private:
    report::TExportProgress& FDisplay;
    int FSteps = 0;
    int FDone = 0;
};

} // namespace app
