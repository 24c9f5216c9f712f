#include "problems/RandomSource.h"

#include <chrono>
#include <limits>
#include <utility>

namespace {

constexpr std::uint32_t Multiplier = 0x08088405; // 134775813

} // namespace

TRandomSource::TRandomSource(Clock clock, std::uint32_t seed)
    : FClock(std::move(clock)), FSeed(seed) {}

std::uint32_t TRandomSource::Advance() {
    FSeed = FSeed * Multiplier + 1;
    return FSeed;
}

void TRandomSource::Reseed() {
    const std::uint64_t counter = FClock();
    const auto mixed =
        static_cast<std::uint32_t>(RandomBelow(std::numeric_limits<std::int32_t>::max()));
    FSeed = static_cast<std::uint32_t>(counter) ^ static_cast<std::uint32_t>(counter >> 32) ^ mixed;
}

std::int32_t TRandomSource::RandomBelow(std::int32_t n) {
    const std::uint64_t product = std::uint64_t{Advance()} * static_cast<std::uint32_t>(n);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(product >> 32));
}

double TRandomSource::RandomFraction() {
    return Advance() / 4294967296.0;
}

std::int32_t TRandomSource::RandomInRange(std::int32_t lo, std::int32_t hi) {
    if (hi < lo)
        std::swap(lo, hi);
    const std::uint64_t width = static_cast<std::uint64_t>(std::int64_t{hi} - lo) + 1; // 1 to 2^32
    Reseed();
    if (width > std::numeric_limits<std::uint32_t>::max())
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(lo) + Advance());

    // The high half of seed * width spreads the 2^32 seeds over width values,
    // some of which would get one seed more than the others. Dropping the
    // seeds whose low half lies below 2^32 mod width leaves exactly
    // floor(2^32 / width) seeds to every value; a dropped one is drawn again
    // after a fresh reseed.
    const auto bound = static_cast<std::uint32_t>(width);
    const std::uint32_t surplus = (0u - bound) % bound;
    for (;;) {
        const std::uint64_t product = std::uint64_t{Advance()} * bound;
        if (static_cast<std::uint32_t>(product) >= surplus)
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(lo) +
                                             static_cast<std::uint32_t>(product >> 32));
        Reseed();
    }
}

TRandomSource::Clock SteadyClock() {
    return [] {
        return static_cast<std::uint64_t>(
            std::chrono::steady_clock::now().time_since_epoch().count());
    };
}

TRandomSource::Clock DeterministicClock(std::uint64_t start) {
    return [next = start]() mutable {
        const std::uint64_t now = next;
        next += 0x9E3779B97F4A7C15; // odd, so the low and high halves both keep changing
        return now;
    };
}

std::uint64_t RandomBelow64(TRandomSource& random, std::uint64_t n) {
    constexpr std::int32_t Lowest = std::numeric_limits<std::int32_t>::min();
    if (n <= std::uint64_t{1} << 32) // one draw of n numbers from the lowest up
        return static_cast<std::uint64_t>(
            std::int64_t{random.RandomInRange(
                Lowest, static_cast<std::int32_t>(static_cast<std::int64_t>(n - 1) + Lowest))} -
            Lowest);
    const std::uint64_t uneven = (0 - n) % n; // 2^64 mod n
    const auto draw32 = [&] {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(random.RandomInRange(
            std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
    };
    for (;;) {
        const std::uint64_t x = draw32() << 32 | draw32();
        if (x >= uneven)
            return x % n;
    }
}
