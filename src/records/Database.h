// One connection to a SQLite file of records: opened only when the file is a
// sound database of a version this program knows, with foreign keys, WAL and
// a busy timeout, its schema brought forward by a table of migration steps in
// one transaction. Every failure comes back as a value (fcWrite: the file
// could not be used) naming the file and what is wrong.
#pragma once

#include "base/Failure.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace records {

// The statements that bring the schema from Version - 1 to Version.
struct TMigrationStep {
    int Version = 0;
    std::span<const char* const> Statements;
};

class TDatabase {
public:
    // Opens the file at `path`, creating it (mode 0600, its folder too) when
    // there is none. Refused, the file untouched: not a database, failing
    // the quick check, or of a version above the last of `steps`.
    static base::TExpected<std::unique_ptr<TDatabase>> Open(const QString& path,
                                                            std::span<const TMigrationStep> steps);
    // Opens the file for reading only: the connection cannot write, so the
    // whole-file check is left out (a damaged page read fails the reading).
    // Refused when there is no such file or it is not of the latest version
    // of `steps` (an older one needs Open to be brought forward).
    static base::TExpected<std::unique_ptr<TDatabase>>
    OpenForReading(const QString& path, std::span<const TMigrationStep> steps);
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    const QString& Path() const { return FPath; }
    QSqlDatabase& Connection() { return FDatabase; }

    // Runs `body` in one write transaction (BEGIN IMMEDIATE, so that a
    // second writer waits for the busy timeout instead of failing later):
    // committed when it returns nothing, rolled back when it fails.
    base::TExpected<void> InTransaction(const std::function<base::TExpected<void>()>& body);

    // Runs one statement with its values bound in order; the query for its
    // rows, or the failure naming the file and SQLite's reason.
    base::TExpected<QSqlQuery> Run(const QString& statement,
                                   const std::vector<QVariant>& values = {});
    // The first column of the first row of a statement (an invalid value
    // when there is no row).
    base::TExpected<QVariant> Single(const QString& statement,
                                     const std::vector<QVariant>& values = {});

    // The failure of a store operation: fcWrite, the path, `what`.
    base::TFailure Failed(const QString& what) const;
    // The same with SQLite's own reason for `error`.
    base::TFailure Failed(const QSqlError& error) const;

private:
    TDatabase(QString path, QString connectionName);
    // A new connection to `path` with the driver's `options` and the busy
    // timeout, opened.
    static base::TExpected<std::unique_ptr<TDatabase>> Connect(const QString& path,
                                                               const QString& options);
    base::TExpected<void> Check(int latest);
    base::TExpected<void> Configure();
    base::TExpected<void> Migrate(std::span<const TMigrationStep> steps);

    QString FPath;
    QString FConnectionName;
    QSqlDatabase FDatabase;
};

// What a records file is, read without writing a byte: sound (or not there
// yet), of a schema above `latest` (to be left as it is), or unsound (not a
// database, or damaged: it may be set aside and a new one started).
enum class TStoreCondition { scSound, scNewer, scUnsound };
TStoreCondition ExamineStore(const QString& path, int latest);

// Renames a store that cannot be used beside itself with the date
// ("records.sqlite" -> "records.sqlite.2026-12-16.broken", a number added
// when that name is taken), with its -wal and -shm files, so that a new one
// can start. The new name, or why it could not be renamed.
base::TExpected<QString> SetAside(const QString& path, const QDate& today);

} // namespace records
