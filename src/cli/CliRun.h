// One run of tallowick-cli: reads the arguments, runs the generate job that
// the window runs, prints the problems and writes the worksheet pages as PDF,
// PNG or DOCX. Kept apart from main() so that tests run it with their own
// streams, decimal separator and locale.
#pragma once

#include "Version.h"
#include "base/Failure.h"
#include "cli/CliOptions.h"
#include "export/Outputs.h"
#include "worksheets/GenerateJob.h"

#include <QLocale>

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view CliVersion = "tallowick-cli " TALLOWICK_VERSION;

// Returns the exit status: 0 done, 1 standard output or a PDF, PNG or DOCX
// could not be written, 2 arguments, range, count or file names refused,
// 128 + the signal's number when a signal caught by CatchInterruptions
// stopped it. `locale` gives the long date format of the footer. Writing
// pages needs a QGuiApplication.
// Practice reads its answers from `in` (none: no answers at all).
int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
           std::string_view decimalSeparator, const QLocale& locale, std::istream* in = nullptr);

// The draw and the sheet the options ask for.
worksheets::TGenerateRequest CliRequest(const TCliOptions& options);

// The files the options name (--pdf, --png, --docx), as the system names
// them, or why one cannot be used.
base::TExpected<docx::TOutputTargets> ReadTargets(const TCliOptions& options);
