// The random source behind every operand: a 32-bit linear congruential seed
// that is mixed with a clock before every draw. The clock is passed in, so a
// steady high-resolution clock gives fresh problems and a deterministic one
// gives reproducible problems (tests, --seed).
#pragma once

#include <cstdint>
#include <functional>

class TRandomSource {
public:
    // Returns a 64-bit counter that advances between calls.
    using Clock = std::function<std::uint64_t()>;

    explicit TRandomSource(Clock clock, std::uint32_t seed = 0);

    // Mixes the clock into the seed. Every draw of the generators comes
    // straight after one.
    void Reseed();

    // Advances the seed and returns the high 32 bits of seed * n, with n read
    // as unsigned and the result as signed: 0 to n - 1 for n >= 1, 0 for n = 0,
    // and 0 to 2^32 + n - 1 (read as signed) for a negative n.
    std::int32_t RandomBelow(std::int32_t n);

    // Advances the seed and returns it divided by 2^32: in [0, 1).
    double RandomFraction();

    // Reseeds, then draws a whole number uniformly from lo to hi, both
    // included; any bounds, the whole 32-bit range too. Bounds given the
    // wrong way round are swapped.
    std::int32_t RandomInRange(std::int32_t lo, std::int32_t hi);

    std::uint32_t Seed() const { return FSeed; }

private:
    std::uint32_t Advance();

    Clock FClock;
    std::uint32_t FSeed;
};

// Uniform from 0 to n - 1 (n at least 1): one RandomInRange for n up to
// 2^32, otherwise two of the whole 32-bit range, the uneven top of the
// 64-bit values drawn again.
std::uint64_t RandomBelow64(TRandomSource& random, std::uint64_t n);

// A monotonic high-resolution clock, for problems that differ from run to run.
TRandomSource::Clock SteadyClock();

// A clock that starts at `start` and steps by a fixed odd amount on every
// call, so that a given start always yields the same draws.
TRandomSource::Clock DeterministicClock(std::uint64_t start);
