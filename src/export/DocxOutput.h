// Prepared pages as a Word document without dialogs or message boxes, for
// callers that report errors themselves (the command-line program): the
// DOCX filter run in its re-raising mode, its outcome as a result like the
// PDF and PNG writers give.
#pragma once

#include "report/PageOutput.h"
#include "report/Report.h"

namespace docx {

struct TDocxResult : report::TOutputResult {
    // The document was written, but no program could be started to open it.
    bool OpenFailed = false;
};

// Writes the prepared pages of `report` to `fileName`, then opens the file
// when `open` is set. The first error ends the export with its message;
// the staged parts are removed and the target is left as it was. A cancel
// through `progress` ends it before its next page (oeCancelled).
TDocxResult WriteDocx(const report::TReport& report, const QString& fileName, bool open,
                      report::TProgress* progress = nullptr);

} // namespace docx
