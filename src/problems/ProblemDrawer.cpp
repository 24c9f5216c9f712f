#include "problems/ProblemDrawer.h"

#include "problems/Difficulty.h"
#include "problems/Generators.h"
#include "problems/Operand.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr const char* kNoneFound =
    "在这个范围内没有符合条件的题目：请放宽条件（进位/退位、结果不超过、除法）或改变数的范围！";
constexpr const char* kHardlyAny =
    "在这个范围内几乎找不到符合条件的题目：请放宽条件（进位/退位、结果不超过、除法）"
    "或缩小数的范围！";

bool Coin(RandomSource& random) {
    return random.RandomInRange(0, 1) == 1;
}

int Arity(ProblemType type) {
    using enum ProblemType;
    switch (type) {
    case ptDecompose:
        return 1;
    case ptChainAdd:
    case ptChainSubtract:
    case ptAddSubMix:
    case ptMulDivMix:
    case ptFourOpMix:
        return 3;
    default:
        return 2;
    }
}

// How many forms a type chooses among at random.
int FormCount(ProblemType type) {
    using enum ProblemType;
    switch (type) {
    case ptAddSubMix:
    case ptMulDivMix:
    case ptReverseAdd:
    case ptReverseSubtract:
        return 2;
    case ptFourOpMix:
        return 4;
    default:
        return 1;
    }
}

bool Multiplicative(const GenerationSettings& settings, int variant) {
    return settings.problemType == ProblemType::ptMulDivMix ||
           (settings.problemType == ProblemType::ptFourOpMix &&
            (variant & kVariantMultiplicative) != 0);
}

// Whether whole operands make a problem the generator of the type could
// draw: the orders it keeps and no divisor 0. a ≥ b is kept by the callers
// for the types that swap.
bool WholeOrderHolds(const GenerationSettings& settings, const ProblemCandidate& c) {
    using enum ProblemType;
    switch (settings.problemType) {
    case ptChainSubtract:
        return std::int64_t{c.c} <= std::int64_t{c.a} - c.b;
    case ptAddSubMix:
    case ptMulDivMix:
    case ptFourOpMix:
        return !(Multiplicative(settings, c.variant) && c.b == 0);
    case ptDivide:
        return c.b != 0 && (c.a == 0 || c.a >= c.b);
    default:
        return true;
    }
}

bool Swaps(ProblemType type) {
    using enum ProblemType;
    return type == ptSubtract || type == ptChainSubtract || type == ptAddSubMix ||
           type == ptMulDivMix || type == ptFourOpMix || type == ptReverseAdd ||
           type == ptReverseSubtract;
}

} // namespace

ProblemDrawer::ProblemDrawer(const GenerationSettings& settings, const Difficulty& difficulty,
                             std::string_view decimalSeparator, std::int64_t listLimit)
    : settings_(settings), separator_(decimalSeparator),
      difficulty_(EffectiveDifficulty(settings, difficulty)), listLimit_(listLimit) {}

std::int64_t ProblemDrawer::CandidateSpace() const {
    const std::int64_t n = std::int64_t{settings_.rangeTo} - settings_.rangeFrom + 1;
    std::int64_t space = FormCount(settings_.problemType);
    for (int i = 0; i < Arity(settings_.problemType); ++i) {
        if (space > listLimit_)
            return space;
        space *= n;
    }
    return space;
}

std::string ProblemDrawer::Prepare(int count, RandomSource& random) {
    RequireSettings(settings_, {settings_.problemType});
    if (difficulty_.IsDefault()) {
        mode_ = Mode::Plain;
        return {};
    }
    if (std::string refusal = DifficultyRefusal(settings_, difficulty_); !refusal.empty())
        return refusal;

    const bool whole = settings_.decimalMode == DecimalMode::None ||
                       settings_.problemType == ProblemType::ptDecompose;
    if (whole && CandidateSpace() <= listLimit_) {
        mode_ = Mode::Listed;
        ListAdmissible();
        admissibleCount_ = static_cast<std::int64_t>(listed_.size());
    } else if (whole && settings_.problemType == ProblemType::ptFourOpMix &&
               difficulty_.regroup == Regroup::None &&
               difficulty_.division == DivisionRule::Exact &&
               ExactMixedDraw(settings_.rangeFrom, settings_.rangeTo).Efficient()) {
        // + - problems by the column count, × ÷ ones by the factors' tries,
        // each in proportion to the chance its draw gives a problem.
        mode_ = Mode::ColumnsAndExactMixed;
        exactMixed_.emplace(settings_.rangeFrom, settings_.rangeTo);
        CountColumns(ProblemType::ptAddSubMix); // the + - forms of type 11 are those of type 5
    } else if (difficulty_.regroup == Regroup::None &&
               !NoRegroupRules(settings_.problemType).empty()) {
        // Whole parts without carry or borrow, counted; decimals are drawn
        // for them and tested.
        mode_ = Mode::Columns;
        CountColumns(settings_.problemType);
        if (columnTotal_ == 0)
            admissibleCount_ = 0;
        else if (whole && columnTotal_ <= std::numeric_limits<std::int64_t>::max())
            admissibleCount_ = static_cast<std::int64_t>(columnTotal_);
    } else if (whole && settings_.problemType == ProblemType::ptDivide &&
               difficulty_.division == DivisionRule::Exact && settings_.rangeFrom >= 0) {
        mode_ = Mode::ExactDivision;
        BuildDivisionBlocks();
        if (!difficulty_.maxResult)
            admissibleCount_ = static_cast<std::int64_t>(divisionPairs_);
    } else if (whole &&
               (settings_.problemType == ProblemType::ptMulDivMix ||
                settings_.problemType == ProblemType::ptDivide) &&
               difficulty_.division == DivisionRule::Exact &&
               ExactMixedDraw(settings_.rangeFrom, settings_.rangeTo).Efficient()) {
        // Type 9 below 0, and type 10: tried by the factors of the divisor.
        mode_ = Mode::ExactMixed;
        exactMixed_.emplace(settings_.rangeFrom, settings_.rangeTo);
    } else {
        mode_ = Mode::Rejection;
    }

    if (admissibleCount_ == 0)
        return kNoneFound;
    if (difficulty_.unique && admissibleCount_ >= 0 && admissibleCount_ < count)
        return "在这个范围内符合条件的不同题目只有" + std::to_string(admissibleCount_) +
               "道，不够" + std::to_string(count) + "道：请减少题目数量、放宽条件或扩大数的范围！";
    if (admissibleCount_ >= 0 || count <= 0)
        return {};

    // Not counted: try candidates until one meets the conditions.
    for (int attempt = 0; attempt < kProbeAttempts; ++attempt) {
        const std::optional<ProblemCandidate> candidate = ProposeByMode(random);
        if (candidate && Admit(*candidate, &random))
            return {};
    }
    return kHardlyAny;
}

std::optional<ProblemCandidate> ProblemDrawer::Propose(RandomSource& random) const {
    // Every candidate the generator of the type could make is equally likely
    // here.
    const ProblemType type = settings_.problemType;
    const std::int32_t lo = settings_.rangeFrom;
    const std::int32_t hi = settings_.rangeTo;
    ProblemCandidate candidate;
    if (FormCount(type) == 2)
        candidate.variant = Coin(random) ? kVariantFirst : 0;
    else if (FormCount(type) == 4)
        candidate.variant =
            (Coin(random) ? kVariantFirst : 0) | (Coin(random) ? kVariantMultiplicative : 0);
    candidate.a = random.RandomInRange(lo, hi);
    if (Arity(type) >= 2)
        candidate.b = random.RandomInRange(lo, hi);
    if (Arity(type) == 3)
        candidate.c = random.RandomInRange(lo, hi);
    if (Swaps(type) && candidate.b > candidate.a)
        return std::nullopt; // a swap would make a pair twice as likely as two equal operands
    if (!WholeOrderHolds(settings_, candidate))
        return std::nullopt;
    return candidate;
}

void ProblemDrawer::ListAdmissible() {
    const ProblemType type = settings_.problemType;
    const std::int64_t lo = settings_.rangeFrom;
    const std::int64_t hi = settings_.rangeTo;
    const bool ordered = Swaps(type);
    const int arity = Arity(type);
    ProblemCandidate candidate;
    for (int variant = 0; variant < FormCount(type); ++variant) {
        candidate.variant = variant; // the bits of every form in turn
        for (std::int64_t a = lo; a <= hi; ++a)
            for (std::int64_t b = arity >= 2 ? lo : 0; b <= (arity >= 2 ? (ordered ? a : hi) : 0);
                 ++b)
                for (std::int64_t c = arity == 3 ? lo : 0; c <= (arity == 3 ? hi : 0); ++c) {
                    candidate.a = static_cast<std::int32_t>(a);
                    candidate.b = static_cast<std::int32_t>(b);
                    candidate.c = static_cast<std::int32_t>(c);
                    if (!WholeOrderHolds(settings_, candidate))
                        continue;
                    if (Admit(candidate, nullptr))
                        listed_.push_back(candidate);
                }
    }
}

std::optional<Problem> ProblemDrawer::Admit(const ProblemCandidate& candidate,
                                            RandomSource* random) const {
    using enum ProblemType;
    const ProblemType type = settings_.problemType;
    Operand a = WholeOperand(candidate.a);
    Operand b = WholeOperand(candidate.b);
    Operand c = WholeOperand(candidate.c);
    if (random && settings_.decimalMode != DecimalMode::None && type != ptDecompose) {
        // In the generators' order: the dividend before the divisor, x
        // before y, A before B before C.
        const int arity = Arity(type);
        AddDecimals(a, settings_, *random, separator_);
        AddDecimals(b, settings_, *random, separator_);
        if (arity == 3)
            AddDecimals(c, settings_, *random, separator_);
        // The orders hold for the numbers the child reads, decimals included.
        const bool orderHolds = [&] {
            switch (type) {
            case ptSubtract:
            case ptAddSubMix:
            case ptMulDivMix:
            case ptFourOpMix:
            case ptReverseAdd:
            case ptReverseSubtract:
                return a.exact >= b.exact;
            case ptChainSubtract:
                return !(a.exact - b.exact).IsNegative() &&
                       !(a.exact - b.exact - c.exact).IsNegative();
            case ptDivide:
                return a.exact.IsZero() || a.exact >= b.exact;
            default:
                return true;
            }
        }();
        if (!orderHolds)
            return std::nullopt;
    }
    Problem problem = ComposeProblem(type, candidate.variant, a, b, c);
    if (!MeetsDifficulty(problem.form, difficulty_))
        return std::nullopt;
    return problem;
}

void ProblemDrawer::BuildDivisionBlocks() {
    // Dividend k·d over divisor d with d from max(lo, 1) and k·d at most hi:
    // for each k the divisors run from that floor to hi / k. Up to the square
    // root of hi each k has a hi / k of its own; above it the ks that share
    // one come in runs. 32-bit divisions keep the 2·sqrt(hi) steps quick.
    const auto hi = static_cast<std::uint32_t>(settings_.rangeTo);
    const auto floor = static_cast<std::uint32_t>(std::max(settings_.rangeFrom, 1));
    zeroDividends_ = settings_.rangeFrom == 0 ? hi : 0;
    std::uint64_t total = zeroDividends_;
    const std::uint32_t lastK = hi / floor;
    blocks_.reserve(std::min<std::uint32_t>(lastK, 2 * 46341 + 2));
    for (std::uint32_t k = 1; k <= lastK;) {
        const std::uint32_t maxDivisor = hi / k;
        const std::uint32_t lastOfBlock =
            std::uint64_t{k} * k <= hi ? k : std::min(hi / maxDivisor, lastK);
        total += std::uint64_t{lastOfBlock - k + 1} * (maxDivisor - floor + 1);
        blocks_.push_back({k, maxDivisor, total});
        k = lastOfBlock + 1;
    }
    divisionPairs_ = total;
}

ProblemCandidate ProblemDrawer::ProposeExactDivision(RandomSource& random) const {
    const std::uint64_t index = RandomBelow64(random, divisionPairs_);
    if (index < zeroDividends_)
        return {0, static_cast<std::int32_t>(index + 1), 0, 0};
    const auto block =
        std::upper_bound(blocks_.begin(), blocks_.end(), index,
                         [](std::uint64_t i, const DivisionBlock& b) { return i < b.end; });
    const std::uint64_t start = block == blocks_.begin() ? zeroDividends_ : std::prev(block)->end;
    const std::int64_t floor = std::max<std::int64_t>(settings_.rangeFrom, 1);
    const auto width = static_cast<std::uint64_t>(block->maxDivisor - floor + 1);
    const std::uint64_t offset = index - start;
    const std::int64_t k = block->firstK + static_cast<std::int64_t>(offset / width);
    const std::int64_t divisor = floor + static_cast<std::int64_t>(offset % width);
    return {static_cast<std::int32_t>(k * divisor), static_cast<std::int32_t>(divisor), 0, 0};
}

void ProblemDrawer::CountColumns(ProblemType rulesOf) {
    for (const ColumnRule& rule : NoRegroupRules(rulesOf)) {
        columnDraws_.emplace_back(settings_.rangeFrom, settings_.rangeTo, rule,
                                  difficulty_.maxResult);
        columnTotal_ += columnDraws_.back().Count();
    }
}

ProblemCandidate ProblemDrawer::ProposeColumns(RandomSource& random) const {
    // One index over the forms' triples, so that each form comes up in
    // proportion to its count.
    return ColumnCandidate(RandomBelow128(random, columnTotal_));
}

ProblemCandidate ProblemDrawer::ColumnCandidate(TripleCount index) const {
    for (std::size_t variant = 0;; ++variant) {
        const ColumnDraw& draw = columnDraws_[variant];
        if (index >= draw.Count()) {
            index -= draw.Count();
            continue;
        }
        const std::array<std::int64_t, 3> triple = draw.At(index);
        return {static_cast<std::int32_t>(triple[0]), static_cast<std::int32_t>(triple[1]),
                static_cast<std::int32_t>(triple[2]), static_cast<int>(variant)};
    }
}

std::optional<ProblemCandidate> ProblemDrawer::ProposeByMode(RandomSource& random) const {
    switch (mode_) {
    case Mode::ExactDivision:
        return ProposeExactDivision(random);
    case Mode::Columns:
        return ProposeColumns(random);
    case Mode::ExactMixed:
        return settings_.problemType == ProblemType::ptDivide ? exactMixed_->TryQuotient(random)
                                                              : exactMixed_->Try(random);
    case Mode::ColumnsAndExactMixed: {
        // An index among the + - triples picks one of them; past them, a
        // try of the × ÷ kind, whose problems then come up as often each.
        const TripleCount index =
            RandomBelow128(random, columnTotal_ + exactMixed_->InverseChance());
        if (index < columnTotal_)
            return ColumnCandidate(index);
        std::optional<ProblemCandidate> candidate = exactMixed_->Try(random);
        if (candidate)
            candidate->variant |= kVariantMultiplicative;
        return candidate;
    }
    default:
        return Propose(random);
    }
}

Problem ProblemDrawer::Draw(RandomSource& random) {
    switch (mode_) {
    case Mode::Plain:
        return DrawProblem(settings_, random, separator_);
    case Mode::Listed: {
        if (listed_.empty() || (difficulty_.unique && taken_ >= listed_.size()))
            throw DrawRefused(kNoneFound);
        const std::size_t from = difficulty_.unique ? taken_ : 0;
        const auto pick = from + static_cast<std::size_t>(random.RandomInRange(
                                     0, static_cast<std::int32_t>(listed_.size() - from - 1)));
        if (difficulty_.unique)
            std::swap(listed_[pick], listed_[taken_++]);
        const ProblemCandidate& candidate = listed_[difficulty_.unique ? taken_ - 1 : pick];
        return *Admit(candidate, &random);
    }
    case Mode::ExactDivision:
    case Mode::Columns:
    case Mode::ExactMixed:
    case Mode::ColumnsAndExactMixed:
    case Mode::Rejection:
        break;
    }
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        const std::optional<ProblemCandidate> candidate = ProposeByMode(random);
        if (!candidate)
            continue;
        std::optional<Problem> problem = Admit(*candidate, &random);
        if (!problem || (difficulty_.unique && !seen_.insert(problem->text).second))
            continue;
        return std::move(*problem);
    }
    throw DrawRefused(kHardlyAny);
}
