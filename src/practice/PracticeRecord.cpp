/*
 * Turns a practice round into a new sheet with its results and records both in the store.
 * MarkedSheet builds a copy of the round's set that holds only the answered problems, plus one
 * result for each in the same order, so the sheet's items and the results line up. RecordRound
 * first records that sheet, then marks it with the results under the code the store returned.
 */
#include "practice/PracticeRecord.h"

#include <QJsonObject>

#include <span>
#include <utility>

namespace practice {

TMarkedSheet MarkedSheet(const TPracticeRound& round, records::TPupilName pupil, QDateTime made,
                         QString program) {
    // The copy keeps the set's other fields; only its problems are rebuilt.
    TProblemSet answered = round.Set();
    answered.Problems.clear();
    TMarkedSheet marked;
    for (std::size_t i = 0; i < round.Set().Problems.size(); ++i) {
        const TProblemState state = round.State(static_cast<int>(i));
        if (state == TProblemState::psWaiting)
            continue;
        answered.Problems.push_back(round.Set().Problems[i]);
        // A problem missed and later answered right still counts as wrong.
        marked.Results.push_back(state == TProblemState::psRightFirstTime
                                     ? records::TResult::rsRight
                                     : records::TResult::rsWrong);
    }
    marked.Sheet = records::SheetOfSet(answered, answered.DecimalSeparator, std::move(pupil),
                                       std::move(made), std::move(program));
    marked.Sheet.Settings.insert(QStringLiteral("practice"), true);
    return marked;
}

base::TExpected<QString> RecordRound(records::TStore& store, const TPracticeRound& round,
                                     records::TPupilName pupil, const QDateTime& made,
                                     const QString& program) {
    const TMarkedSheet marked = MarkedSheet(round, std::move(pupil), made, program);
    if (marked.Results.empty())
        return QString();
    const base::TExpected<std::vector<QString>> codes =
        store.Record(std::span<const records::TNewSheet>(&marked.Sheet, 1));
    if (!codes)
        return codes.Error();
    // One sheet was passed, so the first code is its code; a failure of Mark is returned even
    // though Record has already run.
    const QString code = codes->front();
    const base::TExpected<records::TTally> tally = store.Mark(code, marked.Results, made);
    if (!tally)
        return tally.Error();
    return code;
}

} // namespace practice
