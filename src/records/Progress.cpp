#include "records/Progress.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace records {

std::vector<TSheetSummary> Gradebook(std::vector<TSheetSummary> sheets) {
    std::stable_sort(
        sheets.begin(), sheets.end(), [](const TSheetSummary& a, const TSheetSummary& b) {
            return std::tie(a.ClassName, a.Pupil, a.Made) < std::tie(b.ClassName, b.Pupil, b.Made);
        });
    return sheets;
}

std::vector<TKindProgress> ProgressByKind(std::span<const TSheetSummary> sheets) {
    std::map<std::tuple<QString, QString, int>, TKindProgress> byKind;
    for (const TSheetSummary& sheet : sheets) {
        if (!sheet.Score)
            continue;
        TKindProgress& kind = byKind[{sheet.ClassName, sheet.Pupil, sheet.Kind}];
        kind.Pupil = sheet.Pupil;
        kind.ClassName = sheet.ClassName;
        kind.Kind = sheet.Kind;
        ++kind.Sheets;
        kind.Count += sheet.Count;
        kind.Tally.Right += sheet.Score->Right;
        kind.Tally.Wrong += sheet.Score->Wrong;
        kind.Tally.Blank += sheet.Score->Blank;
    }
    std::vector<TKindProgress> progress;
    progress.reserve(byKind.size());
    for (auto& [key, kind] : byKind)
        progress.push_back(std::move(kind));
    return progress;
}

std::optional<int> ScorePercent(const TTally& tally) {
    const int count = tally.Right + tally.Wrong + tally.Blank;
    if (count == 0)
        return std::nullopt;
    return (tally.Right * 200 + count) / (2 * count); // halves up
}

} // namespace records
