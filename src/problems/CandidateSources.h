// The ways whole candidates are proposed to a draw under conditions: every
// candidate the generator could make, equally likely; the counted quotient
// pairs of whole divisions; the counted column draw of + and - without carry
// or borrow; the exact mixed draw of × and ÷; and the last two together for
// the kind that mixes all four. A proposal may be turned down (nothing);
// among the proposals made, each candidate of the source is equally likely.
#pragma once

#include "problems/ColumnDraw.h"
#include "problems/ExactMixedDraw.h"
#include "problems/GenerationSettings.h"
#include "problems/ProblemCandidate.h"
#include "problems/ProblemKinds.h"
#include "problems/RandomSource.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class TCandidateSource {
public:
    virtual ~TCandidateSource() = default;
    virtual std::optional<TProblemCandidate> Propose(TRandomSource& random) const = 0;
};

// Every candidate the generator of the kind could make, equally likely.
class TUniformCandidates : public TCandidateSource {
public:
    TUniformCandidates(const GenerationSettings& settings, const TProblemKind& kind)
        : FLo(settings.rangeFrom), FHi(settings.rangeTo), FKind(kind) {}
    std::optional<TProblemCandidate> Propose(TRandomSource& random) const override;

private:
    std::int32_t FLo, FHi;
    const TProblemKind& FKind;
};

// Whole divisions k·d ÷ d over a range from 0 up, counted and drawn by index.
class TQuotientCandidates : public TCandidateSource {
public:
    TQuotientCandidates(std::int32_t lo, std::int32_t hi);
    std::optional<TProblemCandidate> Propose(TRandomSource& random) const override;
    // How many pairs there are.
    std::uint64_t Count() const { return FPairs; }

private:
    // Dividend k·d over divisor d, grouped by k into blocks where hi / k is
    // the same; each ends at a running count of pairs.
    struct TBlock {
        std::int64_t FirstK = 0;
        std::int64_t MaxDivisor = 0;
        std::uint64_t End = 0;
    };
    std::int64_t FFloor; // the smallest divisor
    std::vector<TBlock> FBlocks;
    std::uint64_t FZeroDividends = 0; // 0 ÷ d, d from 1 to hi, when 0 is in the range
    std::uint64_t FPairs = 0;
};

// Whole divisions over a range below 0: a dividend not below its divisor
// is a whole multiple of it only as the divisor itself, so these are b ÷ b,
// every divisor of the range equally likely.
class TSelfQuotientCandidates : public TCandidateSource {
public:
    TSelfQuotientCandidates(std::int32_t lo, std::int32_t hi) : FLo(lo), FHi(hi) {}
    std::optional<TProblemCandidate> Propose(TRandomSource& random) const override;
    std::int64_t Count() const { return std::int64_t{FHi} - FLo + 1; }

private:
    std::int32_t FLo, FHi;
};

// + and - candidates without carry or borrow, one column draw for each form
// of the rules, each form in proportion to its count.
class TColumnCandidates : public TCandidateSource {
public:
    TColumnCandidates(const GenerationSettings& settings, std::span<const TColumnRule> rules,
                      std::optional<std::int64_t> maxResult);
    std::optional<TProblemCandidate> Propose(TRandomSource& random) const override;
    TripleCount Count() const { return FTotal; }
    // The candidate of this index among the triples of every form.
    TProblemCandidate At(TripleCount index) const;

private:
    std::vector<TColumnDraw> FDraws;
    TripleCount FTotal = 0;
};

// Whole × ÷ candidates with whole quotients, tried by the factors of the
// divisor: type 9's divisions, or type 10's two forms.
class TExactMixedCandidates : public TCandidateSource {
public:
    TExactMixedCandidates(const GenerationSettings& settings, bool quotients)
        : FDraw(settings.rangeFrom, settings.rangeTo), FQuotients(quotients) {}
    std::optional<TProblemCandidate> Propose(TRandomSource& random) const override;

private:
    TExactMixedDraw FDraw;
    bool FQuotients;
};

// Type 11 under "no carry or borrow" and "division exact": an index among
// the + - triples picks one of them; past them, a try of the × ÷ kind, whose
// problems then come up as often each.
class TColumnAndExactMixedCandidates : public TCandidateSource {
public:
    TColumnAndExactMixedCandidates(const GenerationSettings& settings,
                                   std::span<const TColumnRule> rules,
                                   std::optional<std::int64_t> maxResult)
        : FColumns(settings, rules, maxResult), FExactMixed(settings.rangeFrom, settings.rangeTo) {}
    std::optional<TProblemCandidate> Propose(TRandomSource& random) const override;

private:
    TColumnCandidates FColumns;
    TExactMixedDraw FExactMixed;
};
