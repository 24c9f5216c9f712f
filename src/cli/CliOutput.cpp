/*
 * Writes a run's pages through docx::WriteOutputs with a progress line on stderr. It gives up
 * early when a signal is already pending, and turns a failed --open into a warning rather than a
 * failure.
 */
#include "cli/CliOutput.h"

#include "cli/CliProgress.h"

#include <QDir>

#include <ostream>

base::TExpected<void> WriteCliPages(report::TPageSequence& pages, docx::TOutputTargets targets,
                                    const TCliOptions& options, std::ostream& err) {
    TCliProgress progress(err, TCliProgress::StderrIsTerminal());
    // A signal caught before writing began stops the run before any output is started.
    if (progress.Cancelled())
        return base::Failure(base::TFailureCode::fcStopped, "cancelled");
    docx::TDOCXExport filter;
    filter.OpenAfterExport = options.OpenDocx;
    targets.DocxFilter = &filter;
    base::TExpected<void> written = docx::WriteOutputs(pages, targets, &progress);
    if (written && !targets.Docx.isEmpty() && filter.OpenFailed()) {
        // The document stays written; only the opening failed.
        err << "tallowick-cli: " << QDir::toNativeSeparators(targets.Docx).toStdString()
            << " was written but could not be opened: no program to open it was found\n";
    }
    return written;
}
