// The progress dialog of an export: a bar that advances one tick per page,
// window-modal so that the window repaints between pages but takes no
// input while its pages are being written, and a cancel button that stops
// the export before its next page.
#pragma once

#include "report/Progress.h"

#include <memory>

class QProgressDialog;
class QWidget;

namespace app {

class TExportProgressDialog : public report::TProgress {
public:
    explicit TExportProgressDialog(QWidget* parent);
    ~TExportProgressDialog() override;

    void Start(int steps, const QString& text) override;
    void Tick() override;
    void Finish() override;
    bool Cancelled() const override;

    // The dialog while an export runs; none before and after.
    QProgressDialog* Dialog() const { return FDialog.get(); }

private:
    QWidget* FParent;
    std::unique_ptr<QProgressDialog> FDialog;
};

} // namespace app
