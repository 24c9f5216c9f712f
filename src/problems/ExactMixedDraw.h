// Draws the operands of C × A ÷ B and A ÷ B × C problems whose quotients
// are whole, evenly over every range, however wide, in a few tries each.
//
// A problem C × A ÷ B is whole exactly when B = u·v with u = gcd(A, B) and
// v dividing C. A try picks u and v each by first a power-of-two level and
// then a number in that level, A among the multiples of u and C among the
// multiples of v, and keeps the triple when B lies in the range, A is not
// below B and u is gcd(A, B): every admissible triple comes from exactly
// one choice. The chance of that choice, and of the choice of u and A for
// A ÷ B × C with B = u, depends on the sizes of the levels and the numbers
// of multiples; the try is then kept with a chance in inverse proportion,
// so that every admissible problem of either form comes out of a try with
// the same chance.
#pragma once

#include "problems/ProblemCandidate.h"
#include "problems/RandomSource.h"

#include <cstdint>
#include <optional>

class ExactMixedDraw {
public:
    // Operands from lo to hi, lo < hi.
    ExactMixedDraw(std::int32_t lo, std::int32_t hi);

    // One try: an admissible candidate, or nothing. Over the tries that give
    // one, every admissible candidate of either form is equally likely.
    std::optional<ProblemCandidate> Try(RandomSource& random) const;

    // Whether tries succeed often enough to draw with: the range reaches
    // near enough to 0 that a level's numbers have multiples in it.
    bool Efficient() const;

private:
    struct Factor {
        std::int64_t value = 0;    // u or v
        std::int64_t multiple = 0; // A or C
    };
    // A factor and one of its multiples in the range, or nothing when a
    // chance test turns the pick down.
    std::optional<Factor> DrawFactor(RandomSource& random) const;

    std::int64_t lo_;
    std::int64_t hi_;
    std::uint64_t width_;  // numbers in the range
    std::uint64_t maxAbs_; // the largest magnitude in the range
    int levels_;           // levels of u: [2^k, 2^(k+1)) for k below levels_
    std::uint64_t scale_;  // at least level size × multiples in range for every factor
};
