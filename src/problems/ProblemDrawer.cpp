#include "problems/ProblemDrawer.h"

#include "problems/Difficulty.h"
#include "problems/Generators.h"
#include "problems/Operand.h"
#include "problems/ProblemKinds.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr const char* NoneFound =
    "在这个范围内没有符合条件的题目：请放宽条件（进位/退位、结果不超过、除法）或改变数的范围！";
constexpr const char* HardlyAny =
    "在这个范围内几乎找不到符合条件的题目：请放宽条件（进位/退位、结果不超过、除法）"
    "或缩小数的范围！";

// A draw that gave up: its message, in Chinese, says what to change.
base::TFailure Refused(std::string message) {
    return base::Failure(base::TFailureCode::fcConditions, std::move(message));
}

bool Coin(TRandomSource& random) {
    return random.RandomInRange(0, 1) == 1;
}

// Whether whole operands make a problem the generator of the kind could
// draw: the orders it keeps and no divisor 0. a ≥ b is kept by the callers
// for the kinds that swap.
bool WholeOrderHolds(const TProblemKind& kind, const TProblemCandidate& c) {
    switch (kind.Order) {
    case TOperandOrder::ooChainDifference:
        return std::int64_t{c.c} <= std::int64_t{c.a} - c.b;
    case TOperandOrder::ooMixed:
        return !(IsMultiplicative(kind, c.variant) && c.b == 0);
    case TOperandOrder::ooQuotient:
        return c.b != 0 && (c.a == 0 || c.a >= c.b);
    case TOperandOrder::ooFree:
    case TOperandOrder::ooFirstNotBelowSecond:
        break;
    }
    return true;
}

// Whether the operands as shown, decimals included, keep the kind's order.
bool ShownOrderHolds(TOperandOrder order, const Operand& a, const Operand& b, const Operand& c) {
    switch (order) {
    case TOperandOrder::ooFirstNotBelowSecond:
    case TOperandOrder::ooMixed:
        return a.exact >= b.exact;
    case TOperandOrder::ooChainDifference:
        return !(a.exact - b.exact).IsNegative() && !(a.exact - b.exact - c.exact).IsNegative();
    case TOperandOrder::ooQuotient:
        return a.exact.IsZero() || a.exact >= b.exact;
    case TOperandOrder::ooFree:
        break;
    }
    return true;
}

} // namespace

TProblemDrawer::TProblemDrawer(const GenerationSettings& settings, const Difficulty& difficulty,
                               std::string_view decimalSeparator, std::int64_t listLimit)
    : FSettings(settings), FKind(KindOf(settings.problemType)), FSeparator(decimalSeparator),
      FDifficulty(EffectiveDifficulty(settings, difficulty)), FListLimit(listLimit) {}

std::int64_t TProblemDrawer::CandidateSpace() const {
    const std::int64_t n = std::int64_t{FSettings.rangeTo} - FSettings.rangeFrom + 1;
    std::int64_t space = FKind.Forms;
    for (int i = 0; i < FKind.Operands; ++i) {
        if (space > FListLimit)
            return space;
        space *= n;
    }
    return space;
}

base::TExpected<void> TProblemDrawer::Prepare(int count, TRandomSource& random) {
    if (base::TExpected<void> checked = CheckSettings(FSettings, {FSettings.problemType}); !checked)
        return checked;
    if (FDifficulty.IsDefault()) {
        FMode = Mode::Plain;
        return {};
    }
    if (std::string refusal = DifficultyRefusal(FSettings, FDifficulty); !refusal.empty())
        return Refused(std::move(refusal));

    const bool whole = FSettings.decimalMode == DecimalMode::None || !FKind.Decimals;
    if (whole && CandidateSpace() <= FListLimit) {
        FMode = Mode::Listed;
        ListAdmissible();
        FAdmissibleCount = static_cast<std::int64_t>(FListed.size());
    } else if (whole && FKind.ExactDraw == TExactDraw::edMixed &&
               FDifficulty.regroup == Regroup::None &&
               FDifficulty.division == DivisionRule::Exact &&
               ExactMixedDraw(FSettings.rangeFrom, FSettings.rangeTo).Efficient()) {
        // + - problems by the column count, × ÷ ones by the factors' tries,
        // each in proportion to the chance its draw gives a problem.
        FMode = Mode::ColumnsAndExactMixed;
        FExactMixed.emplace(FSettings.rangeFrom, FSettings.rangeTo);
        CountColumns(FKind.ColumnRules); // the rules of its + - forms alone
    } else if (FDifficulty.regroup == Regroup::None &&
               !NoRegroupRules(FSettings.problemType).empty()) {
        // Whole parts without carry or borrow, counted; decimals are drawn
        // for them and tested.
        FMode = Mode::Columns;
        CountColumns(FKind.ColumnRules);
        if (FColumnTotal == 0)
            FAdmissibleCount = 0;
        else if (whole && FColumnTotal <= std::numeric_limits<std::int64_t>::max())
            FAdmissibleCount = static_cast<std::int64_t>(FColumnTotal);
    } else if (whole && FKind.ExactDraw == TExactDraw::edQuotients &&
               FDifficulty.division == DivisionRule::Exact && FSettings.rangeFrom >= 0) {
        FMode = Mode::ExactDivision;
        BuildDivisionBlocks();
        if (!FDifficulty.maxResult)
            FAdmissibleCount = static_cast<std::int64_t>(FDivisionPairs);
    } else if (whole &&
               (FKind.ExactDraw == TExactDraw::edProducts ||
                FKind.ExactDraw == TExactDraw::edQuotients) &&
               FDifficulty.division == DivisionRule::Exact &&
               ExactMixedDraw(FSettings.rangeFrom, FSettings.rangeTo).Efficient()) {
        // Type 9 below 0, and type 10: tried by the factors of the divisor.
        FMode = Mode::ExactMixed;
        FExactMixed.emplace(FSettings.rangeFrom, FSettings.rangeTo);
    } else {
        FMode = Mode::Rejection;
    }

    if (FAdmissibleCount == 0)
        return Refused(NoneFound);
    if (FDifficulty.unique && FAdmissibleCount >= 0 && FAdmissibleCount < count)
        return Refused("在这个范围内符合条件的不同题目只有" + std::to_string(FAdmissibleCount) +
                       "道，不够" + std::to_string(count) +
                       "道：请减少题目数量、放宽条件或扩大数的范围！");
    if (FAdmissibleCount >= 0 || count <= 0)
        return {};

    // Not counted: try candidates until one meets the conditions.
    for (int attempt = 0; attempt < ProbeAttempts; ++attempt) {
        const std::optional<TProblemCandidate> candidate = ProposeByMode(random);
        if (candidate && Admit(*candidate, &random))
            return {};
    }
    return Refused(HardlyAny);
}

std::optional<TProblemCandidate> TProblemDrawer::Propose(TRandomSource& random) const {
    // Every candidate the generator of the type could make is equally likely
    // here.
    const std::int32_t lo = FSettings.rangeFrom;
    const std::int32_t hi = FSettings.rangeTo;
    TProblemCandidate candidate;
    if (FKind.Forms == 2)
        candidate.variant = Coin(random) ? VariantFirst : 0;
    else if (FKind.Forms == 4)
        candidate.variant =
            (Coin(random) ? VariantFirst : 0) | (Coin(random) ? VariantMultiplicative : 0);
    candidate.a = random.RandomInRange(lo, hi);
    if (FKind.Operands >= 2)
        candidate.b = random.RandomInRange(lo, hi);
    if (FKind.Operands == 3)
        candidate.c = random.RandomInRange(lo, hi);
    if (FKind.Swaps && candidate.b > candidate.a)
        return std::nullopt; // a swap would make a pair twice as likely as two equal operands
    if (!WholeOrderHolds(FKind, candidate))
        return std::nullopt;
    return candidate;
}

void TProblemDrawer::ListAdmissible() {
    const std::int64_t lo = FSettings.rangeFrom;
    const std::int64_t hi = FSettings.rangeTo;
    const bool ordered = FKind.Swaps;
    const int arity = FKind.Operands;
    TProblemCandidate candidate;
    for (int variant = 0; variant < FKind.Forms; ++variant) {
        candidate.variant = variant; // the bits of every form in turn
        for (std::int64_t a = lo; a <= hi; ++a)
            for (std::int64_t b = arity >= 2 ? lo : 0; b <= (arity >= 2 ? (ordered ? a : hi) : 0);
                 ++b)
                for (std::int64_t c = arity == 3 ? lo : 0; c <= (arity == 3 ? hi : 0); ++c) {
                    candidate.a = static_cast<std::int32_t>(a);
                    candidate.b = static_cast<std::int32_t>(b);
                    candidate.c = static_cast<std::int32_t>(c);
                    if (!WholeOrderHolds(FKind, candidate))
                        continue;
                    if (Admit(candidate, nullptr))
                        FListed.push_back(candidate);
                }
    }
}

std::optional<Problem> TProblemDrawer::Admit(const TProblemCandidate& candidate,
                                             TRandomSource* random) const {
    Operand a = WholeOperand(candidate.a);
    Operand b = WholeOperand(candidate.b);
    Operand c = WholeOperand(candidate.c);
    if (random && FSettings.decimalMode != DecimalMode::None && FKind.Decimals) {
        // In the generators' order: the dividend before the divisor, x
        // before y, A before B before C.
        AddDecimals(a, FSettings, *random, FSeparator);
        AddDecimals(b, FSettings, *random, FSeparator);
        if (FKind.Operands == 3)
            AddDecimals(c, FSettings, *random, FSeparator);
        // The orders hold for the numbers the child reads, decimals included.
        if (!ShownOrderHolds(FKind.Order, a, b, c))
            return std::nullopt;
    }
    Problem problem = ComposeProblem(FKind.Type, candidate.variant, a, b, c);
    if (!MeetsDifficulty(problem.form, FDifficulty))
        return std::nullopt;
    return problem;
}

void TProblemDrawer::BuildDivisionBlocks() {
    // Dividend k·d over divisor d with d from max(lo, 1) and k·d at most hi:
    // for each k the divisors run from that floor to hi / k. Up to the square
    // root of hi each k has a hi / k of its own; above it the ks that share
    // one come in runs. 32-bit divisions keep the 2·sqrt(hi) steps quick.
    const auto hi = static_cast<std::uint32_t>(FSettings.rangeTo);
    const auto floor = static_cast<std::uint32_t>(std::max(FSettings.rangeFrom, 1));
    FZeroDividends = FSettings.rangeFrom == 0 ? hi : 0;
    std::uint64_t total = FZeroDividends;
    const std::uint32_t lastK = hi / floor;
    FBlocks.reserve(std::min<std::uint32_t>(lastK, 2 * 46341 + 2));
    for (std::uint32_t k = 1; k <= lastK;) {
        const std::uint32_t maxDivisor = hi / k;
        const std::uint32_t lastOfBlock =
            std::uint64_t{k} * k <= hi ? k : std::min(hi / maxDivisor, lastK);
        total += std::uint64_t{lastOfBlock - k + 1} * (maxDivisor - floor + 1);
        FBlocks.push_back({k, maxDivisor, total});
        k = lastOfBlock + 1;
    }
    FDivisionPairs = total;
}

TProblemCandidate TProblemDrawer::ProposeExactDivision(TRandomSource& random) const {
    const std::uint64_t index = RandomBelow64(random, FDivisionPairs);
    if (index < FZeroDividends)
        return {0, static_cast<std::int32_t>(index + 1), 0, 0};
    const auto block =
        std::upper_bound(FBlocks.begin(), FBlocks.end(), index,
                         [](std::uint64_t i, const DivisionBlock& b) { return i < b.end; });
    const std::uint64_t start = block == FBlocks.begin() ? FZeroDividends : std::prev(block)->end;
    const std::int64_t floor = std::max<std::int64_t>(FSettings.rangeFrom, 1);
    const auto width = static_cast<std::uint64_t>(block->maxDivisor - floor + 1);
    const std::uint64_t offset = index - start;
    const std::int64_t k = block->firstK + static_cast<std::int64_t>(offset / width);
    const std::int64_t divisor = floor + static_cast<std::int64_t>(offset % width);
    return {static_cast<std::int32_t>(k * divisor), static_cast<std::int32_t>(divisor), 0, 0};
}

void TProblemDrawer::CountColumns(std::span<const ColumnRule> rules) {
    for (const ColumnRule& rule : rules) {
        FColumnDraws.emplace_back(FSettings.rangeFrom, FSettings.rangeTo, rule,
                                  FDifficulty.maxResult);
        FColumnTotal += FColumnDraws.back().Count();
    }
}

TProblemCandidate TProblemDrawer::ProposeColumns(TRandomSource& random) const {
    // One index over the forms' triples, so that each form comes up in
    // proportion to its count.
    return ColumnCandidate(RandomBelow128(random, FColumnTotal));
}

TProblemCandidate TProblemDrawer::ColumnCandidate(TripleCount index) const {
    for (std::size_t variant = 0;; ++variant) {
        const ColumnDraw& draw = FColumnDraws[variant];
        if (index >= draw.Count()) {
            index -= draw.Count();
            continue;
        }
        const std::array<std::int64_t, 3> triple = draw.At(index);
        return {static_cast<std::int32_t>(triple[0]), static_cast<std::int32_t>(triple[1]),
                static_cast<std::int32_t>(triple[2]), static_cast<int>(variant)};
    }
}

std::optional<TProblemCandidate> TProblemDrawer::ProposeByMode(TRandomSource& random) const {
    switch (FMode) {
    case Mode::ExactDivision:
        return ProposeExactDivision(random);
    case Mode::Columns:
        return ProposeColumns(random);
    case Mode::ExactMixed:
        return FKind.ExactDraw == TExactDraw::edQuotients ? FExactMixed->TryQuotient(random)
                                                          : FExactMixed->Try(random);
    case Mode::ColumnsAndExactMixed: {
        // An index among the + - triples picks one of them; past them, a
        // try of the × ÷ kind, whose problems then come up as often each.
        const TripleCount index =
            RandomBelow128(random, FColumnTotal + FExactMixed->InverseChance());
        if (index < FColumnTotal)
            return ColumnCandidate(index);
        std::optional<TProblemCandidate> candidate = FExactMixed->Try(random);
        if (candidate)
            candidate->variant |= VariantMultiplicative;
        return candidate;
    }
    default:
        return Propose(random);
    }
}

base::TExpected<Problem> TProblemDrawer::Draw(TRandomSource& random) {
    switch (FMode) {
    case Mode::Plain:
        return DrawProblem(FSettings, random, FSeparator);
    case Mode::Listed: {
        if (FListed.empty() || (FDifficulty.unique && FTaken >= FListed.size()))
            return Refused(NoneFound);
        const std::size_t from = FDifficulty.unique ? FTaken : 0;
        const auto pick = from + static_cast<std::size_t>(random.RandomInRange(
                                     0, static_cast<std::int32_t>(FListed.size() - from - 1)));
        if (FDifficulty.unique)
            std::swap(FListed[pick], FListed[FTaken++]);
        const TProblemCandidate& candidate = FListed[FDifficulty.unique ? FTaken - 1 : pick];
        return *Admit(candidate, &random);
    }
    case Mode::ExactDivision:
    case Mode::Columns:
    case Mode::ExactMixed:
    case Mode::ColumnsAndExactMixed:
    case Mode::Rejection:
        break;
    }
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        const std::optional<TProblemCandidate> candidate = ProposeByMode(random);
        if (!candidate)
            continue;
        std::optional<Problem> problem = Admit(*candidate, &random);
        if (!problem || (FDifficulty.unique && !FSeen.insert(problem->text).second))
            continue;
        return std::move(*problem);
    }
    return Refused(HardlyAny);
}
