// The mistakes book of a pupil, read from the store: the current marking of
// each of their sheets, sheet by sheet in the order they were made.
#include "records/Store.h"

namespace records {

namespace {

// Each fact of one sheet once: missed if missed anywhere on it.
void AddToSheet(std::map<QString, TFactMark>& sheet, TFactMark mark) {
    // try_emplace keeps the first mark of a fact, and a later wrong mark overwrites it while a
    // later right one does not. Example: fact A right on item 2, wrong on item 5, right on item 8
    // ends with item 5's wrong mark.
    const auto [at, added] = sheet.try_emplace(mark.FactKey, mark);
    if (!added && !mark.Right)
        at->second = std::move(mark);
}

// Applies the sheet's facts in key order, then empties the map for the next sheet; on an empty map
// it does nothing, so Book's first call, made before any sheet, is harmless.
void ApplySheet(TMistakesBook& book, std::map<QString, TFactMark>& sheet) {
    for (const auto& [key, mark] : sheet)
        book.Apply(mark);
    sheet.clear();
}

} // namespace

base::TExpected<QSqlQuery> TStore::MarkedItems(const TPupilName& name, const QString& columns,
                                               const QString& marks, const QString& rest,
                                               std::vector<QVariant> values) {
    const base::TExpected<TPupil> pupil = FindPupil(name);
    if (!pupil)
        return pupil.Error();
    // The pupil's id goes first because the s.pupil placeholder comes before any in `rest`:
    // MostMissed's {count} becomes {pupil id, count}.
    values.insert(values.begin(), pupil->Id);
    // Only each sheet's latest marking, the one with the highest id, is joined, so a sheet never
    // marked gives no rows.
    return FDatabase->Run(
        QStringLiteral(
            "SELECT %1 FROM sheets s "
            "JOIN markings k ON k.id = (SELECT max(id) FROM markings WHERE sheet = s.id) "
            "JOIN marks m ON m.marking = k.id%2 "
            "JOIN items i ON i.sheet = s.id AND i.number = m.number "
            "WHERE s.pupil = ? %3")
            .arg(columns, marks, rest),
        values);
}

base::TExpected<TMistakesBook> TStore::Book(const TPupilName& name) {
    base::TExpected<QSqlQuery> query = MarkedItems(
        name, QStringLiteral("s.id, s.made, i.fact, i.kind, i.problem, i.answer, m.result"),
        QString(), QStringLiteral("ORDER BY s.made, s.id"));
    if (!query)
        return query.Error();
    TMistakesBook book;
    std::map<QString, TFactMark> sheet;
    qint64 sheetId = -1;
    QDate day;
    while (query->next()) {
        // Rows come sorted by made time and then sheet id, so one sheet's items arrive together
        // and a new id closes the previous sheet.
        if (query->value(0).toLongLong() != sheetId) {
            ApplySheet(book, sheet);
            sheetId = query->value(0).toLongLong();
            day = FClock.DayOf(QDateTime::fromString(query->value(1).toString(), Qt::ISODate));
        }
        AddToSheet(sheet, {query->value(2).toString(), query->value(3).toInt(),
                           query->value(4).toString(), query->value(5).toString(), day,
                           query->value(6).toInt() == static_cast<int>(TResult::rsRight)});
    }
    // The last sheet has no following row to close it.
    ApplySheet(book, sheet);
    return book;
}

base::TExpected<std::vector<TMissedFact>> TStore::MostMissed(const TPupilName& name, int count) {
    // Counts, per fact, the items whose latest result is not 0 across all sheets, keeping the
    // greatest problem text; ties are ordered by fact key.
    base::TExpected<QSqlQuery> query = MarkedItems(
        name, QStringLiteral("i.fact, max(i.problem), count(*) AS misses"),
        QStringLiteral(" AND m.result <> 0"),
        QStringLiteral("GROUP BY i.fact ORDER BY misses DESC, i.fact LIMIT ?"), {count});
    if (!query)
        return query.Error();
    std::vector<TMissedFact> facts;
    while (query->next())
        facts.push_back(
            {query->value(0).toString(), query->value(1).toString(), query->value(2).toInt()});
    return facts;
}

} // namespace records
