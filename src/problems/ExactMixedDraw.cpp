#include "problems/ExactMixedDraw.h"

#include "problems/Generators.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { // b above 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::uint64_t Magnitude(std::int64_t v) {
    return static_cast<std::uint64_t>(v < 0 ? -v : v);
}

} // namespace

ExactMixedDraw::ExactMixedDraw(std::int32_t lo, std::int32_t hi)
    : lo_(lo), hi_(hi), width_(static_cast<std::uint64_t>(std::int64_t{hi} - lo + 1)),
      maxAbs_(std::max(Magnitude(lo), Magnitude(hi))), levels_(std::bit_width(maxAbs_)),
      // A factor u in a level of size s ≤ u has at most (width - 1) / u + 1
      // multiples in the range, so s times their number is below width + u.
      scale_(width_ - 1 + maxAbs_) {}

bool ExactMixedDraw::Efficient() const {
    return maxAbs_ <= 4 * width_;
}

std::optional<ExactMixedDraw::Factor> ExactMixedDraw::DrawFactor(RandomSource& random) const {
    const int level = random.RandomInRange(0, levels_ - 1);
    const std::uint64_t first = std::uint64_t{1} << level;
    const std::uint64_t size = std::min(first << 1, maxAbs_ + 1) - first;
    const auto u = static_cast<std::int64_t>(first + RandomBelow64(random, size));
    const std::int64_t fromMultiple = -FloorDiv(-lo_, u); // ceil(lo / u)
    const std::int64_t toMultiple = FloorDiv(hi_, u);
    if (toMultiple < fromMultiple)
        return std::nullopt;
    const auto multiples = static_cast<std::uint64_t>(toMultiple - fromMultiple + 1);
    // Picked with chance 1 / (levels · size · multiples): kept with chance
    // size · multiples / scale, the same for every factor and multiple.
    if (RandomBelow64(random, scale_) >= size * multiples)
        return std::nullopt;
    const auto m = fromMultiple + static_cast<std::int64_t>(RandomBelow64(random, multiples));
    return Factor{u, u * m};
}

std::optional<ProblemCandidate> ExactMixedDraw::Try(RandomSource& random) const {
    const bool aFirst = random.RandomInRange(0, 1) == 1;
    const std::optional<Factor> u = DrawFactor(random);
    if (!u)
        return std::nullopt;
    // The sign of B, among those the range holds.
    const bool positive = hi_ >= 1, negative = lo_ <= -1;
    const std::int64_t sign = positive && negative ? (random.RandomInRange(0, 1) == 1 ? 1 : -1)
                              : positive           ? 1
                                                   : -1;
    ProblemCandidate candidate;
    candidate.variant = aFirst ? kVariantFirst : 0;
    std::int64_t b = 0, c = 0;
    if (aFirst) {
        // A ÷ B × C: B = ±u divides A, and any C. C's chance 1 / width
        // against 1 / (levels · scale) for v and C in the other form.
        if (RandomBelow64(random, static_cast<std::uint64_t>(levels_) * scale_) >= width_)
            return std::nullopt;
        b = sign * u->value;
        c = lo_ + static_cast<std::int64_t>(RandomBelow64(random, width_));
    } else {
        const std::optional<Factor> v = DrawFactor(random);
        if (!v)
            return std::nullopt;
        if (Magnitude(u->value) > maxAbs_ / Magnitude(v->value))
            return std::nullopt;
        b = sign * u->value * v->value;
        c = v->multiple;
        if (std::gcd(Magnitude(u->multiple), Magnitude(b)) != Magnitude(u->value))
            return std::nullopt; // the same triple comes from u = gcd(A, B) only
    }
    const std::int64_t a = u->multiple;
    if (b < lo_ || b > hi_ || b > a)
        return std::nullopt;
    candidate.a = static_cast<std::int32_t>(a);
    candidate.b = static_cast<std::int32_t>(b);
    candidate.c = static_cast<std::int32_t>(c);
    return candidate;
}
