/*
 * Writes the worksheet pages as a DOCX through docx::WriteDocx, reporting progress to the given
 * TCliProgress. A document that was written but could not be opened gives a warning on stderr, not
 * a failed run.
 */
#include "cli/CliDocx.h"

#include "export/DocxOutput.h"

#include <QDir>

#include <ostream>

report::TOutputResult WriteDocxPages(report::TPageSequence& pages,
                                     const report::TExportReportInfo& report,
                                     const QString& fileName, bool open, TCliProgress& progress,
                                     std::ostream& err) {
    const docx::TDocxResult result = docx::WriteDocx(pages, report, fileName, open, &progress);
    if (result.OpenFailed) {
        // The document stays written; only the opening failed.
        err << "tallowick-cli: " << QDir::toNativeSeparators(fileName).toStdString()
            << " was written but could not be opened: no program to open it was found\n";
    }
    return result;
}
