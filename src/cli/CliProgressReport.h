// The parents' report on the command line: `progress --pdf FILE` writes a
// page for the pupil, or a page for each pupil of the class, with the
// figures of the store.
#pragma once

#include "base/Failure.h"
#include "records/Store.h"
#include "worksheets/ProgressReport.h"

#include <QLocale>
#include <span>
#include <vector>

// The report of `pupil` from their sheets (any order) and the book's facts
// due today.
worksheets::TProgressReport ProgressReportOf(const records::TPupil& pupil,
                                             std::span<const records::TSheetSummary> sheets,
                                             std::span<const records::TBookEntry> due,
                                             const records::TClock& clock);

// Writes the reports of `pupils` to the PDF at `path`, a page each.
base::TExpected<void> WriteProgressReports(const QString& path,
                                           std::span<const records::TPupil> pupils,
                                           records::TStore& store, const QLocale& locale);
