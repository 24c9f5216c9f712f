// The pages of a tallowick-cli run written to the files its options name,
// through the one writer of outputs, with the progress line and the warning
// the program gives when a written document could not be opened.
#pragma once

#include "base/Failure.h"
#include "cli/CliOptions.h"
#include "export/Outputs.h"

#include <iosfwd>

// Writes `pages` to `targets` with the progress line on `err` (when it is a
// terminal); with --open the Word document is opened afterwards, and one
// that was written but could not be opened is said on `err` and is no
// failure. A signal caught before or while writing stops it (fcStopped).
base::TExpected<void> WriteCliPages(report::TPageSequence& pages, docx::TOutputTargets targets,
                                    const TCliOptions& options, std::ostream& err);
