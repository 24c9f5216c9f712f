// The class set of tallowick-cli (--class FILE): a version of the worksheet
// for every pupil of a class list, in the one output the options name.
#pragma once

#include "cli/CliOptions.h"
#include "worksheets/GenerateJob.h"

#include <QLocale>
#include <QString>

#include <iosfwd>
#include <string_view>

// Reads the class list, prints every pupil's name line ("姓名：" and the
// name) followed by their problems (with --answers, each with a tab and its
// answer), then writes the pages to `target`, the file or folder of the one
// output option. A refused list or settings write nothing (status 2); a
// failed or interrupted write leaves the target as it was (status 1, or
// whatever the caller makes of the interruption). Without --seed the class
// set is drawn from a fresh seed.
int RunClassSet(const TCliOptions& options, const worksheets::TGenerateRequest& request,
                const QString& target, std::ostream& out, std::ostream& err,
                std::string_view decimalSeparator, const QLocale& locale);
