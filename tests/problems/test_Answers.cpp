/*
 * Tests how answers are written and that they are right. A table of hand-built ProblemForms checks
 * AnswerText for each type: exact answers with trailing zeros dropped, a quotient and remainder
 * parted by ellipses, or an ≈ value rounded to two places. Direct tests cover RoundedText,
 * ExactText and AnsweredText. Property tests draw many problems over types, ranges, decimal modes
 * and separators, read problem and answer back from their texts and check with exact GMP
 * arithmetic that the answer makes the equation true. Further tests check that DrawProblem's text
 * matches MakeProblem's and that problems rebuilt from fact keys get right answers.
 */
#include "problems/AnswerNumbers.h"
#include "problems/Answers.h"
#include "problems/FactProblems.h"
#include "problems/Generators.h"
#include "problems/ProblemSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using enum ProblemType;
using enum Operator;

// About marks a rounded answer; Ellipses, two U+2026 characters, parts a quotient from its
// remainder.
const std::string About = "\u2248";
const std::string Ellipses = "\u2026\u2026";

// "-4.63" as an exact operand that shows its decimals (places counted).
ExactDecimal Exact(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative)
        text.remove_prefix(1);
    ExactDecimal d;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != '.'; ++i)
        d.whole = d.whole * 10 + (text[i] - '0');
    std::int64_t scale = UnitsPerOne;
    // The ++i steps over the point, or past the end when there is none; each decimal digit is
    // worth a tenth of the one before, so "4.63" gives units of 0.63 in UnitsPerOne and 2 places.
    for (++i; i < text.size(); ++i, ++d.places) {
        scale /= 10;
        d.units += (text[i] - '0') * scale;
    }
    // A negative value is kept as a lower whole plus positive units: "-4.63" becomes whole -5 and
    // units of 0.37 in UnitsPerOne.
    if (negative) {
        d.whole = -d.whole;
        if (d.units != 0) {
            --d.whole;
            d.units = UnitsPerOne - d.units;
        }
    }
    return d;
}

struct AnswerCase {
    const char* name;
    ProblemType type;
    std::vector<const char*> operands; // "" marks the box
    std::vector<Operator> operators;
    const char* equals; // right of "=" in a missing-operand problem
    std::string expected;
};

// An empty operand marks the box's place, and equals is set only for missing-operand cases.
ProblemForm FormOf(const AnswerCase& c) {
    ProblemForm form;
    form.type = c.type;
    form.operandCount = static_cast<int>(c.operands.size());
    for (std::size_t i = 0; i < c.operands.size(); ++i) {
        if (std::string_view(c.operands[i]).empty())
            form.box = static_cast<int>(i);
        else
            form.operands[i] = Exact(c.operands[i]);
    }
    for (std::size_t i = 0; i < c.operators.size(); ++i)
        form.operators[i] = c.operators[i];
    if (c.equals)
        form.equals = Exact(c.equals);
    return form;
}

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class Answers : public testing::TestWithParam<AnswerCase> {};

TEST_P(Answers, AreWrittenExactlyOrRounded) {
    // In the table below 7 ÷ 2 gives 3……1, while 7.0 ÷ 2.0 with shown decimals gives 3.5, and 50 ÷
    // 3 × 7 is worked from the exact 350/3, which rounds to 116.67.
    EXPECT_EQ(AnswerText(FormOf(GetParam()), "."), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EveryTypeAndForm, Answers, testing::Values(
    AnswerCase{"WholeSum", ptAdd, {"38", "57"}, {Add}, nullptr, "95"},
    AnswerCase{"TrailingZerosAndSeparatorDropped", ptAdd, {"1.50", "2.50"}, {Add}, nullptr, "4"},
    AnswerCase{"NegativeRangeSum", ptAdd, {"-7", "2"}, {Add}, nullptr, "-5"},
    AnswerCase{"NegativeDecimalSum", ptAdd, {"-0.25", "0.1"}, {Add}, nullptr, "-0.15"},
    AnswerCase{"DifferenceOfZero", ptSubtract, {"3.70", "3.7"}, {Subtract}, nullptr, "0"},
    AnswerCase{"DifferenceOfNegatives", ptSubtract, {"-3", "-5"}, {Subtract}, nullptr, "2"},
    AnswerCase{"NegativeZeroIsZero", ptSubtract, {"-1.5", "-1.50"}, {Subtract}, nullptr, "0"},
    AnswerCase{"ChainAdd", ptChainAdd, {"0.001", "99", "0.999"}, {Add, Add}, nullptr, "100"},
    AnswerCase{"ChainSubtractToZero", ptChainSubtract, {"10", "3.5", "6.5"}, {Subtract, Subtract}, nullptr, "0"},
    AnswerCase{"AddSubMixCFirst", ptAddSubMix, {"5", "8", "3"}, {Add, Subtract}, nullptr, "10"},
    AnswerCase{"AddSubMixAFirst", ptAddSubMix, {"8", "3.25", "5"}, {Subtract, Add}, nullptr, "9.75"},
    AnswerCase{"ReverseAddBoxFirst", ptReverseAdd, {"", "3"}, {Add}, "12", "9"},
    AnswerCase{"ReverseAddBoxSecond", ptReverseAdd, {"3.5", ""}, {Add}, "12", "8.5"},
    AnswerCase{"ReverseSubtractBoxFirst", ptReverseSubtract, {"", "4"}, {Subtract}, "7", "11"},
    AnswerCase{"ReverseSubtractBoxSecond", ptReverseSubtract, {"10", ""}, {Subtract}, "2.75", "7.25"},
    AnswerCase{"ReverseNegative", ptReverseSubtract, {"-2", ""}, {Subtract}, "-5", "3"},
    AnswerCase{"DecimalProduct", ptMultiply, {"4.250", "12.006"}, {Multiply}, nullptr, "51.0255"},
    AnswerCase{"Full32BitProductWith15Places", ptMultiply,
               {"2147483647.123456789012345", "-2147483648.999999999999999"}, {Multiply}, nullptr,
               "-4611686018692509338.762051599163257876543210987655"},
    AnswerCase{"LargestProduct", ptMultiply,
               {"2147483647.999999999999999", "2147483647.999999999999999"}, {Multiply}, nullptr,
               "4611686018427387903.999995705032704000000000000001"},
    AnswerCase{"ProductWithZero", ptMultiply, {"-3.5", "0"}, {Multiply}, nullptr, "0"},
    AnswerCase{"WholeDivision", ptDivide, {"42", "6"}, {Divide}, nullptr, "7"},
    AnswerCase{"Remainder", ptDivide, {"7", "2"}, {Divide}, nullptr, "3" + Ellipses + "1"},
    AnswerCase{"RemainderOfLargeWholes", ptDivide, {"2147483647", "1000"}, {Divide}, nullptr,
               "2147483" + Ellipses + "647"},
    AnswerCase{"ZeroDividend", ptDivide, {"0", "9"}, {Divide}, nullptr, "0"},
    AnswerCase{"ZeroDecimalDividend", ptDivide, {"0.00", "0.37"}, {Divide}, nullptr, "0"},
    AnswerCase{"ShownDecimalsEndingQuotient", ptDivide, {"7.0", "2.0"}, {Divide}, nullptr, "3.5"},
    AnswerCase{"DecimalDivisionNotEnding", ptDivide, {"10", "3.3"}, {Divide}, nullptr, About + "3.03"},
    AnswerCase{"SmallQuotientKeepsTwoPlaces", ptDivide, {"0.3", "1.01"}, {Divide}, nullptr, About + "0.30"},
    AnswerCase{"NegativeDivisionEnding", ptDivide, {"-7", "2"}, {Divide}, nullptr, "-3.5"},
    AnswerCase{"NegativeDivisionNotEnding", ptDivide, {"-7", "3"}, {Divide}, nullptr, About + "-2.33"},
    AnswerCase{"NegativeDivisorNoRemainder", ptDivide, {"7", "-3"}, {Divide}, nullptr, About + "-2.33"},
    AnswerCase{"MulDivNotEnding", ptMulDivMix, {"7", "50", "3"}, {Multiply, Divide}, nullptr, About + "116.67"},
    // Rounded steps (16.67 × 7) would give 116.69: the value is worked out whole.
    AnswerCase{"DivMulFromTheExactFraction", ptMulDivMix, {"50", "3", "7"}, {Divide, Multiply}, nullptr, About + "116.67"},
    AnswerCase{"MulDivEnding", ptMulDivMix, {"4.5", "2", "3"}, {Multiply, Divide}, nullptr, "3"},
    AnswerCase{"FourOpMultiplicative", ptFourOpMix, {"12", "4", "3"}, {Divide, Multiply}, nullptr, "9"},
    AnswerCase{"FourOpAdditive", ptFourOpMix, {"1.1", "2.2", "0.3"}, {Add, Subtract}, nullptr, "3"},
    AnswerCase{"MixedPrecedence", ptFourOpMix, {"1", "6", "4"}, {Add, Divide}, nullptr, "2.5"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(Answers, UseTheSeparatorOfTheProblems) {
    // 10 ÷ 3.3 = 3.0303… never ends, so it is rounded and written with the comma.
    ProblemForm form = FormOf({"", ptDivide, {"10", "3.3"}, {Divide}, nullptr, ""});
    EXPECT_EQ(AnswerText(form, ","), About + "3,03");
    form = FormOf({"", ptMultiply, {"4.250", "12.006"}, {Multiply}, nullptr, ""});
    // 4.250 × 12.006 = 51.0255 ends, so it is written exactly, with the two-byte U+066B as
    // separator.
    EXPECT_EQ(AnswerText(form, "\u066B"), "51\u066B0255");
}

TEST(Answers, RefuseDecompositionAndDivisionByZero) {
    ProblemForm decomposition;
    decomposition.operandCount = 1;
    decomposition.operands[0] = Exact("12");
    // Decomposition has no answer, and asking for one throws, as does dividing 1.5 by 0.
    EXPECT_FALSE(HasAnswer(ptDecompose));
    EXPECT_THROW(AnswerText(decomposition, "."), std::invalid_argument);
    EXPECT_THROW(AnswerText(FormOf({"", ptDivide, {"1.5", "0"}, {Divide}, nullptr, ""}), "."),
                 std::invalid_argument);
}

// Halves at the third place round away from zero, in both signs, from the
// exact value (2.675 and 1.005 are the values binary doubles round down).
TEST(AnswerNumbers, RoundHalvesAwayFromZero) {
    const struct {
        const char* value;
        std::string expected;
    } cases[] = {
        {"2675/1000", About + "2.68"},   {"-2675/1000", About + "-2.68"},
        {"1005/1000", About + "1.01"},   {"-1005/1000", About + "-1.01"},
        {"12345/10000", About + "1.23"}, {"-12345/10000", About + "-1.23"},
        {"4/1000", About + "0.00"},      {"-4/1000", About + "0.00"},
        {"-5/1000", About + "-0.01"},    {"2/3", About + "0.67"},
        {"-1/3", About + "-0.33"},       {"1999/200", About + "10.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The string constructor does not reduce the fraction, so canonicalize comes first; e.g.
        // 1999/200 is 9.995, which rounds away to 10.00, and -4/1000 rounds to 0.00 with no minus
        // sign.
        mpq_class v(c.value);
        v.canonicalize();
        EXPECT_EQ(RoundedText(v, "."), c.expected);
    }
}

TEST(AnswerNumbers, ExactOnlyWhenTheDecimalsEnd) {
    std::string text;
    // Decimals end only when the reduced denominator has no prime factor but 2 and 5: 7/30 has a
    // 3, while 1/1024 is 2 to the -10 and ends after 10 places.
    EXPECT_FALSE(ExactText(mpq_class(1, 3), ".", text));
    EXPECT_FALSE(ExactText(mpq_class(7, 30), ".", text));
    EXPECT_TRUE(ExactText(mpq_class(-1, 1024), ".", text));
    EXPECT_EQ(text, "-0.0009765625");
    EXPECT_TRUE(ExactText(mpq_class(1250, 1), ".", text));
    EXPECT_EQ(text, "1250");
}

TEST(AnsweredText, FillsTheBoxOrFollowsTheEqualsSign) {
    Problem reverse{"  (          ) + 3 = 12",
                    FormOf({"", ptReverseAdd, {"", "3"}, {Add}, "12", ""})};
    // The leading blanks go, the box's blanks give way to the answer, and a plain answer follows
    // "= ".
    EXPECT_EQ(AnsweredText(reverse, "9"), "(9) + 3 = 12");
    Problem product{"  4 \u00D7 55 =",
                    FormOf({"", ptMultiply, {"4", "55"}, {Multiply}, nullptr, ""})};
    EXPECT_EQ(AnsweredText(product, "220"), "4 \u00D7 55 = 220");
}

// ---- Property: over many seeds, the answer makes the problem true. ----
// The problem and the answer are read back from their texts here and worked
// out with the test's own exact arithmetic.

mpq_class ReadNumber(std::string token, const std::string& separator) {
    // The separator may be several bytes, and places are counted after it, e.g. "-3,25" with ","
    // reads as -325/100, reduced to -13/4.
    const std::size_t at = token.find(separator);
    std::size_t places = 0;
    if (at != std::string::npos) {
        places = token.size() - at - separator.size();
        token.erase(at, separator.size());
    }
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, places);
    mpq_class value(mpz_class(token, 10), scale);
    value.canonicalize();
    return value;
}

std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    // Runs of blanks split tokens, so the box "(          )" gives "(" and ")"; after the last
    // token find_first_not_of from npos returns npos and ends the loop.
    std::size_t from = text.find_first_not_of(' ');
    while (from != std::string::npos) {
        const std::size_t blank = text.find(' ', from);
        tokens.push_back(text.substr(from, blank - from));
        from = text.find_first_not_of(' ', blank);
    }
    return tokens;
}

mpq_class Apply(const mpq_class& a, const std::string& op, const mpq_class& b) {
    if (op == "+")
        return a + b;
    if (op == "-")
        return a - b;
    if (op == "\u00D7")
        return a * b;
    // Any other operator is flagged but still worked as a division.
    EXPECT_EQ(op, "\u00F7");
    return a / b;
}

// Left side minus right side of "a op b [op c] = r", × and ÷ first.
mpq_class Imbalance(const std::vector<std::string>& t, const std::vector<mpq_class>& n) {
    const auto strong = [](const std::string& op) { return op == "\u00D7" || op == "\u00F7"; };
    // t holds the tokens with operators at 1 and 3 and n the numbers with the right side last, so
    // three numbers mean one operator; e.g. 1 + 6 ÷ 4 works 6 ÷ 4 first and gives 2.5, while 12 ÷
    // 4 × 3 goes left to right to 9.
    mpq_class left;
    if (n.size() == 3)
        left = Apply(n[0], t[1], n[1]);
    else if (strong(t[3]) && !strong(t[1]))
        left = Apply(n[0], t[1], Apply(n[1], t[3], n[2]));
    else
        left = Apply(Apply(n[0], t[1], n[1]), t[3], n[2]);
    return left - n.back();
}

bool DecimalsEnd(mpz_class denominator) {
    // e.g. 40 is 2·2·2·5 and its decimals end, while 30 leaves 3 and does not; the denominator is
    // a copy, so dividing it changes nothing outside.
    while (denominator % 2 == 0)
        denominator /= 2;
    while (denominator % 5 == 0)
        denominator /= 5;
    return denominator == 1;
}

void CheckAnswer(const Problem& problem, const std::string& answer, const std::string& sep) {
    SCOPED_TRACE(problem.text + " -> " + answer);
    std::vector<std::string> tokens = Tokens(problem.text);
    const bool box = problem.form.box >= 0;
    std::string value = answer;
    const bool about = value.starts_with(About);
    if (about)
        value.erase(0, About.size());
    const std::size_t ellipses = value.find(Ellipses);
    ASSERT_FALSE(value.empty());
    // An answer must not read as negative zero.
    EXPECT_NE(value, "-0");
    // Only digits, a minus, the separator's bytes and the ellipsis bytes may appear, each byte
    // checked on its own.
    EXPECT_EQ(value.find_first_not_of("-0123456789" + sep + Ellipses), std::string::npos);

    if (ellipses != std::string::npos) {
        // q……r: dividend = q · divisor + r with 0 < r < divisor.
        const mpz_class q(value.substr(0, ellipses), 10);
        const mpz_class r(value.substr(ellipses + Ellipses.size()), 10);
        const mpz_class dividend(tokens[0], 10), divisor(tokens[2], 10);
        EXPECT_EQ(q * divisor + r, dividend);
        EXPECT_TRUE(r > 0 && r < divisor);
        return;
    }
    if (!about && value.find(sep) != std::string::npos) {
        EXPECT_FALSE(value.ends_with("0")); // trailing zeros dropped
    }
    if (about) {
        EXPECT_EQ(value.size() - value.find(sep), sep.size() + 2); // exactly 2 places
    }

    std::vector<mpq_class> numbers;
    const mpq_class given = ReadNumber(value, sep);
    // "(" stands for the box and takes the answer; tokens ending in a digit are numbers, while
    // operators, "=" and ")" are skipped.
    for (std::string& token : tokens) {
        if (token == "(")
            numbers.push_back(given);
        else if (!token.empty() && (std::isdigit(static_cast<unsigned char>(token.back()))))
            numbers.push_back(ReadNumber(token, sep));
    }
    if (box) {
        // The box's tokens are "(" and ")"; the value goes in their place.
        tokens.erase(std::remove(tokens.begin(), tokens.end(), ")"), tokens.end());
        // e.g. the box + 3 = 12 answered 9 leaves tokens (, +, 3, =, 12 and numbers 9, 3, 12, so 9
        // + 3 - 12 must be 0.
        EXPECT_EQ(Imbalance(tokens, numbers), 0);
        return;
    }
    numbers.push_back(given); // "=" answer
    // Imbalance is the exact left side minus the answer, so the exact value is the answer plus it.
    const mpq_class error = Imbalance(tokens, numbers);
    if (!about) {
        EXPECT_EQ(error, 0);
        return;
    }
    // Off by at most half a hundredth, and only because the decimals go on.
    const mpq_class exact = given + error;
    // e.g. 2/3 answered ≈0.67: 2/3 does not end, and the error 2/3 - 0.67 = -1/300 lies within
    // 1/200.
    EXPECT_FALSE(DecimalsEnd(exact.get_den()));
    EXPECT_LE(abs(error), mpq_class(1, 200));
    // At exactly half a hundredth the answer must lie further from zero than the exact value, as
    // halves round away.
    if (abs(error) == mpq_class(1, 200)) {
        EXPECT_GT(abs(given), abs(exact));
    }
}

TEST(AnswersProperty, MakeEveryProblemTrue) {
    constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
    const struct {
        std::int32_t from, to;
    } ranges[] = {{1, 100}, {0, 10}, {-20, 20}, {-5, -1}, {0, 1}, {Int32Min, Int32Max}};
    const struct {
        DecimalMode mode;
        int places;
    } decimals[] = {{DecimalMode::None, 2},
                    {DecimalMode::Fixed, 2},
                    {DecimalMode::UpTo, 4},
                    {DecimalMode::Fixed, 15}};
    std::uint64_t seed = 1;
    // Types start at 1; each of the six ranges, from negative-only to the whole int32 span, with
    // each of the four decimal settings gets its own seed and 60 problems.
    for (int type = 1; type < ProblemTypeCount; ++type)
        for (const auto range : ranges)
            for (const auto d : decimals) {
                const GenerationSettings settings{static_cast<ProblemType>(type),
                                                  range.from,
                                                  range.to,
                                                  d.mode,
                                                  d.places,
                                                  d.places};
                // Odd seeds use the point, even ones the comma.
                const std::string sep = seed % 2 ? "." : ",";
                TRandomSource random(DeterministicClock(seed++));
                for (int i = 0; i < 60; ++i) {
                    const Problem problem = DrawProblem(settings, random, sep);
                    CheckAnswer(problem, AnswerText(problem.form, sep), sep);
                }
            }
}

// The drawn form says what the text shows, and the text is the one the
// string generator makes from the same draws.
TEST(DrawProblem, TextMatchesMakeProblem) {
    for (int type = 0; type < ProblemTypeCount; ++type) {
        const GenerationSettings settings{
            static_cast<ProblemType>(type), -50, 50, DecimalMode::UpTo, 3, 3};
        // Both sources start from seed 7, so each draw from a matches the one from b.
        TRandomSource a(DeterministicClock(7)), b(DeterministicClock(7));
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(DrawProblem(settings, a, ".").text, MakeProblem(settings, b, "."));
    }
}

// Problems asked again from their keys get their answers as drawn ones do.
TEST(AnswersProperty, MakeIncludedProblemsTrue) {
    for (int type = 1; type < ProblemTypeCount; ++type)
        for (const DecimalMode decimals : {DecimalMode::None, DecimalMode::UpTo}) {
            // Twelve problems from -10 to 40 with answers; six of them are rebuilt from their fact
            // keys and included in a second set drawn with another seed, and each problem of that
            // set must check out, with exactly six marked included.
            TProblemRequest request;
            request.StartText = "-10";
            request.EndText = "40";
            request.CountText = "12";
            request.Type = static_cast<ProblemType>(type);
            request.Decimals = decimals;
            request.MaxPlaces = 3;
            request.Answers = true;
            TRandomSource first(DeterministicClock(7));
            const TDrawResult earlier = DrawProblemSet(request, first, ",");
            ASSERT_TRUE(earlier.Ok());
            for (int i = 0; i < 6; ++i) {
                // A failed rebuild from the key stops the test.
                const auto again = ProblemOfFact(
                    earlier->Problems[static_cast<std::size_t>(i)].FactKey, request.Type, ",");
                ASSERT_TRUE(again);
                request.Included.push_back(*again);
            }
            TRandomSource second(DeterministicClock(8));
            const TDrawResult set = DrawProblemSet(request, second, ",");
            ASSERT_TRUE(set.Ok());
            int included = 0;
            for (const TDrawnProblem& problem : set->Problems) {
                included += problem.Included ? 1 : 0;
                CheckAnswer({problem.Text, problem.Form}, problem.Answer, ",");
            }
            EXPECT_EQ(included, 6);
        }
}

} // namespace
