// The sheets of the store: recording them, listing them, reading one with
// its markings, and marking one.
#include "records/Store.h"
#include "records/StoreText.h"

#include <QJsonDocument>
#include <QSqlError>

namespace records {

namespace {

constexpr int CodeTries = 100; // new codes tried before a clash is given up

// The refusal of a code the store does not know.
base::TFailure NoSuchSheet(const QString& code) {
    return Refused(
        StoreText(QT_TRANSLATE_NOOP("records", "there is no sheet with the code '%1'")).arg(code));
}

// An empty or unparseable text gives an invalid QDateTime.
QDateTime ReadTime(const QVariant& value) {
    return QDateTime::fromString(value.toString(), Qt::ISODate);
}

// A sheet's summary from the columns of SummaryColumns, from `first` on.
constexpr const char* SummaryColumns =
    "SELECT s.code, s.made, p.name, p.class, s.kind, s.count, k.right, k.wrong, k.blank, s.id, "
    "s.settings, s.program FROM sheets s JOIN pupils p ON p.id = s.pupil "
    "LEFT JOIN markings k ON k.id = (SELECT max(id) FROM markings WHERE sheet = s.id) ";

// Reads columns 0 to 8 of SummaryColumns; a sheet with no marking has NULL counts from the LEFT
// JOIN and is left without a Score.
TSheetSummary SummaryOf(const QSqlQuery& query) {
    TSheetSummary summary{query.value(0).toString(),
                          ReadTime(query.value(1)),
                          query.value(2).toString(),
                          query.value(3).toString(),
                          query.value(4).toInt(),
                          query.value(5).toInt(),
                          std::nullopt};
    if (!query.value(6).isNull())
        summary.Score =
            TTally{query.value(6).toInt(), query.value(7).toInt(), query.value(8).toInt()};
    return summary;
}

// A text for a column that takes no NULL: "" for none.
QString NotNull(const QString& text) {
    // A null QString would bind as SQL NULL; an empty but non-null text is kept as it is.
    return text.isNull() ? QStringLiteral("") : text;
}

// An insert of `rows` items.
QString ItemInsert(std::size_t rows) {
    // One group of seven placeholders per row, in the column order InsertItems binds: rows = 2
    // gives 14 placeholders.
    QStringList values;
    for (std::size_t i = 0; i < rows; ++i)
        values << QStringLiteral("(?, ?, ?, ?, ?, ?, ?)");
    return QStringLiteral(
               "INSERT INTO items (sheet, number, problem, answer, fact, kind, review) VALUES ") +
           values.join(QStringLiteral(", "));
}

// Any result other than right or wrong counts as blank: {right, wrong, right, other} gives 2, 1,
// 1.
TTally TallyOf(const std::vector<TResult>& results) {
    TTally tally;
    for (const TResult result : results)
        ++(result == TResult::rsRight   ? tally.Right
           : result == TResult::rsWrong ? tally.Wrong
                                        : tally.Blank);
    return tally;
}

} // namespace

base::TExpected<qint64> TStore::PupilFor(const TPupilName& name) {
    const QString className = ClassText(name.ClassName.value_or(QString()));
    // The lookup uses the trimmed name; any failure other than fcInput is passed on unchanged.
    const base::TExpected<TPupil> found = FindPupil({name.Name.trimmed(), name.ClassName});
    if (found)
        return found->Id;
    if (found.Error().Code != base::TFailureCode::fcInput)
        return found.Error();
    // Several of that name: the class must be named.
    const base::TExpected<QVariant> known = FDatabase->Single(
        QStringLiteral("SELECT count(*) FROM pupils WHERE name = ?"), {name.Name.trimmed()});
    if (!known)
        return known.Error();
    // With no class given and more than one pupil of that name, the lookup's refusal stands; with
    // a class given, a pupil not found in that class is added to it.
    if (!name.ClassName && known->toInt() > 1)
        return found.Error();
    // An empty name is refused before anything is written.
    if (name.Name.trimmed().isEmpty())
        return Refused(StoreText(QT_TRANSLATE_NOOP("records", "a pupil's name cannot be empty")));
    // The class is stored through ClassText, the same form Sheets filters by; no class stores
    // ClassText of an empty text.
    base::TExpected<QSqlQuery> added =
        FDatabase->Run(QStringLiteral("INSERT INTO pupils (name, class) VALUES (?, ?)"),
                       {name.Name.trimmed(), className});
    if (!added)
        return added.Error();
    return added->lastInsertId().toLongLong();
}

base::TExpected<QString> TStore::NewCode() {
    // Up to CodeTries fresh codes from FCodes are tried, and each is checked against the sheets
    // before use.
    for (int i = 0; i < CodeTries; ++i) {
        const QString code = FCodes();
        const base::TExpected<QVariant> taken =
            FDatabase->Single(QStringLiteral("SELECT 1 FROM sheets WHERE code = ?"), {code});
        if (!taken)
            return taken.Error();
        // Single gives an invalid value when no row matches, which is taken to mean the code is
        // free.
        if (!taken->isValid())
            return code;
    }
    return FDatabase->Failed(StoreText(QT_TRANSLATE_NOOP("records", "no free sheet code found")));
}

base::TExpected<QString> TStore::GivenCode(const QString& code) {
    // A code chosen by the caller is used only when no sheet has it yet.
    const base::TExpected<QVariant> taken =
        FDatabase->Single(QStringLiteral("SELECT 1 FROM sheets WHERE code = ?"), {code});
    if (!taken)
        return taken.Error();
    if (taken->isValid())
        return FDatabase->Failed(
            StoreText(QT_TRANSLATE_NOOP("records", "the code %1 is another sheet's")).arg(code));
    return code;
}

base::TExpected<QString> TStore::RecordOne(const TNewSheet& sheet) {
    const base::TExpected<qint64> pupil = PupilFor(sheet.Pupil);
    if (!pupil)
        return pupil.Error();
    // An empty Code asks for a new code; otherwise the given code must be unused.
    const base::TExpected<QString> code = sheet.Code.isEmpty() ? NewCode() : GivenCode(sheet.Code);
    if (!code)
        return code.Error();
    // count is the number of items, which Mark later requires its results to match; settings are
    // stored as compact JSON text, which Sheet parses back.
    base::TExpected<QSqlQuery> inserted = FDatabase->Run(
        QStringLiteral("INSERT INTO sheets (code, pupil, made, kind, count, settings, program) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {*code, *pupil, StoredTime(sheet.Made), sheet.Kind, static_cast<int>(sheet.Items.size()),
         QString::fromUtf8(QJsonDocument(sheet.Settings).toJson(QJsonDocument::Compact)),
         sheet.Program});
    if (!inserted)
        return inserted.Error();
    // The new row's id ties the items to the sheet; the code is passed through so it can be
    // returned.
    return InsertItems(inserted->lastInsertId().toLongLong(), sheet.Items, *code);
}

// The items of a sheet go in many rows a statement: a statement run costs far
// more than a row, and a class set holds thousands of items.
base::TExpected<QString> TStore::InsertItems(qint64 sheetId, const std::vector<TItem>& items,
                                             const QString& code) {
    // Example: with n rows per statement, 2n + 1 items run as n, n and 1 rows.
    for (std::size_t first = 0; first < items.size(); first += ItemRowsPerInsert) {
        const std::size_t rows = std::min(ItemRowsPerInsert, items.size() - first);
        // Prepared statements are kept per row count, so the full chunk and the remainder are each
        // prepared once and reused on later calls; an empty last query marks a statement not yet
        // prepared.
        QSqlQuery& insert = FItemInserts[rows];
        if (insert.lastQuery().isEmpty()) {
            insert = QSqlQuery(FDatabase->Connection());
            if (!insert.prepare(ItemInsert(rows)))
                return FDatabase->Failed(insert.lastError());
        }
        // Positions run from 0 to 7 * rows - 1, seven per row, in ItemInsert's column order;
        // review is stored as 1 or 0.
        int at = 0;
        for (std::size_t i = first; i < first + rows; ++i)
            for (const QVariant& value :
                 {QVariant(sheetId), QVariant(items[i].Number), QVariant(items[i].Problem),
                  QVariant(NotNull(items[i].Answer)), QVariant(items[i].FactKey),
                  QVariant(items[i].Kind), QVariant(items[i].Review ? 1 : 0)})
                insert.bindValue(at++, value);
        if (!insert.exec())
            return FDatabase->Failed(insert.lastError());
    }
    return code;
}

base::TExpected<std::vector<QString>> TStore::Record(std::span<const TNewSheet> sheets) {
    std::vector<QString> codes;
    // All sheets are recorded inside one transaction, and the first failure is returned from the
    // lambda; codes come back only when every sheet succeeds, in the order of `sheets`.
    base::TExpected<void> recorded = FDatabase->InTransaction([&]() -> base::TExpected<void> {
        for (const TNewSheet& sheet : sheets) {
            base::TExpected<QString> code = RecordOne(sheet);
            if (!code)
                return code.Error();
            codes.push_back(*code);
        }
        return {};
    });
    if (!recorded)
        return recorded.Error();
    return codes;
}

base::TExpected<std::vector<TSheetSummary>>
TStore::Sheets(const std::optional<QString>& pupil, const std::optional<QString>& className) {
    // WHERE 1 lets each filter that follows begin with AND, and keeps all sheets when neither
    // filter is given.
    QString statement = QString::fromLatin1(SummaryColumns) + QStringLiteral("WHERE 1 ");
    std::vector<QVariant> values;
    if (pupil) {
        statement += QStringLiteral("AND p.name = ? ");
        values.emplace_back(*pupil);
    }
    if (className) {
        statement += QStringLiteral("AND p.class = ? ");
        // The class passes through ClassText, as PupilFor stores it.
        values.emplace_back(ClassText(*className));
    }
    base::TExpected<QSqlQuery> query =
        FDatabase->Run(statement + QStringLiteral("ORDER BY s.made DESC, s.id DESC"), values);
    if (!query)
        return query.Error();
    std::vector<TSheetSummary> sheets;
    while (query->next())
        sheets.push_back(SummaryOf(*query));
    return sheets;
}

base::TExpected<void> TStore::ReadMarkings(qint64 sheetId, TStoredSheet& sheet) {
    base::TExpected<QSqlQuery> query =
        FDatabase->Run(QStringLiteral("SELECT k.id, k.marked, m.number, m.result FROM markings k "
                                      "JOIN marks m ON m.marking = k.id WHERE k.sheet = ? "
                                      "ORDER BY k.id, m.number"),
                       {sheetId});
    if (!query)
        return query.Error();
    // Rows come by marking id and then item number, so a change of id starts the next marking and
    // Markings run oldest first; a marking with no marks rows is not listed.
    qlonglong current = -1;
    while (query->next()) {
        if (query->value(0).toLongLong() != current) {
            current = query->value(0).toLongLong();
            sheet.Markings.push_back({ReadTime(query->value(1)), {}});
        }
        sheet.Markings.back().Results.push_back(static_cast<TResult>(query->value(3).toInt()));
    }
    return {};
}

base::TExpected<TStoredSheet> TStore::Sheet(const QString& code) {
    // A code that NormalSheetCode cannot normalise is looked up as given, and the refusal quotes
    // the code as given.
    const std::optional<QString> normal = NormalSheetCode(code);
    base::TExpected<QSqlQuery> query =
        FDatabase->Run(QString::fromLatin1(SummaryColumns) + QStringLiteral("WHERE s.code = ?"),
                       {normal.value_or(code)});
    if (!query)
        return query.Error();
    if (!query->next())
        return NoSuchSheet(code);
    TStoredSheet sheet;
    sheet.Summary = SummaryOf(*query);
    // Column 9 is the sheet id used by the items and markings queries; column 10 is the settings
    // JSON, and text that does not parse gives an empty object.
    const qlonglong sheetId = query->value(9).toLongLong();
    sheet.Settings = QJsonDocument::fromJson(query->value(10).toString().toUtf8()).object();
    sheet.Program = query->value(11).toString();
    base::TExpected<QSqlQuery> items = FDatabase->Run(
        QStringLiteral(
            "SELECT number, problem, answer, fact, kind, review FROM items WHERE sheet = ? "
            "ORDER BY number"),
        {sheetId});
    if (!items)
        return items.Error();
    // Items come in number order; review is true for any nonzero value.
    while (items->next())
        sheet.Items.push_back({items->value(0).toInt(), items->value(1).toString(),
                               items->value(2).toString(), items->value(3).toString(),
                               items->value(4).toInt(), items->value(5).toInt() != 0});
    if (base::TExpected<void> read = ReadMarkings(sheetId, sheet); !read)
        return read.Error();
    return sheet;
}

base::TExpected<TTally> TStore::Mark(const QString& code, const std::vector<TResult>& results,
                                     const QDateTime& when) {
    // The tally is taken before the transaction and returned unchanged when marking succeeds.
    const TTally tally = TallyOf(results);
    base::TExpected<void> marked = FDatabase->InTransaction([&]() -> base::TExpected<void> {
        const base::TExpected<QVariant> found =
            FDatabase->Single(QStringLiteral("SELECT id FROM sheets WHERE code = ?"),
                              {NormalSheetCode(code).value_or(code)});
        if (!found)
            return found.Error();
        if (!found->isValid())
            return NoSuchSheet(code);
        base::TExpected<QVariant> count =
            FDatabase->Single(QStringLiteral("SELECT count FROM sheets WHERE id = ?"), {*found});
        if (!count)
            return count.Error();
        // The results must match the item count stored with the sheet: a sheet of 20 items takes
        // exactly 20 results, otherwise it is refused before anything is written.
        if (count->toInt() != static_cast<int>(results.size()))
            return Refused(
                StoreText(QT_TRANSLATE_NOOP("records", "the sheet '%1' has %2 problems, not %3"))
                    .arg(code)
                    .arg(count->toInt())
                    .arg(results.size()));
        // Each marking adds a new row rather than changing an old one; the row with the highest id
        // is the one Book and the summaries read.
        base::TExpected<QSqlQuery> marking = FDatabase->Run(
            QStringLiteral("INSERT INTO markings (sheet, marked, right, wrong, blank) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {*found, StoredTime(when), tally.Right, tally.Wrong, tally.Blank});
        if (!marking)
            return marking.Error();
        const qlonglong markingId = marking->lastInsertId().toLongLong();
        QSqlQuery mark(FDatabase->Connection());
        if (!mark.prepare(
                QStringLiteral("INSERT INTO marks (marking, number, result) VALUES (?, ?, ?)")))
            return FDatabase->Failed(mark.lastError());
        // Item numbers run from 1 in the order of `results`: {right, wrong} writes (marking, 1,
        // right) and (marking, 2, wrong).
        for (std::size_t i = 0; i < results.size(); ++i) {
            mark.addBindValue(markingId);
            mark.addBindValue(static_cast<int>(i + 1));
            mark.addBindValue(static_cast<int>(results[i]));
            if (!mark.exec())
                return FDatabase->Failed(mark.lastError());
        }
        return {};
    });
    if (!marked)
        return marked.Error();
    return tally;
}

} // namespace records
