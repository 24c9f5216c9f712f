#include "export/DocxOutput.h"

#include "export/ExportDOCX.h"

namespace docx {

TDocxResult WriteDocx(const report::TReport& report, const QString& fileName, bool open,
                      report::TProgress* progress) {
    TDOCXExport filter;
    filter.ShowDialog = false;
    filter.FileName = fileName;
    filter.OpenAfterExport = open;
    filter.Progress = progress;
    report::TExportReportInfo info = report::ExportInfoOf(report);
    info.EngineOptions.SilentMode = report::TSilentMode::simReThrow;
    QStringList errors;
    info.Errors = &errors;
    TDocxResult result;
    try {
        filter.Export(report.PreparedPages(), info);
    } catch (const report::ReportError& error) {
        result.Error = report::TOutputError::oeCannotWrite;
        result.Message = QString::fromStdString(error.what());
        return result;
    }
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

} // namespace docx
