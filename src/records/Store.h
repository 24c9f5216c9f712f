// The store of records: pupils, the sheets made for them with their problems
// as printed, and the markings of each sheet. One SQLite file, opened for a
// while and closed; the window and the command line may have it open at
// once. Every change is one transaction: done whole or not at all.
#pragma once

#include "base/Failure.h"
#include "records/Database.h"
#include "records/MistakesBook.h"
#include "records/SheetCode.h"
#include "records/SheetRecord.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QString>

#include <map>
#include <memory>
#include <span>
#include <vector>

namespace records {

// The file the store lives in: TALLOWICK_RECORDS when it is set, else
// records.sqlite in the window's data folder (~/.local/share/Tallowick),
// for the window and the command line alike.
QString DefaultStorePath();

class TStore {
public:
    // Opens (or makes) the store at `path` and brings its schema forward;
    // refused as TDatabase::Open says. `steps` other than the schema's are
    // for tests of the migration.
    static base::TExpected<std::unique_ptr<TStore>>
    Open(const QString& path, std::span<const TMigrationStep> steps = {});

    // Opens the store only to read it (lists, the mistakes book, progress):
    // nothing can be written, so the file is not checked whole. A file of
    // an older schema, or none, is opened as Open does.
    static base::TExpected<std::unique_ptr<TStore>> OpenForReading(const QString& path);

    const QString& Path() const { return FDatabase->Path(); }
    TDatabase& Database() { return *FDatabase; }
    // Where the codes of new sheets come from (RandomSheetCode unless set).
    void SetCodeSource(TCodeSource source) { FCodes = std::move(source); }
    // The time and the calendar of the mistakes book (now, the system's
    // time zone, unless set).
    void SetClock(TClock clock) { FClock = std::move(clock); }
    const TClock& Clock() const { return FClock; }

    // Pupils, by class and name; of one class when `className` is given.
    base::TExpected<std::vector<TPupil>> Pupils(const std::optional<QString>& className = {});
    // The pupil so named: refused when unknown, or when the class is left
    // out and the name is in more than one class.
    base::TExpected<TPupil> FindPupil(const TPupilName& name);
    base::TExpected<TPupil> AddPupil(const QString& name, const QString& className);
    base::TExpected<void> RenamePupil(const TPupilName& pupil, const QString& newName);
    // Removes the pupil with their sheets and marks.
    base::TExpected<void> RemovePupil(const TPupilName& pupil);

    // Records the sheets in one transaction (a class set whole or not at
    // all), adding pupils the store does not know; their codes in order. A
    // sheet's own code (printed on it) is kept; another sheet's is refused.
    base::TExpected<std::vector<QString>> Record(std::span<const TNewSheet> sheets);

    // The sheets, newest first; of one pupil or class when named.
    base::TExpected<std::vector<TSheetSummary>>
    Sheets(const std::optional<QString>& pupil = {}, const std::optional<QString>& className = {});
    // A sheet with its items and markings; refused when the code is unknown.
    base::TExpected<TStoredSheet> Sheet(const QString& code);
    // Marks a sheet: a result for every item in order. The earlier markings
    // stay as its history.
    base::TExpected<TTally> Mark(const QString& code, const std::vector<TResult>& results,
                                 const QDateTime& when);

    // The pupil's mistakes book from the current marks of their sheets.
    base::TExpected<TMistakesBook> Book(const TPupilName& pupil);
    // The `count` facts the pupil missed most often in the current marks of
    // their sheets, most first (then by fact).
    base::TExpected<std::vector<TMissedFact>> MostMissed(const TPupilName& pupil, int count);

private:
    explicit TStore(std::unique_ptr<TDatabase> database);
    // The pupil, added when unknown, inside a transaction.
    base::TExpected<qint64> PupilFor(const TPupilName& name);
    base::TExpected<QString> NewCode();
    // The code printed on a sheet, refused when another sheet has it.
    base::TExpected<QString> GivenCode(const QString& code);
    base::TExpected<QString> RecordOne(const TNewSheet& sheet);
    base::TExpected<QString> InsertItems(qint64 sheetId, const std::vector<TItem>& items,
                                         const QString& code);
    base::TExpected<void> ReadMarkings(qint64 sheetId, TStoredSheet& sheet);
    // The items of the pupil's sheets with their current marks (`marks`
    // narrows those), `columns` of sheets s, marks m and items i selected,
    // `rest` after the pupil's condition with its `values`.
    base::TExpected<QSqlQuery> MarkedItems(const TPupilName& name, const QString& columns,
                                           const QString& marks, const QString& rest,
                                           std::vector<QVariant> values = {});

    // Items inserted by one statement at most.
    static constexpr std::size_t ItemRowsPerInsert = 25;

    std::unique_ptr<TDatabase> FDatabase;
    TCodeSource FCodes = RandomSheetCode;
    TClock FClock;
    // The prepared inserts by their count of rows, kept while the store is
    // open (declared after the database: they go first).
    std::map<std::size_t, QSqlQuery> FItemInserts;
};

// The time as the store keeps it: ISO 8601 in UTC, to the second.
QString StoredTime(const QDateTime& time);

} // namespace records
