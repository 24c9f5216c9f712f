// The Word document of a tallowick-cli run, written by the export layer's
// dialog-free DOCX writer, with the warning the program gives when the
// written document could not be opened.
#pragma once

#include "cli/CliProgress.h"
#include "report/ExportFilter.h"
#include "report/PageOutput.h"

#include <iosfwd>

// Exports `pages` to `fileName` with the document properties of `report`,
// opening the document afterwards when `open` is set. A document that was
// written but could not be opened is said on `err` and is no failure.
report::TOutputResult WriteDocxPages(report::TPageSequence& pages,
                                     const report::TExportReportInfo& report,
                                     const QString& fileName, bool open, TCliProgress& progress,
                                     std::ostream& err);
