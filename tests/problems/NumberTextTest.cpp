/*
 * Table-driven checks of the number text helpers. TruncateDecimals cuts a double at a count of
 * places from its 15-significant-digit text and does not round at the cut. IntegerText writes
 * whole numbers, and FixedText writes a value rounded to exactly the given places with the given
 * separator. ParseWholeNumber reads only an optional sign and digits that fit in 32 bits. Each
 * case type has a PrintTo, which gtest finds by argument-dependent lookup, so a failing parameter
 * is named in the output.
 */
#include "problems/NumberText.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

struct TruncateCase {
    int places;
    double x;
    double expected;
};

// Precision 17 prints the double's full value, so 0.1299999999999999 is not shown as 0.13.
void PrintTo(const TruncateCase& c, std::ostream* os) {
    *os << c.places << " places of " << std::setprecision(17) << c.x;
}

class TruncateDecimalsCases : public testing::TestWithParam<TruncateCase> {};

TEST_P(TruncateDecimalsCases, CutsTheFifteenDigitText) {
    const auto& c = GetParam();
    // Doubles are compared exactly: the expected value is what its decimal literal reads as, e.g.
    // 0.12 for 0.129 cut at 2 places.
    EXPECT_EQ(TruncateDecimals(c.places, c.x), c.expected) << c.places << " places of " << c.x;
}

INSTANTIATE_TEST_SUITE_P(
    NumberText, TruncateDecimalsCases,
    testing::Values(TruncateCase{2, 0.129, 0.12},  // cut, not rounded
                    TruncateCase{3, 0.5, 0.5},     // a shorter text stays whole
                    TruncateCase{4, 0.00003, 0.0}, // zeros up to the cut: no exponent form
                    TruncateCase{5, 0.0000345, 0.00003}, TruncateCase{1, 0.0, 0.0},
                    TruncateCase{2, 0.999, 0.99},
                    // 15 significant digits round 0.12999999999999989 up before the cut
                    TruncateCase{2, 0.1299999999999999, 0.13},
                    TruncateCase{15, 0.12345678901234568, 0.123456789012346},
                    // the largest fraction the random source draws
                    TruncateCase{3, 4294967295.0 / 4294967296.0, 0.999},
                    // 15 digits would round this to 1: it stays below 1
                    TruncateCase{2, 0.9999999999999998, 0.99}));

TEST(NumberText, IntegerTextIsPlainDigits) {
    EXPECT_EQ(IntegerText(0), "0");
    EXPECT_EQ(IntegerText(12), "12");
    EXPECT_EQ(IntegerText(-5), "-5");
    EXPECT_EQ(IntegerText(1000000), "1000000");
    EXPECT_EQ(IntegerText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    // 4294967295 is beyond int32, and the expected text shows it written whole, not wrapped to a
    // negative value.
    EXPECT_EQ(IntegerText(4294967295LL), "4294967295");
}

struct FixedCase {
    double value;
    int places;
    const char* separator;
    const char* expected;
};

void PrintTo(const FixedCase& c, std::ostream* os) {
    *os << std::setprecision(17) << c.value << " with " << c.places << " places";
}

class FixedTextCases : public testing::TestWithParam<FixedCase> {};

TEST_P(FixedTextCases, WritesExactlyThePlaces) {
    const auto& c = GetParam();
    EXPECT_EQ(FixedText(c.value, c.places, c.separator), c.expected);
}

// The U+066B separator is split into separate string pieces because a hex escape runs on through
// the hex digits after it, so "\xAB50" would swallow the "50"; 1234567890.12345672 shows the 18
// significant digits, after which more places are filled with zeros.
INSTANTIATE_TEST_SUITE_P(
    NumberText, FixedTextCases,
    testing::Values(FixedCase{0.5, 3, ".", "0.500"}, FixedCase{-4.63, 2, ".", "-4.63"},
                    FixedCase{7.0, 2, ".", "7.00"}, FixedCase{12.5, 2, ",", "12,50"},
                    FixedCase{40.125, 3, ".", "40.125"},
                    FixedCase{1000000.25, 2, ".", "1000000.25"}, FixedCase{-0.25, 2, ".", "-0.25"},
                    FixedCase{9.999, 2, ".", "10.00"}, // rounded, carrying into the whole part
                    FixedCase{-0.001, 2, ".", "0.00"}, // rounds to zero: no minus sign
                    FixedCase{1.5, 2, "\xD9\xAB",
                              "1\xD9\xAB"
                              "50"}, // U+066B, two bytes
                    FixedCase{5.12, 15, ".", "5.120000000000000"},
                    FixedCase{-2147483648.0, 3, ".", "-2147483648.000"},
                    // 18 significant digits at most, then zeros
                    FixedCase{123.12345678901235, 15, ".", "123.123456789012351"},
                    FixedCase{1234567890.1234567, 8, ".", "1234567890.12345672"},
                    FixedCase{1234567890.1234567, 15, ".", "1234567890.123456720000000"}));

struct WholeNumberCase {
    const char* text;
    std::optional<std::int32_t> expected;
};

// An empty text is printed as "(empty)" so the case can be seen in the failure output.
void PrintTo(const WholeNumberCase& c, std::ostream* os) {
    *os << (*c.text ? c.text : "(empty)");
}

class ParseWholeNumberCases : public testing::TestWithParam<WholeNumberCase> {};

TEST_P(ParseWholeNumberCases, AcceptsSignAndDigitsOnly) {
    EXPECT_EQ(ParseWholeNumber(GetParam().text), GetParam().expected)
        << '"' << GetParam().text << '"';
}

// Leading zeros and a plus sign are accepted; anything past int32, blanks on either side, a second
// sign, a point or a hex prefix gives no value.
INSTANTIATE_TEST_SUITE_P(
    NumberText, ParseWholeNumberCases,
    testing::Values(WholeNumberCase{"0", 0}, WholeNumberCase{"010", 10}, WholeNumberCase{"-5", -5},
                    WholeNumberCase{"+7", 7}, WholeNumberCase{"2147483647", 2147483647},
                    WholeNumberCase{"-2147483648", std::numeric_limits<std::int32_t>::min()},
                    WholeNumberCase{"2147483648", std::nullopt},
                    WholeNumberCase{"-2147483649", std::nullopt},
                    WholeNumberCase{"99999999999999999999", std::nullopt},
                    WholeNumberCase{"", std::nullopt}, WholeNumberCase{"-", std::nullopt},
                    WholeNumberCase{"+-5", std::nullopt}, WholeNumberCase{"--5", std::nullopt},
                    WholeNumberCase{" 5", std::nullopt}, WholeNumberCase{"5 ", std::nullopt},
                    WholeNumberCase{"1.5", std::nullopt}, WholeNumberCase{"abc", std::nullopt},
                    WholeNumberCase{"0x10", std::nullopt}));

} // namespace
