// How pupils are doing, on the command line: `progress` prints the summary
// by pupil and kind of problem as tab-separated text, or writes the
// gradebook as a CSV file that spreadsheets open with the names intact.
#pragma once

#include "base/Failure.h"
#include "records/MistakesBook.h"
#include "records/SheetRecord.h"

#include <QByteArray>
#include <QLocale>

#include <iosfwd>
#include <span>

struct TCommandLine;
namespace records {
class TStore;
}

// The gradebook as CSV: UTF-8 with a byte-order mark (so that spreadsheets
// read it as UTF-8), a header line, then a row per pupil and sheet: pupil,
// class, date (the clock's calendar), code, kind, count, right, wrong,
// blank, score in percent; the last four empty while unmarked.
QByteArray GradebookCsv(std::span<const records::TSheetSummary> sheets,
                        const records::TClock& clock);

// `progress --pupil NAME | --class-name C [--csv FILE] [--pdf FILE]`; the
// report's dates in `locale`.
base::TExpected<void> ShowProgress(const TCommandLine& line, records::TStore& store,
                                   std::ostream& out, const QLocale& locale);
