// A round recorded in a real store file: the problems answered, marked
// right only when right the first time; the missed ones in the book.
#include "PracticeTests.h"

#include "practice/PracticeRecord.h"

#include <QTemporaryDir>

namespace {

using practice::TPracticeRound;
using practicetests::Sums;

// A fixed UTC moment is passed as the practice time, so the recorded sheet does not depend on the
// clock.
const QDateTime Practised(QDate(2026, 5, 4), QTime(16, 30), Qt::UTC);

class PracticeRecord : public testing::Test {
protected:
    // EXPECT rather than ASSERT because the helper returns a value; the null result on failure
    // makes the caller's ASSERT_TRUE(store) stop the test.
    std::unique_ptr<records::TStore> Store() {
        auto store = records::TStore::Open(folder.filePath(QStringLiteral("records.sqlite")));
        EXPECT_TRUE(store.Ok());
        return store.Ok() ? std::move(*store) : nullptr;
    }
    // Removed with the fixture, so each test opens a store file that did not exist before.
    QTemporaryDir folder;
};

// A wrong answer is the right one with "0" appended, e.g. "9" typed as "90".
void Answer(TPracticeRound& round, bool right) {
    const QString answer = QString::fromStdString(round.Current().Answer);
    round.Answer({right ? answer : answer + QStringLiteral("0"), {}});
}

TEST_F(PracticeRecord, RecordsWhatWasAnsweredAlreadyMarked) {
    TPracticeRound round(Sums(5), 4);
    // 1 right, 2 wrong, 3 right, then 2 comes back and is right; 4 wrong;
    // stopped before 5 and before 4 came back.
    Answer(round, true);
    Answer(round, false);
    Answer(round, true);
    // The loops answer right until the wanted problem comes up, so the steps hold whatever the
    // seed puts before a miss returns; the assertion below stops the test if the round got as far
    // as problem 5.
    while (round.CurrentIndex() != 1)
        Answer(round, true);
    Answer(round, true);
    while (round.CurrentIndex() != 3 || round.State(3) != practice::TProblemState::psWaiting)
        Answer(round, true);
    Answer(round, false);
    ASSERT_EQ(round.State(4), practice::TProblemState::psWaiting) << "the round went too far";

    auto store = Store();
    ASSERT_TRUE(store);
    const auto code = practice::RecordRound(*store, round, {QStringLiteral("小红"), std::nullopt},
                                            Practised, QStringLiteral("2.1"));
    ASSERT_TRUE(code.Ok()) << code.Error().Message;
    const auto sheet = store->Sheet(*code);
    ASSERT_TRUE(sheet.Ok());
    // Only the four problems asked are written; the fifth, never answered, is left out.
    ASSERT_EQ(sheet->Items.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(sheet->Items[i].Problem.toStdString(), round.Set().Problems[i].Text);
    EXPECT_EQ(sheet->Summary.Pupil, QStringLiteral("小红"));
    EXPECT_TRUE(sheet->Settings.value(QStringLiteral("practice")).toBool());
    ASSERT_EQ(sheet->Markings.size(), 1u);
    using records::TResult;
    // Problem 2 was later answered right but is still marked wrong, since only a first answer
    // counts.
    EXPECT_EQ(sheet->Markings[0].Results,
              (std::vector<TResult>{TResult::rsRight, TResult::rsWrong, TResult::rsRight,
                                    TResult::rsWrong}));
    EXPECT_EQ(sheet->Summary.Score, (records::TTally{2, 2, 0}));

    const auto book = store->Book({QStringLiteral("小红"), std::nullopt});
    ASSERT_TRUE(book.Ok());
    std::set<QString> missed;
    for (const records::TBookEntry& entry : book->Entries())
        missed.insert(entry.Problem);
    EXPECT_EQ(missed, (std::set<QString>{QString::fromStdString(round.Set().Problems[1].Text),
                                         QString::fromStdString(round.Set().Problems[3].Text)}));
}

TEST_F(PracticeRecord, RecordsNothingWhenNothingWasAnswered) {
    TPracticeRound round(Sums(3), 4);
    // "?" cannot be read, so the round still has nothing answered.
    round.Answer({QStringLiteral("?"), {}});
    auto store = Store();
    ASSERT_TRUE(store);
    const auto code = practice::RecordRound(*store, round, {QStringLiteral("小红"), std::nullopt},
                                            Practised, QStringLiteral("2.1"));
    ASSERT_TRUE(code.Ok());
    // Recording nothing is a success with an empty code, and no sheet is written.
    EXPECT_TRUE(code->isEmpty());
    const auto sheets = store->Sheets();
    ASSERT_TRUE(sheets.Ok());
    EXPECT_TRUE(sheets->empty());
}

} // namespace
