#include "app/Dialogs.h"

#include "app/Application.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace app {

std::unique_ptr<QMessageBox> TQtDialogs::MessageBox(QWidget* parent, const QString& text,
                                                    bool stop) {
    return std::make_unique<QMessageBox>(stop ? QMessageBox::Critical : QMessageBox::NoIcon,
                                         ApplicationTitle(), text, QMessageBox::Ok, parent);
}

void TQtDialogs::ShowMessage(QWidget* parent, const QString& text) {
    MessageBox(parent, text, false)->exec();
}

void TQtDialogs::ShowError(QWidget* parent, const QString& text) {
    MessageBox(parent, text, true)->exec();
}

bool TQtDialogs::HasPrinter() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool TQtDialogs::ExecPrintDialog(QWidget* parent, QPrinter& printer, int pageCount) {
    const QString defaultPrinter = QPrinterInfo::defaultPrinterName();
    if (!defaultPrinter.isEmpty()) {
        printer.setPrinterName(defaultPrinter);
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(
        QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies |
        QAbstractPrintDialog::PrintCurrentPage | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, pageCount);
    dialog.setFromTo(1, pageCount);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace app
