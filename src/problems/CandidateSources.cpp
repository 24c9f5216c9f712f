/*
 * Implements Propose for each candidate source on a shared TRandomSource. TUniformCandidates draws
 * form bits and operands directly and turns down what the kind's generator could not make. The
 * counted sources instead total their candidates once at construction and map one uniform index
 * onto a candidate. Only the × ÷ tries can then come back empty.
 */
#include "problems/CandidateSources.h"

#include "problems/CandidateAdmission.h"
#include "problems/Generators.h"

#include <algorithm>
#include <array>

namespace {

bool Coin(TRandomSource& random) {
    return random.RandomInRange(0, 1) == 1;
}

} // namespace

std::optional<TProblemCandidate> TUniformCandidates::Propose(TRandomSource& random) const {
    TProblemCandidate candidate;
    // Two forms take one fair bit. Four forms take two independent bits, so each of the four
    // combinations comes up a quarter of the time. Any other form count leaves Variant at its
    // default.
    if (FKind.Forms == 2)
        candidate.Variant = Coin(random) ? VariantFirst : 0;
    else if (FKind.Forms == 4)
        candidate.Variant =
            (Coin(random) ? VariantFirst : 0) | (Coin(random) ? VariantMultiplicative : 0);
    candidate.A = random.RandomInRange(FLo, FHi);
    if (FKind.Operands >= 2)
        candidate.B = random.RandomInRange(FLo, FHi);
    if (FKind.Operands == 3)
        candidate.C = random.RandomInRange(FLo, FHi);
    if (FKind.Swaps && candidate.B > candidate.A)
        return std::nullopt; // a swap would make a pair twice as likely as two equal operands
    if (!WholeOrderHolds(FKind, candidate))
        return std::nullopt;
    return candidate;
}

TQuotientCandidates::TQuotientCandidates(std::int32_t lo, std::int32_t hi)
    : FFloor(std::max(lo, 1)) {
    // Dividend k·d over divisor d with d from max(lo, 1) and k·d at most hi:
    // for each k the divisors run from that floor to hi / k. Up to the square
    // root of hi each k has a hi / k of its own; above it the ks that share
    // one come in runs. 32-bit divisions keep the 2·sqrt(hi) steps quick.
    const auto top = static_cast<std::uint32_t>(hi);
    const auto floor = static_cast<std::uint32_t>(FFloor);
    // When 0 is in the range, 0 ÷ d for d from 1 to hi takes the first hi indices.
    FZeroDividends = lo == 0 ? top : 0;
    std::uint64_t total = FZeroDividends;
    // The largest k whose smallest divisor still fits is the one with k·floor ≤ hi. That also
    // keeps hi / k at floor or above, so every block has at least one divisor.
    const std::uint32_t lastK = top / floor;
    FBlocks.reserve(std::min<std::uint32_t>(lastK, 2 * 46341 + 2));
    for (std::uint32_t k = 1; k <= lastK;) {
        const std::uint32_t maxDivisor = top / k;
        // For example, lo 2 and hi 10 give blocks k 1 (divisors 2 to 10, end 9), k 2 (2 to 5, end
        // 13), k 3 (2 to 3, end 15), and k 4 to 5 sharing hi / k = 2 (end 17). That matches the 17
        // pairs with k·d ≤ 10.
        const std::uint32_t lastOfBlock =
            std::uint64_t{k} * k <= top ? k : std::min(top / maxDivisor, lastK);
        total += std::uint64_t{lastOfBlock - k + 1} * (maxDivisor - floor + 1);
        FBlocks.push_back({k, maxDivisor, total});
        k = lastOfBlock + 1;
    }
    FPairs = total;
}

std::optional<TProblemCandidate> TQuotientCandidates::Propose(TRandomSource& random) const {
    const std::uint64_t index = RandomBelow64(random, FPairs);
    if (index < FZeroDividends)
        return TProblemCandidate{0, static_cast<std::int32_t>(index + 1), 0, 0};
    // The first block whose running end is above the index holds it. With the blocks above, index
    // 14 lands in k 3 with start 13, width 2 and offset 1, which gives 9 ÷ 3.
    const auto block = std::upper_bound(FBlocks.begin(), FBlocks.end(), index,
                                        [](std::uint64_t i, const TBlock& b) { return i < b.End; });
    const std::uint64_t start = block == FBlocks.begin() ? FZeroDividends : std::prev(block)->End;
    const auto width = static_cast<std::uint64_t>(block->MaxDivisor - FFloor + 1);
    const std::uint64_t offset = index - start;
    const std::int64_t k = block->FirstK + static_cast<std::int64_t>(offset / width);
    const std::int64_t divisor = FFloor + static_cast<std::int64_t>(offset % width);
    return TProblemCandidate{static_cast<std::int32_t>(k * divisor),
                             static_cast<std::int32_t>(divisor), 0, 0};
}

std::optional<TProblemCandidate> TSelfQuotientCandidates::Propose(TRandomSource& random) const {
    const std::int32_t divisor = random.RandomInRange(FLo, FHi);
    return TProblemCandidate{divisor, divisor, 0, 0};
}

TColumnCandidates::TColumnCandidates(const GenerationSettings& settings,
                                     std::span<const TColumnRule> rules,
                                     std::optional<std::int64_t> maxResult) {
    for (const TColumnRule& rule : rules) {
        FDraws.emplace_back(settings.rangeFrom, settings.rangeTo, rule, maxResult);
        FTotal += FDraws.back().Count();
    }
}

std::optional<TProblemCandidate> TColumnCandidates::Propose(TRandomSource& random) const {
    // One index over the forms' triples, so that each form comes up in
    // proportion to its count.
    return At(RandomBelow128(random, FTotal));
}

TProblemCandidate TColumnCandidates::At(TripleCount index) const {
    // Skips whole draws until the index falls inside one: counts 3 and 5 with index 4 give variant
    // 1 and index 1. The loop has no end test, so the index must be below Count().
    for (std::size_t variant = 0;; ++variant) {
        const TColumnDraw& draw = FDraws[variant];
        if (index >= draw.Count()) {
            index -= draw.Count();
            continue;
        }
        const std::array<std::int64_t, 3> triple = draw.At(index);
        return TProblemCandidate{static_cast<std::int32_t>(triple[0]),
                                 static_cast<std::int32_t>(triple[1]),
                                 static_cast<std::int32_t>(triple[2]), static_cast<int>(variant)};
    }
}

std::optional<TProblemCandidate> TExactMixedCandidates::Propose(TRandomSource& random) const {
    // The flag picks the divisions alone, or both the × and ÷ forms of the exact-mixed draw.
    return FQuotients ? FDraw.TryQuotient(random) : FDraw.Try(random);
}

std::optional<TProblemCandidate>
TColumnAndExactMixedCandidates::Propose(TRandomSource& random) const {
    const TripleCount index =
        RandomBelow128(random, FColumns.Count() + FExactMixed.InverseChance());
    // Indices past the column triples fall to one exact-mixed try, which may come back empty.
    if (index < FColumns.Count())
        return FColumns.At(index);
    std::optional<TProblemCandidate> candidate = FExactMixed.Try(random);
    // The multiplicative bit makes the candidate compose as a × ÷ form of the mixed kind.
    if (candidate)
        candidate->Variant |= VariantMultiplicative;
    return candidate;
}
