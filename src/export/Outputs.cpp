/*
 * Sends prepared pages to each target a TOutputTargets names, in the fixed order PDF, PNG folder,
 * Word document, paged device, and stops at the first failure. WriteDocx sets a Word filter to run
 * without dialogs and to raise its errors again. WriteOutputs catches whatever any writer raises
 * and returns it as a failure.
 */
#include "export/Outputs.h"

#include "report/PageOutput.h"
#include "report/ReportError.h"
#include "report/ScopeGuard.h"

#include <exception>

namespace docx {

namespace {

// Runs `filter` over the pages without dialogs; the first error it meets
// is raised again to the caller.
base::TExpected<void> WriteDocx(report::TPageSequence& pages, const TOutputTargets& targets,
                                TDOCXExport& filter, report::TProgress* progress) {
    filter.ShowDialog = false;
    filter.FileName = targets.Docx;
    filter.Progress = progress;
    // The guard clears Progress on every exit, including an exception from Export, so the filter
    // keeps no pointer to the caller's progress; ShowDialog and FileName stay as set here.
    const report::TScopeGuard detach([&filter]() noexcept { filter.Progress = nullptr; });
    report::TExportReportInfo info = targets.Document;
    // simReThrow makes the export raise its errors again, so they reach the handlers in
    // WriteOutputs.
    info.EngineOptions.SilentMode = report::TSilentMode::simReThrow;
    filter.Export(pages, info);
    // Cancellation is checked first, so a stopped run reports fcStopped, not an incomplete file.
    if (filter.Cancelled())
        return base::Failure(base::TFailureCode::fcStopped, "cancelled");
    if (!filter.OutputComplete())
        return report::OutputFailure(QStringLiteral("无法写入文件“%1”。").arg(targets.Docx),
                                     targets.Docx);
    return {};
}

base::TExpected<void> WriteEach(report::TPageSequence& pages, const TOutputTargets& targets,
                                report::TProgress* progress) {
    const QString& title = targets.Document.Name;
    if (!targets.Pdf.isEmpty())
        if (auto written = report::WritePdf(pages, targets.Pdf, title, progress); !written)
            return written;
    if (!targets.PngFolder.isEmpty())
        if (auto written =
                report::WritePngsWhole(pages, targets.PngFolder, targets.PngDpi, progress);
            !written)
            return written;
    if (!targets.Docx.isEmpty()) {
        TDOCXExport defaults;
        // Without a caller's filter, a default one lives only for this block.
        TDOCXExport& filter = targets.DocxFilter ? *targets.DocxFilter : defaults;
        if (auto written = WriteDocx(pages, targets, filter, progress); !written)
            return written;
    }
    if (targets.Device)
        return report::WriteDevice(pages, *targets.Device, progress);
    return {};
}

} // namespace

base::TExpected<void> WriteOutputs(report::TPageSequence& pages, const TOutputTargets& targets,
                                   report::TProgress* progress) {
    try {
        return WriteEach(pages, targets, progress);
    } catch (const report::TReportError& error) {
        // Raised deep in a writer or by a page that could not be made; the
        // writer's cleanup has run.
        return error.Failure();
    } catch (const std::exception& error) {
        return report::OutputFailure(QString::fromUtf8(error.what()));
    }
}

} // namespace docx
