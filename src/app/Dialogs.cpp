/*
 * Implements the platform side of the dialogs with Qt widgets: message, error and confirm boxes
 * titled with the application title, the print and save dialogs, and the export progress. Filters
 * are kept in a "description|pattern|…" form. NameFilters turns them into Qt name filters for the
 * save and open dialogs. TSaveDialog::Execute goes through ApplicationDialogs, so a replacement
 * set on the application also serves save dialogs.
 */
#include "app/Dialogs.h"

#include "app/Application.h"
#include "app/ExportProgressDialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace app {

namespace {

// By TFileKind.
constexpr const char* FileFilters[] = {
    QT_TRANSLATE_NOOP("app", "Word 文档|*.docx"),
    QT_TRANSLATE_NOOP("app", "PDF 文件|*.pdf"),
    QT_TRANSLATE_NOOP("app", "文本文件|*.txt|所有文件|*"),
    QT_TRANSLATE_NOOP("app", "CSV 文件|*.csv"),
};

} // namespace

QString FileFilter(TFileKind kind) {
    return QCoreApplication::translate("app", FileFilters[static_cast<int>(kind)]);
}

QStringList FileNameFilters(TFileKind kind) {
    // A throwaway TSaveDialog is used only to reuse its filter parsing.
    TSaveDialog dialog;
    dialog.Filter = FileFilter(kind);
    return dialog.NameFilters();
}

bool TSaveDialog::Execute(QWidget* parent) {
    // Goes through the application's dialogs rather than straight to Qt, so a replaced set
    // answers.
    return ApplicationDialogs().ExecSaveDialog(parent, *this);
}

QStringList TSaveDialog::NameFilters() const {
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read in pairs: "文本文件|*.txt|所有文件|*" gives "文本文件 (*.txt)" and "所有文件 (*)". An odd
    // last part is dropped, and an empty description leaves the bare pattern.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        filters << (description.isEmpty()
                        ? pattern
                        : description + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    return filters;
}

std::unique_ptr<QMessageBox> TQtDialogs::MessageBox(QWidget* parent, const QString& text,
                                                    bool stop) {
    return std::make_unique<QMessageBox>(stop ? QMessageBox::Critical : QMessageBox::NoIcon,
                                         ApplicationTitle(), text, QMessageBox::Ok, parent);
}

void TQtDialogs::ShowMessage(QWidget* parent, const QString& text) {
    // The box is a temporary that is destroyed when exec returns.
    MessageBox(parent, text, false)->exec();
}

void TQtDialogs::ShowError(QWidget* parent, const QString& text) {
    MessageBox(parent, text, true)->exec();
}

bool TQtDialogs::Confirm(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, ApplicationTitle(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // No is the default, so pressing Enter declines.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool TQtDialogs::HasPrinter() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool TQtDialogs::ExecPrintDialog(QWidget* parent, QPrinter& printer, int pageCount) {
    const QString defaultPrinter = QPrinterInfo::defaultPrinterName();
    // Without a system default, the printer's own selection stays.
    if (!defaultPrinter.isEmpty()) {
        printer.setPrinterName(defaultPrinter);
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(
        QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies |
        QAbstractPrintDialog::PrintCurrentPage | QAbstractPrintDialog::PrintShowPageSize);
    // Pages run from 1 to pageCount, and the whole range starts selected.
    dialog.setMinMax(1, pageCount);
    dialog.setFromTo(1, pageCount);
    return dialog.exec() == QDialog::Accepted;
}

bool TQtDialogs::ExecSaveDialog(QWidget* parent, TSaveDialog& dialog) {
    QFileDialog box(parent);
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    // OverwritePrompt true leaves Qt's overwrite question on.
    box.setOption(QFileDialog::DontConfirmOverwrite, !dialog.OverwritePrompt);
    box.setNameFilters(dialog.NameFilters());
    if (!dialog.Title.isEmpty()) {
        box.setWindowTitle(dialog.Title);
    }
    box.selectFile(dialog.FileName);
    // On cancel, dialog.FileName is left as it was.
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) {
        return false;
    }
    dialog.FileName = box.selectedFiles().constFirst();
    return true;
}

void TQtDialogs::ShowReportError(QWidget* parent, const QString& caption, const QString& text) {
    // Uses the given caption instead of the application title.
    QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent).exec();
}

std::unique_ptr<report::TProgress> TQtDialogs::ExportProgress(QWidget* parent) {
    return std::make_unique<TExportProgressDialog>(parent);
}

} // namespace app
