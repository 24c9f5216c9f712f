// Opening a records file: the migration steps run in one transaction, and a
// file of a newer version, not a database, or damaged is refused without a
// byte of it changed.
#include "StoreTests.h"

#include "records/Database.h"
#include "records/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

using namespace recordstests;
using records::TDatabase;
using records::TMigrationStep;

namespace {

constexpr const char* FixtureOne[] = {"CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)",
                                      "INSERT INTO notes (text) VALUES ('kept')"};
constexpr const char* FixtureTwo[] = {"ALTER TABLE notes ADD COLUMN size INTEGER DEFAULT 0",
                                      "UPDATE notes SET size = length(text)"};
// A step that fails half-way: its first statement must not stay.
constexpr const char* FixtureBroken[] = {"CREATE TABLE half (id INTEGER)",
                                         "INSERT INTO missing VALUES (1)"};

constexpr TMigrationStep StepsToOne[] = {{1, FixtureOne}};
constexpr TMigrationStep StepsToTwo[] = {{1, FixtureOne}, {2, FixtureTwo}};
constexpr TMigrationStep StepsBroken[] = {{1, FixtureOne}, {2, FixtureTwo}, {3, FixtureBroken}};

// Sets a file's version behind the store's back, as a newer program would.
void WriteVersion(const QString& path, int version) {
    const QString name = QStringLiteral("fixture-writer");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

TEST_F(StoreTest, MigrationStepsBringAFileForwardKeepingItsRows) {
    {
        auto one = TDatabase::Open(File(), StepsToOne);
        ASSERT_TRUE(one.Ok()) << one.Error().Message;
        EXPECT_EQ((*one)->Single("PRAGMA user_version")->toInt(), 1);
    }
    auto two = TDatabase::Open(File(), StepsToTwo);
    ASSERT_TRUE(two.Ok()) << two.Error().Message;
    EXPECT_EQ((*two)->Single("PRAGMA user_version")->toInt(), 2);
    EXPECT_EQ((*two)->Single("SELECT text || ':' || size FROM notes")->toString(), "kept:4");
    // Opened again, nothing runs twice.
    two->reset();
    auto again = TDatabase::Open(File(), StepsToTwo);
    ASSERT_TRUE(again.Ok());
    EXPECT_EQ((*again)->Single("SELECT count(*) FROM notes")->toInt(), 1);
}

TEST_F(StoreTest, AFailedMigrationStepLeavesTheFileAtItsVersion) {
    ASSERT_TRUE(TDatabase::Open(File(), StepsToOne).Ok());
    const auto broken = TDatabase::Open(File(), StepsBroken);
    ASSERT_FALSE(broken.Ok());
    EXPECT_EQ(broken.Error().Code, base::TFailureCode::fcWrite);
    auto one = TDatabase::Open(File(), StepsToOne);
    ASSERT_TRUE(one.Ok());
    EXPECT_EQ((*one)->Single("PRAGMA user_version")->toInt(), 1);
    // Neither step 2 nor the first half of step 3 stayed.
    EXPECT_EQ((*one)->Single("SELECT count(*) FROM sqlite_master WHERE name = 'half'")->toInt(), 0);
    EXPECT_FALSE((*one)->Run("SELECT size FROM notes").Ok());
}

// Each file is refused with its path and what is wrong, and its bytes stay
// as they were.
TEST_F(StoreTest, OpeningACurrentStoreNeitherWritesNorWaitsForTheWriteLock) {
    {
        auto store = OpenStore(File());
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Record(std::vector{SheetFor("小明")}).Ok());
    }
    const QByteArray before = FileHash(File());
    const QDateTime modified = QFileInfo(File()).lastModified();
    // A data-change counter or a journal would show in the bytes; a write of
    // the same bytes in the time.
    QThread::msleep(20);
    for (int i = 0; i < 2; ++i) {
        auto store = OpenStore(File());
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Sheets().Ok());
    }
    EXPECT_EQ(FileHash(File()), before);
    EXPECT_EQ(QFileInfo(File()).lastModified(), modified);
    // Nor does it wait for the write lock: another program in the middle of
    // a change does not keep a reader out.
    const QString name = QStringLiteral("other-writer");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", name);
        other.setDatabaseName(File());
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));
        auto store = records::TStore::Open(File());
        EXPECT_TRUE(store.Ok()) << store.Error().Message;
        EXPECT_TRUE(store.Ok() && (*store)->Sheets().Ok());
        lock.exec(QStringLiteral("ROLLBACK"));
    }
    QSqlDatabase::removeDatabase(name);
}

TEST_F(StoreTest, AFileThatCannotBeUsedIsRefusedAndLeftAsItWas) {
    // A store made by a newer program.
    const QString newer = File("newer.sqlite");
    {
        auto store = OpenStore(newer);
        ASSERT_TRUE(store);
    }
    WriteVersion(newer, 99);
    // Not a database at all.
    const QString text = File("text.sqlite");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("姓名,分数\n小明,100\n").repeated(300));
    }
    // A database whose pages were overwritten in the middle.
    const QString damaged = File("damaged.sqlite");
    {
        auto store = OpenStore(damaged);
        ASSERT_TRUE(store);
        std::vector<records::TNewSheet> sheets;
        for (int i = 0; i < 20; ++i)
            sheets.push_back(SheetFor(QStringLiteral("p%1").arg(i), {}, 50, i));
        ASSERT_TRUE(store->Record(sheets).Ok()) << store->Record(sheets).Error().Message;
        ASSERT_TRUE(store->Database().Run("PRAGMA wal_checkpoint(TRUNCATE)").Ok());
        ASSERT_TRUE(store->Database().Run("PRAGMA journal_mode = DELETE").Ok());
    }
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 16 * 4096);
        file.seek(8 * 4096); // a whole page, its header too
        file.write(QByteArray(4096, '\x5a'));
    }
    using records::TStoreCondition;
    const struct {
        QString path;
        const char* said;
        bool readable; // opened only to read, as the damage is not looked for
        TStoreCondition
            condition; // what examining it says, so the window can offer the right thing
    } cases[] = {{newer, "newer", false, TStoreCondition::scNewer},
                 {text, "not a database", false, TStoreCondition::scUnsound},
                 {damaged, "", true, TStoreCondition::scUnsound}};
    const int latest = records::SchemaSteps().back().Version;
    for (const auto& c : cases)
        for (const bool reading : {false, true}) {
            const QByteArray before = FileHash(c.path);
            const QStringList filesBefore = QDir(folder.path()).entryList(QDir::Files);
            EXPECT_EQ(records::ExamineStore(c.path, latest), c.condition) << c.path.toStdString();
            {
                const auto opened = reading ? records::TStore::OpenForReading(c.path)
                                            : records::TStore::Open(c.path);
                if (reading && c.readable) {
                    // Reading it whole meets the damage, or not; either way
                    // nothing is written.
                    ASSERT_TRUE(opened.Ok()) << opened.Error().Message;
                    (void)(*opened)->Sheets();
                    EXPECT_FALSE((*opened)->Record(std::vector{SheetFor("小明")}).Ok());
                } else {
                    ASSERT_FALSE(opened.Ok()) << c.path.toStdString();
                    EXPECT_EQ(opened.Error().Code, base::TFailureCode::fcWrite);
                    EXPECT_NE(opened.Error().Message.find(c.path.toStdString()), std::string::npos)
                        << opened.Error().Message;
                    EXPECT_NE(opened.Error().Message.find(c.said), std::string::npos)
                        << opened.Error().Message;
                }
            }
            EXPECT_EQ(FileHash(c.path), before) << c.path.toStdString();
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), filesBefore);
        }
}

TEST_F(StoreTest, ASoundOrMissingFileExaminesSound) {
    const int latest = records::SchemaSteps().back().Version;
    EXPECT_EQ(records::ExamineStore(File(), latest), records::TStoreCondition::scSound);
    OpenStore(File()).reset();
    const QByteArray before = FileHash(File());
    EXPECT_EQ(records::ExamineStore(File(), latest), records::TStoreCondition::scSound);
    EXPECT_EQ(FileHash(File()), before);
}

TEST_F(StoreTest, ARefusedFileIsSetAsideSoThatANewOneCanStart) {
    const QString path = File();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database, not at all; long enough to be read as a header");
    }
    const QByteArray before = FileHash(path);
    const QDate day(2026, 12, 16);
    const auto aside = records::SetAside(path, day);
    ASSERT_TRUE(aside.Ok());
    EXPECT_EQ(*aside, path + ".2026-12-16.broken");
    EXPECT_EQ(FileHash(*aside), before);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(OpenStore(path));
    // A second one the same day keeps the first.
    OpenStore(path).reset();
    const auto second = records::SetAside(path, day);
    ASSERT_TRUE(second.Ok());
    EXPECT_EQ(*second, path + ".2026-12-16-2.broken");
    EXPECT_EQ(FileHash(*aside), before);
}

TEST_F(StoreTest, AFileOfTheFirstSchemaIsBroughtForwardWithItsRecords) {
    // Made by the first release: one pupil, one sheet of three items, marked.
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(TALLOWICK_SOURCE_DIR "/tests/records/fixtures/records-schema1.sqlite"),
        File()));
    QFile::setPermissions(File(), QFile::ReadOwner | QFile::WriteOwner);
    auto store = OpenStore(File());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Database().Single("PRAGMA user_version")->toInt(),
              records::SchemaSteps().back().Version);
    const auto sheet = store->Sheet(QStringLiteral("K7M2QX"));
    ASSERT_TRUE(sheet.Ok()) << sheet.Error().Message;
    EXPECT_EQ(sheet->Summary.Pupil, "小明");
    ASSERT_EQ(sheet->Items.size(), 3u);
    EXPECT_EQ(sheet->Items[0], (records::TItem{1, "  8 + 7 =", "15", "8+7=", 1, false}));
    ASSERT_EQ(sheet->Markings.size(), 1u);
    EXPECT_EQ(sheet->Summary.Score, (records::TTally{2, 1, 0}));
    records::TClock clock;
    clock.Zone = QTimeZone::utc();
    store->SetClock(clock);
    const auto book = store->Book({QStringLiteral("小明"), {}});
    ASSERT_TRUE(book.Ok());
    ASSERT_EQ(book->Entries().size(), 1u);
    EXPECT_EQ(book->Entries()[0].FactKey, "8+7=");
    EXPECT_EQ(book->Entries()[0].Due, QDate(2026, 3, 2));
    // New sheets record their review items beside the old ones.
    records::TNewSheet next = SheetFor("小明", QStringLiteral("三年级二班"));
    next.Items[1].Review = true;
    const auto codes = store->Record(std::span(&next, 1));
    ASSERT_TRUE(codes.Ok()) << codes.Error().Message;
    EXPECT_EQ(store->Sheet(codes->front())->Items, next.Items);
}

TEST_F(StoreTest, AStoreOpenedForReadingReadsButCannotWrite) {
    {
        auto store = OpenStore(File());
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Record(std::vector{SheetFor("小明")}).Ok());
    }
    const QByteArray before = FileHash(File());
    {
        auto reading = records::TStore::OpenForReading(File());
        ASSERT_TRUE(reading.Ok()) << reading.Error().Message;
        const auto sheets = (*reading)->Sheets();
        ASSERT_TRUE(sheets.Ok());
        EXPECT_EQ(sheets->size(), 1u);
        EXPECT_TRUE((*reading)->Book({QStringLiteral("小明"), {}}).Ok());
        EXPECT_FALSE((*reading)->Record(std::vector{SheetFor("小红")}).Ok());
    }
    EXPECT_EQ(FileHash(File()), before);
    // No file yet, or one of the first schema: opened as for writing, made
    // or brought forward.
    auto made = records::TStore::OpenForReading(File("new.sqlite"));
    ASSERT_TRUE(made.Ok()) << made.Error().Message;
    EXPECT_TRUE((*made)->Pupils().Ok());
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(TALLOWICK_SOURCE_DIR "/tests/records/fixtures/records-schema1.sqlite"),
        File("old.sqlite")));
    QFile::setPermissions(File("old.sqlite"), QFile::ReadOwner | QFile::WriteOwner);
    auto old = records::TStore::OpenForReading(File("old.sqlite"));
    ASSERT_TRUE(old.Ok()) << old.Error().Message;
    EXPECT_EQ((*old)->Database().Single("PRAGMA user_version")->toInt(),
              records::SchemaSteps().back().Version);
    EXPECT_TRUE((*old)->Sheet(QStringLiteral("K7M2QX")).Ok());
}
