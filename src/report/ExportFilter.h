// The export-filter protocol of the report engine: the settings every
// filter has, the virtual operations the engine calls in a fixed order, and
// the export routine that walks the prepared pages through a filter.
#pragma once

#include "report/IOTransport.h"
#include "report/PageSequence.h"
#include "report/Progress.h"
#include "report/Report.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QUrl>
#include <functional>

#include <memory>

namespace report {

// What a filter reads of the report it exports, recorded when the export
// starts: the texts of the document properties, the engine options, the
// locale the pages were made in, and the list that collects error messages
// in silent mode.
struct TExportReportInfo {
    QString Name;
    QString Author;
    QStringList Description;
    TEngineOptions EngineOptions;
    QLocale Locale = QLocale::system();
    QStringList* Errors = nullptr; // not owned; may be none
};

class TCustomExportFilter {
public:
    TCustomExportFilter();
    virtual ~TCustomExportFilter();
    TCustomExportFilter(const TCustomExportFilter&) = delete;
    TCustomExportFilter& operator=(const TCustomExportFilter&) = delete;

    // Settings.
    bool ShowDialog = true;
    QString FileName;
    QIODevice* Stream = nullptr; // when set, the output goes here; not owned
    bool UseFileCache = true;
    bool ShowProgress = true;
    bool OverwritePrompt = false;
    bool DataOnly = false;
    bool OpenAfterExport = false;
    bool ExportNotPrintable = false;
    QString DefaultExt;
    QString DefaultPath; // folder for a file name given without one
    QString FilterDesc;
    // Started with the page count and ticked once a page while ShowProgress
    // is set; asked before each page whether to stop (then the export writes
    // nothing and removes what it staged). Not owned.
    TProgress* Progress = nullptr;

    // Recorded by the export routine.
    TExportReportInfo Report;
    QDateTime CreationTime;

    // The protocol, in the order of the engine's virtual slots.
    virtual void Finish() {}
    virtual void AfterFinish() {}
    // Places a file name without a folder into DefaultPath, when one is set.
    virtual void BeforeStart();
    // False ends the export: no page call and no Finish follow.
    virtual bool Start() { return true; }
    virtual QString GetDescription() const { return {}; }
    // The filter's options dialog; false cancels the export.
    virtual bool ShowModal() { return true; }
    virtual std::unique_ptr<TIOTransport> CreateDefaultIOTransport();
    virtual void ExportObject(const TView& /*obj*/) {}
    virtual void FinishPage(const TReportPage& /*page*/, int /*index*/) {}
    virtual void StartPage(const TReportPage& /*page*/, int /*index*/) {}
    virtual void BeginClip(const TView& /*obj*/) {}
    virtual void EndClip() {}
    // True: tables are handed over cell by cell instead of whole.
    virtual bool IsProcessInternal() const { return false; }

    // The transport of the export in progress; none outside an export.
    TIOTransport* IOTransport() const { return FIOTransport; }

    // Runs one export of `pages` (Start, then per page StartPage, the
    // objects and FinishPage, then Finish and AfterFinish), closing the
    // transport and its staging folder at the end whatever happened.
    // Progress (shown or not) is asked before every page and before Finish
    // whether the user cancelled; a cancelled export stops there without
    // Finish and AfterFinish. False when the dialog was cancelled, Start
    // declined or the export was cancelled.
    bool Export(const TPreparedPages& pages, const TExportReportInfo& report);
    // The same for pages made as they are asked for.
    bool Export(TPageSequence& pages, const TExportReportInfo& report);

    // True when the last export was cancelled through Progress.
    bool Cancelled() const { return FCancelled; }

protected:
    // Treats an export error by the report's SilentMode: a line in the
    // Errors list, or the error raised again. Call it only from inside the
    // handler that caught `error`.
    void HandleError(const TReportError& error);

    // Drops what an export holds (open parts, threads, buffers) once it
    // has ended, however it ended: done, failed or cancelled. Called before
    // the transport closes.
    virtual void ReleaseExport() noexcept {}

    // Runs `step`, handing a TReportError it raises to HandleError.
    template <class F> void RunGuarded(F&& step) {
        try {
            step();
        } catch (const TReportError& error) {
            HandleError(error);
        }
    }

private:
    void ExportView(const TView& view);

    TIOTransport* FIOTransport = nullptr;
    bool FCancelled = false;
};

// A filter with an options dialog of its own, which opens the finished file
// with the desktop's opener when asked.
class TBaseDialogExportFilter : public TCustomExportFilter {
public:
    // Opens the file in the program the desktop associates with it, false
    // when nothing could open it; tests and the window replace it. Empty:
    // QDesktopServices.
    std::function<bool(const QUrl&)> OpenUrl;

    // Opens FileName, as an absolute file URL, when OpenAfterExport is set,
    // no Stream is set and the file was written whole.
    void AfterFinish() override;

    // True once the output of the last export has been written whole.
    bool OutputComplete() const { return FOutputComplete; }
    // True when the last export tried to open its file, as an absolute file
    // URL, and could not.
    bool OpenFailed() const { return FOpenFailed; }

protected:
    bool FOutputComplete = false;
    bool FOpenFailed = false;
};

// What an export reads of `report`, without a list for its errors.
TExportReportInfo ExportInfoOf(const TReport& report);

// Exports the pages last prepared for `report` through `filter`; errors
// collected in silent mode go to report.Errors.
bool ExportReport(TReport& report, TCustomExportFilter& filter);

} // namespace report
