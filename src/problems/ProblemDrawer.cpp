#include "problems/ProblemDrawer.h"

#include "problems/ColumnDraw.h"
#include "problems/Difficulty.h"
#include "problems/ExactMixedDraw.h"
#include "problems/Generators.h"
#include "problems/ProblemKinds.h"

#include <limits>
#include <utility>

namespace {

// A source of candidates for the run, and how many distinct problems meet
// the conditions when the source counts them exactly (-1 otherwise).
struct TCandidateWay {
    std::unique_ptr<TCandidateSource> Source;
    std::int64_t Distinct = -1;
};

bool WholeExact(const TCandidateAdmission& run) {
    return run.Whole() && run.Conditions().division == DivisionRule::Exact;
}

bool ExactMixedEfficient(const GenerationSettings& settings) {
    return TExactMixedDraw(settings.rangeFrom, settings.rangeTo).Efficient();
}

// Type 11 without carry or borrow and with whole quotients: + - problems by
// the column count, × ÷ ones by the factors' tries, each in proportion to
// the chance its draw gives a problem.
bool FitsColumnsAndExactMixed(const TCandidateAdmission& run) {
    return WholeExact(run) && run.Kind().ExactDraw == TExactDraw::edMixed &&
           run.Conditions().regroup == Regroup::None && ExactMixedEfficient(run.Settings());
}

TCandidateWay MakeColumnsAndExactMixed(const TCandidateAdmission& run) {
    return {std::make_unique<TColumnAndExactMixedCandidates>(run.Settings(), run.Kind().ColumnRules,
                                                             run.Conditions().maxResult)};
}

// + and - kinds without carry or borrow: whole parts counted; decimals are
// drawn for them and tested.
bool FitsColumns(const TCandidateAdmission& run) {
    return run.Conditions().regroup == Regroup::None &&
           !NoRegroupRules(run.Settings().problemType).empty();
}

TCandidateWay MakeColumns(const TCandidateAdmission& run) {
    auto source = std::make_unique<TColumnCandidates>(run.Settings(), run.Kind().ColumnRules,
                                                      run.Conditions().maxResult);
    const TripleCount total = source->Count();
    std::int64_t distinct = -1;
    if (total == 0)
        distinct = 0;
    else if (run.Whole() && total <= std::numeric_limits<std::int64_t>::max())
        distinct = static_cast<std::int64_t>(total);
    return {std::move(source), distinct};
}

// Whole divisions from 0 up: the quotient pairs counted.
bool FitsQuotients(const TCandidateAdmission& run) {
    return WholeExact(run) && run.Kind().ExactDraw == TExactDraw::edQuotients &&
           run.Settings().rangeFrom >= 0;
}

TCandidateWay MakeQuotients(const TCandidateAdmission& run) {
    auto source =
        std::make_unique<TQuotientCandidates>(run.Settings().rangeFrom, run.Settings().rangeTo);
    const std::int64_t distinct =
        run.Conditions().maxResult ? -1 : static_cast<std::int64_t>(source->Count());
    return {std::move(source), distinct};
}

// Type 9 below 0, and type 10: tried by the factors of the divisor.
bool FitsExactMixed(const TCandidateAdmission& run) {
    const TExactDraw draw = run.Kind().ExactDraw;
    return WholeExact(run) && (draw == TExactDraw::edProducts || draw == TExactDraw::edQuotients) &&
           ExactMixedEfficient(run.Settings());
}

TCandidateWay MakeExactMixed(const TCandidateAdmission& run) {
    return {std::make_unique<TExactMixedCandidates>(run.Settings(), run.Kind().ExactDraw ==
                                                                        TExactDraw::edQuotients)};
}

// Whole divisions over a range below 0 too far from 0 for the factors'
// tries: each divisor over itself, counted; their quotient 1 meets a bound
// on results of 1 or more, and none below.
bool FitsSelfQuotients(const TCandidateAdmission& run) {
    return WholeExact(run) && run.Kind().ExactDraw == TExactDraw::edQuotients &&
           run.Settings().rangeTo < 0;
}

TCandidateWay MakeSelfQuotients(const TCandidateAdmission& run) {
    auto source =
        std::make_unique<TSelfQuotientCandidates>(run.Settings().rangeFrom, run.Settings().rangeTo);
    const std::optional<std::int64_t>& bound = run.Conditions().maxResult;
    const std::int64_t distinct = !bound || *bound >= 1 ? source->Count() : 0;
    return {std::move(source), distinct};
}

// Anything else: every candidate the generator could make.
bool FitsAny(const TCandidateAdmission&) {
    return true;
}

TCandidateWay MakeUniform(const TCandidateAdmission& run) {
    return {std::make_unique<TUniformCandidates>(run.Settings(), run.Kind())};
}

// The ways of drawing by candidates, the first that fits is taken.
struct TWayOfDrawing {
    bool (*Fits)(const TCandidateAdmission& run);
    TCandidateWay (*Make)(const TCandidateAdmission& run);
};

constexpr TWayOfDrawing WaysOfDrawing[] = {
    {FitsColumnsAndExactMixed, MakeColumnsAndExactMixed},
    {FitsColumns, MakeColumns},
    {FitsQuotients, MakeQuotients},
    {FitsExactMixed, MakeExactMixed},
    {FitsSelfQuotients, MakeSelfQuotients},
    {FitsAny, MakeUniform},
};

// Nothing when `refusal` is empty, else the draw's refusal with it.
base::TExpected<void> RefusedIfAny(std::string refusal) {
    if (refusal.empty())
        return {};
    return DrawRefused(std::move(refusal));
}

} // namespace

base::TFailure DrawRefused(std::string message) {
    return base::Failure(base::TFailureCode::fcConditions, std::move(message));
}

std::string TooFewDistinct(std::int64_t distinct, int count) {
    return "在这个范围内符合条件的不同题目只有" + std::to_string(distinct) + "道，不够" +
           std::to_string(count) + "道：请减少题目数量、放宽条件或扩大数的范围！";
}

TProblemDrawer::TProblemDrawer(const GenerationSettings& settings, const Difficulty& difficulty,
                               std::string_view decimalSeparator, std::int64_t listLimit)
    : FAdmission(settings, EffectiveDifficulty(settings, difficulty), decimalSeparator),
      FListLimit(listLimit) {}

std::int64_t TProblemDrawer::CandidateSpace() const {
    const GenerationSettings& settings = FAdmission.Settings();
    const std::int64_t n = std::int64_t{settings.rangeTo} - settings.rangeFrom + 1;
    std::int64_t space = FAdmission.Kind().Forms;
    for (int i = 0; i < FAdmission.Kind().Operands; ++i) {
        if (space > FListLimit)
            return space;
        space *= n;
    }
    return space;
}

std::unique_ptr<TRejectionDraw> TProblemDrawer::ChooseRejectionDraw() {
    for (const TWayOfDrawing& way : WaysOfDrawing) {
        if (!way.Fits(FAdmission))
            continue;
        TCandidateWay chosen = way.Make(FAdmission);
        FAdmissibleCount = chosen.Distinct;
        return std::make_unique<TRejectionDraw>(std::move(chosen.Source), FAdmission);
    }
    return nullptr; // not reached: the last way fits every run
}

std::string TProblemDrawer::CountRefusal(int count) const {
    if (FAdmissibleCount == 0)
        return NoConditionsMet;
    if (FAdmission.Conditions().unique && FAdmissibleCount >= 0 && FAdmissibleCount < count)
        return TooFewDistinct(FAdmissibleCount, count);
    return {};
}

base::TExpected<void> TProblemDrawer::Prepare(int count, TRandomSource& random) {
    const GenerationSettings& settings = FAdmission.Settings();
    const Difficulty& conditions = FAdmission.Conditions();
    if (base::TExpected<void> checked = CheckSettings(settings, {settings.problemType}); !checked)
        return checked;
    if (conditions.IsDefault()) {
        FStrategy = std::make_unique<TPlainDraw>(settings, FAdmission.Separator());
        return {};
    }
    if (std::string refusal = DifficultyRefusal(settings, conditions); !refusal.empty())
        return DrawRefused(std::move(refusal));
    if (FAdmission.Whole() && CandidateSpace() <= FListLimit) {
        auto listed = std::make_unique<TListedDraw>(FAdmission, conditions.unique);
        FAdmissibleCount = static_cast<std::int64_t>(listed->Count());
        FStrategy = std::move(listed);
        return RefusedIfAny(CountRefusal(count));
    }
    std::unique_ptr<TRejectionDraw> tries = ChooseRejectionDraw();
    TRejectionDraw& probe = *tries;
    if (conditions.unique)
        FStrategy = std::make_unique<TUniqueDraw>(std::move(tries), count);
    else
        FStrategy = std::move(tries);
    if (std::string refusal = CountRefusal(count); !refusal.empty())
        return DrawRefused(std::move(refusal));
    if (FAdmissibleCount >= 0 || count <= 0)
        return {};
    // Not counted: try candidates until one meets the conditions.
    for (int attempt = 0; attempt < ProbeAttempts; ++attempt)
        if (probe.Try(random))
            return RefusedIfAny(RarityRefusal(probe, random, count));
    return DrawRefused(HardlyAnyMeetConditions);
}

std::string TProblemDrawer::RarityRefusal(const TRejectionDraw& tries, const TRandomSource& random,
                                          int count) const {
    // Hits needed among ProbeAttempts tries for count problems within the
    // budget; one is known already.
    const std::int64_t needed = (std::int64_t{count} * ProbeAttempts + TryBudget - 1) / TryBudget;
    if (needed <= 1)
        return {};
    TRandomSource trial = random;
    std::int64_t hits = 0;
    for (int attempt = 0; attempt < ProbeAttempts && hits < needed; ++attempt)
        if (tries.Try(trial))
            ++hits;
    if (hits >= needed)
        return {};
    const std::int64_t feasible = hits * TryBudget / ProbeAttempts;
    return "在这个范围内符合条件的题目很少：试了" + std::to_string(ProbeAttempts) + "道只有" +
           std::to_string(hits) + "道符合，出" + std::to_string(count) + "道要很久（一次最多约" +
           std::to_string(feasible) + "道）：请减少题目数量、放宽条件或缩小数的范围！";
}

base::TExpected<Problem> TProblemDrawer::Draw(TRandomSource& random) {
    if (!FStrategy)
        return DrawRefused(NoConditionsMet); // Prepare refused, or was not called
    return FStrategy->Draw(random);
}
