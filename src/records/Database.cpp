/*
 * Opens SQLite records files through Qt SQL, each TDatabase owning one uniquely named connection
 * that its destructor closes and removes. Open makes the file when it is missing and connects with
 * the busy timeout. Check then reads the version and runs the quick check, and only after that do
 * Configure and Migrate write, so a refused file gets no writes from this code. Run, Single and
 * InTransaction are the statement layer the rest is built on; each turns Qt's and SQLite's errors
 * into fcWrite failures through Failed. ExamineStore and SetAside work on a path without a
 * TDatabase: one classifies the file read-only, the other renames an unusable file aside.
 */
#include "records/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace records {

namespace {

// How long a connection waits on a file another connection has locked before its statement fails;
// Connect passes it to the driver as QSQLITE_BUSY_TIMEOUT.
constexpr int BusyTimeoutMs = 5000;

// Every message uses the "records" context, the same one QT_TRANSLATE_NOOP marks the literals
// with, so the extracted strings and the lookup match.
QString Tr(const char* text) {
    return QCoreApplication::translate("records", text);
}

// Check, Migrate and OpenForReading all build this message from the version found in the file and
// the last version of the steps.
QString Newer(int version, int latest) {
    return Tr(QT_TRANSLATE_NOOP("records", "made by a newer Tallowick (schema %1; this one knows "
                                           "up to %2); it is left as it is"))
        .arg(version)
        .arg(latest);
}

// A name for each connection, unique in the process, as Qt SQL needs.
QString NewConnectionName() {
    // The counter is static and atomic, so the names stay distinct even when connections are made
    // on several threads; each name is the fixed prefix followed by the next number.
    static std::atomic<unsigned> next{0};
    return QStringLiteral("tallowick-records-%1").arg(next++);
}

// Makes the file, readable and writable by its owner only, unless it is
// there; its folder too.
base::TExpected<void> CreateFile(const QString& path) {
    // An existing path is left alone, whatever it holds; whether it is a usable database is for
    // Check to find out.
    const QFileInfo info(path);
    if (info.exists())
        return {};
    // mkpath also succeeds when the folder is already there, so only a folder that cannot be made
    // is refused.
    if (!QDir().mkpath(info.absolutePath()))
        return base::Failure(
            base::TFailureCode::fcWrite,
            Tr(QT_TRANSLATE_NOOP("records", "cannot make the folder of the records file %1"))
                .arg(QDir::toNativeSeparators(info.absolutePath()))
                .toStdString(),
            path.toStdString());
    // O_EXCL makes the create fail with EEXIST when another process made the file after the exists
    // check; that case counts as success below, so the race never leads to an error or to
    // truncating a file.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0 && errno != EEXIST) {
        // errno is saved at once because the translation and string calls that follow may change
        // it before it is reported.
        const int error = errno;
        return base::Failure(
            base::TFailureCode::fcWrite,
            Tr(QT_TRANSLATE_NOOP("records", "cannot make the records file %1: %2"))
                .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error)))
                .toStdString(),
            path.toStdString(), error);
    }
    // The descriptor exists only to create the file with owner-only permissions; SQLite opens the
    // file on its own later.
    if (fd >= 0)
        ::close(fd);
    return {};
}

} // namespace

// The connection is only registered here under its unique name; Connect sets the file and options
// and opens it.
TDatabase::TDatabase(QString path, QString connectionName)
    : FPath(std::move(path)), FConnectionName(std::move(connectionName)),
      FDatabase(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnectionName)) {}

// The handle is dropped before removeDatabase so that no QSqlDatabase object still refers to the
// connection when Qt removes it.
TDatabase::~TDatabase() {
    FDatabase.close();
    FDatabase = QSqlDatabase();
    QSqlDatabase::removeDatabase(FConnectionName);
}

base::TFailure TDatabase::Failed(const QString& what) const {
    return base::Failure(base::TFailureCode::fcWrite,
                         Tr(QT_TRANSLATE_NOOP("records", "records file %1: %2"))
                             .arg(QDir::toNativeSeparators(FPath), what)
                             .toStdString(),
                         FPath.toStdString());
}

base::TFailure TDatabase::Failed(const QSqlError& error) const {
    // SQLite's words ("file is not a database") without Qt's note of the step.
    return Failed(error.databaseText().isEmpty() ? error.text() : error.databaseText());
}

// Forward-only spares the driver from keeping rows it has already returned; the values fill the
// statement's placeholders by position. On success the query is returned before its first row.
base::TExpected<QSqlQuery> TDatabase::Run(const QString& statement,
                                          const std::vector<QVariant>& values) {
    QSqlQuery query(FDatabase);
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        return Failed(query.lastError());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        return Failed(query.lastError());
    return query;
}

// A statement that yields no row gives an invalid QVariant, whose toInt() is 0.
base::TExpected<QVariant> TDatabase::Single(const QString& statement,
                                            const std::vector<QVariant>& values) {
    base::TExpected<QSqlQuery> query = Run(statement, values);
    if (!query)
        return query.Error();
    return query->next() ? query->value(0) : QVariant();
}

// When BEGIN fails, the body never runs and no rollback is sent. When either the body or COMMIT
// fails, ROLLBACK is sent and that first failure is returned. For example, a body that succeeds
// but whose COMMIT hits the busy timeout returns the commit's failure, and the body's work is
// rolled back.
base::TExpected<void> TDatabase::InTransaction(const std::function<base::TExpected<void>()>& body) {
    if (base::TExpected<QSqlQuery> begun = Run(QStringLiteral("BEGIN IMMEDIATE")); !begun)
        return begun.Error();
    base::TExpected<void> done = body();
    if (done) {
        if (base::TExpected<QSqlQuery> committed = Run(QStringLiteral("COMMIT")); committed)
            return {};
        else
            done = committed.Error();
    }
    // What failed stays the failure; a rollback that fails too adds nothing.
    (void)Run(QStringLiteral("ROLLBACK"));
    return done;
}

// Reads before anything is written: the file is a database, sound, and not
// of a version above `latest`.
base::TExpected<void> TDatabase::Check(int latest) {
    // This is the first read of the file, so a file that is not a database fails here with
    // SQLite's own reason through Failed.
    const base::TExpected<QVariant> version = Single(QStringLiteral("PRAGMA user_version"));
    if (!version)
        return version.Error();
    if (version->toInt() > latest)
        return Failed(Newer(version->toInt(), latest));
    base::TExpected<QSqlQuery> check = Run(QStringLiteral("PRAGMA quick_check"));
    if (!check)
        return check.Error();
    QStringList problems;
    while (check->next())
        problems << check->value(0).toString();
    // A sound file yields exactly one row, "ok"; any other set of rows lists the problems found
    // and is joined into the message.
    if (problems != QStringList{QStringLiteral("ok")})
        return Failed(Tr(QT_TRANSLATE_NOOP("records", "damaged: %1"))
                          .arg(problems.join(QStringLiteral("; "))));
    return {};
}

base::TExpected<void> TDatabase::Configure() {
    for (const char* pragma :
         {"PRAGMA journal_mode = WAL", "PRAGMA foreign_keys = ON", "PRAGMA synchronous = NORMAL"})
        if (base::TExpected<QSqlQuery> set = Run(QString::fromLatin1(pragma)); !set)
            return set.Error();
    return {};
}

// Steps are taken to be in ascending order of Version, so the last one is the latest; with no
// steps the latest is 0. A file whose version is above the latest and that gets past the equality
// test fails inside the transaction with Newer.
base::TExpected<void> TDatabase::Migrate(std::span<const TMigrationStep> steps) {
    const int latest = steps.empty() ? 0 : steps.back().Version;
    // A file already at the latest version is only read: no transaction, so
    // that opening and closing it leaves it as it was.
    const base::TExpected<QVariant> current = Single(QStringLiteral("PRAGMA user_version"));
    if (!current)
        return current.Error();
    if (current->toInt() == latest)
        return {};
    return InTransaction([&]() -> base::TExpected<void> {
        // Read again under the write lock: another program may have moved it on.
        const base::TExpected<QVariant> found = Single(QStringLiteral("PRAGMA user_version"));
        if (!found)
            return found.Error();
        const int version = found->toInt();
        // Another program may have moved the file beyond the latest version since Check ran.
        if (version > latest)
            return Failed(Newer(version, latest));
        // Every step above the file's version runs, and user_version is set after each step, all
        // within one transaction. For example, a file at 1 with steps 1, 2 and 3 runs 2 and then 3
        // and ends at 3. A failure in step 3 rolls back step 2 as well, leaving the file at 1.
        for (const TMigrationStep& step : steps) {
            if (step.Version <= version)
                continue;
            for (const char* statement : step.Statements)
                if (base::TExpected<QSqlQuery> run = Run(QString::fromUtf8(statement)); !run)
                    return run.Error();
            // PRAGMA takes no bound values; the version is our own number.
            if (base::TExpected<QSqlQuery> set =
                    Run(QStringLiteral("PRAGMA user_version = %1").arg(step.Version));
                !set)
                return set.Error();
        }
        return {};
    });
}

// The constructor is private, so make_unique cannot reach it. Extra options come before the
// timeout, as in "QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000". When the open fails, the
// unique_ptr destroys the object and so removes the connection.
base::TExpected<std::unique_ptr<TDatabase>> TDatabase::Connect(const QString& path,
                                                               const QString& options) {
    std::unique_ptr<TDatabase> database(new TDatabase(path, NewConnectionName()));
    database->FDatabase.setDatabaseName(path);
    const QString timeout = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs);
    database->FDatabase.setConnectOptions(options.isEmpty() ? timeout
                                                            : options + QLatin1Char(';') + timeout);
    if (!database->FDatabase.open())
        return database->Failed(database->FDatabase.lastError());
    return database;
}

base::TExpected<std::unique_ptr<TDatabase>> TDatabase::Open(const QString& path,
                                                            std::span<const TMigrationStep> steps) {
    if (base::TExpected<void> created = CreateFile(path); !created)
        return created.Error();
    base::TExpected<std::unique_ptr<TDatabase>> connected = Connect(path, {});
    if (!connected)
        return connected.Error();
    std::unique_ptr<TDatabase> database = std::move(*connected);
    const int latest = steps.empty() ? 0 : steps.back().Version;
    // The order is needed: nothing is configured or migrated until the file has been read and
    // found sound and not newer.
    if (base::TExpected<void> checked = database->Check(latest); !checked)
        return checked.Error();
    if (base::TExpected<void> configured = database->Configure(); !configured)
        return configured.Error();
    if (base::TExpected<void> migrated = database->Migrate(steps); !migrated)
        return migrated.Error();
    return database;
}

// A missing file counts as sound because Open would create a new one. Anything that cannot be
// opened or read leaves the starting value, unsound.
TStoreCondition ExamineStore(const QString& path, int latest) {
    if (!QFileInfo::exists(path))
        return TStoreCondition::scSound;
    const QString name = NewConnectionName();
    TStoreCondition condition = TStoreCondition::scUnsound;
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        file.setDatabaseName(path);
        file.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (file.open()) {
            QSqlQuery query(file);
            // A newer file gets no quick check; scNewer is kept. Only the first row of the quick
            // check is compared with "ok".
            if (query.exec(QStringLiteral("PRAGMA user_version")) && query.next())
                condition = query.value(0).toInt() > latest ? TStoreCondition::scNewer
                                                            : TStoreCondition::scSound;
            if (condition == TStoreCondition::scSound &&
                !(query.exec(QStringLiteral("PRAGMA quick_check")) && query.next() &&
                  query.value(0).toString() == QLatin1String("ok")))
                condition = TStoreCondition::scUnsound;
            // Finishing the query releases its statement, so the close that follows is not held up
            // by it.
            query.finish();
        }
        file.close();
    }
    QSqlDatabase::removeDatabase(name);
    return condition;
}

base::TExpected<std::unique_ptr<TDatabase>>
TDatabase::OpenForReading(const QString& path, std::span<const TMigrationStep> steps) {
    // Without a file there is nothing to read, and the read-only connection below is not used to
    // make one.
    if (!QFileInfo::exists(path))
        return base::Failure(base::TFailureCode::fcWrite,
                             Tr(QT_TRANSLATE_NOOP("records", "there is no records file %1"))
                                 .arg(QDir::toNativeSeparators(path))
                                 .toStdString(),
                             path.toStdString());
    base::TExpected<std::unique_ptr<TDatabase>> connected =
        Connect(path, QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!connected)
        return connected.Error();
    std::unique_ptr<TDatabase> database = std::move(*connected);
    const base::TExpected<QVariant> version =
        database->Single(QStringLiteral("PRAGMA user_version"));
    if (!version)
        return version.Error();
    const int latest = steps.empty() ? 0 : steps.back().Version;
    // The version must equal the latest exactly: a read-only connection cannot migrate an older
    // file, and a newer file is refused as in Open.
    if (version->toInt() != latest)
        return database->Failed(Newer(version->toInt(), latest));
    return database;
}

// The date goes in as year-month-day. When the ".broken" name is taken, "-2.broken", "-3.broken"
// and so on are tried in turn until a name is free.
base::TExpected<QString> SetAside(const QString& path, const QDate& today) {
    const QString stem = path + QLatin1Char('.') + today.toString(Qt::ISODate);
    QString aside = stem + QStringLiteral(".broken");
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stem + QStringLiteral("-%1.broken").arg(n);
    // When this rename fails, the method returns before the journal files are touched, so they
    // stay with the file.
    if (!QFile::rename(path, aside))
        return base::Failure(
            base::TFailureCode::fcWrite,
            Tr(QT_TRANSLATE_NOOP("records", "cannot rename the records file %1 to %2"))
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(aside))
                .toStdString(),
            path.toStdString());
    // The journal files belong to the broken file, never to a new one.
    for (const char* suffix : {"-wal", "-shm"})
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            QFile::rename(path + QLatin1String(suffix), aside + QLatin1String(suffix));
    return aside;
}

} // namespace records
