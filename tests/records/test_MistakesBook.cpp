// The mistakes book: facts move through the steps of the schedule as their
// marks say, over simulated days, both as a value and read from a store of
// sheets made and marked on those days.
#include "StoreTests.h"

#include "records/MistakesBook.h"
#include "records/Review.h"

using namespace recordstests;
using records::TBookEntry;
using records::TFactMark;
using records::TMistakesBook;
using records::TResult;

namespace {

const QDate Start(2026, 3, 2);

// One mark of the history: on day `day` after Start, right or missed.
struct TStepMark {
    int Day;
    bool Right;
};

// After the marks: in the book at `Step`, due `Due` days after Start; a
// step of -1 says it is not in the book.
struct TExpectedPlace {
    int Step;
    int Due;
};

TFactMark MarkOf(const TStepMark& mark) {
    return {QStringLiteral("8+7="),  1,         QStringLiteral("  8 + 7 ="), QStringLiteral("15"),
            Start.addDays(mark.Day), mark.Right};
}

} // namespace

TEST(MistakesBook, FactsMoveThroughTheScheduleAsMarked) {
    const struct {
        const char* what;
        std::vector<TStepMark> marks;
        TExpectedPlace place;
    } cases[] = {
        {"right while not in the book", {{0, true}}, {-1, 0}},
        {"a miss is due at once", {{3, false}}, {0, 3}},
        {"right on the same day", {{0, false}, {0, true}}, {1, 1}},
        {"up the steps when due", {{0, false}, {0, true}, {1, true}, {4, true}}, {3, 11}},
        {"at the last step", {{0, false}, {0, true}, {1, true}, {4, true}, {11, true}}, {4, 25}},
        {"learnt", {{0, false}, {0, true}, {1, true}, {4, true}, {11, true}, {25, true}}, {-1, 0}},
        {"right before due counts the same", {{0, false}, {0, true}, {0, true}}, {2, 3}},
        {"missed at a high step goes back", {{0, false}, {0, true}, {1, true}, {6, false}}, {0, 6}},
        {"back to the start after a miss",
         {{0, false}, {0, true}, {1, true}, {4, true}, {11, true}, {20, false}, {21, true}},
         {1, 22}},
    };
    for (const auto& c : cases) {
        TMistakesBook book;
        for (const TStepMark& mark : c.marks)
            book.Apply(MarkOf(mark));
        const std::vector<TBookEntry> entries = book.Entries();
        if (c.place.Step < 0) {
            EXPECT_TRUE(entries.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(entries.size(), 1u) << c.what;
        EXPECT_EQ(entries[0].Step, c.place.Step) << c.what;
        EXPECT_EQ(entries[0].Due, Start.addDays(c.place.Due)) << c.what;
    }
}

TEST(MistakesBook, DueFactsAreThoseUpToTodayEarliestFirst) {
    TMistakesBook book;
    const auto miss = [&](const char* fact, int day) {
        book.Apply({QString::fromUtf8(fact), 1, {}, {}, Start.addDays(day), false});
    };
    miss("9+9=", 2);
    miss("3+4=", 0);
    miss("5+5=", 5);
    miss("1+8=", 0);
    book.Apply({QStringLiteral("5+5="), 1, {}, {}, Start.addDays(5), true}); // due on day 6
    const auto keys = [](const std::vector<TBookEntry>& entries) {
        QStringList found;
        for (const TBookEntry& entry : entries)
            found << entry.FactKey;
        return found;
    };
    EXPECT_EQ(keys(book.Due(Start.addDays(-1))), QStringList());
    EXPECT_EQ(keys(book.Due(Start.addDays(2))), (QStringList{"1+8=", "3+4=", "9+9="}));
    EXPECT_EQ(keys(book.Due(Start.addDays(6))), (QStringList{"1+8=", "3+4=", "9+9=", "5+5="}));
    EXPECT_EQ(book.Entries().size(), 4u);
}

namespace {

// A sheet of the given facts (text "a+b=") made on `made`.
records::TNewSheet SheetOfFacts(const QString& pupil, const QDateTime& made,
                                const QStringList& facts) {
    records::TNewSheet sheet;
    sheet.Pupil = {pupil, {}};
    sheet.Made = made;
    sheet.Kind = 1;
    sheet.Program = QStringLiteral("test");
    int number = 0;
    for (const QString& fact : facts)
        sheet.Items.push_back({++number, QStringLiteral("  ") + fact, QString(), fact, 1});
    return sheet;
}

} // namespace

TEST_F(StoreTest, TheBookIsReadFromTheCurrentMarksDayByDayInThePupilsTimeZone) {
    auto store = OpenStore(File());
    ASSERT_TRUE(store);
    records::TClock clock;
    clock.Zone = QTimeZone("Asia/Shanghai");
    store->SetClock(clock);
    // 17:00 UTC is 01:00 of the next day in Shanghai: the sheets count on
    // 3 March, 4 March and 5 March.
    const QDateTime first(QDate(2026, 3, 2), QTime(17, 0), Qt::UTC);
    const auto record = [&](const QString& pupil, int day, const QStringList& facts,
                            const std::vector<TResult>& results) {
        const records::TNewSheet sheet = SheetOfFacts(pupil, first.addDays(day), facts);
        const auto codes = store->Record(std::span(&sheet, 1));
        ASSERT_TRUE(codes.Ok());
        if (!results.empty()) {
            ASSERT_TRUE(store->Mark(codes->front(), results, first.addDays(day + 1)).Ok());
        }
    };
    using enum TResult;
    // Day 0: 8+7 wrong, 7+8 right (another fact), 6+6 blank and right on
    // one sheet (a miss), 2+2 wrong then marked again right.
    record("小明", 0, {"8+7=", "7+8=", "6+6=", "6+6="}, {rsWrong, rsRight, rsBlank, rsRight});
    record("小明", 0, {"2+2="}, {rsWrong});
    // Day 1: 8+7 right (step 1, due day 2); an unmarked sheet counts nothing.
    record("小明", 1, {"8+7=", "6+6="}, {rsRight, rsWrong});
    record("小明", 1, {"8+7="}, {});
    // Another pupil's miss stays theirs.
    record("小红", 1, {"9+1="}, {rsWrong});
    const auto codes = store->Sheets(QStringLiteral("小明"));
    ASSERT_TRUE(codes.Ok());
    for (const auto& summary : *codes)
        if (summary.Count == 1 && summary.Score && summary.Score->Wrong == 1) {
            ASSERT_TRUE(store->Mark(summary.Code, {rsRight}, first.addDays(3)).Ok());
        }

    const auto book = store->Book({QStringLiteral("小明"), {}});
    ASSERT_TRUE(book.Ok()) << book.Error().Message;
    const QDate third(2026, 3, 3);
    const std::vector<TBookEntry> entries = book->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].FactKey, "6+6=");
    EXPECT_EQ(entries[0].Step, 0);
    EXPECT_EQ(entries[0].Due, third.addDays(1));
    EXPECT_EQ(entries[0].Misses, 2);
    EXPECT_EQ(entries[1].FactKey, "8+7=");
    EXPECT_EQ(entries[1].Step, 1);
    EXPECT_EQ(entries[1].Due, third.addDays(2));
    EXPECT_EQ(entries[1].Problem, "  8+7=");
    EXPECT_EQ(book->Due(third.addDays(1)).size(), 1u);
    EXPECT_FALSE(store->Book({QStringLiteral("小刚"), {}}).Ok());

    // The facts missed most in the current marks: each miss on a sheet
    // counts, a miss marked again right does not.
    using TMissed = std::vector<records::TMissedFact>;
    const auto missed = store->MostMissed({QStringLiteral("小明"), {}}, 10);
    ASSERT_TRUE(missed.Ok());
    EXPECT_EQ(*missed, (TMissed{{"6+6=", "  6+6=", 2}, {"8+7=", "  8+7=", 1}}));
    EXPECT_EQ(*store->MostMissed({QStringLiteral("小明"), {}}, 1),
              (TMissed{{"6+6=", "  6+6=", 2}}));
}

TEST(ReviewProblems, TakeTheShareOfTheEarliestDueFactsThatFitTheSheet) {
    TMistakesBook book;
    const auto miss = [&](const char* fact, int day) {
        book.Apply({QString::fromUtf8(fact), 1, {}, {}, Start.addDays(day), false});
    };
    miss("9+9=", 3);  // fits, due last
    miss("30+4=", 0); // out of the range
    miss("3+4=", 1);  // fits
    miss("8-1=", 0);  // another kind
    miss("6+6=", 2);  // fits
    const std::vector<TBookEntry> due = book.Due(Start.addDays(3));
    TProblemRequest request;
    request.StartText = "1";
    request.EndText = "20";
    request.Type = ProblemType::ptAdd;
    const auto keys = [&](int count, int percent) {
        request.CountText = std::to_string(count);
        std::vector<std::string> found;
        for (const TDrawnProblem& problem : records::ReviewProblems(due, request, percent, "."))
            found.push_back(problem.FactKey);
        return found;
    };
    using TKeys = std::vector<std::string>;
    EXPECT_EQ(keys(10, 25), (TKeys{"3+4=", "6+6="}));         // 2.5: 2
    EXPECT_EQ(keys(12, 25), (TKeys{"3+4=", "6+6=", "9+9="})); // 3
    EXPECT_EQ(keys(20, 50), (TKeys{"3+4=", "6+6=", "9+9="})); // fewer due than the share
    EXPECT_EQ(keys(3, 25), TKeys{});
    EXPECT_EQ(keys(10, 0), TKeys{});
    request.StartText = "x"; // the draw refuses it and says why
    EXPECT_EQ(keys(10, 50), TKeys{});
}
