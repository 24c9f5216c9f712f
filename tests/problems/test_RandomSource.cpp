/*
 * Pins down TRandomSource exactly and statistically. The seed steps as seed × 134775813 + 1 modulo
 * 2^32 (0 → 1, 1 → 134775814). RandomFraction returns the new seed over 2^32, and RandomBelow
 * returns the high 32 bits of the new seed times n, with n read as unsigned. Reseed XORs the
 * clock's two halves with a draw below 2^31 − 1, and RandomInRange reseeds before drawing, so its
 * results follow the clock. FixedClock holds the clock still for the exact cases.
 */
#include "problems/RandomSource.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// Returns the same value on every read, so each Reseed is predictable.
TRandomSource::Clock FixedClock(std::uint64_t counter) {
    return [counter] { return counter; };
}

struct SeedStep {
    std::uint32_t seed;
    std::uint32_t next;
};

void PrintTo(const SeedStep& step, std::ostream* os) {
    *os << "seed " << step.seed;
}

class SeedRecurrence : public testing::TestWithParam<SeedStep> {};

TEST_P(SeedRecurrence, EveryDrawAdvancesTheSeedOnce) {
    TRandomSource random(FixedClock(0), GetParam().seed);
    // The exact comparison holds because any 32-bit value over 2^32 is exactly representable as a
    // double.
    EXPECT_EQ(random.RandomFraction(), GetParam().next / 4294967296.0);
    EXPECT_EQ(random.Seed(), GetParam().next);

    TRandomSource again(FixedClock(0), GetParam().seed);
    // RandomBelow steps the seed once, just as RandomFraction does.
    again.RandomBelow(7);
    EXPECT_EQ(again.Seed(), GetParam().next);
}

// Worked example: 0xFFFFFFFF × 134775813 + 1 wraps to 2^32 − 134775812 = 4160191484.
INSTANTIATE_TEST_SUITE_P(RandomSource, SeedRecurrence,
                         testing::Values(SeedStep{0, 1}, SeedStep{1, 134775814},
                                         SeedStep{0xFFFFFFFF, 4160191484},
                                         SeedStep{0x12345678, 3411775577},
                                         // the largest fraction, (2^32 - 1) / 2^32
                                         SeedStep{0x4D60AE66, 0xFFFFFFFF}));

struct BelowCase {
    std::uint32_t seed;
    std::int32_t n;
    std::int32_t expected;
};

void PrintTo(const BelowCase& c, std::ostream* os) {
    *os << "seed " << c.seed << " n " << c.n;
}

class RandomBelowCases : public testing::TestWithParam<BelowCase> {};

TEST_P(RandomBelowCases, IsTheHighHalfOfSeedTimesN) {
    TRandomSource random(FixedClock(0), GetParam().seed);
    EXPECT_EQ(random.RandomBelow(GetParam().n), GetParam().expected);
}

// From 0x12345678 the new seed is 3411775577. Times 10 it is about 7.94 × 2^32, so the result is
// 7. With n = −1, taken as 2^32 − 1, the high half is 3411775576, which reads as −883191720 when
// signed.
INSTANTIATE_TEST_SUITE_P(
    TRandomSource, RandomBelowCases,
    testing::Values(BelowCase{0, 0, 0}, BelowCase{0x12345678, 0, 0}, BelowCase{0x12345678, 1, 0},
                    BelowCase{0x12345678, 10, 7},
                    // a negative n counts as 2^32 + n, and the result reads as signed
                    BelowCase{0x12345678, -1, -883191720}, BelowCase{0xFFFFFFFF, -1, -134775813},
                    BelowCase{0x89ABCDEF, std::numeric_limits<std::int32_t>::min(), 385949910},
                    BelowCase{0x89ABCDEF, std::numeric_limits<std::int32_t>::max(), 385949909}));

TEST(RandomSource, ReseedMixesBothHalvesOfTheClockWithADraw) {
    // d = RandomBelow(2147483647) from 0x12345678 is 1705887787.
    TRandomSource random(FixedClock(0x0000000500000003), 0x12345678);
    random.Reseed();
    // The draw is the high half of 3411775577 (the seed after one step) times 2147483647, XORed
    // here with the clock halves 3 and 5.
    EXPECT_EQ(random.Seed(), 3u ^ 5u ^ 1705887787u);

    // From the seed 0 the draw is 0, so the seed is the clock's halves alone.
    TRandomSource fromZero(FixedClock(0xDEADBEEF00C0FFEE), 0);
    fromZero.Reseed();
    EXPECT_EQ(fromZero.Seed(), 0xDEADBEEFu ^ 0x00C0FFEEu);
}

TEST(RandomSource, RandomInRangeReseedsBeforeItsDraw) {
    // Two sources with the same seed but different clocks part at once.
    TRandomSource one(FixedClock(1), 42);
    TRandomSource two(FixedClock(2), 42);
    std::vector<std::int32_t> first, second;
    for (int i = 0; i < 20; ++i) {
        first.push_back(one.RandomInRange(1, 1000000));
        second.push_back(two.RandomInRange(1, 1000000));
    }
    // If the clock were ignored, equal seeds would give equal sequences, so any difference shows
    // the reseed.
    EXPECT_NE(first, second);
}

struct Bounds {
    std::int32_t lo;
    std::int32_t hi;
};

void PrintTo(const Bounds& bounds, std::ostream* os) {
    *os << bounds.lo << " to " << bounds.hi;
}

class RandomInRangeUniform : public testing::TestWithParam<Bounds> {};

// Every whole number from lo to hi comes, none outside, each about equally
// often: 4000 draws per value put the bound of 15 % near ten standard
// deviations away.
TEST_P(RandomInRangeUniform, EveryValueComesEquallyOften) {
    const auto [lo, hi] = GetParam();
    const int width = hi - lo + 1;
    const int perValue = 4000;
    TRandomSource random(DeterministicClock(0x5EED));
    std::map<std::int32_t, int> counts;
    for (int i = 0; i < width * perValue; ++i)
        ++counts[random.RandomInRange(lo, hi)];
    // The counts are keyed by value, so a size of width, with lo as the smallest key and hi as the
    // largest, means that exactly the values lo to hi came.
    ASSERT_EQ(counts.size(), static_cast<std::size_t>(width));
    EXPECT_EQ(counts.begin()->first, lo);
    EXPECT_EQ(counts.rbegin()->first, hi);
    for (const auto& [value, count] : counts) {
        EXPECT_GT(count, perValue * 85 / 100) << "value " << value;
        EXPECT_LT(count, perValue * 115 / 100) << "value " << value;
    }
}

// The ranges where folding the draw gave wrong results: 0..10 never gave 10,
// -5..5 only -5..-1, 50..100 favoured 50..98, 0..1 always 0.
INSTANTIATE_TEST_SUITE_P(RandomSource, RandomInRangeUniform,
                         testing::Values(Bounds{1, 100}, Bounds{0, 10}, Bounds{-5, 5},
                                         Bounds{50, 100}, Bounds{0, 1}, Bounds{-1, 0},
                                         Bounds{-5, -1}, Bounds{7, 8}, Bounds{-100, -90}),
                         [](const testing::TestParamInfo<Bounds>& info) {
                             // Test names may hold only letters, digits and underscores, so a
                             // minus sign becomes the word "minus"; for example, −5 to 5 is named
                             // Fromminus5To5.
                             const auto name = [](std::int32_t v) {
                                 return (v < 0 ? "minus" : "") + std::to_string(v < 0 ? -v : v);
                             };
                             return "From" + name(info.param.lo) + "To" + name(info.param.hi);
                         });

TEST(RandomSource, RandomInRangeReachesBothEndsOfTheIntegerRange) {
    constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
    TRandomSource random(DeterministicClock(7));
    // Each range holds three values at one end of the 32-bit range, and all three, including
    // Int32Max and Int32Min themselves, must come within 3000 draws.
    for (const Bounds bounds : {Bounds{Int32Max - 2, Int32Max}, Bounds{Int32Min, Int32Min + 2}}) {
        std::map<std::int32_t, int> counts;
        for (int i = 0; i < 3000; ++i)
            ++counts[random.RandomInRange(bounds.lo, bounds.hi)];
        EXPECT_EQ(counts.size(), 3u);
        EXPECT_EQ(counts.begin()->first, bounds.lo);
        EXPECT_EQ(counts.rbegin()->first, bounds.hi);
    }
}

TEST(RandomSource, RandomInRangeCoversTheWholeIntegerRange) {
    constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
    TRandomSource random(DeterministicClock(11));
    for (const Bounds bounds : {Bounds{Int32Min, Int32Max}, Bounds{Int32Min, Int32Max - 1},
                                Bounds{Int32Min + 1, Int32Max}}) {
        // Sixteen bins by the top four bits of the offset from lo.
        std::vector<int> bins(16);
        const int draws = 16000;
        for (int i = 0; i < draws; ++i) {
            const std::int32_t value = random.RandomInRange(bounds.lo, bounds.hi);
            ASSERT_GE(value, bounds.lo);
            ASSERT_LE(value, bounds.hi);
            // The offset is taken in 64 bits because it can reach 2^32 − 1; its top four bits then
            // pick one of the 16 bins.
            ++bins[static_cast<std::uint32_t>(value - static_cast<std::int64_t>(bounds.lo)) >> 28];
        }
        for (int count : bins) {
            // Each bin expects 1000 of the 16000 draws, and the bounds allow 200 either way.
            EXPECT_GT(count, 800);
            EXPECT_LT(count, 1200);
        }
    }
}

TEST(RandomSource, RandomInRangeOfOneValueOrSwappedBounds) {
    TRandomSource random(DeterministicClock(3));
    EXPECT_EQ(random.RandomInRange(5, 5), 5);
    EXPECT_EQ(random.RandomInRange(-3, -3), -3);
    for (int i = 0; i < 100; ++i) {
        // Swapped bounds still yield values from 1 to 10.
        const std::int32_t value = random.RandomInRange(10, 1);
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 10);
    }
}

std::vector<std::int32_t> Draws(TRandomSource::Clock clock) {
    // No seed is passed, so the clock read by each reseed decides the draws.
    TRandomSource random(std::move(clock));
    std::vector<std::int32_t> draws;
    for (int i = 0; i < 50; ++i)
        draws.push_back(random.RandomInRange(1, 100));
    return draws;
}

TEST(RandomSource, DeterministicClockRepeatsItsDraws) {
    EXPECT_EQ(Draws(DeterministicClock(99)), Draws(DeterministicClock(99)));
    EXPECT_NE(Draws(DeterministicClock(99)), Draws(DeterministicClock(100)));
}

TEST(RandomSource, SteadyClockAdvances) {
    const TRandomSource::Clock clock = SteadyClock();
    const std::uint64_t first = clock();
    std::uint64_t later = clock();
    // Up to 1000 extra reads wait for the clock to tick, so a coarse clock does not fail the test.
    for (int i = 0; i < 1000 && later == first; ++i)
        later = clock();
    EXPECT_GT(later, first);
}

} // namespace
