/*
 * Opens the records file and handles the pupil table. Open and OpenForReading wrap a TDatabase
 * opened with the schema's migration steps. The pupil methods build their SQL through
 * SelectPupils, trim names, pass classes through ClassText and make their changes inside the
 * database's transactions. FindPupil is the shared lookup that turns a user's naming into exactly
 * one pupil; RenamePupil and RemovePupil call it inside their own transaction.
 */
#include "records/Store.h"

#include "records/Schema.h"
#include "records/StoreText.h"

#include <QStandardPaths>

namespace records {

QString DefaultStorePath() {
    // A non-empty TALLOWICK_RECORDS wins; if it is set but empty, it is ignored.
    const QString named = qEnvironmentVariable("TALLOWICK_RECORDS");
    if (!named.isEmpty())
        return named;
    // The window's data folder (AppDataLocation of the application
    // "Tallowick"), whichever program asks, so that both use one file.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Tallowick/records.sqlite");
}

QString StoredTime(const QDateTime& time) {
    // UTC keeps stored times in one form, whatever the time zone of the program that wrote them.
    return time.toUTC().toString(Qt::ISODate);
}

TStore::TStore(std::unique_ptr<TDatabase> database) : FDatabase(std::move(database)) {}

base::TExpected<std::unique_ptr<TStore>> TStore::Open(const QString& path,
                                                      std::span<const TMigrationStep> steps) {
    base::TExpected<std::unique_ptr<TDatabase>> database =
        TDatabase::Open(path, steps.empty() ? SchemaSteps() : steps);
    if (!database)
        return database.Error();
    return std::unique_ptr<TStore>(new TStore(std::move(*database)));
}

base::TExpected<std::unique_ptr<TStore>> TStore::OpenForReading(const QString& path) {
    base::TExpected<std::unique_ptr<TDatabase>> database =
        TDatabase::OpenForReading(path, SchemaSteps());
    // Any failure of the read-only open goes to Open, not only a missing or older file, and Open's
    // result is returned as it is.
    if (!database)
        return Open(path); // made, brought forward or refused as it says
    return std::unique_ptr<TStore>(new TStore(std::move(*database)));
}

namespace {

// The pupils a condition on the table selects, by class and name.
base::TExpected<std::vector<TPupil>> SelectPupils(TDatabase& database, const QString& where,
                                                  const std::vector<QVariant>& values) {
    base::TExpected<QSqlQuery> query = database.Run(
        QStringLiteral("SELECT id, name, class FROM pupils %1 ORDER BY class, name").arg(where),
        values);
    if (!query)
        return query.Error();
    std::vector<TPupil> pupils;
    while (query->next())
        pupils.push_back(
            {query->value(0).toLongLong(), query->value(1).toString(), query->value(2).toString()});
    return pupils;
}

} // namespace

base::TExpected<std::vector<TPupil>> TStore::Pupils(const std::optional<QString>& className) {
    if (!className)
        return SelectPupils(*FDatabase, {}, {});
    // ClassText makes a class typed with blanks still match, and an empty class selects pupils
    // without one.
    return SelectPupils(*FDatabase, QStringLiteral("WHERE class = ?"), {ClassText(*className)});
}

base::TExpected<TPupil> TStore::FindPupil(const TPupilName& name) {
    const base::TExpected<std::vector<TPupil>> selected =
        name.ClassName
            ? SelectPupils(*FDatabase, QStringLiteral("WHERE name = ? AND class = ?"),
                           {name.Name.trimmed(), ClassText(*name.ClassName)})
            : SelectPupils(*FDatabase, QStringLiteral("WHERE name = ?"), {name.Name.trimmed()});
    if (!selected)
        return selected.Error();
    const std::vector<TPupil>& found = *selected;
    if (found.empty())
        return name.ClassName
                   ? Refused(StoreText(QT_TRANSLATE_NOOP(
                                           "records", "there is no pupil '%1' in the class '%2'"))
                                 .arg(name.Name, *name.ClassName))
                   : Refused(StoreText(QT_TRANSLATE_NOOP("records", "there is no pupil '%1'"))
                                 .arg(name.Name));
    // Two or more matches can only come when no class is given, since name and class are unique
    // together; the message gives how many classes.
    if (found.size() > 1)
        return Refused(
            StoreText(QT_TRANSLATE_NOOP(
                          "records", "there are pupils named '%1' in %2 classes: name the class"))
                .arg(name.Name)
                .arg(found.size()));
    return found.front();
}

base::TExpected<TPupil> TStore::AddPupil(const QString& name, const QString& className) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return Refused(StoreText(QT_TRANSLATE_NOOP("records", "a pupil's name cannot be empty")));
    TPupil pupil{0, trimmed, ClassText(className)};
    base::TExpected<void> added = FDatabase->InTransaction([&]() -> base::TExpected<void> {
        // The check runs in the same transaction as the insert, so a duplicate is refused with
        // this message rather than by the unique constraint.
        const base::TExpected<QVariant> there =
            FDatabase->Single(QStringLiteral("SELECT id FROM pupils WHERE name = ? AND class = ?"),
                              {pupil.Name, pupil.ClassName});
        if (!there)
            return there.Error();
        if (there->isValid())
            return Refused(
                StoreText(
                    QT_TRANSLATE_NOOP("records", "there is already a pupil '%1' in the class '%2'"))
                    .arg(pupil.Name, pupil.ClassName));
        base::TExpected<QSqlQuery> inserted =
            FDatabase->Run(QStringLiteral("INSERT INTO pupils (name, class) VALUES (?, ?)"),
                           {pupil.Name, pupil.ClassName});
        if (!inserted)
            return inserted.Error();
        // The id comes from the insert; on any failure the error is returned instead of the pupil.
        pupil.Id = inserted->lastInsertId().toLongLong();
        return {};
    });
    if (!added)
        return added.Error();
    return pupil;
}

base::TExpected<void> TStore::RenamePupil(const TPupilName& name, const QString& newName) {
    const QString trimmed = newName.trimmed();
    if (trimmed.isEmpty())
        return Refused(StoreText(QT_TRANSLATE_NOOP("records", "a pupil's name cannot be empty")));
    return FDatabase->InTransaction([&]() -> base::TExpected<void> {
        const base::TExpected<TPupil> pupil = FindPupil(name);
        if (!pupil)
            return pupil.Error();
        const base::TExpected<QVariant> taken =
            FDatabase->Single(QStringLiteral("SELECT id FROM pupils WHERE name = ? AND class = ?"),
                              {trimmed, pupil->ClassName});
        if (!taken)
            return taken.Error();
        // The pupil's own row counts as free, so renaming to the same trimmed name goes through.
        if (taken->isValid() && taken->toLongLong() != pupil->Id)
            return Refused(
                StoreText(
                    QT_TRANSLATE_NOOP("records", "there is already a pupil '%1' in the class '%2'"))
                    .arg(trimmed, pupil->ClassName));
        base::TExpected<QSqlQuery> renamed = FDatabase->Run(
            QStringLiteral("UPDATE pupils SET name = ? WHERE id = ?"), {trimmed, pupil->Id});
        if (!renamed)
            return renamed.Error();
        return {};
    });
}

base::TExpected<void> TStore::RemovePupil(const TPupilName& name) {
    return FDatabase->InTransaction([&]() -> base::TExpected<void> {
        // A refused lookup is returned as the transaction's result, and nothing is deleted.
        const base::TExpected<TPupil> pupil = FindPupil(name);
        if (!pupil)
            return pupil.Error();
        // Their sheets, items and markings go with them (ON DELETE CASCADE).
        base::TExpected<QSqlQuery> removed =
            FDatabase->Run(QStringLiteral("DELETE FROM pupils WHERE id = ?"), {pupil->Id});
        if (!removed)
            return removed.Error();
        return {};
    });
}

} // namespace records
