// The class set of tallowick-cli (--class FILE): a version of the worksheet
// for every pupil of a class list, in the one output the options name.
#pragma once

#include "base/Failure.h"
#include "cli/CliOptions.h"
#include "export/Outputs.h"
#include "records/SheetRecord.h"
#include "worksheets/GenerateJob.h"

#include <QLocale>

#include <iosfwd>
#include <string_view>
#include <vector>

// Reads the class list, prints every pupil's name line ("姓名：" and the
// name) followed by their problems (with --answers, each with a tab and its
// answer), then writes the pages to `targets` (the one output option's). A
// refused list or settings write nothing (fcInput and the others of the
// draw); a failed or interrupted write leaves the target as it was (fcWrite,
// fcStopped). Without --seed the class set is drawn from a fresh seed. Once
// written, every pupil's sheet goes to `toRecord` (none with --no-record).
base::TExpected<void> RunClassSet(const TCliOptions& options,
                                  const worksheets::TGenerateRequest& request,
                                  const docx::TOutputTargets& targets, std::ostream& out,
                                  std::ostream& err, std::string_view decimalSeparator,
                                  const QLocale& locale, std::vector<records::TNewSheet>& toRecord);
