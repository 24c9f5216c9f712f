// The Word document of a tallowick-cli run: the pages go through the DOCX
// filter, the first error ends the export (raised again instead of shown
// in a box) and the transport removes what was staged on its way out.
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
                                     const QString& fileName, bool open, CliProgress& progress,
                                     std::ostream& err);
