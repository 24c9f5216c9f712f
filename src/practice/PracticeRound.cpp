/*
 * Runs a practice round as a queue of problem indices over a fixed set. Answer checks the front
 * problem, removes it on any readable answer, and puts it back a few places later when the answer
 * is wrong. Per-problem states, kept by set index, go from waiting to right first time, or to
 * missed and then right later. Summary and MissedSet are both derived from these states. A seeded
 * random source draws the re-queue gaps, and an optional clock times the round from construction
 * until the queue empties.
 */
#include "practice/PracticeRound.h"

#include "problems/ProblemKinds.h"

#include <string_view>
#include <utility>

namespace practice {

namespace {

// The seed spread over all its bits (SplitMix64's finaliser), so that
// neighbouring seeds draw unlike gaps from the start.
std::uint64_t Spread(std::uint64_t seed) {
    // Adding the constant first keeps seed 0 from staying 0, which the shifts and multiplications
    // alone would map to itself.
    seed += 0x9E3779B97F4A7C15ULL;
    seed = (seed ^ (seed >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    seed = (seed ^ (seed >> 27U)) * 0x94D049BB133111EBULL;
    return seed ^ (seed >> 31U);
}

} // namespace

base::TExpected<void> CanPractise(const TProblemSet& set) {
    for (const TDrawnProblem& problem : set.Problems)
        if (KindOf(problem.Form.type).Answer == TAnswerForm::afParts &&
            problem.Form.operands[0].whole < 0)
            return base::Failure(base::TFailureCode::fcInput,
                                 "分解练习只用于不小于0的数：请把开始数字改为0或更大！");
    return {};
}

TPracticeRound::TPracticeRound(TProblemSet set, std::uint64_t seed, TPracticeClock clock)
    : FSet(std::move(set)), FStates(FSet.Problems.size(), TProblemState::psWaiting),
      FRandom(DeterministicClock(Spread(seed))), FClock(std::move(clock)) {
    for (std::size_t i = 0; i < FSet.Problems.size(); ++i)
        FQueue.push_back(static_cast<int>(i));
    // Without a clock FStart stays 0, FEnd is never set and Summary reports no time.
    if (FClock)
        FStart = FClock();
}

const TDrawnProblem& TPracticeRound::Current() const {
    return FSet.Problems.at(static_cast<std::size_t>(FQueue.front()));
}

TCheck TPracticeRound::Answer(const TTypedAnswer& typed) {
    const TDrawnProblem& problem = Current();
    const std::string_view separator = FSet.DecimalSeparator;
    const TCheck check{CheckAnswer(problem, typed, separator), RightAnswer(problem, separator)};
    // An unreadable answer returns before FAsked or the queue change, so Position and Total stay
    // the same and the same problem comes again.
    if (check.Verdict == TVerdict::vdUnreadable)
        return check;
    ++FAsked;
    const int index = FQueue.front();
    FQueue.pop_front();
    TProblemState& state = FStates[static_cast<std::size_t>(index)];
    if (check.Verdict == TVerdict::vdRight) {
        // Only a problem still waiting becomes right first time, and one that was missed becomes
        // right later; a right problem is not re-queued.
        state = state == TProblemState::psWaiting ? TProblemState::psRightFirstTime
                                                  : TProblemState::psRightLater;
    } else {
        state = TProblemState::psMissed;
        // Back after gap - 1 others, or last when fewer are left.
        const auto gap =
            static_cast<std::size_t>(FRandom.RandomInRange(MinRequeueGap, MaxRequeueGap));
        // With gap 3 and five problems left, it comes third; with one left, it goes last; with
        // none left, it is asked again at once.
        const std::size_t at = std::min(gap - 1, FQueue.size());
        FQueue.insert(FQueue.begin() + static_cast<std::ptrdiff_t>(at), index);
    }
    // Only a right answer can empty the queue, so FEnd is the time of the last right answer.
    if (FQueue.empty() && FClock)
        FEnd = FClock();
    return check;
}

TPracticeSummary TPracticeRound::Summary() const {
    TPracticeSummary summary;
    for (std::size_t i = 0; i < FStates.size(); ++i) {
        const TProblemState state = FStates[i];
        summary.RightFirstTime += int{state == TProblemState::psRightFirstTime};
        summary.RightLater += int{state == TProblemState::psRightLater};
        summary.Answered += int{state != TProblemState::psWaiting};
        if (state == TProblemState::psMissed || state == TProblemState::psRightLater)
            summary.ToPractise.push_back(FSet.Problems[i]);
    }
    // A round stopped early is timed until now.
    if (FClock)
        summary.Time = FEnd.value_or(FClock()) - FStart;
    return summary;
}

TProblemSet TPracticeRound::MissedSet() const {
    TProblemSet missed = FSet;
    // The copy keeps the set's other fields, such as its decimal separator, and replaces only its
    // problems.
    missed.Problems = Summary().ToPractise;
    return missed;
}

} // namespace practice
