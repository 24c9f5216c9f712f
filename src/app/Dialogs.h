// The message boxes and dialogs of the window, behind one interface so that
// tests can answer them without a real modal dialog.
#pragma once

#include <QString>
#include <memory>

class QMessageBox;
class QPrinter;
class QWidget;

namespace app {

class TDialogs {
public:
    virtual ~TDialogs() = default;

    // A plain message box with an OK button and the application title.
    virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
    // An error box with a stop icon and the application title.
    virtual void ShowError(QWidget* parent, const QString& text) = 0;
    // Whether the system knows any printer at all.
    virtual bool HasPrinter() = 0;
    // The print dialog on `printer` (printer, copies, page range or the
    // current page) with the system's default printer preselected; pages
    // count from 1. False when the user cancels.
    virtual bool ExecPrintDialog(QWidget* parent, QPrinter& printer, int pageCount) = 0;
};

// The real dialogs of the platform.
class TQtDialogs : public TDialogs {
public:
    void ShowMessage(QWidget* parent, const QString& text) override;
    void ShowError(QWidget* parent, const QString& text) override;
    bool HasPrinter() override;
    bool ExecPrintDialog(QWidget* parent, QPrinter& printer, int pageCount) override;

    // The box ShowMessage (no icon) or ShowError (stop icon) shows.
    static std::unique_ptr<QMessageBox> MessageBox(QWidget* parent, const QString& text, bool stop);
};

} // namespace app
