/*
 * Runs the DOCX export filter with no dialog and with errors re-raised, then turns what happened
 * into a TDocxResult. A raised ReportError, a cancel and an incomplete output each become an error
 * code. Otherwise the result counts one file written and notes whether opening the file failed.
 */
#include "export/DocxOutput.h"

#include "export/ExportDOCX.h"

namespace docx {

TDocxResult WriteDocx(report::TPageSequence& pages, const report::TExportReportInfo& info,
                      const QString& fileName, bool open, report::TProgress* progress) {
    TDOCXExport filter;
    filter.ShowDialog = false;
    filter.FileName = fileName;
    filter.OpenAfterExport = open;
    filter.Progress = progress;
    report::TExportReportInfo rethrowing = info;
    rethrowing.EngineOptions.SilentMode = report::TSilentMode::simReThrow;
    QStringList errors;
    // When the caller gave no error list, a local one collects the filter's errors for the length
    // of this call.
    if (!rethrowing.Errors)
        rethrowing.Errors = &errors;
    TDocxResult result;
    try {
        filter.Export(pages, rethrowing);
    } catch (const report::ReportError& error) {
        result.Error = report::TOutputError::oeCannotWrite;
        result.Message = QString::fromStdString(error.what());
        return result;
    }
    // A cancel is checked before completeness, so a cancelled export reports oeCancelled even
    // though its output is incomplete.
    if (filter.Cancelled()) {
        result.Error = report::TOutputError::oeCancelled;
    } else if (!filter.OutputComplete()) {
        result.Error = report::TOutputError::oeCannotWrite;
        result.Message = QStringLiteral("无法写入文件“%1”。").arg(fileName);
    } else {
        result.FilesWritten = 1;
        result.OpenFailed = filter.OpenFailed();
    }
    return result;
}

TDocxResult WriteDocx(const report::TReport& report, const QString& fileName, bool open,
                      report::TProgress* progress) {
    report::TPreparedPagesSequence pages(report.PreparedPages());
    return WriteDocx(pages, report::ExportInfoOf(report), fileName, open, progress);
}

} // namespace docx
