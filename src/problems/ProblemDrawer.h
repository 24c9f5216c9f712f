// Draws the problems of one run under the teacher's conditions: as the
// generators do while every condition is at its default, otherwise evenly
// among the problems that meet them, in bounded time, refusing before any
// problem is drawn when they cannot be met. The way of drawing is picked
// from the kind's row and the conditions (DrawStrategies.h).
#pragma once

#include "base/Failure.h"
#include "problems/CandidateAdmission.h"
#include "problems/DrawStrategies.h"
#include "problems/GenerationSettings.h"
#include "problems/ProblemForm.h"
#include "problems/RandomSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A draw that gave up (fcConditions): its message, in Chinese, says what
// to change.
base::TFailure DrawRefused(std::string message);

// The messages of a draw that finds no problem, or hardly any.
inline constexpr const char* NoConditionsMet =
    "在这个范围内没有符合条件的题目：请放宽条件（进位/退位、结果不超过、除法）或改变数的范围！";
inline constexpr const char* HardlyAnyMeetConditions =
    "在这个范围内几乎找不到符合条件的题目：请放宽条件（进位/退位、结果不超过、除法）"
    "或缩小数的范围！";

// The message when fewer distinct problems meet the conditions than a
// unique run of `count` asks for.
std::string TooFewDistinct(std::int64_t distinct, int count);

class TProblemDrawer {
public:
    // Problem sets of at most this many candidates are listed in full.
    static constexpr std::int64_t ListLimit = std::int64_t{1} << 17;
    // Candidates tried before the first problem, to find out whether any
    // meets the conditions, and for each problem at most.
    static constexpr int ProbeAttempts = 50000;
    static constexpr int MaxAttempts = TRejectionDraw::MaxAttempts;
    // Tries a run may take in all: a run of uncounted problems that the
    // probe's share of hits says would need more is refused up front. A few
    // seconds' work.
    static constexpr std::int64_t TryBudget = 5'000'000;

    // `listLimit` below ListLimit makes it list fewer sets and draw the
    // others by trying candidates, as it does for large ranges.
    TProblemDrawer(const GenerationSettings& settings, const Difficulty& difficulty,
                   std::string_view decimalSeparator, std::int64_t listLimit = ListLimit);

    // Call once before drawing `count` problems. Nothing when they can be
    // drawn; otherwise the failure, and nothing may be drawn: settings no
    // generator takes (fcInput), conditions that cannot be met, with a
    // message in Chinese that says what to change (fcConditions).
    base::TExpected<void> Prepare(int count, TRandomSource& random);

    // The next problem, or fcConditions when no admissible problem (no new
    // one, for unique runs) turns up within MaxAttempts candidates.
    base::TExpected<Problem> Draw(TRandomSource& random);

    // How many distinct problems meet the conditions, when Prepare counted
    // them; -1 when it did not.
    std::int64_t AdmissibleCount() const { return FAdmissibleCount; }

private:
    std::int64_t CandidateSpace() const;
    // The draw by candidates for the conditions, with FAdmissibleCount set
    // when its source counts them.
    std::unique_ptr<TRejectionDraw> ChooseRejectionDraw();
    // The message for `count` problems when the count says they cannot be
    // drawn; empty otherwise.
    std::string CountRefusal(int count) const;
    // The message when the hits among ProbeAttempts tries of `tries` (made
    // on a copy of `random`, which stays as it is) are too few to draw
    // `count` problems within TryBudget tries; empty otherwise.
    std::string RarityRefusal(const TRejectionDraw& tries, const TRandomSource& random,
                              int count) const;

    TCandidateAdmission FAdmission;
    std::int64_t FListLimit;
    std::int64_t FAdmissibleCount = -1;
    std::unique_ptr<TDrawStrategy> FStrategy;
};
