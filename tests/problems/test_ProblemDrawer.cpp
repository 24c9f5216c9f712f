#include "problems/ProblemDrawer.h"
#include "problems/ProblemSet.h"

#include "ProblemCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace {

using enum ProblemType;

const Difficulty Exact{Regroup::Any, {}, DivisionRule::Exact, false};

// Whole divisions over a range below 0 and far from it are each divisor
// over itself: counted, drawn evenly, refused by the count when a unique run
// asks for more and by a bound on results below their quotient 1.
TEST(ProblemDrawer, DivisionsFarBelowZeroAreEachDivisorOverItself) {
    TRandomSource random(DeterministicClock(31));
    TProblemDrawer wide(TestSettings(ptDivide, -1'000'000'000, -999'990'000), Exact, ".");
    ASSERT_EQ(RefusalOf(wide.Prepare(100, random)), "");
    EXPECT_EQ(wide.AdmissibleCount(), 10001);
    for (int i = 0; i < 100; ++i) {
        const Problem problem = wide.Draw(random).Value();
        EXPECT_EQ(problem.form.operands[0], problem.form.operands[1]) << problem.text;
        EXPECT_TRUE(Satisfies(problem.text, ptDivide, Exact)) << problem.text;
    }

    std::map<std::string, int> counts;
    const int perProblem = 40;
    TProblemDrawer narrow(TestSettings(ptDivide, -1000, -990), Exact, ".");
    ASSERT_EQ(RefusalOf(narrow.Prepare(11 * perProblem, random)), "");
    for (int i = 0; i < 11 * perProblem; ++i)
        ++counts[narrow.Draw(random)->text];
    EXPECT_EQ(counts.size(), 11u);
    EXPECT_LT(ChiSquare(counts, perProblem), ChiSquareBound(10));

    TProblemDrawer unique(TestSettings(ptDivide, -1'000'000'000, -999'990'000),
                          {Regroup::Any, {}, DivisionRule::Exact, true}, ".");
    EXPECT_EQ(RefusalOf(unique.Prepare(10002, random)), TooFewDistinct(10001, 10002));
    TProblemDrawer bounded(TestSettings(ptDivide, -1000, -990),
                           {Regroup::Any, 0, DivisionRule::Exact, false}, ".");
    EXPECT_EQ(RefusalOf(bounded.Prepare(5, random)), NoConditionsMet);
}

struct RareCase {
    const char* name;
    GenerationSettings settings;
    Difficulty difficulty;
};

// Conditions that only a few candidates in many meet: a run of many
// problems is refused before any is drawn, saying how rare they are; a
// short run is drawn, each problem meeting them.
TEST(ProblemDrawer, RareConditionsRefuseLongRunsUpFront) {
    const RareCase cases[] = {
        {"equal decimals",
         TestSettings(ptSubtract, 1, 100, DecimalMode::Fixed),
         {Regroup::Any, 0, DivisionRule::Any, false}},
        {"a wide range bounded",
         TestSettings(ptFourOpMix, 0, 2'147'483'647),
         {Regroup::None, 1000, DivisionRule::Exact, false}},
    };
    std::uint64_t seed = 60;
    for (const RareCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRandomSource random(DeterministicClock(seed++));
        TProblemDrawer many(c.settings, c.difficulty, ".");
        EXPECT_NE(RefusalOf(many.Prepare(MaxProblemCount, random)).find("很少"), std::string::npos);
        TProblemDrawer few(c.settings, c.difficulty, ".");
        ASSERT_EQ(RefusalOf(few.Prepare(3, random)), "");
        for (int i = 0; i < 3; ++i) {
            const Problem problem = few.Draw(random).Value();
            EXPECT_TRUE(Satisfies(problem.text, c.settings.problemType, c.difficulty))
                << problem.text;
        }
    }
}

// Finding out whether a long run can be drawn in time leaves the random
// source where a short run leaves it: the same seed gives the same problems.
TEST(ProblemDrawer, TheRunsLengthDoesNotChangeItsProblems) {
    const GenerationSettings settings = TestSettings(ptAdd, 1, 100, DecimalMode::Fixed);
    const Difficulty bounded{Regroup::Any, 60, DivisionRule::Any, false};
    TRandomSource a(DeterministicClock(7)), b(DeterministicClock(7));
    TProblemDrawer shortRun(settings, bounded, ".");
    TProblemDrawer longRun(settings, bounded, ".");
    ASSERT_EQ(RefusalOf(shortRun.Prepare(20, a)), "");
    ASSERT_EQ(RefusalOf(longRun.Prepare(20000, b)), "");
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(shortRun.Draw(a)->text, longRun.Draw(b)->text);
}

// A unique run with decimals that asks for more problems than there are
// is refused with how many there are: 20 numbers from 1.0 to 2.9 each side
// of "+".
TEST(ProblemDrawer, UniqueDecimalsSayHowManyThereAre) {
    TProblemRequest request;
    request.StartText = "1";
    request.EndText = "2";
    request.CountText = "1000";
    request.Type = ptAdd;
    request.Decimals = DecimalMode::Fixed;
    request.FixedPlaces = 1;
    request.Conditions.unique = true;
    TRandomSource random(DeterministicClock(12));
    const TDrawResult refused = DrawProblemSet(request, random, ".");
    ASSERT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Error().Code, base::TFailureCode::fcConditions);
    EXPECT_EQ(refused.Error().Message, TooFewDistinct(400, 1000));

    request.CountText = "400";
    const TDrawResult all = DrawProblemSet(request, random, ".");
    ASSERT_TRUE(all.Ok()) << all.Error().Message;
    EXPECT_EQ(all->Problems.size(), 400u);
}

} // namespace
