// Problems asked again from their fact keys: every drawn problem comes back
// from its key as it was written, fits the settings it was drawn under, and
// a sheet whose settings could not draw it refuses it; problems given with a
// request take the place of drawn ones without changing the others.
#include "ProblemCheck.h"

#include "problems/FactProblems.h"
#include "problems/Generators.h"
#include "problems/ProblemSet.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using enum ProblemType;

// Builds a key with the comma as decimal separator, the same one the draws below use, so a drawn
// text's key and the key of a problem asked again can be compared directly.
std::string KeyOf(const std::string& text) {
    return FactKey(text, ",");
}

} // namespace

// For every problem type under four range and decimal settings, draws 40 problems, then asks for
// each again by its key in two ways: with the full settings and another separator, and with only
// the type and the drawing separator.
TEST(ProblemOfFact, GivesBackEveryDrawnProblemAsWritten) {
    const struct {
        std::int32_t from, to;
        DecimalMode decimals;
    } settingsCases[] = {{1, 100, DecimalMode::None},
                         {-20, 20, DecimalMode::None},
                         {0, 10, DecimalMode::Fixed},
                         {-5, 30, DecimalMode::UpTo}};
    // The seed grows across every type and settings pair, so each loop gets its own fixed
    // sequence, and a failure repeats on every run.
    std::uint64_t seed = 3;
    for (int type = 0; type < ProblemTypeCount; ++type)
        for (const auto& c : settingsCases) {
            const GenerationSettings settings =
                TestSettings(static_cast<ProblemType>(type), c.from, c.to, c.decimals);
            TRandomSource random(DeterministicClock(seed++));
            for (int i = 0; i < 40; ++i) {
                // Drawn with one separator, asked again with another.
                const Problem drawn = DrawProblem(settings, random, ",");
                const std::string key = KeyOf(drawn.text);
                SCOPED_TRACE(std::to_string(type) + ": " + drawn.text);
                // Asked with "." the text may show a different decimal separator than the drawn
                // one, so only its key is compared here, not its text.
                const auto again = ProblemOfFact(key, settings, Difficulty{}, ".");
                ASSERT_TRUE(again);
                EXPECT_EQ(FactKey(again->Text, "."), key);
                EXPECT_EQ(again->FactKey, key);
                // The type-only overload takes no Difficulty, and with the drawing separator it
                // must give back the text and the form field for field.
                const auto same = ProblemOfFact(key, settings.problemType, ",");
                ASSERT_TRUE(same);
                EXPECT_EQ(same->Text, drawn.text);
                EXPECT_EQ(same->Form.box, drawn.form.box);
                EXPECT_EQ(same->Form.operandCount, drawn.form.operandCount);
                // Operands are compared only up to operandCount; entries past it are left
                // unchecked.
                for (int k = 0; k < drawn.form.operandCount; ++k)
                    EXPECT_EQ(same->Form.operands[static_cast<std::size_t>(k)],
                              drawn.form.operands[static_cast<std::size_t>(k)]);
                EXPECT_EQ(same->Form.equals, drawn.form.equals);
            }
        }
}

TEST(ProblemOfFact, RefusesWhatTheSheetCouldNotDraw) {
    // Each Difficulty changes one field from its default, so each case below tests one condition
    // at a time.
    Difficulty noCarry;
    noCarry.regroup = Regroup::None;
    Difficulty exact;
    exact.division = DivisionRule::Exact;
    Difficulty small;
    small.maxResult = 20;
    // Each case holds a key, the sheet it is asked under, the extra conditions, and whether
    // ProblemOfFact must find it; a found problem must also keep its key and pass Satisfies on its
    // own text.
    const struct {
        const char* key;
        GenerationSettings settings;
        Difficulty conditions;
        bool fits;
    } cases[] = {
        {"8+7=", TestSettings(ptAdd, 1, 20), {}, true},
        {"8+7=", TestSettings(ptSubtract, 1, 20), {}, false},   // another kind
        {"8+7=", TestSettings(ptAdd, 8, 20), {}, false},        // 7 below the range
        {"8+27=", TestSettings(ptAdd, 1, 20), {}, false},       // 27 above it
        {"8+7=", TestSettings(ptAdd, 1, 20), noCarry, false},   // carries
        {"12+7=", TestSettings(ptAdd, 1, 20), noCarry, true},   // does not
        {"18+7=", TestSettings(ptAdd, 1, 20), small, false},    // 25 above 20
        {"3-5=", TestSettings(ptSubtract, 1, 20), {}, false},   // below zero
        {"15÷4=", TestSettings(ptDivide, 1, 20), exact, false}, // a remainder
        {"16÷4=", TestSettings(ptDivide, 1, 20), exact, true},  //
        {"8÷0=", TestSettings(ptDivide, 0, 20), {}, false},     // no divisor 0
        {"8.5+7=", TestSettings(ptAdd, 1, 20), {}, false},      // decimals not asked
        {"8.5+7.25=", TestSettings(ptAdd, 1, 20, DecimalMode::UpTo), {}, true},
        {"8.5+7.25=", TestSettings(ptAdd, 1, 20, DecimalMode::Fixed), {}, false}, // 2 places
        {"8.50+7.25=", TestSettings(ptAdd, 1, 20, DecimalMode::Fixed), {}, true},
        {"□+5=12", TestSettings(ptReverseAdd, 1, 20), {}, true},
        {"12-□=5", TestSettings(ptReverseSubtract, 1, 20), {}, true},
        {"□+5=12", TestSettings(ptReverseSubtract, 1, 20), {}, false},
        {"9-4-2=", TestSettings(ptChainSubtract, 3, 20), {}, true},  // the last from 0 up
        {"9-4-6=", TestSettings(ptChainSubtract, 1, 20), {}, false}, // below zero
        {"3+9-4=", TestSettings(ptAddSubMix, 1, 20), {}, true},
        {"9÷3×4=", TestSettings(ptFourOpMix, 1, 20), {}, true},
        {"9÷3×4=", TestSettings(ptAddSubMix, 1, 20), {}, false},
        {"-4+3=", TestSettings(ptAdd, -5, 5), {}, true},
        {"17", TestSettings(ptDecompose, 1, 20), {}, true},
        {"17", TestSettings(ptDecompose, 1, 10), {}, false},
        {"8+x=", TestSettings(ptAdd, 1, 20), {}, false},
        {"", TestSettings(ptAdd, 1, 20), {}, false},
    };
    for (const auto& c : cases) {
        // Asked with "." as separator, which is the one the decimal keys such as "8.5+7=" are
        // written with.
        const auto found = ProblemOfFact(c.key, c.settings, c.conditions, ".");
        EXPECT_EQ(found.has_value(), c.fits)
            << c.key << " as type " << static_cast<int>(c.settings.problemType);
        if (found) {
            EXPECT_EQ(found->FactKey, c.key);
            // Satisfies checks the returned text again, so a problem that is accepted but does not
            // meet the conditions still fails here.
            EXPECT_TRUE(Satisfies(found->Text, c.settings.problemType, c.conditions))
                << found->Text;
        }
    }
}

namespace {

// Range 1 to 9 and the count are given as text, and no Conditions are set, so they keep their
// defaults.
TProblemRequest AddRequest(int count, std::uint64_t seed) {
    TProblemRequest request;
    request.StartText = "1";
    request.EndText = "9";
    request.CountText = std::to_string(count);
    request.Type = ptAdd;
    request.Seed = seed;
    return request;
}

// On an unknown key the failure is recorded, and a default problem is returned so the test can
// carry on.
TDrawnProblem Given(const char* key) {
    std::optional<TDrawnProblem> problem = ProblemOfFact(key, ptAdd, ".");
    EXPECT_TRUE(problem);
    return problem.value_or(TDrawnProblem{});
}

// The seed is dereferenced, so the request must carry one; AddRequest always sets it. A failed
// draw gives an empty set after recording the failure.
TProblemSet Draw(const TProblemRequest& request) {
    TRandomSource random(DeterministicClock(*request.Seed));
    TDrawResult drawn = DrawProblemSet(request, random, ".");
    EXPECT_TRUE(drawn.Ok());
    return drawn.Ok() ? std::move(drawn).Value() : TProblemSet{};
}

} // namespace

// For 20 seeds, a 12-problem sheet is drawn with and without three included problems under the
// same seed; the sizes must match, every position not marked Included must keep the plain sheet's
// text, and the same request must give the same sheet again.
TEST(IncludedProblems, TakeThePlaceOfDrawnOnesAndLeaveTheOthersAsDrawn) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const TProblemSet plain = Draw(AddRequest(12, seed));
        TProblemRequest request = AddRequest(12, seed);
        request.Included = {Given("8+7="), Given("3+9="), Given("6+6=")};
        const TProblemSet set = Draw(request);
        ASSERT_EQ(set.Problems.size(), plain.Problems.size());
        // A multiset, so an included key that came out twice or not at all makes the comparison
        // below fail.
        std::multiset<std::string> included;
        for (std::size_t i = 0; i < set.Problems.size(); ++i) {
            if (set.Problems[i].Included)
                included.insert(set.Problems[i].FactKey);
            else
                EXPECT_EQ(set.Problems[i].Text, plain.Problems[i].Text);
        }
        EXPECT_EQ(included, (std::multiset<std::string>{"8+7=", "3+9=", "6+6="}));
        // The same seed, the same sheet.
        const TProblemSet again = Draw(request);
        for (std::size_t i = 0; i < set.Problems.size(); ++i)
            EXPECT_EQ(again.Problems[i].Text, set.Problems[i].Text);
    }
}

// The unique condition must hold even when the included keys would otherwise repeat drawn ones,
// and all four included problems must still be on the sheet.
TEST(IncludedProblems, KeepASetWithoutRepeatsWithoutRepeats) {
    // 1..9 + 1..9 has 81 problems: 60 of them drawn without repeats often
    // hold the included ones too.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        TProblemRequest request = AddRequest(60, seed);
        request.Conditions.unique = true;
        request.Included = {Given("8+7="), Given("3+9="), Given("6+6="), Given("1+1=")};
        const TProblemSet set = Draw(request);
        std::set<std::string> keys;
        int included = 0;
        for (const TDrawnProblem& problem : set.Problems) {
            // insert gives second == false when the key is already in the set, which marks a
            // repeat.
            EXPECT_TRUE(keys.insert(problem.FactKey).second) << problem.FactKey;
            included += problem.Included ? 1 : 0;
        }
        EXPECT_EQ(set.Problems.size(), 60u);
        EXPECT_EQ(included, 4);
    }
}

// With a count of 2 and three problems included, the sheet holds exactly two, both of them
// included; which two is not checked.
TEST(IncludedProblems, NeverMoreThanTheCount) {
    TProblemRequest request = AddRequest(2, 5);
    request.Included = {Given("8+7="), Given("3+9="), Given("6+6=")};
    const TProblemSet set = Draw(request);
    ASSERT_EQ(set.Problems.size(), 2u);
    EXPECT_TRUE(set.Problems[0].Included && set.Problems[1].Included);
}
