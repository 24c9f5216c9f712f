// A round of practice on screen: the problems of a drawn set handed out one
// at a time, each typed answer checked, a problem answered wrong asked again
// a few problems later until it is answered right once, and the summary of
// the round.
#pragma once

#include "base/Failure.h"
#include "practice/AnswerCheck.h"
#include "problems/ProblemSet.h"
#include "problems/RandomSource.h"

#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace practice {

// A problem answered wrong comes back after this many problems, drawn
// from the round's seed (sooner when fewer are left).
inline constexpr int MinRequeueGap = 2;
inline constexpr int MaxRequeueGap = 4;

// Time since some fixed start; the round's clock when it is timed.
using TPracticeClock = std::function<std::chrono::milliseconds()>;

// What came of one typed answer.
struct TCheck {
    TVerdict Verdict = TVerdict::vdUnreadable;
    QString Answer; // the right answer as shown
};

// How a problem of the set went so far.
enum class TProblemState { psWaiting, psRightFirstTime, psMissed, psRightLater };

struct TPracticeSummary {
    int RightFirstTime = 0;
    int RightLater = 0; // missed first, then answered right
    int Answered = 0;   // problems answered at least once
    // The problems missed at least once, in the set's order: the facts to
    // practise.
    std::vector<TDrawnProblem> ToPractise;
    std::optional<std::chrono::milliseconds> Time; // when timed
};

// Whether the set can be practised: refused (fcInput) when a decomposition
// is of a number below 0, which no two parts from 0 up make.
base::TExpected<void> CanPractise(const TProblemSet& set);

class TPracticeRound {
public:
    // The gaps of the re-queued problems are drawn from `seed`; with a
    // clock the round is timed from now.
    TPracticeRound(TProblemSet set, std::uint64_t seed, TPracticeClock clock = {});

    // Every problem has been answered right once.
    bool Finished() const { return FQueue.empty(); }
    // The problem to answer now (not when finished), and its index in the set.
    const TDrawnProblem& Current() const;
    int CurrentIndex() const { return FQueue.front(); }
    // The problem being asked counted from 1, among all asked and still to
    // ask (a miss adds one).
    int Position() const { return FAsked + 1; }
    int Total() const { return FAsked + static_cast<int>(FQueue.size()); }

    // Checks the answer to the current problem. Right: on to the next.
    // Wrong: on to the next, the problem re-queued. Unreadable: nothing
    // changes, the same problem is asked again.
    TCheck Answer(const TTypedAnswer& typed);

    const TProblemSet& Set() const { return FSet; }
    TProblemState State(int index) const { return FStates[static_cast<std::size_t>(index)]; }
    TPracticeSummary Summary() const;
    // The problems missed at least once as a set of their own, to practise
    // them again.
    TProblemSet MissedSet() const;

private:
    TProblemSet FSet;
    std::vector<TProblemState> FStates; // by index in the set
    std::deque<int> FQueue;             // indices in the set, the current one first
    int FAsked = 0;                     // answers given (readable ones)
    TRandomSource FRandom;
    TPracticeClock FClock;
    std::chrono::milliseconds FStart{0};
    std::optional<std::chrono::milliseconds> FEnd;
};

} // namespace practice
