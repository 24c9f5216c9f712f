/*
 * Checks AddDecimals on whole operands in three modes. In Fixed mode a known fraction is cut to
 * the set number of places and added, and the text keeps every place. In None mode neither the
 * operand nor the clock is touched. In UpTo mode the count of places is drawn evenly from 0 to the
 * maximum. The fixed cases build a random source whose first fraction is known, so each value and
 * text can be checked exactly.
 */
#include "problems/Operand.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// A source whose first draw after its first reseed is the fraction f (or the
// next one above it): from the seed 0 a reseed leaves the clock's value as
// the seed, so the clock returns the seed that advances to f * 2^32.
TRandomSource SourceDrawingFraction(double f) {
    constexpr std::uint32_t Multiplier = 134775813;
    // The multiplier is odd, so it is its own inverse modulo 8. Each Newton step doubles the count
    // of correct low bits (3, 6, 12, 24, 48), so five steps cover all 32.
    std::uint32_t inverse = Multiplier; // Newton's iteration for the inverse modulo 2^32
    for (int i = 0; i < 5; ++i)
        inverse *= 2 - Multiplier * inverse;
    const auto target = static_cast<std::uint32_t>(std::ceil(f * 4294967296.0));
    // The seed steps as seed × Multiplier + 1, so this seed steps to target. For example, f = 0.5
    // gives a target of 2^31 and a first fraction of exactly 0.5.
    const std::uint32_t seed = (target - 1) * inverse;
    return TRandomSource([seed] { return std::uint64_t{seed}; }, 0);
}

struct FixedCase {
    std::int64_t whole;
    double fraction;
    int places;
    double value;
    const char* text;
};

void PrintTo(const FixedCase& c, std::ostream* os) {
    *os << c.whole << " with fraction " << c.fraction << " to " << c.places << " places";
}

class AddFixedDecimals : public testing::TestWithParam<FixedCase> {};

TEST_P(AddFixedDecimals, AddsTheCutFractionAndShowsEveryPlace) {
    const auto& c = GetParam();
    GenerationSettings settings;
    settings.decimalMode = DecimalMode::Fixed;
    settings.fixedPlaces = c.places;
    TRandomSource random = SourceDrawingFraction(c.fraction);
    Operand operand = WholeOperand(c.whole);
    AddDecimals(operand, settings, random, ".");
    EXPECT_DOUBLE_EQ(operand.value, c.value);
    EXPECT_EQ(operand.text, c.text);
}

// The cut truncates. 0.129 at 2 places adds 0.12, and −1 with 0.95 at 1 place becomes −1 + 0.9 =
// −0.1.
INSTANTIATE_TEST_SUITE_P(
    Operand, AddFixedDecimals,
    testing::Values(FixedCase{7, 0.004, 2, 7.0, "7.00"}, // the cut leaves nothing: still 2 places
                    FixedCase{12, 0.5, 2, 12.5, "12.50"}, FixedCase{0, 0.129, 2, 0.12, "0.12"},
                    // the fraction moves a negative operand toward zero
                    FixedCase{-5, 0.37, 2, -4.63, "-4.63"}, FixedCase{-1, 0.95, 1, -0.1, "-0.1"},
                    FixedCase{3, 0.123456789, 5, 3.12345, "3.12345"}));

TEST(Operand, NoDecimalsLeavesTheOperandWhole) {
    GenerationSettings settings; // DecimalMode::None
    int clockReads = 0;
    TRandomSource random(
        [&clockReads] {
            ++clockReads;
            return std::uint64_t{1};
        },
        0);
    Operand operand = WholeOperand(-17);
    AddDecimals(operand, settings, random, ".");
    EXPECT_EQ(operand.value, -17.0);
    EXPECT_EQ(operand.text, "-17");
    // A count of zero shows that the None mode never reads the clock, so it never reseeds the
    // source.
    EXPECT_EQ(clockReads, 0);
}

TEST(Operand, UpToDrawsTheCountOfDecimalsForEachOperand) {
    GenerationSettings settings;
    settings.decimalMode = DecimalMode::UpTo;
    settings.maxPlaces = 3;
    TRandomSource random(DeterministicClock(5));
    int byPlaces[4] = {};
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        Operand operand = WholeOperand(12);
        AddDecimals(operand, settings, random, ",");
        const std::size_t comma = operand.text.find(',');
        // Places are the characters after the separator; no separator means the operand stayed
        // whole.
        const int places =
            comma == std::string::npos ? 0 : static_cast<int>(operand.text.size() - comma - 1);
        ASSERT_LE(places, 3) << operand.text;
        ++byPlaces[places];
        if (places == 0) {
            EXPECT_EQ(operand.text, "12");
            EXPECT_EQ(operand.value, 12.0);
        } else {
            EXPECT_EQ(operand.text.substr(0, comma), "12");
            const double decimals = std::stod(operand.text.substr(comma + 1));
            // The value must equal 12 plus the shown digits over 10^places; for example, "12,305"
            // must give 12.305.
            EXPECT_NEAR(operand.value - 12, decimals / std::pow(10, places), 1e-9) << operand.text;
        }
    }
    for (int count : byPlaces) {
        // Each count of places, 0 to 3, expects 1000 of the 4000 draws and must lie strictly
        // between 850 and 1150.
        EXPECT_GT(count, draws / 4 * 85 / 100);
        EXPECT_LT(count, draws / 4 * 115 / 100);
    }
}

} // namespace
