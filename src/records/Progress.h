// How pupils are doing, from the store's sheets: the gradebook (a row per
// pupil and sheet, also as CSV), the summary by pupil and kind of problem,
// and one pupil's progress with their mistakes book.
#pragma once

#include "base/Failure.h"
#include "records/MistakesBook.h"
#include "records/SheetRecord.h"

#include <QByteArray>
#include <QStringList>

#include <span>
#include <vector>

namespace records {

// What the marked sheets of one pupil and kind add up to.
struct TKindProgress {
    QString Pupil;
    QString ClassName;
    int Kind = 0;
    int Sheets = 0; // marked
    int Count = 0;  // their problems
    TTally Tally;
    bool operator==(const TKindProgress&) const = default;
};

// The sheets by class, pupil and when made, oldest first.
std::vector<TSheetSummary> Gradebook(std::vector<TSheetSummary> sheets);

// The marked sheets by class, pupil and kind.
std::vector<TKindProgress> ProgressByKind(std::span<const TSheetSummary> sheets);

// The share right in percent, rounded; none for no problems.
std::optional<int> ScorePercent(const TTally& tally);

// A tally's numbers and score: right, wrong, blank, score in percent; four
// empty fields for none.
QStringList TallyFields(const std::optional<TTally>& tally);

// The gradebook as CSV: UTF-8 with a byte-order mark (so that spreadsheets
// read it as UTF-8), the `header` line, then a row per pupil and sheet:
// pupil, class, date (the clock's calendar), code, kind, count, right,
// wrong, blank, score in percent; the last four empty while unmarked.
QByteArray GradebookCsv(std::span<const TSheetSummary> sheets, const TClock& clock,
                        const QStringList& header);

// How one pupil is doing: their sheets, the figures by kind, the book.
struct TPupilProgress {
    TPupil Pupil;
    std::vector<TSheetSummary> Sheets; // oldest first
    QDate First, Last;                 // the days of the first and last sheet
    int Marked = 0;                    // sheets marked
    std::vector<TKindProgress> Kinds;
    std::vector<TBookEntry> Book; // every fact not learnt yet
    std::vector<TBookEntry> Due;  // of them those due today
    std::vector<TMissedFact> MostMissed;
};

class TStore;

// The facts missed most that a pupil's progress lists.
inline constexpr int MostMissedCount = 10;

// Reads the pupil's progress from the store; days of the store's clock.
base::TExpected<TPupilProgress> PupilProgress(TStore& store, const TPupil& pupil);

} // namespace records
