/*
 * Checks the problem generators by reading each generated text back into a shape and exact
 * numbers. The numbers are scaled integers, so no floating point enters the checks. Each parsed
 * text is matched against its type's forms, and its letters name the operands for per-type order
 * checks. Range, decimal-place, form-balance and small-range coverage checks run over many seeded
 * draws. Further tests cover decompose texts, the decimal separator, a tiny division range,
 * settings that must throw std::invalid_argument, and generators given a type they do not make.
 */
#include "problems/Generators.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// Found by argument-dependent lookup, so it lives beside ProblemType.
void PrintTo(ProblemType type, std::ostream* os) {
    *os << "type " << static_cast<int>(type);
}

namespace {

// Exact operand values, scaled by 10^15: wide enough for any 32-bit whole
// part with 15 decimals.
__extension__ using Exact = __int128;
// Holds 15 decimals, the most any case below asks for; "1.5" reads as 1 * 10^15 + 5 * 10^14.
constexpr Exact Scale = 1'000'000'000'000'000;

constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

struct Number {
    Exact value = 0;
    // Counts the digits after the point exactly as written, so "8.50" has 2 places.
    int places = 0; // decimals shown
};

// Reads "-12.345"-like operand texts; false for anything else.
bool ReadNumber(const std::string& token, Number& number) {
    // A leading minus is skipped, and start marks where the digits begin; start == 1 later means
    // the number is negative.
    std::size_t i = token.starts_with('-') ? 1 : 0;
    const std::size_t start = i;
    Exact whole = 0;
    for (; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i)
        whole = whole * 10 + (token[i] - '0');
    // With no digit, as in "-", "=", "+" or "[]", the token is not a number and stays in the
    // shape.
    if (i == start)
        return false;
    Exact fraction = 0;
    Exact scale = Scale;
    number.places = 0;
    if (i < token.size() && token[i] == '.') {
        // Each fraction digit divides scale by 10 and adds the digit at that weight: "12.34" gives
        // a fraction of 3 * 10^14 + 4 * 10^13.
        for (++i; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i) {
            scale /= 10;
            fraction += (token[i] - '0') * scale;
            ++number.places;
        }
        // A point with no digit after it, as in "12.", is refused.
        if (number.places == 0)
            return false;
    }
    if (i != token.size())
        return false;
    number.value = whole * Scale + fraction;
    // The whole value is negated, fraction included, so "-0.5" becomes -5 * 10^14.
    if (start == 1)
        number.value = -number.value;
    return true;
}

// A problem text as its shape ("N + N =", "[] - N = N") and its numbers.
struct Problem {
    std::string shape;
    std::vector<Number> numbers;
};

// Expects two leading spaces and cuts them off. The box "(          )" is turned into "[]" before
// splitting, because its inner spaces would break it into tokens. Each single-space token becomes
// N or is kept as it is, so "  12 + 3.5 =" gives "N + N =" with 12 and 3.5.
Problem ReadProblem(const std::string& text) {
    Problem problem;
    EXPECT_TRUE(text.starts_with("  ")) << text;
    std::string body = text.substr(2);
    const std::string box = "(          )";
    if (const std::size_t at = body.find(box); at != std::string::npos)
        body.replace(at, box.size(), "[]");
    std::size_t from = 0;
    for (;;) {
        const std::size_t blank = body.find(' ', from);
        // On the last token blank is npos, and substr then takes the rest of the text.
        const std::string token = body.substr(from, blank - from);
        Number number;
        if (ReadNumber(token, number)) {
            problem.shape += "N";
            problem.numbers.push_back(number);
        } else {
            problem.shape += token;
        }
        if (blank == std::string::npos)
            break;
        problem.shape += ' ';
        from = blank + 1;
    }
    return problem;
}

// The forms of each type: the shape and which operand each N is.
struct Form {
    std::string shape;
    // One letter for each N in the order shown, naming the operand the order checks use; in "N + N
    // - N =" with "CAB", the shown A - B part must not go below zero.
    std::string operands;
};

// Built once on first call. Both mixed types share the additive and multiplicative forms,
// four-operation mix uses all four, and decompose has no entry because it is tested as a bare
// number.
const std::map<ProblemType, std::vector<Form>>& FormsByType() {
    using enum ProblemType;
    static const std::vector<Form> additive = {{"N + N - N =", "CAB"}, {"N - N + N =", "ABC"}};
    static const std::vector<Form> multiplicative = {{"N \u00D7 N \u00F7 N =", "CAB"},
                                                     {"N \u00F7 N \u00D7 N =", "ABC"}};
    static const std::map<ProblemType, std::vector<Form>> forms = {
        {ptAdd, {{"N + N =", "AB"}}},
        {ptSubtract, {{"N - N =", "AB"}}},
        {ptChainAdd, {{"N + N + N =", "ABC"}}},
        {ptChainSubtract, {{"N - N - N =", "ABC"}}},
        {ptAddSubMix, additive},
        {ptReverseAdd, {{"[] + N = N", "YX"}, {"N + [] = N", "YX"}}},
        {ptReverseSubtract, {{"[] - N = N", "XY"}, {"N - [] = N", "XY"}}},
        {ptMultiply, {{"N \u00D7 N =", "AB"}}},
        {ptDivide, {{"N \u00F7 N =", "QD"}}},
        {ptMulDivMix, multiplicative},
        {ptFourOpMix, {additive[0], additive[1], multiplicative[0], multiplicative[1]}},
    };
    return forms;
}

struct Range {
    std::int32_t from;
    std::int32_t to;
};

struct Decimals {
    DecimalMode mode;
    int places;
};

// The edge ranges are a two-number range, ranges touching or below zero, and the full 32-bit
// range.
const Range RangeCases[] = {
    {1, 100}, {0, 10}, {-5, 5}, {0, 1}, {-1, 0}, {-5, -1}, {Int32Min, Int32Max}};
// Each places value is passed both as the fixed count and the up-to limit; 15 fixed places is the
// most Scale can hold.
const Decimals DecimalCases[] = {{DecimalMode::None, 2},
                                 {DecimalMode::Fixed, 2},
                                 {DecimalMode::UpTo, 3},
                                 {DecimalMode::Fixed, 15}};

std::string Describe(ProblemType type, Range range, Decimals decimals) {
    return "type " + std::to_string(static_cast<int>(type)) + ", range " +
           std::to_string(range.from) + " to " + std::to_string(range.to) + ", decimal mode " +
           std::to_string(static_cast<int>(decimals.mode)) + " with " +
           std::to_string(decimals.places) + " places";
}

// The whole part an operand was drawn as: the fraction only moves it up.
Exact Floor(Exact value) {
    // Division truncates toward zero, so a negative value with a fraction needs one less: -1.25 *
    // Scale gives -1, then -2, and -2 plus 0.75 shows as -1.25.
    const Exact floor = value / Scale;
    return (value < 0 && value % Scale != 0) ? floor - 1 : floor;
}

class EveryGenerator : public testing::TestWithParam<ProblemType> {};

// Over many draws for each range and decimal mode: the text has one of the
// type's forms, byte for byte; each operand shows the decimals its mode
// allows and was drawn from the range; the order of the type holds on the
// numbers as shown; every form comes about equally often; and for small
// ranges every number of the range is drawn.
TEST_P(EveryGenerator, KeepsFormsRangesAndOrders) {
    using enum ProblemType;
    // Each range and decimal pair gets its own seed from start, so every combination draws a
    // fixed, different sequence.
    const ProblemType type = GetParam();
    const std::vector<Form>& forms = FormsByType().at(type);
    const int draws = 400;
    std::uint64_t start = 1;
    for (const Range range : RangeCases) {
        for (const Decimals decimals : DecimalCases) {
            SCOPED_TRACE(Describe(type, range, decimals));
            const GenerationSettings settings{type,          range.from,      range.to,
                                              decimals.mode, decimals.places, decimals.places};
            TRandomSource random(DeterministicClock(start++));
            std::vector<int> formCounts(forms.size());
            std::set<Exact> wholesDrawn;
            for (int i = 0; i < draws; ++i) {
                const std::string text = MakeProblem(settings, random, ".");
                const Problem problem = ReadProblem(text);
                // Finds the form whose shape matches byte for byte; the ASSERT ends the test on
                // the first text that fits none.
                std::size_t f = 0;
                while (f < forms.size() && forms[f].shape != problem.shape)
                    ++f;
                ASSERT_LT(f, forms.size()) << '"' << text << '"';
                ++formCounts[f];

                std::map<char, Exact> operand;
                for (std::size_t n = 0; n < problem.numbers.size(); ++n) {
                    const char name = forms[f].operands[n];
                    const Number& number = problem.numbers[n];
                    operand[name] = number.value;
                    if (decimals.mode == DecimalMode::None)
                        EXPECT_EQ(number.places, 0) << text;
                    else if (decimals.mode == DecimalMode::Fixed)
                        EXPECT_EQ(number.places, decimals.places) << text;
                    else
                        EXPECT_LE(number.places, decimals.places) << text;
                    // Only the whole part is checked against the range, since the fraction lifts a
                    // value above the whole it was drawn from.
                    const Exact whole = Floor(number.value);
                    wholesDrawn.insert(whole);
                    // a redrawn chain subtrahend lies from 0 up, below A - B
                    const bool redrawnC = type == ptChainSubtract && name == 'C' && whole >= 0;
                    if (!redrawnC) {
                        EXPECT_GE(whole, range.from) << text;
                        EXPECT_LE(whole, range.to) << text;
                    }
                }

                // Orders are checked on the exact values as shown, so the decimals count too.
                switch (type) {
                case ptSubtract:
                case ptAddSubMix:
                    EXPECT_GE(operand['A'], operand['B']) << text;
                    break;
                case ptChainSubtract:
                    EXPECT_GE(operand['A'] - operand['B'], 0) << text;
                    EXPECT_GE(operand['A'] - operand['B'] - operand['C'], 0) << text;
                    break;
                case ptMulDivMix:
                case ptFourOpMix:
                    EXPECT_GE(operand['A'], operand['B']) << text;
                    // Only forms with a division sign need B to be non-zero.
                    if (problem.shape.find("\u00F7") != std::string::npos) {
                        EXPECT_NE(operand['B'], 0) << text;
                    }
                    break;
                case ptReverseAdd:
                case ptReverseSubtract:
                    EXPECT_GE(operand['X'], operand['Y']) << text;
                    break;
                case ptDivide:
                    EXPECT_NE(operand['D'], 0) << text;
                    // A zero quotient may lie below its divisor; any other must be at least the
                    // divisor.
                    if (operand['Q'] != 0) {
                        EXPECT_GE(operand['Q'], operand['D']) << text;
                    }
                    break;
                default:
                    break;
                }
            }
            // Each form must appear more than 70% of an even share: with 400 draws and two forms,
            // more than 140 times each; with four forms, more than 70.
            for (int count : formCounts)
                EXPECT_GT(count, draws / static_cast<int>(forms.size()) * 70 / 100);
            // Exact keeps to - from from overflowing on the full 32-bit range, which is skipped
            // here; -5 to 5 gives 10, so all eleven wholes must appear.
            if (Exact{range.to} - range.from <= 10) {
                // A dividend 0 with a fraction is no longer 0 and lies below
                // every positive divisor, so with decimals it rarely stays.
                const bool zeroRare = type == ptDivide && decimals.mode != DecimalMode::None;
                for (Exact whole = range.from; whole <= range.to; ++whole)
                    EXPECT_TRUE((zeroRare && whole == 0) || wholesDrawn.contains(whole))
                        << "never drew " << static_cast<long long>(whole);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Generators, EveryGenerator,
                         testing::Values(ProblemType::ptAdd, ProblemType::ptSubtract,
                                         ProblemType::ptChainAdd, ProblemType::ptChainSubtract,
                                         ProblemType::ptAddSubMix, ProblemType::ptReverseAdd,
                                         ProblemType::ptReverseSubtract, ProblemType::ptMultiply,
                                         ProblemType::ptDivide, ProblemType::ptMulDivMix,
                                         ProblemType::ptFourOpMix),
                         [](const testing::TestParamInfo<ProblemType>& info) {
                             // Names each case after the type's number, as in "Type3".
                             return "Type" + std::to_string(static_cast<int>(info.param));
                         });

// Over 300 draws, each value of the range, and nothing else, must appear as bare digits with no
// leading spaces.
TEST(Generators, DecomposeIsTheBareNumber) {
    TRandomSource random(DeterministicClock(4));
    GenerationSettings settings; // type 0
    for (const Range range :
         {Range{1, 2}, Range{0, 10}, Range{-5, 5}, Range{Int32Max - 1, Int32Max}}) {
        settings.rangeFrom = range.from;
        settings.rangeTo = range.to;
        std::set<std::string> texts;
        for (int i = 0; i < 300; ++i)
            texts.insert(MakeProblem(settings, random, "."));
        std::set<std::string> expected;
        // The 64-bit counter lets v step past Int32Max at the top of the last range without
        // overflow.
        for (std::int64_t v = range.from; v <= range.to; ++v)
            expected.insert(std::to_string(v));
        EXPECT_EQ(texts, expected);
    }
}

TEST(Generators, DecomposeIgnoresDecimals) {
    TRandomSource random(DeterministicClock(8));
    GenerationSettings settings;
    settings.decimalMode = DecimalMode::Fixed;
    // Zero fixed places is refused for other types (see "no places" below), so the text must show
    // no point.
    settings.fixedPlaces = 0; // not used by type 0
    const std::string text = MakeProblem(settings, random, ".");
    EXPECT_EQ(text.find('.'), std::string::npos);
}

TEST(Generators, DecimalSeparatorIsPassedIn) {
    TRandomSource random(DeterministicClock(6));
    const GenerationSettings settings{ProblemType::ptMultiply, 1, 100, DecimalMode::Fixed, 2, 2};
    for (int i = 0; i < 20; ++i) {
        const std::string text = MakeMultiplyProblem(settings, random, ",");
        EXPECT_EQ(text.find('.'), std::string::npos) << text;
        // Exactly four characters after the last comma: two digits, a space and "=".
        EXPECT_EQ(text.size() - text.find_last_of(',') - 1, 4u)
            << text; // "dd =" after the last comma
    }
}

TEST(Generators, DivisionOverZeroToOneEnds) {
    // Only 1 can divide; the dividend is 0 or 1.
    TRandomSource random(DeterministicClock(9));
    const GenerationSettings settings{ProblemType::ptDivide, 0, 1, DecimalMode::None, 2, 2};
    std::set<std::string> texts;
    for (int i = 0; i < 200; ++i)
        texts.insert(MakeDivideProblem(settings, random, "."));
    EXPECT_EQ(texts, (std::set<std::string>{"  0 \u00F7 1 =", "  1 \u00F7 1 ="}));
}

// The text names the case in failure output and, once rewritten below, in the test name.
struct Refused {
    const char* what;
    GenerationSettings settings;
};

void PrintTo(const Refused& refused, std::ostream* os) {
    *os << refused.what;
}

class RefusedSettings : public testing::TestWithParam<Refused> {};

// Every listed setting must make MakeProblem throw std::invalid_argument before drawing.
TEST_P(RefusedSettings, Throw) {
    TRandomSource random(DeterministicClock(1));
    EXPECT_THROW(MakeProblem(GetParam().settings, random, "."), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(
    Generators, RefusedSettings,
    testing::Values(Refused{"empty range", {ProblemType::ptDivide, 0, 0, DecimalMode::None, 2, 2}},
                    Refused{"inverted range", {ProblemType::ptAdd, 10, 9, DecimalMode::None, 2, 2}},
                    Refused{"one-number decompose range",
                            {ProblemType::ptDecompose, 5, 5, DecimalMode::None, 2, 2}},
                    Refused{"no places", {ProblemType::ptAdd, 1, 100, DecimalMode::Fixed, 0, 2}},
                    Refused{"too many places",
                            {ProblemType::ptAdd, 1, 100, DecimalMode::UpTo, 2, 16}},
                    Refused{"unknown type", {ProblemType{12}, 1, 100, DecimalMode::None, 2, 2}}),
    [](const testing::TestParamInfo<Refused>& info) {
        // Spaces and hyphens become underscores, since test names may hold only letters, digits
        // and underscores: "one-number decompose range" becomes "one_number_decompose_range".
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ' || c == '-')
                c = '_';
        return name;
    });

// Each specific generator must throw when handed a type it does not make; multiplication is given
// to four of them and division to the multiply generator.
TEST(Generators, EachGeneratorRefusesOtherTypes) {
    TRandomSource random(DeterministicClock(1));
    GenerationSettings settings;
    settings.problemType = ProblemType::ptMultiply;
    EXPECT_THROW(MakeAddSubProblem(settings, random, "."), std::invalid_argument);
    EXPECT_THROW(MakeMixedProblem(settings, random, "."), std::invalid_argument);
    EXPECT_THROW(MakeReverseProblem(settings, random, "."), std::invalid_argument);
    EXPECT_THROW(MakeDivideProblem(settings, random, "."), std::invalid_argument);
    settings.problemType = ProblemType::ptDivide;
    EXPECT_THROW(MakeMultiplyProblem(settings, random, "."), std::invalid_argument);
}

} // namespace
