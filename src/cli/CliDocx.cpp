#include "cli/CliDocx.h"

#include "export/ExportDOCX.h"

#include <QDir>

#include <ostream>

report::TOutputResult WriteDocxPages(report::TPageSequence& pages,
                                     const report::TExportReportInfo& report,
                                     const QString& fileName, bool open, CliProgress& progress,
                                     std::ostream& err) {
    docx::TDOCXExport filter;
    filter.ShowDialog = false;
    filter.FileName = fileName;
    filter.OpenAfterExport = open;
    filter.Progress = &progress;
    report::TExportReportInfo info = report;
    info.EngineOptions.SilentMode = report::TSilentMode::simReThrow;
    report::TOutputResult result;
    try {
        filter.Export(pages, info);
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
    } else if (filter.OpenFailed()) {
        // The document stays written; only the opening failed.
        err << "tallowick-cli: " << QDir::toNativeSeparators(fileName).toStdString()
            << " was written but could not be opened: no program to open it was found\n";
    }
    return result;
}
