// Prepared pages as a Word document without dialogs or message boxes, for
// callers that report errors themselves (the command-line program, the
// class set): the DOCX filter run in its re-raising mode, its outcome as a
// result like the PDF and PNG writers give.
#pragma once

#include "report/ExportFilter.h"
#include "report/PageOutput.h"
#include "report/Report.h"

namespace docx {

struct TDocxResult : report::TOutputResult {
    // The document was written, but no program could be started to open it.
    bool OpenFailed = false;
};

// Writes `pages` to `fileName` with the document properties of `info`, then
// opens the file when `open` is set. The first error ends the export with
// its message; the staged parts are removed and the target is left as it
// was. A cancel through `progress` ends it before its next page
// (oeCancelled).
TDocxResult WriteDocx(report::TPageSequence& pages, const report::TExportReportInfo& info,
                      const QString& fileName, bool open, report::TProgress* progress = nullptr);

// The prepared pages of `report`, with its document properties.
TDocxResult WriteDocx(const report::TReport& report, const QString& fileName, bool open,
                      report::TProgress* progress = nullptr);

} // namespace docx
