// A report: one page design with its objects, run once per record of its
// user data set into prepared pages, with a before-print event per object
// and square-bracket expressions evaluated on the prepared copies.
#pragma once

#include "report/PreparedPages.h"
#include "report/ReportError.h"
#include "report/ReportPage.h"
#include "report/UserDataSet.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <functional>

namespace report {

struct TExpressionContext;

// How errors inside an export are treated: collected in the report's
// Errors while the export goes on, or raised again to the writer that runs
// the export, which returns them as its failure.
enum class TSilentMode { simSilent, simReThrow };

struct TEngineOptions {
    TSilentMode SilentMode = TSilentMode::simReThrow;
    QString TempDir; // empty: the system's temporary folder
};

class TReport {
public:
    TReport();

    QString Name;
    QString Author;                  // document properties of exports
    QStringList Description;         // lines
    TReportPage Page;                // the page design and its objects
    TUserDataSet* DataSet = nullptr; // not owned
    TEngineOptions EngineOptions;
    QStringList Errors;
    // Raised for every object, just before it is copied to the page being
    // prepared; changes to the object show on that page.
    std::function<void(TView&)> OnBeforePrint;
    // The locale of the date expression and the clock it reads; set from the
    // edge so that tests can pin them.
    QLocale Locale = QLocale::system();
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    // A report prepared after this one into the same prepared pages, a
    // document of its own: it numbers its pages from 1 and its
    // "[TotalPages#]" counts only them; with this report's clock and
    // locale. Its own Next follows it in turn, each report of the chain
    // once (a report met again ends the chain). Not owned; none when null.
    TReport* Next = nullptr;

    // Any object of the page by name, ignoring ASCII letter case.
    TView* FindObject(const QString& name) const { return Page.FindObject(name); }

    // Discards the prepared pages and prepares the report afresh: one page
    // per record of the data set (one page when there is none). For each
    // record and each object of the page in depth-first order, the
    // before-print event is raised on the template object, which is then
    // copied to the page with its [expressions] evaluated, its font fitted
    // to its text (TCustomMemoView::FitFontToText) and, when it is set to,
    // centred. Then the same for the Next report, if any. "[TotalPages#]"
    // is filled in for each report when its pages are done. Raises
    // TReportError when the event adds objects to the page; whatever the
    // event raises passes on. Either way no prepared pages are left.
    void PrepareReport();
    const TPreparedPages& PreparedPages() const { return FPreparedPages; }
    void ClearPreparedPages() { FPreparedPages.Clear(); }

private:
    // Appends one page per record of this report to `pages`.
    void PrepareInto(TPreparedPages& pages, TExpressionContext& context, QStringList& errors);

    TPreparedPages FPreparedPages;
};

} // namespace report
