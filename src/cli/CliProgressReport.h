// The parents' report on the command line: `progress --pdf FILE` writes a
// page for the pupil, or a page for each pupil of the class, with the
// figures of the store.
#pragma once

#include "base/Failure.h"
#include "records/Progress.h"
#include "records/Store.h"
#include "worksheets/ProgressReport.h"

#include <QLocale>
#include <span>
#include <vector>

// Writes the reports of `pupils` to the PDF at `path`, a page each.
base::TExpected<void> WriteProgressReports(const QString& path,
                                           std::span<const records::TPupil> pupils,
                                           records::TStore& store, const QLocale& locale);
