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

TExactMixedDraw::TExactMixedDraw(std::int32_t lo, std::int32_t hi)
    : FLo(lo), FHi(hi), FWidth(static_cast<std::uint64_t>(std::int64_t{hi} - lo + 1)),
      FMaxAbs(std::max(Magnitude(lo), Magnitude(hi))),
      FLevels(static_cast<int>(std::bit_width(FMaxAbs))),
      // A factor u in a level of size s ≤ u has at most (width - 1) / u + 1
      // multiples in the range, so s times their number is below width + u.
      FScale(FWidth - 1 + FMaxAbs) {}

bool TExactMixedDraw::Efficient() const {
    return FMaxAbs <= 4 * FWidth;
}

TExactMixedDraw::TFactor TExactMixedDraw::DrawFactor(TRandomSource& random) const {
    const int level = random.RandomInRange(0, FLevels - 1);
    const std::int64_t first = std::int64_t{1} << level;
    const std::int64_t last = std::min(2 * first - 1, static_cast<std::int64_t>(FMaxAbs));
    // Both fit 32 bits but for the level of 2^31 alone, with last = 2^31.
    const std::int64_t value =
        first + random.RandomInRange(0, static_cast<std::int32_t>(last - first));
    return {value, static_cast<std::uint64_t>(last - first + 1)};
}

std::optional<std::int64_t> TExactMixedDraw::DrawMultiple(const TFactor& factor,
                                                          TRandomSource& random) const {
    const std::int64_t u = factor.value;
    const std::int64_t from = -FloorDiv(-FLo, u); // ceil(lo / u)
    const std::int64_t to = FloorDiv(FHi, u);
    if (to < from)
        return std::nullopt;
    const auto multiples = static_cast<std::uint64_t>(to - from + 1);
    // Picked with chance 1 / (levels · size · multiples): kept with chance
    // size · multiples / scale, the same for every factor and multiple.
    if (RandomBelow64(random, FScale) >= factor.LevelSize * multiples)
        return std::nullopt;
    // from and to are whole numbers of the range divided by u ≥ 1.
    return u * random.RandomInRange(static_cast<std::int32_t>(from), static_cast<std::int32_t>(to));
}

TripleCount TExactMixedDraw::InverseChance() const {
    // levels · scale for u and A, the signs, and (width + levels · scale) /
    // (levels · scale) for the form with v and C.
    const std::uint64_t factors = static_cast<std::uint64_t>(FLevels) * FScale;
    return TripleCount{factors} * static_cast<std::uint64_t>(Signs()) * (FWidth + factors);
}

std::int64_t TExactMixedDraw::DrawSign(TRandomSource& random) const {
    if (Signs() == 2)
        return random.RandomInRange(0, 1) == 1 ? 1 : -1;
    return FHi >= 1 ? 1 : -1;
}

std::optional<TProblemCandidate> TExactMixedDraw::Try(TRandomSource& random) const {
    // The cheap tests come first; the chances of the choices do not depend
    // on the order they are made in.
    // A ÷ B × C takes any C, with chance 1 / width, where C × A ÷ B takes v
    // and C with chance 1 / (levels · scale): the forms are picked in that
    // proportion so that every problem of either is as likely.
    const std::uint64_t otherForm = static_cast<std::uint64_t>(FLevels) * FScale;
    const bool aFirst = RandomBelow64(random, FWidth + otherForm) < FWidth;
    const TFactor u = DrawFactor(random);
    const std::int64_t sign = DrawSign(random);
    TProblemCandidate candidate;
    candidate.Variant = aFirst ? VariantFirst : 0;
    if (aFirst) {
        // A ÷ B × C: B = ±u divides A, and any C.
        const std::int64_t b = sign * u.value;
        if (!InRange(b))
            return std::nullopt;
        const std::optional<std::int64_t> a = DrawMultiple(u, random);
        if (!a || b > *a)
            return std::nullopt;
        candidate.A = static_cast<std::int32_t>(*a);
        candidate.B = static_cast<std::int32_t>(b);
        candidate.C =
            random.RandomInRange(static_cast<std::int32_t>(FLo), static_cast<std::int32_t>(FHi));
        return candidate;
    }
    const TFactor v = DrawFactor(random);
    if (static_cast<std::uint64_t>(u.value) > FMaxAbs / static_cast<std::uint64_t>(v.value))
        return std::nullopt;
    const std::int64_t b = sign * u.value * v.value;
    if (!InRange(b))
        return std::nullopt;
    const std::optional<std::int64_t> a = DrawMultiple(u, random);
    if (!a || b > *a)
        return std::nullopt;
    if (std::gcd(Magnitude(*a), Magnitude(b)) != static_cast<std::uint64_t>(u.value))
        return std::nullopt; // the same triple comes from u = gcd(A, B) only
    const std::optional<std::int64_t> c = DrawMultiple(v, random);
    if (!c)
        return std::nullopt;
    candidate.A = static_cast<std::int32_t>(*a);
    candidate.B = static_cast<std::int32_t>(b);
    candidate.C = static_cast<std::int32_t>(*c);
    return candidate;
}

std::optional<TProblemCandidate> TExactMixedDraw::TryQuotient(TRandomSource& random) const {
    const TFactor u = DrawFactor(random);
    const std::int64_t b = DrawSign(random) * u.value;
    if (!InRange(b))
        return std::nullopt;
    const std::optional<std::int64_t> a = DrawMultiple(u, random);
    if (!a || (*a != 0 && *a < b))
        return std::nullopt;
    return TProblemCandidate{static_cast<std::int32_t>(*a), static_cast<std::int32_t>(b), 0, 0};
}
