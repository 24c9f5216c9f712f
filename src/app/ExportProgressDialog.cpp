#include "app/ExportProgressDialog.h"

#include "app/Application.h"
#include "report/Progress.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace app {

TExportProgressDialog::TExportProgressDialog(QWidget* parent) : FParent(parent) {}

TExportProgressDialog::~TExportProgressDialog() = default;

void TExportProgressDialog::ExportStarted(int pageCount) {
    FDialog = std::make_unique<QProgressDialog>(report::ProgressWaitText(), QStringLiteral("取消"),
                                                0, std::max(pageCount, 1), FParent);
    FDialog->setWindowTitle(ApplicationTitle());
    FDialog->setWindowModality(Qt::WindowModal);
    FDialog->setMinimumDuration(0);
    FDialog->setAutoClose(false);
    FDialog->setAutoReset(false);
    FDialog->setValue(0);
}

void TExportProgressDialog::PageExported(int pageIndex, int /*pageCount*/) {
    if (!FDialog) {
        return;
    }
    FDialog->setValue(pageIndex + 1);
    // Pending messages run between pages: the window repaints.
    QCoreApplication::processEvents();
}

void TExportProgressDialog::ExportFinished() {
    FDialog.reset();
}

bool TExportProgressDialog::Cancelled() const {
    return FDialog && FDialog->wasCanceled();
}

} // namespace app
