/*
 * Implements the draw strategies. TPlainDraw hands each draw to DrawProblem. TListedDraw lists
 * every admissible whole candidate up front and picks from the list. TRejectionDraw admits
 * candidates from its source until one passes, within MaxAttempts tries. TUniqueDraw wraps a
 * rejection draw, turns down texts it has already produced, and refuses once repeats pile up past
 * a limit that grows with the number found.
 */
#include "problems/DrawStrategies.h"

#include "problems/Generators.h"
#include "problems/ProblemDrawer.h"

#include <algorithm>
#include <utility>

base::TExpected<Problem> TPlainDraw::Draw(TRandomSource& random) {
    return DrawProblem(FSettings, random, FSeparator);
}

TListedDraw::TListedDraw(const TCandidateAdmission& admission, bool unique)
    : FAdmission(admission), FUnique(unique) {
    const TProblemKind& kind = admission.Kind();
    const std::int64_t lo = admission.Settings().rangeFrom;
    const std::int64_t hi = admission.Settings().rangeTo;
    const int arity = kind.Operands;
    TProblemCandidate candidate;
    for (int variant = 0; variant < kind.Forms; ++variant) {
        candidate.Variant = variant; // the bits of every form in turn
        for (std::int64_t a = lo; a <= hi; ++a)
            for (std::int64_t b = arity >= 2 ? lo : 0;
                 b <= (arity >= 2 ? (kind.Swaps ? a : hi) : 0); ++b)
                for (std::int64_t c = arity == 3 ? lo : 0; c <= (arity == 3 ? hi : 0); ++c) {
                    candidate.A = static_cast<std::int32_t>(a);
                    candidate.B = static_cast<std::int32_t>(b);
                    candidate.C = static_cast<std::int32_t>(c);
                    // Admission is checked here with no random source; Draw admits the chosen
                    // candidate again with one.
                    if (WholeOrderHolds(kind, candidate) && FAdmission.Admit(candidate, nullptr))
                        FListed.push_back(candidate);
                }
    }
}

base::TExpected<Problem> TListedDraw::Draw(TRandomSource& random) {
    if (FListed.empty() || (FUnique && FTaken >= FListed.size()))
        return DrawRefused(NoConditionsMet);
    const std::size_t from = FUnique ? FTaken : 0;
    // In a unique run the pick comes only from the part not yet taken. With 5 listed and 2 taken,
    // it falls in [2, 4].
    const auto pick = from + static_cast<std::size_t>(random.RandomInRange(
                                 0, static_cast<std::int32_t>(FListed.size() - from - 1)));
    if (FUnique)
        std::swap(FListed[pick], FListed[FTaken++]);
    const TProblemCandidate& candidate = FListed[FUnique ? FTaken - 1 : pick];
    return *FAdmission.Admit(candidate, &random);
}

std::optional<Problem> TRejectionDraw::Try(TRandomSource& random) const {
    const std::optional<TProblemCandidate> candidate = FSource->Propose(random);
    if (!candidate)
        return std::nullopt;
    return FAdmission.Admit(*candidate, &random);
}

base::TExpected<Problem> TRejectionDraw::Draw(TRandomSource& random) {
    for (int attempt = 0; attempt < MaxAttempts; ++attempt)
        if (std::optional<Problem> problem = Try(random))
            return std::move(*problem);
    return DrawRefused(HardlyAnyMeetConditions);
}

base::TExpected<Problem> TUniqueDraw::Draw(TRandomSource& random) {
    // So many hits in a row of problems the run holds that the ones found
    // are all there are: a problem missing would have come up long since.
    const std::size_t enough = std::max(MinRepeats, RepeatsPerFound * FSeen.size());
    std::size_t repeats = 0;
    for (int attempt = 0; attempt < TRejectionDraw::MaxAttempts; ++attempt) {
        std::optional<Problem> problem = FTries->Try(random);
        if (!problem)
            continue;
        // A text already in FSeen counts as a repeat. Turned-down tries count toward neither
        // total.
        if (FSeen.insert(problem->text).second)
            return std::move(*problem);
        // Repeats are totalled over the whole call. With 50 problems found, enough is max(1000,
        // 1500) = 1500.
        if (++repeats >= enough)
            return DrawRefused(TooFewDistinct(static_cast<std::int64_t>(FSeen.size()), FCount));
    }
    return DrawRefused(HardlyAnyMeetConditions);
}
