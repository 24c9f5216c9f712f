// A drawn problem set as a value: what it records of each problem, its fact
// keys, and that the draw is the drawer's own under the same seed.
#include "ProblemCheck.h"
#include "problems/Answers.h"
#include "problems/ProblemDrawer.h"
#include "problems/ProblemSet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The range is 1 to 50 and the seed is fixed at 11, so every draw from this request can be
// repeated.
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
    // Blanks are dropped, an empty bracketed box becomes the box mark, and a comma separator turns
    // into ".", so keys compare across locales.
    for (const auto& c : cases)
        EXPECT_EQ(FactKey(c.text, c.separator), c.key) << c.text;
    // The same problem under two locales has one key.
    EXPECT_EQ(FactKey("  0,25 + 1 =", ","), FactKey("  0.25 + 1 =", "."));
}

TEST(ProblemSet, RecordsEachProblemAsTheDrawerDrawsIt) {
    for (const bool answers : {false, true}) {
        const TProblemRequest request = Request(ProblemType::ptReverseSubtract, "40", answers);
        // The request's own seed feeds the deterministic clock, the same way the replay below is
        // seeded.
        TRandomSource random(DeterministicClock(*request.Seed));
        const TDrawResult drawn = DrawProblemSet(request, random, ".");
        ASSERT_TRUE(drawn.Ok()) << drawn.Error().Message;
        const TProblemSet& set = *drawn;
        EXPECT_EQ(set.Seed, request.Seed);
        EXPECT_EQ(set.Answers, answers);
        EXPECT_EQ(set.Settings.rangeTo, 50);
        ASSERT_EQ(set.Problems.size(), 40u);

        // A fresh source from the same seed replays the set's draw.
        TRandomSource again(DeterministicClock(*request.Seed));
        TProblemDrawer drawer(set.Settings, set.Conditions, ".");
        // Preparing for the same 40 problems first keeps the replay's draws in step with the
        // set's.
        ASSERT_TRUE(RefusalOf(drawer.Prepare(40, again)).empty());
        for (const TDrawnProblem& problem : set.Problems) {
            const Problem expected = drawer.Draw(again).Value();
            EXPECT_EQ(problem.Text, expected.text);
            EXPECT_EQ(problem.FactKey, FactKey(expected.text, "."));
            // Answer text is recorded only when answers were asked for; otherwise it stays empty.
            EXPECT_EQ(problem.Answer, answers ? AnswerText(expected.form, ".") : std::string());
        }
    }
}

TEST(ProblemSet, AKindWithoutOneAnswerGetsNoAnswers) {
    TRandomSource random(DeterministicClock(3));
    const TDrawResult drawn =
        DrawProblemSet(Request(ProblemType::ptDecompose, "5", true), random, ".");
    ASSERT_TRUE(drawn.Ok());
    // Answers were asked for, yet the set for ptDecompose records none, and every problem's answer
    // is empty.
    EXPECT_FALSE(drawn->Answers);
    for (const TDrawnProblem& problem : drawn->Problems)
        EXPECT_TRUE(problem.Answer.empty());
}

// Each refusal comes back as a failure with the code its caller shows it by,
// and a stop asked for ends the draw.
TEST(ProblemSet, ARefusedDrawIsAFailureWithItsCode) {
    using base::TFailureCode;
    struct Case {
        const char* name;
        void (*change)(TProblemRequest&);
        TFailureCode code;
        // Only the start of the message is compared, through starts_with, so the detail after it
        // may vary.
        const char* message; // the start of it
    } cases[] = {
        {"conditions", [](TProblemRequest& r) { r.Conditions.maxResult = 1; },
         TFailureCode::fcConditions, "在这个范围内没有符合条件的题目"},
        {"not a number", [](TProblemRequest& r) { r.CountText = "5x"; }, TFailureCode::fcNotANumber,
         "'5x' is not a valid integer value."},
        {"empty start", [](TProblemRequest& r) { r.StartText.clear(); }, TFailureCode::fcInput,
         "开始数字不能为空！"},
        {"places",
         [](TProblemRequest& r) {
             r.Decimals = DecimalMode::Fixed;
             // Sixteen places lies outside the allowed 1 to 15.
             r.FixedPlaces = 16;
         },
         TFailureCode::fcInput, "decimal places must lie from 1 to 15"},
        {"stopped", [](TProblemRequest& r) { r.Stopped = [] { return true; }; },
         TFailureCode::fcStopped, "stopped"},
    };
    for (const Case& c : cases) {
        // Each case changes one field of a valid five-problem addition request, so only that
        // change can cause the refusal.
        TProblemRequest request = Request(ProblemType::ptAdd, "5", false);
        c.change(request);
        TRandomSource random(DeterministicClock(3));
        const TDrawResult drawn = DrawProblemSet(request, random, ".");
        ASSERT_FALSE(drawn.Ok()) << c.name;
        EXPECT_EQ(drawn.Error().Code, c.code) << c.name;
        EXPECT_TRUE(drawn.Error().Message.starts_with(c.message)) << drawn.Error().Message;
    }
}

} // namespace
