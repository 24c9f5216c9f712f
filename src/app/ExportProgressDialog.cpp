/*
 * Wraps a window-modal QProgressDialog that exists for one export only. Start builds it, Tick
 * advances it and lets pending events run, Finish destroys it, and Cancelled reports the cancel
 * button. Before Start and after Finish, Tick does nothing and Cancelled returns false.
 */
#include "app/ExportProgressDialog.h"

#include "app/Application.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace app {

TExportProgressDialog::TExportProgressDialog(QWidget* parent) : FParent(parent) {}

TExportProgressDialog::~TExportProgressDialog() = default;

void TExportProgressDialog::Start(int steps, const QString& text) {
    // The range has at least one step, so a zero-step export still gets the valid range 0 to 1.
    FDialog = std::make_unique<QProgressDialog>(text, QStringLiteral("取消"), 0, std::max(steps, 1),
                                                FParent);
    FDialog->setWindowTitle(ApplicationTitle());
    FDialog->setWindowModality(Qt::WindowModal);
    FDialog->setMinimumDuration(0);
    FDialog->setAutoClose(false);
    FDialog->setAutoReset(false);
    FDialog->setValue(0);
}

void TExportProgressDialog::Tick() {
    if (!FDialog) {
        return;
    }
    FDialog->setValue(FDialog->value() + 1);
    // Pending messages run between pages: the window repaints.
    QCoreApplication::processEvents();
}

void TExportProgressDialog::Finish() {
    FDialog.reset();
}

bool TExportProgressDialog::Cancelled() const {
    return FDialog && FDialog->wasCanceled();
}

} // namespace app
