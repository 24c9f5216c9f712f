// A drawn problem set as a value: what it records of each problem, its fact
// keys, and that the draw is the drawer's own under the same seed.
#include "problems/Answers.h"
#include "problems/ProblemDrawer.h"
#include "problems/ProblemSet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TProblemRequest Request(ProblemType type, const char* count, bool answers) {
    TProblemRequest request;
    request.StartText = "1";
    request.EndText = "50";
    request.CountText = count;
    request.Type = type;
    request.Answers = answers;
    request.Seed = 11;
    return request;
}

TEST(ProblemSet, FactKeysDropBlanksKeepTheBoxAndOneSeparator) {
    const struct {
        const char* text;
        const char* separator;
        const char* key;
    } cases[] = {
        {"  12 + 3 =", ".", "12+3="},
        {"17", ".", "17"},
        {"  (          ) + 5 = 12", ".", "\u25A1+5=12"},
        {"  9 - (          ) = 4", ".", "9-\u25A1=4"},
        {"  1,5 \u00D7 2,25 =", ",", "1.5\u00D72.25="},
        {"  1.5 \u00F7 3 =", ".", "1.5\u00F73="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FactKey(c.text, c.separator), c.key) << c.text;
    // The same problem under two locales has one key.
    EXPECT_EQ(FactKey("  0,25 + 1 =", ","), FactKey("  0.25 + 1 =", "."));
}

TEST(ProblemSet, RecordsEachProblemAsTheDrawerDrawsIt) {
    for (const bool answers : {false, true}) {
        const TProblemRequest request = Request(ProblemType::ptReverseSubtract, "40", answers);
        TRandomSource random(DeterministicClock(*request.Seed));
        const TDrawResult drawn = DrawProblemSet(request, random, ".");
        ASSERT_TRUE(drawn.Ok()) << drawn.Message;
        const TProblemSet& set = drawn.Set;
        EXPECT_EQ(set.Seed, request.Seed);
        EXPECT_EQ(set.Answers, answers);
        EXPECT_EQ(set.Settings.rangeTo, 50);
        ASSERT_EQ(set.Problems.size(), 40u);

        TRandomSource again(DeterministicClock(*request.Seed));
        TProblemDrawer drawer(set.Settings, set.Conditions, ".");
        ASSERT_TRUE(drawer.Prepare(40, again).empty());
        for (const TDrawnProblem& problem : set.Problems) {
            const Problem expected = drawer.Draw(again);
            EXPECT_EQ(problem.Text, expected.text);
            EXPECT_EQ(problem.FactKey, FactKey(expected.text, "."));
            EXPECT_EQ(problem.Answer, answers ? AnswerText(expected.form, ".") : std::string());
        }
    }
}

TEST(ProblemSet, AKindWithoutOneAnswerGetsNoAnswers) {
    TRandomSource random(DeterministicClock(3));
    const TDrawResult drawn =
        DrawProblemSet(Request(ProblemType::ptDecompose, "5", true), random, ".");
    ASSERT_TRUE(drawn.Ok());
    EXPECT_FALSE(drawn.Set.Answers);
    for (const TDrawnProblem& problem : drawn.Set.Problems)
        EXPECT_TRUE(problem.Answer.empty());
}

TEST(ProblemSet, ARefusedDrawHoldsNoProblems) {
    TProblemRequest request = Request(ProblemType::ptAdd, "5", false);
    request.Conditions.maxResult = 1; // 1 + 1 is already 2
    TRandomSource random(DeterministicClock(3));
    const TDrawResult drawn = DrawProblemSet(request, random, ".");
    EXPECT_EQ(drawn.Error, TGenerateError::geConditions);
    EXPECT_FALSE(drawn.Message.empty());
    EXPECT_TRUE(drawn.Set.Problems.empty());
}

} // namespace
