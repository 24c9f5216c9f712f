// Draws the problems of one run under the teacher's conditions: as the
// generators do while every condition is at its default, otherwise evenly
// among the problems that meet them, in bounded time, refusing before any
// problem is drawn when they cannot be met.
#pragma once

#include "base/Failure.h"
#include "problems/ColumnDraw.h"
#include "problems/ExactMixedDraw.h"
#include "problems/GenerationSettings.h"
#include "problems/ProblemCandidate.h"
#include "problems/ProblemForm.h"
#include "problems/ProblemKinds.h"
#include "problems/RandomSource.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class TProblemDrawer {
public:
    // Problem sets of at most this many candidates are listed in full.
    static constexpr std::int64_t ListLimit = std::int64_t{1} << 17;
    // Candidates tried before the first problem, to find out whether any
    // meets the conditions, and for each problem at most.
    static constexpr int ProbeAttempts = 50000;
    static constexpr int MaxAttempts = 400000;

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
    enum class Mode {
        Plain,
        Listed,
        ExactDivision,
        Columns,
        ExactMixed,
        ColumnsAndExactMixed,
        Rejection
    };

    std::int64_t CandidateSpace() const;
    void ListAdmissible();
    void BuildDivisionBlocks();
    std::optional<TProblemCandidate> Propose(TRandomSource& random) const;
    TProblemCandidate ProposeExactDivision(TRandomSource& random) const;
    // A column draw for each form of `rules`, and their total.
    void CountColumns(std::span<const ColumnRule> rules);
    TProblemCandidate ProposeColumns(TRandomSource& random) const;
    // The + - candidate of this index among the triples of every form.
    TProblemCandidate ColumnCandidate(TripleCount index) const;
    // A candidate by the mode's draw, or nothing when the try is turned down.
    std::optional<TProblemCandidate> ProposeByMode(TRandomSource& random) const;
    // The problem of the candidate, its decimals drawn from `random` (none
    // when it is null), if it keeps the generator's orders and meets the
    // conditions.
    std::optional<Problem> Admit(const TProblemCandidate& candidate, TRandomSource* random) const;

    GenerationSettings FSettings;
    const TProblemKind& FKind; // the row of FSettings.problemType
    std::string FSeparator;
    Difficulty FDifficulty;
    std::int64_t FListLimit;
    Mode FMode = Mode::Plain;
    std::int64_t FAdmissibleCount = -1;
    std::vector<TProblemCandidate> FListed; // Listed: every admissible candidate
    std::size_t FTaken = 0;                 // Listed and unique: the drawn ones lead the list
    std::unordered_set<std::string> FSeen;  // unique, other modes: the texts drawn

    // ExactDivision: dividend k·d over divisor d, grouped by k into blocks
    // where hi / k is the same; each ends at a running count of pairs.
    struct DivisionBlock {
        std::int64_t firstK = 0;
        std::int64_t maxDivisor = 0;
        std::uint64_t end = 0;
    };
    std::vector<DivisionBlock> FBlocks;
    std::uint64_t FZeroDividends = 0; // 0 ÷ d, d from 1 to hi, when 0 is in the range
    std::uint64_t FDivisionPairs = 0;

    // Columns: a counted draw for each form, and the sum of their counts.
    std::vector<ColumnDraw> FColumnDraws;
    TripleCount FColumnTotal = 0;
    // ExactMixed: the tries of whole × ÷ problems, and of whole divisions
    // over ranges below 0.
    std::optional<ExactMixedDraw> FExactMixed;
};
