// The progress dialog of an export: one step per page, window-modal, gone
// when the export ends.
#include "app/ExportProgressDialog.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

// Start creates the dialog, each Tick raises its value by one up to the maximum, and Finish
// removes it so that Dialog() returns null again.
TEST(ExportProgressDialog, StepsOncePerPageAndClosesAtTheEnd) {
    QWidget window;
    window.show();
    app::TExportProgressDialog progress(&window);
    // No dialog exists before Start is called.
    EXPECT_EQ(progress.Dialog(), nullptr);

    progress.Start(3, QStringLiteral("请稍候…"));
    QProgressDialog* dialog = progress.Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->labelText(), QStringLiteral("请稍候…"));
    EXPECT_EQ(dialog->maximum(), 3);
    EXPECT_EQ(dialog->value(), 0);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    for (int page = 0; page < 3; ++page) {
        progress.Tick();
        EXPECT_EQ(dialog->value(), page + 1);
    }
    EXPECT_FALSE(progress.Cancelled());
    progress.Finish();
    EXPECT_EQ(progress.Dialog(), nullptr);
}

// Cancelled follows the dialog's Cancel button while an export runs, and Finish clears it.
TEST(ExportProgressDialog, ItsCancelButtonCancelsTheExport) {
    QWidget window;
    window.show();
    app::TExportProgressDialog progress(&window);
    EXPECT_FALSE(progress.Cancelled()); // no export, nothing to cancel
    progress.Start(5, QStringLiteral("请稍候…"));
    progress.Tick();
    // The first QPushButton child found in the progress dialog is taken as its cancel button.
    auto* cancel = progress.Dialog()->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
    EXPECT_FALSE(progress.Cancelled());
    cancel->click();
    EXPECT_TRUE(progress.Cancelled());
    progress.Finish();
    EXPECT_FALSE(progress.Cancelled()); // the next export starts afresh
}
