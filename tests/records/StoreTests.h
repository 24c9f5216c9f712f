// What the records tests share: the core application Qt SQL loads its
// driver through, a temporary folder per test, a drawn set recorded for a
// pupil, and the bytes of a file.
#pragma once

#include "problems/ProblemSet.h"
#include "records/Store.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace recordstests {

class CoreApplicationEnvironment : public testing::Environment {
public:
    // Qt SQL needs a QCoreApplication, and one is made only if none exists. argc and argv are
    // static because Qt keeps referring to them, and the application itself is static so it lives
    // for the whole run.
    void SetUp() override {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "test_records";
            static char* argv[] = {name, nullptr};
            static QCoreApplication application(argc, argv);
        }
    }
};

// The comma expression registers the environment during static initialisation and yields true.
// Google Test takes ownership of the environment.
inline const bool CoreApplicationRegistered =
    (testing::AddGlobalTestEnvironment(new CoreApplicationEnvironment), true);

inline TProblemSet DrawnSet(ProblemType type, int count, std::uint64_t seed, bool answers = false) {
    TProblemRequest request;
    request.StartText = "1";
    request.EndText = "50";
    request.CountText = std::to_string(count);
    request.Type = type;
    request.Answers = answers;
    request.Seed = seed;
    TRandomSource random(DeterministicClock(seed));
    TDrawResult drawn = DrawProblemSet(request, random, ".");
    EXPECT_TRUE(drawn.Ok());
    // A failed draw is reported by the expectation, and an empty set is returned so the caller can
    // carry on.
    return drawn.Ok() ? std::move(drawn).Value() : TProblemSet{};
}

inline records::TNewSheet SheetFor(const QString& pupil, std::optional<QString> className = {},
                                   int count = 5, std::uint64_t seed = 7) {
    // The made time and program text are fixed, so sheets built from equal arguments are equal.
    return records::SheetOfSet(
        DrawnSet(ProblemType::ptAdd, count, seed), ".", {pupil, std::move(className)},
        QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53), Qt::UTC), QStringLiteral("2.0"));
}

inline QByteArray FileHash(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives an empty array rather than a hash.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class StoreTest : public testing::Test {
protected:
    QString File(const char* name = "records.sqlite") const {
        return folder.filePath(QLatin1String(name));
    }
    std::unique_ptr<records::TStore> OpenStore(const QString& path) {
        base::TExpected<std::unique_ptr<records::TStore>> store = records::TStore::Open(path);
        EXPECT_TRUE(store.Ok()) << (store.Ok() ? "" : store.Error().Message);
        // A failed open records the store's message and returns null, so callers must check the
        // pointer before using it.
        return store.Ok() ? std::move(*store) : nullptr;
    }
    // QTemporaryDir is removed along with the fixture, so each test starts in a new, empty folder.
    QTemporaryDir folder;
};

} // namespace recordstests
