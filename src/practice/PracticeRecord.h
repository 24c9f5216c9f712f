// A round of practice recorded as a sheet of the pupil, already marked, so
// that the mistakes book and progress count it like a marked paper sheet.
#pragma once

#include "base/Failure.h"
#include "practice/PracticeRound.h"
#include "records/SheetRecord.h"
#include "records/Store.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace practice {

struct TMarkedSheet {
    records::TNewSheet Sheet;
    std::vector<records::TResult> Results; // by item
};

// The problems answered so far, in the set's order, each right when it was
// answered right the first time and wrong otherwise; the problems never
// answered (a round stopped early) are left out. The sheet's settings say
// that it was practised on screen.
TMarkedSheet MarkedSheet(const TPracticeRound& round, records::TPupilName pupil, QDateTime made,
                         QString program);

// Records the round's sheet and its marks in the store; the sheet's code,
// empty when no problem was answered (then nothing is recorded).
base::TExpected<QString> RecordRound(records::TStore& store, const TPracticeRound& round,
                                     records::TPupilName pupil, const QDateTime& made,
                                     const QString& program);

} // namespace practice
