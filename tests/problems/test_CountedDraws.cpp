#include "problems/ColumnDraw.h"
#include "problems/ExactMixedDraw.h"
#include "problems/Generators.h"
#include "problems/ProblemDrawer.h"

#include "ProblemCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

using enum ProblemType;

GenerationSettings Settings(ProblemType type, std::int32_t from, std::int32_t to) {
    GenerationSettings settings;
    settings.problemType = type;
    settings.rangeFrom = from;
    settings.rangeTo = to;
    return settings;
}

bool ThreeOperands(ProblemType type) {
    return type == ptChainAdd || type == ptChainSubtract || type == ptAddSubMix ||
           type == ptMulDivMix || type == ptFourOpMix;
}

// The orders the generator of the type keeps for whole operands a, b, c.
bool GeneratorOrder(ProblemType type, int variant, std::int64_t a, std::int64_t b, std::int64_t c) {
    switch (type) {
    case ptAdd:
    case ptChainAdd:
        return true;
    case ptChainSubtract:
        return a >= b && c <= a - b;
    case ptMulDivMix:
        return a >= b && b != 0;
    case ptDivide:
        return b != 0 && (a == 0 || a >= b);
    case ptFourOpMix:
        return a >= b && (b != 0 || !(variant & VariantMultiplicative));
    default:
        return a >= b;
    }
}

std::string TextOf(ProblemType type, int variant, std::int64_t a, std::int64_t b, std::int64_t c) {
    return ComposeProblem(type, variant, WholeOperand(a), WholeOperand(b), WholeOperand(c)).text;
}

// Every problem of one form the generator can make from whole operands of
// the range that meets the conditions, by the tests' own evaluation.
std::set<std::string> Admissible(ProblemType type, int variant, std::int32_t lo, std::int32_t hi,
                                 const Difficulty& difficulty) {
    std::set<std::string> texts;
    const std::int64_t cFrom = ThreeOperands(type) ? lo : 0, cTo = ThreeOperands(type) ? hi : 0;
    for (std::int64_t a = lo; a <= hi; ++a)
        for (std::int64_t b = lo; b <= hi; ++b)
            for (std::int64_t c = cFrom; c <= cTo; ++c)
                if (GeneratorOrder(type, variant, a, b, c)) {
                    const std::string text = TextOf(type, variant, a, b, c);
                    if (Satisfies(text, type, difficulty))
                        texts.insert(text);
                }
    return texts;
}

int FormCount(ProblemType type) {
    if (type == ptFourOpMix)
        return 4;
    return type == ptAddSubMix || type == ptMulDivMix || type == ptReverseAdd ||
                   type == ptReverseSubtract
               ? 2
               : 1;
}

// ---- The column count against every problem, worked out one by one ----

struct ColumnCase {
    ProblemType type;
    std::int32_t from;
    std::int32_t to;
    std::optional<std::int64_t> maxResult;
};

// The count of each form equals the number of admissible problems, and the
// triples by index are exactly those problems, each once: ranges from 0 and
// from inside a decade, bounds on results that cut a column, none.
TEST(ColumnDraw, CountsAndListsExactlyTheProblemsWithoutCarryOrBorrow) {
    const ColumnCase cases[] = {
        {ptAdd, 0, 120, {}},
        {ptAdd, 37, 180, 200},
        {ptSubtract, 0, 120, {}},
        {ptSubtract, 23, 175, 75},
        {ptChainAdd, 0, 22, {}},
        {ptChainAdd, 13, 38, 77},
        {ptChainSubtract, 0, 22, {}},
        {ptChainSubtract, 8, 36, 25},
        {ptAddSubMix, 0, 22, {}},
        {ptAddSubMix, 5, 31, 48},
        {ptReverseAdd, 0, 120, {}},
        {ptReverseAdd, 14, 170, 139},
        {ptReverseSubtract, 0, 120, {}},
        {ptReverseSubtract, 14, 170, 120},
        {ptReverseSubtract, 0, 99, -1},
    };
    for (const ColumnCase& c : cases) {
        const Difficulty difficulty{Regroup::None, c.maxResult, DivisionRule::Any, false};
        const std::vector<TColumnRule> rules = NoRegroupRules(c.type);
        ASSERT_EQ(static_cast<int>(rules.size()), FormCount(c.type));
        for (int variant = 0; variant < FormCount(c.type); ++variant) {
            SCOPED_TRACE("type " + std::to_string(static_cast<int>(c.type)) + " form " +
                         std::to_string(variant) + " from " + std::to_string(c.from) + " to " +
                         std::to_string(c.to));
            const std::set<std::string> expected =
                Admissible(c.type, variant, c.from, c.to, difficulty);
            const TColumnDraw draw(c.from, c.to, rules[static_cast<std::size_t>(variant)],
                                   c.maxResult);
            ASSERT_EQ(static_cast<std::uint64_t>(draw.Count()), expected.size());
            std::set<std::string> listed;
            for (std::uint64_t i = 0; i < expected.size(); ++i) {
                const std::array<std::int64_t, 3> t = draw.At(i);
                EXPECT_TRUE(listed.insert(TextOf(c.type, variant, t[0], t[1], t[2])).second);
            }
            EXPECT_EQ(listed, expected);
        }
    }
}

// Whole decades count by their digits: 220 digit triples sum to at most 9,
// and a top column of 0 or 1 takes all 8 of its triples.
TEST(ColumnDraw, CountsWholeDecadesByTheirDigits) {
    const TColumnRule chain = NoRegroupRules(ptChainAdd)[0];
    TripleCount nine = 1;
    for (int i = 0; i < 9; ++i)
        nine *= 220;
    EXPECT_TRUE(TColumnDraw(0, 1'999'999'999, chain, std::nullopt).Count() == 8 * nine);
    EXPECT_TRUE(TColumnDraw(0, 999'999'999, chain, std::nullopt).Count() == nine);
    EXPECT_TRUE(TColumnDraw(0, 999'999'999, chain, -1).Count() == 0);
    EXPECT_THROW(TColumnDraw(-1, 5, chain, std::nullopt), std::invalid_argument);
}

// ---- Evenness of the drawer's counted draws ----

struct EvennessCase {
    ProblemType type;
    std::int32_t from;
    std::int32_t to;
    Difficulty difficulty;
};

// Drawn by the column count (carrying, bounded results) and by the tries of
// whole × ÷ problems and divisions (ranges with 0 and with negative
// numbers), never from a list: chi-square against uniform over the problems
// of every form.
TEST(CountedDraws, EvenAmongAdmissibleProblems) {
    const EvennessCase cases[] = {
        {ptChainAdd, 0, 14, {Regroup::None, {}, DivisionRule::Any, false}},
        {ptChainSubtract, 0, 20, {Regroup::None, 15, DivisionRule::Any, false}},
        {ptAddSubMix, 0, 13, {Regroup::None, 12, DivisionRule::Any, false}},
        {ptReverseSubtract, 0, 30, {Regroup::None, 22, DivisionRule::Any, false}},
        {ptMulDivMix, 1, 12, {Regroup::Any, {}, DivisionRule::Exact, false}},
        {ptMulDivMix, -6, 6, {Regroup::Any, {}, DivisionRule::Exact, false}},
        {ptMulDivMix, 0, 9, {Regroup::Any, 30, DivisionRule::Exact, false}},
        {ptDivide, -20, 20, {Regroup::Any, {}, DivisionRule::Exact, false}},
        {ptFourOpMix, 0, 9, {Regroup::None, {}, DivisionRule::Exact, false}},
    };
    std::uint64_t seed = 300;
    for (const EvennessCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(static_cast<int>(c.type)) + " from " +
                     std::to_string(c.from) + " to " + std::to_string(c.to));
        std::map<std::string, int> counts;
        for (int variant = 0; variant < FormCount(c.type); ++variant)
            for (const std::string& text : Admissible(c.type, variant, c.from, c.to, c.difficulty))
                counts[text] = 0;
        ASSERT_GT(counts.size(), 1u);
        const int perProblem = 30;
        const int draws = perProblem * static_cast<int>(counts.size());
        TRandomSource random(DeterministicClock(seed++));
        TProblemDrawer drawer(Settings(c.type, c.from, c.to), c.difficulty, ".", 0);
        ASSERT_EQ(RefusalOf(drawer.Prepare(draws, random)), "");
        for (int i = 0; i < draws; ++i) {
            const auto found = counts.find(drawer.Draw(random)->text);
            ASSERT_NE(found, counts.end());
            ++found->second;
        }
        EXPECT_LT(ChiSquare(counts, perProblem),
                  ChiSquareBound(static_cast<double>(counts.size() - 1)))
            << counts.size() << " problems";
    }
}

// ---- The widest ranges ----

struct WideRun {
    ProblemType type;
    std::int32_t from;
    std::int32_t to;
    Difficulty difficulty;
};

// Requests that a draw from uniform operands hardly ever meets are drawn,
// and each problem meets the conditions by the tests' own evaluation; both
// forms of the mixed types turn up.
TEST(CountedDraws, WideRangesMeetTheConditions) {
    const Difficulty none{Regroup::None, {}, DivisionRule::Any, false};
    const Difficulty exact{Regroup::Any, {}, DivisionRule::Exact, false};
    const WideRun runs[] = {
        {ptChainAdd, 0, Int32Max, none},
        {ptChainAdd, 0, Int32Max, {Regroup::None, 500, DivisionRule::Any, true}},
        {ptChainSubtract, 0, Int32Max, none},
        {ptChainSubtract,
         1'000'000,
         Int32Max,
         {Regroup::None, 2'000'000, DivisionRule::Any, false}},
        {ptAddSubMix, 0, Int32Max, none},
        {ptReverseAdd, 0, Int32Max, {Regroup::None, 1'000, DivisionRule::Any, false}},
        {ptReverseSubtract, 0, Int32Max, none},
        {ptMulDivMix, 0, Int32Max, exact},
        {ptMulDivMix, Int32Min, Int32Max, exact},
        {ptDivide, Int32Min, Int32Max, exact},
        {ptFourOpMix, 0, Int32Max, {Regroup::None, {}, DivisionRule::Exact, false}},
        {ptMulDivMix, -1'000, 3'000'000, {Regroup::Any, 10'000, DivisionRule::Exact, true}},
    };
    std::uint64_t seed = 400;
    for (const WideRun& run : runs) {
        SCOPED_TRACE("type " + std::to_string(static_cast<int>(run.type)) + " from " +
                     std::to_string(run.from) + " to " + std::to_string(run.to));
        TRandomSource random(DeterministicClock(seed++));
        TProblemDrawer drawer(Settings(run.type, run.from, run.to), run.difficulty, ".");
        const int count = 200;
        ASSERT_EQ(RefusalOf(drawer.Prepare(count, random)), "");
        std::set<std::string> texts;
        std::set<bool> aFirst;
        for (int i = 0; i < count; ++i) {
            const Problem problem = drawer.Draw(random).Value();
            ASSERT_TRUE(Satisfies(problem.text, run.type, run.difficulty)) << problem.text;
            EXPECT_TRUE(texts.insert(problem.text).second || !run.difficulty.unique);
            aFirst.insert(problem.form.operators[0] == Operator::Subtract ||
                          problem.form.operators[0] == Operator::Divide);
        }
        if (run.type == ptAddSubMix || run.type == ptMulDivMix || run.type == ptFourOpMix) {
            EXPECT_EQ(aFirst.size(), 2u);
        }
    }
}

// The count of a unique request without carrying is known before drawing:
// one more than it is refused with that number, and a bound below every
// result leaves nothing.
TEST(CountedDraws, RefusesWithTheCount) {
    TRandomSource random(DeterministicClock(500));
    const GenerationSettings settings = Settings(ptChainAdd, 0, 99);
    TProblemDrawer unique(settings, {Regroup::None, {}, DivisionRule::Any, true}, ".");
    EXPECT_NE(RefusalOf(unique.Prepare(48401, random)).find("48400"), std::string::npos);
    EXPECT_EQ(unique.AdmissibleCount(), 48400); // 220 triples of digits in each of two columns
    TProblemDrawer enough(settings, {Regroup::None, {}, DivisionRule::Any, true}, ".");
    EXPECT_EQ(RefusalOf(enough.Prepare(48400, random)), "");
    TProblemDrawer bounded(Settings(ptChainAdd, 5, Int32Max),
                           {Regroup::None, 4, DivisionRule::Any, false}, ".");
    EXPECT_NE(RefusalOf(bounded.Prepare(10, random)), "");
}

} // namespace
