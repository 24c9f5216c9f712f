// The ways one run's problems are drawn under the teacher's conditions,
// one small type each: as the generators draw them (no condition), from the
// list of every problem that meets the conditions (small sets), by bounded
// rejection over a source of candidates, and without repeats over such a
// draw. TProblemDrawer picks one from the table of kinds and the conditions.
#pragma once

#include "base/Failure.h"
#include "problems/CandidateAdmission.h"
#include "problems/CandidateSources.h"
#include "problems/ProblemForm.h"
#include "problems/RandomSource.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class TDrawStrategy {
public:
    virtual ~TDrawStrategy() = default;
    // The next problem, or the draw's refusal when none turns up in bounded
    // time.
    virtual base::TExpected<Problem> Draw(TRandomSource& random) = 0;
};

// No condition: the kind's generator, draw for draw.
class TPlainDraw : public TDrawStrategy {
public:
    TPlainDraw(const GenerationSettings& settings, std::string_view decimalSeparator)
        : FSettings(settings), FSeparator(decimalSeparator) {}
    base::TExpected<Problem> Draw(TRandomSource& random) override;

private:
    GenerationSettings FSettings;
    std::string FSeparator;
};

// Every whole candidate that meets the conditions, listed once; a unique run
// takes them without putting any back.
class TListedDraw : public TDrawStrategy {
public:
    TListedDraw(const TCandidateAdmission& admission, bool unique);
    base::TExpected<Problem> Draw(TRandomSource& random) override;
    std::size_t Count() const { return FListed.size(); }

private:
    const TCandidateAdmission& FAdmission;
    bool FUnique;
    std::vector<TProblemCandidate> FListed;
    std::size_t FTaken = 0; // unique: the drawn ones lead the list
};

// Candidates from a source, admitted or turned down, until one passes.
class TRejectionDraw : public TDrawStrategy {
public:
    // Tries for each problem at most.
    static constexpr int MaxAttempts = 400000;

    TRejectionDraw(std::unique_ptr<TCandidateSource> source, const TCandidateAdmission& admission)
        : FSource(std::move(source)), FAdmission(admission) {}
    // One try: a problem, or nothing when the candidate is turned down.
    std::optional<Problem> Try(TRandomSource& random) const;
    base::TExpected<Problem> Draw(TRandomSource& random) override;

private:
    std::unique_ptr<TCandidateSource> FSource;
    const TCandidateAdmission& FAdmission;
};

// A rejection draw that also turns down a problem whose text the run holds.
class TUniqueDraw : public TDrawStrategy {
public:
    // `count`: the problems the run asks for, named when too few are found.
    TUniqueDraw(std::unique_ptr<TRejectionDraw> tries, int count)
        : FTries(std::move(tries)), FCount(count) {}
    // Refuses, naming how many distinct problems were found, when
    // RepeatsPerFound times as many hits in a row (MinRepeats at least) are
    // all repeats; as a rejection draw does when the tries bring no problem.
    base::TExpected<Problem> Draw(TRandomSource& random) override;

    static constexpr std::size_t RepeatsPerFound = 30;
    static constexpr std::size_t MinRepeats = 1000;

private:
    std::unique_ptr<TRejectionDraw> FTries;
    int FCount;
    std::unordered_set<std::string> FSeen;
};
