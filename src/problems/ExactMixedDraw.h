// Draws the whole operands of C × A ÷ B and A ÷ B × C problems whose
// quotients are whole, and of whole divisions A ÷ B, evenly over every range
// that reaches near 0, however wide, in a few tries each.
//
// C × A ÷ B is whole exactly when B = ±u·v with u = gcd(A, B) and v
// dividing C. A try picks u and v each by first a power-of-two level and
// then a number in that level, A among the multiples of u and C among the
// multiples of v, and keeps the triple when B lies in the range, A is not
// below B and u is gcd(A, B): every admissible triple comes from exactly
// one choice. A ÷ B × C and A ÷ B take B = ±u alone. The chance of a choice
// depends on the size of the level and the number of multiples; the try is
// then kept with a chance in inverse proportion, and the two forms of type
// 10 are tried in proportion to the chances left, so that every admissible
// problem of every form comes out of a try with the same chance.
#pragma once

#include "problems/ProblemCandidate.h"
#include "problems/RandomSource.h"

#include <cstdint>
#include <optional>

class TExactMixedDraw {
public:
    // Operands from lo to hi, lo < hi.
    TExactMixedDraw(std::int32_t lo, std::int32_t hi);

    // One try for type 10: an admissible candidate of either form, or
    // nothing. Over the tries that give one, every admissible candidate is
    // equally likely.
    std::optional<TProblemCandidate> Try(TRandomSource& random) const;

    // A try for type 10 gives each admissible candidate with chance 1 / this.
    TripleCount InverseChance() const;

    // One try for type 9: a dividend a and a divisor b ≠ 0 dividing it,
    // with a = 0 or a not below b, each such pair equally likely.
    std::optional<TProblemCandidate> TryQuotient(TRandomSource& random) const;

    // Whether tries succeed often enough to draw with: the range is at
    // least a quarter as wide as its largest magnitude, so that a level's
    // numbers have multiples in it.
    bool Efficient() const;

private:
    struct TFactor {
        std::int64_t value = 0;      // u or v
        std::uint64_t LevelSize = 0; // numbers in its level
    };
    TFactor DrawFactor(TRandomSource& random) const;
    // Keeps the factor with chance size · multiples / scale and then draws
    // one of its multiples in the range; nothing when turned down.
    std::optional<std::int64_t> DrawMultiple(const TFactor& factor, TRandomSource& random) const;
    // The sign of B among those the range holds.
    std::int64_t DrawSign(TRandomSource& random) const;
    int Signs() const { return (FHi >= 1 ? 1 : 0) + (FLo <= -1 ? 1 : 0); }
    bool InRange(std::int64_t v) const { return v >= FLo && v <= FHi; }

    std::int64_t FLo;
    std::int64_t FHi;
    std::uint64_t FWidth;  // numbers in the range
    std::uint64_t FMaxAbs; // the largest magnitude in the range
    int FLevels;           // levels [2^k, 2^(k+1)) of factors for k below FLevels
    std::uint64_t FScale;  // above level size × multiples in range for every factor
};
