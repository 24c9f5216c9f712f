// The message boxes and dialogs of the window, behind one interface so that
// tests can answer them without a real modal dialog.
#pragma once

#include "report/Progress.h"

#include <QString>
#include <QStringList>
#include <memory>

class QMessageBox;
class QPrinter;
class QWidget;

namespace app {

// The system's file-save dialog as a component: the name it proposes (and
// keeps after each accepted dialog), its type filter and whether it asks
// before an existing file is overwritten.
class TSaveDialog {
public:
    QString FileName;
    // Pairs of description and pattern, all joined by "|": "|*.docx" is one
    // entry with an empty description.
    QString Filter;
    bool OverwritePrompt = false;
    // The dialog's caption; empty for the system's own.
    QString Title;

    // Shows the dialog through the application's dialogs. On acceptance
    // FileName holds the chosen full path; false when cancelled, and then
    // FileName is as it was.
    bool Execute(QWidget* parent);

    // The filter as the toolkit's name filters: "description (pattern)", or
    // the pattern alone when the description is empty.
    QStringList NameFilters() const;
};

// The kinds of file the window's file dialogs offer, each with one wording
// everywhere: the title of a save dialog and its filter.
enum class TFileKind { fkDocx, fkPdf, fkClassList, fkCsv };

// The filter of a kind as TSaveDialog's Filter ("description|pattern"
// pairs): "Word 文档|*.docx", "PDF 文件|*.pdf", for class lists the text
// files and all files, "CSV 文件|*.csv".
QString FileFilter(TFileKind kind);
// The same as the toolkit's name filters, "description (pattern)" each.
QStringList FileNameFilters(TFileKind kind);

// The caption of the box that says a file could not be written.
inline QString WriteErrorCaption() {
    return QStringLiteral("错误");
}

class TDialogs {
public:
    virtual ~TDialogs() = default;

    // A plain message box with an OK button and the application title.
    virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
    // An error box with a stop icon and the application title.
    virtual void ShowError(QWidget* parent, const QString& text) = 0;
    // A question with the buttons Yes and No (No the default); true for Yes.
    virtual bool Confirm(QWidget* parent, const QString& text) = 0;
    // Whether the system knows any printer at all.
    virtual bool HasPrinter() = 0;
    // The print dialog on `printer` (printer, copies, page range or the
    // current page) with the system's default printer preselected; pages
    // count from 1. False when the user cancels.
    virtual bool ExecPrintDialog(QWidget* parent, QPrinter& printer, int pageCount) = 0;
    // The file-save dialog with the dialog's settings; on acceptance stores
    // the chosen full path in dialog.FileName and returns true.
    virtual bool ExecSaveDialog(QWidget* parent, TSaveDialog& dialog) = 0;
    // The box of a file that could not be written: `caption` (see
    // WriteErrorCaption), a stop icon.
    virtual void ShowReportError(QWidget* parent, const QString& caption, const QString& text) = 0;
    // The progress display of an export, one step per page; it lets the
    // window repaint between pages while blocking its input.
    virtual std::unique_ptr<report::TProgress> ExportProgress(QWidget* parent) = 0;
};

// The real dialogs of the platform.
class TQtDialogs : public TDialogs {
public:
    void ShowMessage(QWidget* parent, const QString& text) override;
    void ShowError(QWidget* parent, const QString& text) override;
    bool Confirm(QWidget* parent, const QString& text) override;
    bool HasPrinter() override;
    bool ExecPrintDialog(QWidget* parent, QPrinter& printer, int pageCount) override;
    bool ExecSaveDialog(QWidget* parent, TSaveDialog& dialog) override;
    void ShowReportError(QWidget* parent, const QString& caption, const QString& text) override;
    std::unique_ptr<report::TProgress> ExportProgress(QWidget* parent) override;

    // The box ShowMessage (no icon) or ShowError (stop icon) shows.
    static std::unique_ptr<QMessageBox> MessageBox(QWidget* parent, const QString& text, bool stop);
};

} // namespace app
