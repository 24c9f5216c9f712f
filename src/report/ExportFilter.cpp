/*
 * Runs an export: Export records the report's info, shows the options dialog, sets up a file
 * transport for FileName, and passes every page's objects through the filter's virtual calls
 * before Finish and AfterFinish. ExportView recurses into child objects, and, for filters that ask
 * for it, into a table's visible cells column by column. A scope guard releases the filter's
 * export state and closes the transport however Export is left. Cancellation through Progress is
 * checked before each page and before Finish.
 */
#include "report/ExportFilter.h"

#include "report/ScopeGuard.h"
#include "report/TableObject.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace report {

TCustomExportFilter::TCustomExportFilter() = default;
TCustomExportFilter::~TCustomExportFilter() = default;

void TCustomExportFilter::BeforeStart() {
    if (DefaultPath.isEmpty() || FileName.isEmpty())
        return;
    if (!FileName.contains(QLatin1Char('/')) && !FileName.contains(QLatin1Char('\\')))
        FileName = DefaultPath + QLatin1Char('/') + FileName;
}

std::unique_ptr<TIOTransport> TCustomExportFilter::CreateDefaultIOTransport() {
    auto transport = std::make_unique<TIOTransportFile>();
    // Stopped reads Progress even when ShowProgress is off; the lambda captures this, so the
    // transport must not outlive the filter.
    transport->Stopped = [this] { return Progress && Progress->Cancelled(); };
    return transport;
}

void TCustomExportFilter::HandleError(const TReportError& error) {
    const QString message = QString::fromStdString(error.what());
    switch (Report.EngineOptions.SilentMode) {
    case TSilentMode::simSilent:
        if (Report.Errors)
            Report.Errors->append(message);
        break;
    case TSilentMode::simReThrow:
        // The bare throw re-raises the exception being handled, with its own type.
        throw;
    }
}

void TCustomExportFilter::ExportView(const TView& view) {
    if (!view.Visible)
        return;
    const auto* table = dynamic_cast<const TTableObject*>(&view);
    // Such a table never reaches ExportObject itself; missing and hidden cells are skipped, and
    // each cell's recursion brings its objects right after it.
    if (table && IsProcessInternal()) {
        // Cell by cell, column by column, each cell followed by its objects.
        for (int column = 0; column < table->ColumnCount(); ++column)
            for (int row = 0; row < table->RowCount(); ++row)
                if (const TTableCell* cell = table->Cell(column, row); cell && !cell->Hidden)
                    ExportView(*cell);
        return;
    }
    ExportObject(view);
    // A filter that takes the table whole gets only the table, not its children.
    if (table)
        return; // the filter takes the table whole
    for (const auto& child : view.Objects())
        ExportView(*child);
}

bool TCustomExportFilter::Export(const TPreparedPages& pages, const TExportReportInfo& report) {
    TPreparedPagesSequence sequence(pages);
    return Export(sequence, report);
}

bool TCustomExportFilter::Export(TPageSequence& pages, const TExportReportInfo& report) {
    Report = report;
    // Reset on each run, so Cancelled speaks only for this export.
    FCancelled = false;
    CreationTime = QDateTime::currentDateTime();
    if (ShowDialog && !ShowModal())
        return false;
    BeforeStart();

    std::unique_ptr<TIOTransport> transport = CreateDefaultIOTransport();
    transport->FileName = FileName;
    // BasePath is the folder of FileName after BeforeStart; an empty FileName leaves BasePath
    // unset.
    if (!FileName.isEmpty())
        transport->BasePath = QFileInfo(FileName).absolutePath();
    transport->TempDir = Report.EngineOptions.TempDir;
    transport->FilterAccess = TFilterAccess::faWrite;
    FIOTransport = transport.get();
    // Closing the transport deletes the staging folder, also when an error
    // leaves the export or it is cancelled.
    const TScopeGuard closeTransport([this, &transport]() noexcept {
        ReleaseExport();
        FIOTransport = nullptr;
        transport->Close();
    });

    if (!Start())
        return false;

    const int count = pages.Count();
    // With ShowProgress off, no Progress is ticked, but the cancelled check below still asks
    // Progress.
    TProgress& progress = ProgressOrNone(ShowProgress ? Progress : nullptr);
    const auto endProgress = OpenProgress(progress, count);

    const auto cancelled = [this] {
        // Once set, FCancelled stays true for the rest of the export.
        FCancelled = FCancelled || (Progress && Progress->Cancelled());
        return FCancelled;
    };
    for (int index = 0; index < count; ++index) {
        if (cancelled())
            return false;
        const std::unique_ptr<TPreparedPage> prepared = pages.Page(index);
        const TReportPage& page = *prepared;
        StartPage(page, index);
        try {
            for (const auto& child : page.Objects())
                ExportView(*child);
        } catch (...) {
            // FinishPage still runs when an object throws; the exception then continues, and the
            // guard closes the transport.
            FinishPage(page, index);
            throw;
        }
        FinishPage(page, index);
        progress.Tick();
    }
    // A cancel during the last page still stops the export before Finish.
    if (cancelled())
        return false;
    Finish();
    AfterFinish();
    return true;
}

void TBaseDialogExportFilter::AfterFinish() {
    FOpenFailed = false;
    // FOpenFailed is cleared first, so it reflects only this export; nothing is opened for Stream
    // output or output not written whole.
    if (!OpenAfterExport || Stream || !FOutputComplete)
        return;
    const QUrl url = QUrl::fromLocalFile(QFileInfo(FileName).absoluteFilePath());
    // OpenUrl, when set, replaces QDesktopServices.
    FOpenFailed = !(OpenUrl ? OpenUrl(url) : QDesktopServices::openUrl(url));
}

TExportReportInfo ExportInfoOf(const TReport& report) {
    TExportReportInfo info;
    info.Name = report.Name;
    info.Author = report.Author;
    info.Description = report.Description;
    info.EngineOptions = report.EngineOptions;
    info.Locale = report.Locale;
    return info;
}

bool ExportReport(TReport& report, TCustomExportFilter& filter) {
    TExportReportInfo info = ExportInfoOf(report);
    // Only this path supplies an Errors list; with ExportInfoOf alone, errors in silent mode are
    // dropped.
    info.Errors = &report.Errors;
    return filter.Export(report.PreparedPages(), info);
}

} // namespace report
