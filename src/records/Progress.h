// How pupils are doing, from the store's sheets: the gradebook (a row per
// pupil and sheet) and the summary by pupil and kind of problem.
#pragma once

#include "records/SheetRecord.h"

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

} // namespace records
