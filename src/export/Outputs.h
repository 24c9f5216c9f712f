// The one way pages leave the program: prepared pages (a page sequence) go
// to the targets a run names (a PDF, a folder of PNG pages, a Word
// document, a print device) and the outcome is nothing or one failure. The
// window, the class set and the command-line program all write through it;
// the errors the writers raise deep inside an export end here as failures.
#pragma once

#include "base/Failure.h"
#include "export/ExportDOCX.h"
#include "report/ExportFilter.h"
#include "report/PageSequence.h"
#include "report/Progress.h"

#include <QString>

class QPagedPaintDevice;

namespace docx {

// Where the pages go; a target left empty is not written.
struct TOutputTargets {
    // The document's title (Name) and, for the Word document, its
    // properties.
    report::TExportReportInfo Document;
    QString Pdf;       // one PDF of every page, with text
    QString PngFolder; // page-001.png onward, at PngDpi
    double PngDpi = 96;
    QString Docx; // a Word document
    // The filter that writes Docx with its settings (pictures, opening the
    // file afterwards; the caller reads OpenFailed from it); none: a filter
    // with the defaults. Not owned.
    TDOCXExport* DocxFilter = nullptr;
    // A printer or other paged device, every page in sequence order on a
    // sheet of its own (the caller sets the paper and picks the pages).
    QPagedPaintDevice* Device = nullptr;
};

// Writes the pages to each target in turn (PDF, PNG, DOCX, device) and
// stops at the first failure: fcWrite naming the file and why, fcStopped
// when `progress` was cancelled, fcPrinter when the device would not start.
// A failed or cancelled file target is left as it was.
base::TExpected<void> WriteOutputs(report::TPageSequence& pages, const TOutputTargets& targets,
                                   report::TProgress* progress = nullptr);

} // namespace docx
