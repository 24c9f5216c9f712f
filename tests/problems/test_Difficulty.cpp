/*
 * Checks regrouping detection, result bounds and division rules on composed problems, then the
 * drawer built on them: every drawn problem meets the asked conditions, defaults draw exactly as
 * the generators do, draws are even among admissible problems by chi-square, and impossible
 * requests are refused with a message. Operands come from text through the fixtures, so the double
 * value, the shown text and the exact decimal form always agree. Each drawer test seeds its own
 * deterministic random source, calls Prepare first and draws only after an empty refusal.
 */
#include "problems/Difficulty.h"
#include "problems/Generators.h"
#include "problems/ProblemDrawer.h"

#include "ProblemCheck.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The top of the widest ranges the drawer is asked to draw from.
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

// ---- Fixtures: operands and forms made from texts ----

ExactDecimal Exact(const std::string& number) {
    // The text is split at the point; the whole part and the decimals are parsed apart, so a value
    // such as 0.1 stays exact.
    const Digits d = Split(number);
    ExactDecimal e;
    e.whole = std::stoll(d.whole);
    std::string units = d.decimals;
    // The decimals are padded with zeros to 15 places, which puts all units on one scale: "0.5"
    // gives 500000000000000 and "0.25" gives 250000000000000, while places keeps the written
    // count, 1 and 2.
    units.resize(15, '0');
    e.units = std::stoll(units);
    e.places = static_cast<int>(d.decimals.size());
    return e;
}

// Builds an operand from one text: its value as a double, the text itself as shown, and its exact
// decimal form.
Operand Shown(const std::string& number) {
    return Operand{std::stod(number), number, Exact(number)};
}

// --------------------------------------------------------------------------

struct ColumnCase {
    // A pair of operand texts, with whether any column regroups when they are added and when the
    // second is taken from the first.
    const char* a;
    const char* b;
    bool carries; // a + b
    bool borrows; // a - b, a not below b
};

// Columns aligned at the point, decimals of unequal length, ripples, zeros.
TEST(Regrouping, ColumnsAlignedAtThePoint) {
    // Worked rows: "0.75" + "0.5" carries because the tenths give 7 + 5 = 12; "12" - "0.9" borrows
    // because the tenths column of 12.0 takes 9 from 0, yet 12.0 + 0.9 carries nowhere.
    const ColumnCase cases[] = {
        {"999", "1", true, false},
        {"1000", "1", false, true},
        {"0", "0", false, false},
        {"7", "0", false, false},
        {"12", "0.9", false, true},
        {"0.75", "0.5", true, false},
        {"0.5", "0.25", false, true},
        {"2.5", "1.05", false, true},
        {"5.35", "2.25", true, false},
        {"0.1", "0.09", false, true},
        {"45", "54", false, false},
        {"123.456", "0.544", true, true},
        {"2147483647", "2147483647", true, false},
        {"1.000000000000001", "0.000000000000009", true, true},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " and " + c.b);
        EXPECT_EQ(Carries(Exact(c.a), Exact(c.b)), c.carries);
        // Addition is checked in both orders, since whether a column carries cannot depend on
        // which operand comes first.
        EXPECT_EQ(Carries(Exact(c.b), Exact(c.a)), c.carries);
        // AddCarries works from the texts alone, so the library's exact form and the test's own
        // evaluation must agree on each row.
        EXPECT_EQ(AddCarries(c.a, c.b), c.carries); // the test's own evaluation agrees
        // Borrowing is asked only when the first value is not below the second, as the field's
        // rule requires.
        if (Value(c.a) >= Value(c.b)) {
            EXPECT_EQ(Borrows(Exact(c.a), Exact(c.b)), c.borrows);
            EXPECT_EQ(SubtractBorrows(c.a, c.b), c.borrows);
        }
    }
}

// A composed problem with its expected text and whether it meets Regroup::None and Regroup::Every;
// any problem meets Regroup::Any.
struct FormCase {
    ProblemType type;
    int variant;
    std::vector<const char*> operands; // as ComposeProblem takes them
    const char* text;
    bool none;  // meets Regroup::None
    bool every; // meets Regroup::Every
};

// Step by step on the running value; reverse problems with the box's value.
TEST(Regrouping, StepsOfChainsMixedAndReverseProblems) {
    using enum ProblemType;
    // Worked rows: the plain mixed form puts the third operand first, so 8 + 40 = 48 carries
    // nowhere and 48 - 15 = 33 borrows nowhere, meeting None; the VariantFirst form gives 40 - 15
    // = 25, which borrows, then 25 + 8 = 33, which carries, meeting Every. For reverse problems
    // the box's value is used: ( ) + 5 = 12 holds 7, and 7 + 5 carries.
    const FormCase cases[] = {
        {ptChainAdd, 0, {"12", "3", "5"}, "  12 + 3 + 5 =", false, false}, // only the second
                                                                           // carries
        {ptChainAdd, 0, {"9", "1", "90"}, "  9 + 1 + 90 =", false, true},
        {ptChainAdd, 0, {"9", "1", "9"}, "  9 + 1 + 9 =", false, false},
        {ptChainAdd, 0, {"12", "13", "4"}, "  12 + 13 + 4 =", true, false},
        {ptChainSubtract, 0, {"50", "20", "30"}, "  50 - 20 - 30 =", true, false},
        {ptChainSubtract, 0, {"50", "25", "5"}, "  50 - 25 - 5 =", false, false},
        {ptChainSubtract, 0, {"50", "25", "7"}, "  50 - 25 - 7 =", false, true},
        {ptAddSubMix, 0, {"40", "15", "8"}, "  8 + 40 - 15 =", true, false},
        {ptAddSubMix, VariantFirst, {"40", "15", "8"}, "  40 - 15 + 8 =", false, true},
        {ptFourOpMix,
         VariantMultiplicative,
         {"40", "15", "8"},
         "  8 \u00D7 40 \u00F7 15 =",
         true,
         true}, // no written + or - step
        {ptReverseAdd, 0, {"12", "5"}, "  (          ) + 5 = 12", false, true},
        {ptReverseAdd, VariantFirst, {"9", "5"}, "  5 + (          ) = 9", true, false},
        {ptReverseSubtract, 0, {"5", "8"}, "  (          ) - 5 = 8", false, true},
        {ptReverseSubtract, VariantFirst, {"12", "5"}, "  12 - (          ) = 5", false, true},
        {ptReverseSubtract, VariantFirst, {"15", "3"}, "  15 - (          ) = 3", true, false},
        {ptAdd, 0, {"0", "0"}, "  0 + 0 =", true, false},
        {ptAdd, 0, {"0.25", "1.8"}, "  0.25 + 1.8 =", false, true},
        {ptSubtract, 0, {"3", "1.5"}, "  3 - 1.5 =", false, true},
    };
    for (const FormCase& c : cases) {
        const Operand a = Shown(c.operands[0]), b = Shown(c.operands[1]);
        // Two-operand types take a default operand as the third, which their compose ignores.
        const Operand third = c.operands.size() > 2 ? Shown(c.operands[2]) : Operand{};
        const Problem problem = ComposeProblem(c.type, c.variant, a, b, third);
        SCOPED_TRACE(problem.text);
        // The text is asserted first, so the regrouping checks below are known to read the
        // intended problem and form.
        ASSERT_EQ(problem.text, c.text);
        EXPECT_EQ(MeetsRegroup(problem.form, Regroup::None), c.none);
        EXPECT_EQ(MeetsRegroup(problem.form, Regroup::Every), c.every);
        EXPECT_TRUE(MeetsRegroup(problem.form, Regroup::Any));
        // Satisfies judges from the text alone, and must agree with MeetsRegroup on the form for
        // both conditions.
        EXPECT_EQ(Satisfies(problem.text, c.type, {Regroup::None, {}, DivisionRule::Any, false}),
                  c.none);
        EXPECT_EQ(Satisfies(problem.text, c.type, {Regroup::Every, {}, DivisionRule::Any, false}),
                  c.every);
    }
}

// A composed problem with its largest result and how its divisions come out.
struct ResultCase {
    ProblemType type;
    int variant;
    std::vector<const char*> operands;
    std::int64_t largest; // the largest result: the bound below it fails, at it holds
    bool exact;           // every quotient whole
    // Whether the quotient leaves a remainder; only ptDivide is expected to be judged by this.
    bool remainder;
};

TEST(Conditions, ResultsQuotientsAndRemainders) {
    using enum ProblemType;
    // Results are compared exactly with the whole bound: 2.5 × 4.1 = 10.25 meets 11 but not 10.
    // VariantFirst divides first, so 50 ÷ 3 = 16.67 then × 7 = 116.67 gives a largest of 117 and
    // no exact quotient, while 50 ÷ 5 × 7 passes 10 then reaches 70.
    const ResultCase cases[] = {
        {ptChainAdd, 0, {"30", "40", "50"}, 120, true, false},
        {ptChainSubtract, 0, {"50", "20", "30"}, 30, true, false}, // the first operand is no result
        {ptAddSubMix, 0, {"40", "15", "8"}, 48, true, false},      // 8 + 40 on the way
        {ptReverseSubtract, 0, {"5", "8"}, 13, true, false},       // the box holds 13
        {ptReverseAdd, VariantFirst, {"12", "5"}, 12, true, false},
        {ptMultiply, 0, {"2.5", "4.1"}, 11, true, false},      // 10.25: 10 is too small
        {ptMulDivMix, 0, {"4", "8", "6"}, 24, true, false},    // 6 × 4 = 24, ÷ 8 = 3
        {ptMulDivMix, 0, {"50", "3", "7"}, 350, false, false}, // 7 × 50 ÷ 3
        {ptMulDivMix, VariantFirst, {"50", "5", "7"}, 70, true, false},
        {ptMulDivMix, VariantFirst, {"50", "3", "7"}, 117, false, false}, // 116.67
        {ptDivide, 0, {"17", "5"}, 4, false, true},                       // 3.4
        {ptDivide, 0, {"0", "5"}, 0, true, false},
        {ptDivide, 0, {"2000000000", "1"}, 2000000000, true, false},
        {ptMultiply, 0, {"2147483647", "2147483647"}, 4611686014132420609, true, false},
    };
    for (const ResultCase& c : cases) {
        const Operand third = c.operands.size() > 2 ? Shown(c.operands[2]) : Operand{};
        const Problem problem =
            ComposeProblem(c.type, c.variant, Shown(c.operands[0]), Shown(c.operands[1]), third);
        SCOPED_TRACE(problem.text);
        EXPECT_TRUE(MeetsMaxResult(problem.form, c.largest));
        // The bound holding at the largest result and failing one below it pins the largest result
        // exactly.
        EXPECT_FALSE(MeetsMaxResult(problem.form, c.largest - 1));
        EXPECT_EQ(MeetsDivision(problem.form, DivisionRule::Exact), c.exact);
        // The Remainder rule is expected to hold for every type but ptDivide, including the mixed
        // types that divide.
        EXPECT_EQ(MeetsDivision(problem.form, DivisionRule::Remainder),
                  c.remainder || c.type != ptDivide);
        // The text-only evaluation must accept the same bound the form meets.
        const Difficulty bound{Regroup::Any, c.largest, DivisionRule::Any, false};
        EXPECT_TRUE(Satisfies(problem.text, c.type, bound));
    }
}

// ---- The drawer ----

struct DrawRun {
    std::int32_t from;
    std::int32_t to;
    // How the settings write decimals in operands.
    DecimalMode decimals;
    Difficulty difficulty;
    std::vector<ProblemType> types; // every one of these can meet the conditions
};

// Types are made by casting each value from 0 up to ProblemTypeCount, so the enumeration is taken
// to run in unbroken order from 0.
std::vector<ProblemType> AllTypes() {
    std::vector<ProblemType> types;
    for (int t = 0; t < ProblemTypeCount; ++t)
        types.push_back(static_cast<ProblemType>(t));
    return types;
}

// Every drawn problem meets every condition asked, by the test's own
// evaluation of its text; unique runs repeat no text.
TEST(ProblemDrawer, EveryProblemMeetsTheConditions) {
    using enum ProblemType;
    const std::vector<ProblemType> all = AllTypes();
    const std::vector<ProblemType> regrouping = {
        ptAdd,       ptSubtract,   ptChainAdd,        ptChainSubtract,
        ptAddSubMix, ptReverseAdd, ptReverseSubtract, ptFourOpMix};
    // Each run pairs a range, a decimal mode and conditions with types that can meet them; for
    // example a bound of -1 asks for negative results, which operands from -50 give to sums,
    // products and quotients.
    const DrawRun runs[] = {
        {0, 100, DecimalMode::None, {Regroup::None, {}, DivisionRule::Any, false}, all},
        {0, 100, DecimalMode::None, {Regroup::Every, {}, DivisionRule::Any, false}, all},
        {1, 100, DecimalMode::UpTo, {Regroup::Every, {}, DivisionRule::Any, false}, all},
        {0, 30, DecimalMode::Fixed, {Regroup::None, {}, DivisionRule::Any, false}, all},
        {0, Int32Max, DecimalMode::None, {Regroup::Every, {}, DivisionRule::Any, false}, all},
        {0,
         Int32Max,
         DecimalMode::None,
         {Regroup::None, {}, DivisionRule::Any, false},
         {ptAdd, ptSubtract, ptReverseAdd, ptReverseSubtract}},
        {1, 100, DecimalMode::None, {Regroup::Any, 50, DivisionRule::Any, false}, all},
        {1, 100, DecimalMode::UpTo, {Regroup::Any, 50, DivisionRule::Any, false}, all},
        {-50,
         50,
         DecimalMode::None,
         {Regroup::Any, -1, DivisionRule::Any, false},
         {ptAdd, ptMultiply, ptDivide}},
        {1, 100, DecimalMode::None, {Regroup::Any, {}, DivisionRule::Exact, false}, all},
        {0,
         Int32Max,
         DecimalMode::None,
         {Regroup::Any, {}, DivisionRule::Exact, false},
         {ptDivide}},
        {1, 100, DecimalMode::None, {Regroup::Any, {}, DivisionRule::Remainder, false}, all},
        {1, 100, DecimalMode::None, {Regroup::Every, 100, DivisionRule::Exact, true}, all},
        {1, 9, DecimalMode::None, {Regroup::Any, {}, DivisionRule::Any, true}, {ptDecompose}},
    };
    // The seed rises with each run and type, so every drawer gets its own stream and any failure
    // repeats exactly.
    std::uint64_t seed = 1;
    for (const DrawRun& run : runs)
        for (const ProblemType type : run.types) {
            const GenerationSettings settings = TestSettings(type, run.from, run.to, run.decimals);
            SCOPED_TRACE("type " + std::to_string(static_cast<int>(type)) + " from " +
                         std::to_string(run.from) + " to " + std::to_string(run.to));
            TRandomSource random(DeterministicClock(seed++));
            TProblemDrawer drawer(settings, run.difficulty, ".");
            // A unique decomposition run over 1 to 9 has just nine problems, one per number, so
            // asking for more would be refused.
            const int count = type == ptDecompose && run.difficulty.unique ? 9 : 40;
            ASSERT_EQ(RefusalOf(drawer.Prepare(count, random)), "");
            std::set<std::string> texts;
            for (int i = 0; i < count; ++i) {
                const Problem problem = drawer.Draw(random).Value();
                ASSERT_TRUE(Satisfies(problem.text, type, run.difficulty)) << problem.text;
                // A repeated text is a failure only when the run asks for unique problems.
                EXPECT_TRUE(texts.insert(problem.text).second || !run.difficulty.unique)
                    << problem.text;
            }
        }
}

// With every condition at its default the drawer makes the generators'
// problems from the same draws.
TEST(ProblemDrawer, DefaultsDrawAsTheGenerators) {
    for (const ProblemType type : AllTypes()) {
        const GenerationSettings settings = TestSettings(type, -30, 70, DecimalMode::UpTo);
        // Two sources with one seed: a feeds the drawer and b the plain generator, so equal texts
        // show the drawer takes the same draws in the same order.
        TRandomSource a(DeterministicClock(11)), b(DeterministicClock(11));
        TProblemDrawer drawer(settings, Difficulty{}, ".");
        // Since b is never given to Prepare, the comparison expects Prepare under the defaults to
        // leave a's stream where b's is.
        ASSERT_EQ(RefusalOf(drawer.Prepare(30, a)), "");
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(drawer.Draw(a)->text, MakeProblem(settings, b, "."));
    }
}

// ---- Evenness ----

// The problems the generator of the type can make from whole operands of
// the range, worked out by the test: texts by their operands.
std::vector<std::string> EveryProblem(ProblemType type, std::int32_t lo, std::int32_t hi) {
    using enum ProblemType;
    // Texts are built in the drawer's written shape, two leading spaces and a trailing "=", so
    // they compare with drawn texts directly.
    std::vector<std::string> texts;
    const auto s = [](std::int64_t v) { return std::to_string(v); };
    for (std::int64_t a = lo; a <= hi; ++a)
        for (std::int64_t b = lo; b <= hi; ++b) {
            switch (type) {
            case ptAdd:
                texts.push_back("  " + s(a) + " + " + s(b) + " =");
                break;
            case ptSubtract:
                if (a >= b)
                    texts.push_back("  " + s(a) + " - " + s(b) + " =");
                break;
            case ptReverseAdd:
                // A reverse sum yields two problems per pair, the box before and after b, with a
                // as the total; a range of 0 to 9 gives 55 pairs and so 110 texts.
                if (a >= b) {
                    texts.push_back("  " + BoxBlank + " + " + s(b) + " = " + s(a));
                    texts.push_back("  " + s(b) + " + " + BoxBlank + " = " + s(a));
                }
                break;
            case ptDivide:
                // Division keeps a nonzero divisor and a dividend that is either 0 or not below
                // it, as the generator's order does.
                if (b != 0 && (a == 0 || a >= b))
                    texts.push_back("  " + s(a) + " \u00F7 " + s(b) + " =");
                break;
            case ptAddSubMix:
                if (a >= b)
                    for (std::int64_t c = lo; c <= hi; ++c) {
                        texts.push_back("  " + s(c) + " + " + s(a) + " - " + s(b) + " =");
                        texts.push_back("  " + s(a) + " - " + s(b) + " + " + s(c) + " =");
                    }
                break;
            default:
                // Only the listed types can be checked for evenness; any other type fails the test
                // at once.
                ADD_FAILURE() << "no list for this type";
                return texts;
            }
        }
    return texts;
}

struct EvennessCase {
    ProblemType type;
    std::int32_t from;
    std::int32_t to;
    Difficulty difficulty;
    std::int64_t listLimit; // 0: drawn by a counted draw, the divisor blocks or rejection
};

// Chi-square of the drawn problems' counts against the same count for each
// admissible problem; the bound is the 0.1% point (Wilson and Hilferty).
TEST(ProblemDrawer, EvenAmongAdmissibleProblems) {
    using enum ProblemType;
    // Paired rows draw one request both ways: with TProblemDrawer::ListLimit from a list of the
    // admissible problems, and with 0 by the other paths, so both must be even.
    const EvennessCase cases[] = {
        {ptAdd, 0, 9, {Regroup::None, {}, DivisionRule::Any, false}, TProblemDrawer::ListLimit},
        {ptAdd, 0, 9, {Regroup::None, {}, DivisionRule::Any, false}, 0},
        {ptSubtract, 0, 12, {Regroup::Every, {}, DivisionRule::Any, false}, 0},
        {ptReverseAdd, 0, 9, {Regroup::Any, 9, DivisionRule::Any, false}, 0},
        {ptDivide, 1, 12, {Regroup::Any, {}, DivisionRule::Exact, false}, 0},
        {ptDivide, 0, 12, {Regroup::Any, {}, DivisionRule::Exact, false}, 0},
        {ptDivide, 4, 30, {Regroup::Any, {}, DivisionRule::Exact, false}, 0},
        {ptDivide, 1, 12, {Regroup::Any, {}, DivisionRule::Remainder, false}, 0},
        {ptDivide, 1, 12, {Regroup::Any, 3, DivisionRule::Exact, false}, TProblemDrawer::ListLimit},
        {ptAddSubMix, 0, 5, {Regroup::Every, {}, DivisionRule::Any, false}, 0},
    };
    std::uint64_t seed = 100;
    for (const EvennessCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(static_cast<int>(c.type)) + " from " +
                     std::to_string(c.from) + " to " + std::to_string(c.to) + ", list limit " +
                     std::to_string(c.listLimit));
        // The map holds exactly the admissible problems, so a drawn text outside it fails below
        // instead of being counted.
        std::map<std::string, int> counts;
        for (const std::string& text : EveryProblem(c.type, c.from, c.to))
            if (Satisfies(text, c.type, c.difficulty))
                counts[text] = 0;
        // At least two problems are needed for the chi-square to have a degree of freedom.
        ASSERT_GT(counts.size(), 1u);
        const int perProblem = 40;
        // Draws are 40 times the problem count, so each problem's expected count is exactly 40.
        const int draws = perProblem * static_cast<int>(counts.size());
        TRandomSource random(DeterministicClock(seed++));
        TProblemDrawer drawer(TestSettings(c.type, c.from, c.to), c.difficulty, ".", c.listLimit);
        ASSERT_EQ(RefusalOf(drawer.Prepare(draws, random)), "");
        for (int i = 0; i < draws; ++i) {
            const auto found = counts.find(drawer.Draw(random)->text);
            ASSERT_NE(found, counts.end());
            ++found->second;
        }
        const double chiSquare = ChiSquare(counts, perProblem);
        // The degrees of freedom are one fewer than the number of problems.
        const double bound = ChiSquareBound(static_cast<double>(counts.size() - 1));
        EXPECT_LT(chiSquare, bound) << counts.size() << " problems";
        // On failure every problem's count is printed, so a skew toward some problems can be seen.
        if (chiSquare >= bound)
            for (const auto& [text, count] : counts)
                std::cerr << text << " : " << count << "\n";
    }
}

// ---- Refusals ----

struct RefusalCase {
    ProblemType type;
    std::int32_t from;
    std::int32_t to;
    DecimalMode decimals;
    Difficulty difficulty;
    // How many problems are asked for.
    int count;
    const char* message; // a part of the message
};

TEST(ProblemDrawer, RefusesWhatCannotBeMet) {
    using enum ProblemType;
    // Worked rows: sums of operands 0 to 4 never pass 8, so no column can carry; 1 to 5 gives 5 ×
    // 5 = 25 distinct sums, too few for 100; sums from 10 to 20 are at least 20, above the bound
    // 5; divisions within 1 to 2 are 1 ÷ 1, 2 ÷ 1 and 2 ÷ 2, all exact, so none leaves a
    // remainder.
    const RefusalCase cases[] = {
        {ptAdd,
         0,
         4,
         DecimalMode::None,
         {Regroup::Every, {}, DivisionRule::Any, false},
         10,
         "没有符合条件的题目"},
        {ptAdd,
         1,
         5,
         DecimalMode::None,
         {Regroup::Any, {}, DivisionRule::Any, true},
         100,
         "只有25道，不够100道"},
        {ptAdd,
         10,
         20,
         DecimalMode::None,
         {Regroup::Any, 5, DivisionRule::Any, false},
         10,
         "没有符合条件的题目"},
        {ptAdd,
         -5,
         5,
         DecimalMode::None,
         {Regroup::None, {}, DivisionRule::Any, false},
         10,
         "请把开始数字改为0或更大"},
        {ptDivide,
         1,
         100,
         DecimalMode::Fixed,
         {Regroup::Any, {}, DivisionRule::Exact, false},
         10,
         "请选择“不加小数点”"},
        {ptDivide,
         1,
         2,
         DecimalMode::None,
         {Regroup::Any, {}, DivisionRule::Remainder, false},
         1,
         "没有符合条件的题目"},
        {ptDecompose,
         1,
         2,
         DecimalMode::None,
         {Regroup::Any, {}, DivisionRule::Any, true},
         3,
         "只有2道"},
        {ptDivide,
         5,
         Int32Max,
         DecimalMode::None,
         {Regroup::Any, {}, DivisionRule::Exact, true},
         10,
         ""}, // plenty: drawn
        {ptMultiply,
         100000,
         Int32Max,
         DecimalMode::UpTo,
         {Regroup::Any, 1000, DivisionRule::Any, false},
         10,
         "几乎找不到"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case starts from the same seed, so a refusal does not depend on the cases before
        // it.
        TRandomSource random(DeterministicClock(5));
        TProblemDrawer drawer(TestSettings(c.type, c.from, c.to, c.decimals), c.difficulty, ".");
        const std::string refusal = RefusalOf(drawer.Prepare(c.count, random));
        // An empty message means the request is expected to be met, not refused.
        if (*c.message == '\0')
            EXPECT_EQ(refusal, "");
        else
            EXPECT_NE(refusal.find(c.message), std::string::npos) << refusal;
    }
}

// Conditions that do not apply to the type are not checked at all.
TEST(ProblemDrawer, ConditionsOfOtherTypesAreIgnored) {
    // One source serves both drawers, since only their refusals are checked.
    TRandomSource random(DeterministicClock(3));
    // No + or - step in a product; no division in a sum.
    TProblemDrawer product(TestSettings(ProblemType::ptMultiply, -5, 5),
                           {Regroup::Every, {}, DivisionRule::Remainder, false}, ".");
    // Regrouping and remainder rules do not apply to a product, so even a range with negative
    // numbers, which a sum without regrouping refuses, is prepared.
    EXPECT_EQ(RefusalOf(product.Prepare(10, random)), "");
    TProblemDrawer sum(TestSettings(ProblemType::ptAdd, 1, 100, DecimalMode::Fixed),
                       {Regroup::Any, {}, DivisionRule::Exact, false}, ".");
    // Exact division does not apply to a sum, so fixed decimals, which a division with Exact
    // refuses, are accepted here.
    EXPECT_EQ(RefusalOf(sum.Prepare(10, random)), "");
}

} // namespace
