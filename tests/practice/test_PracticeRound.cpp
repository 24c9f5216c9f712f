// A round hands out the set's problems in order, brings a missed one back
// a few problems later until it is answered right, and sums the round up.
#include "PracticeTests.h"

#include "practice/PracticeRound.h"

#include <set>

namespace {

using practice::TPracticeRound;
using practice::TTypedAnswer;
using practice::TVerdict;
using practicetests::Sums;

TTypedAnswer Right(const TPracticeRound& round) {
    return {QString::fromStdString(round.Current().Answer), {}};
}

// Appending "1" gives a different readable number, e.g. "12" becomes "121".
TTypedAnswer Wrong(const TPracticeRound& round) {
    return {QString::fromStdString(round.Current().Answer) + QStringLiteral("1"), {}};
}

// The place, counted in problems asked after the miss, where the first
// problem comes back when missed once in a round of `count`.
int ComesBackAfter(int count, std::uint64_t seed) {
    TPracticeRound round(Sums(count), seed);
    EXPECT_EQ(round.Answer(Wrong(round)).Verdict, TVerdict::vdWrong);
    // asked is 1 for the first problem after the miss, and every other problem is answered right,
    // so index 0 is the only one requeued; -1 means the round ended without it coming back.
    for (int asked = 1; !round.Finished(); ++asked) {
        if (round.CurrentIndex() == 0)
            return asked;
        EXPECT_EQ(round.Answer(Right(round)).Verdict, TVerdict::vdRight);
    }
    return -1;
}

// Over 30 seeds each gap stays within the requeue bounds, a repeated seed gives the same gap, and
// together the seeds reach each of 2, 3 and 4.
TEST(PracticeRound, AMissComesBackTwoToFourProblemsLaterByTheSeed) {
    std::set<int> gaps;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        const int gap = ComesBackAfter(10, seed);
        EXPECT_GE(gap, practice::MinRequeueGap) << seed;
        EXPECT_LE(gap, practice::MaxRequeueGap) << seed;
        EXPECT_EQ(ComesBackAfter(10, seed), gap) << "the same seed, the same place";
        gaps.insert(gap);
    }
    EXPECT_EQ(gaps, (std::set<int>{2, 3, 4}));
}

TEST(PracticeRound, AMissNearTheEndComesNextWhenTooFewAreLeft) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        // With one problem there is nothing else to ask, so the miss comes straight back at 1,
        // below MinRequeueGap; with two, at most the other problem comes between.
        EXPECT_EQ(ComesBackAfter(1, seed), 1) << seed;
        EXPECT_LE(ComesBackAfter(2, seed), 2) << seed;
    }
}

TEST(PracticeRound, AnUnreadableAnswerAsksTheSameProblemAgain) {
    TPracticeRound round(Sums(3), 5);
    // Empty, blank, letters and a fraction: none counts as an answer, so the position, total and
    // current problem stay as they were and the problem is still waiting.
    for (const char* typed : {"", "  ", "abc", "1/2"}) {
        EXPECT_EQ(round.Answer({QString::fromUtf8(typed), {}}).Verdict, TVerdict::vdUnreadable);
        EXPECT_EQ(round.CurrentIndex(), 0);
        EXPECT_EQ(round.Position(), 1);
        EXPECT_EQ(round.Total(), 3);
    }
    EXPECT_EQ(round.State(0), practice::TProblemState::psWaiting);
}

TEST(PracticeRound, CountsAMissAsAProblemMoreUntilItIsAnsweredRight) {
    TPracticeRound round(Sums(5), 3);
    const practice::TCheck missed = round.Answer(Wrong(round));
    EXPECT_EQ(missed.Verdict, TVerdict::vdWrong);
    // A wrong answer's check carries the right answer to show.
    EXPECT_EQ(missed.Answer, QString::fromStdString(round.Set().Problems[0].Answer));
    EXPECT_EQ(round.Position(), 2);
    // Each miss adds one problem to ask: 5 problems and one miss give 6, and the second miss below
    // gives 7.
    EXPECT_EQ(round.Total(), 6);
    // Missed again when it comes back: back once more.
    while (round.CurrentIndex() != 0)
        round.Answer(Right(round));
    round.Answer(Wrong(round));
    EXPECT_EQ(round.Total(), 7);
    while (!round.Finished())
        round.Answer(Right(round));
    // Position is the 1-based number of the next problem, so after all 7 asks it stands at 8.
    EXPECT_EQ(round.Position(), 8);
    EXPECT_EQ(round.State(0), practice::TProblemState::psRightLater);
    EXPECT_EQ(round.State(1), practice::TProblemState::psRightFirstTime);
}

TEST(PracticeRound, SumsUpTheRoundWithTheTimeWhenTimed) {
    std::chrono::milliseconds now{1000};
    // The clock lambda reads now by reference, so the test moves time by changing it.
    TPracticeRound round(Sums(6), 9, [&now] { return now; });
    // Problems 2 and 4 missed when first asked, everything else right; a
    // second an answer.
    while (!round.Finished()) {
        now += std::chrono::milliseconds(1000);
        const int index = round.CurrentIndex();
        // Problems 2 and 4 are missed only while still waiting, so they are answered right when
        // they come back.
        const bool miss =
            (index == 1 || index == 3) && round.State(index) == practice::TProblemState::psWaiting;
        round.Answer(miss ? Wrong(round) : Right(round));
    }
    now += std::chrono::milliseconds(60000); // the summary read a minute later
    const practice::TPracticeSummary summary = round.Summary();
    // Answered counts the six problems, not the eight answers given.
    EXPECT_EQ(summary.RightFirstTime, 4);
    EXPECT_EQ(summary.RightLater, 2);
    EXPECT_EQ(summary.Answered, 6);
    ASSERT_EQ(summary.ToPractise.size(), 2u);
    EXPECT_EQ(summary.ToPractise[0].Text, round.Set().Problems[1].Text);
    EXPECT_EQ(summary.ToPractise[1].Text, round.Set().Problems[3].Text);
    // Timed from construction at 1000 ms to the last answer at 9000 ms: eight answers a second
    // apart give 8000 ms, and the minute before the summary is not counted.
    EXPECT_EQ(summary.Time, std::chrono::milliseconds(8 * 1000));
    // Without a clock the summary has no time.
    EXPECT_FALSE(TPracticeRound(Sums(2), 9).Summary().Time.has_value());

    // The missed set keeps the two problems in set order along with the round's settings.
    const TProblemSet again = round.MissedSet();
    ASSERT_EQ(again.Problems.size(), 2u);
    EXPECT_EQ(again.Problems[1].Text, round.Set().Problems[3].Text);
    EXPECT_EQ(again.Settings.problemType, ProblemType::ptAdd);
}

TEST(PracticeRound, AStoppedRoundCountsWhatWasAnswered) {
    std::chrono::milliseconds now{0};
    TPracticeRound round(Sums(5), 2, [&now] { return now; });
    round.Answer(Wrong(round));
    round.Answer(Right(round));
    now = std::chrono::milliseconds(2500);
    const practice::TPracticeSummary summary = round.Summary();
    EXPECT_EQ(summary.Answered, 2);
    // The first problem was missed and the round stopped before it came back, so it counts as
    // answered but as neither right first time nor right later.
    EXPECT_EQ(summary.RightFirstTime, 1);
    EXPECT_EQ(summary.RightLater, 0);
    EXPECT_EQ(summary.ToPractise.size(), 1u);
    // For an unfinished round the time runs from the start at 0 to the summary's reading at 2500
    // ms.
    EXPECT_EQ(summary.Time, std::chrono::milliseconds(2500));
}

TEST(PracticeRound, ADecompositionBelowZeroCannotBePractised) {
    const struct {
        const char* from;
        bool practicable;
    } cases[] = {{"-5", false}, {"0", true}};
    for (const auto& c : cases) {
        TProblemRequest request;
        request.StartText = c.from;
        // A range from -5 to -1 lies below zero and is refused; 0 to 9 can be practised.
        request.EndText = c.practicable ? "9" : "-1";
        request.CountText = "30";
        // Seed 3 makes the draw repeatable.
        TRandomSource random(DeterministicClock(3));
        const TDrawResult drawn = DrawProblemSet(request, random, ".");
        ASSERT_TRUE(drawn.Ok());
        const base::TExpected<void> practicable = practice::CanPractise(*drawn);
        EXPECT_EQ(practicable.Ok(), c.practicable) << c.from;
        if (!practicable) {
            // A refusal is an input failure.
            EXPECT_EQ(practicable.Error().Code, base::TFailureCode::fcInput);
        }
    }
    EXPECT_TRUE(practice::CanPractise(Sums(3)).Ok());
}

} // namespace
