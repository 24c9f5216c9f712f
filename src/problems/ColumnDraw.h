// Counts and draws evenly the whole operands of + and - problems in which
// no step carries or borrows. Then no column takes anything from the next,
// so whether a problem is admissible is decided column by column by the
// digits standing in it. Counting the columns from the highest down, while
// keeping for each number whether it still runs along its range's bounds
// (and along a bound on results), gives the exact number of admissible
// operand triples; a walk down the same counts picks one of them.
#pragma once

#include "problems/GenerationSettings.h"
#include "problems/ProblemCandidate.h"
#include "problems/RandomSource.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The condition on the digits a, b, c of one column, and the column's digit
// of a number made of them, such as a running value.
using ColumnTest = bool (*)(int a, int b, int c);
using ColumnDigit = int (*)(int a, int b, int c);

// One form of problem: the digits that may stand together in a column, up
// to two numbers (running values, a box's value) whose digits come from the
// column's and which must stay at most the bound on results, whether a
// must not lie below b, and whether c is drawn (otherwise it is 0).
struct TColumnRule {
    ColumnTest Allowed = nullptr;
    std::array<ColumnDigit, 2> Bounded{};
    bool Ordered = false;
    bool Third = true;
};

// The rules of the forms of a + or - type under "no step carries or
// borrows" for whole operands, indexed by the form bits of ComposeProblem
// (VariantFirst); empty for the types they are not made for. A candidate
// drawn with them has a, b, c as ComposeProblem takes them.
std::vector<TColumnRule> NoRegroupRules(ProblemType type);

class TColumnDraw {
public:
    static constexpr int ColumnDigits = 10; // every 32-bit operand, and sums of three digits each

    // Operands from lo to hi (0 ≤ lo ≤ hi < 10^10); `bound` bounds the
    // rule's bounded numbers.
    TColumnDraw(std::int64_t lo, std::int64_t hi, const TColumnRule& rule,
                std::optional<std::int64_t> bound);

    // How many triples meet the rule.
    TripleCount Count() const { return FCount; }

    // The triple with this index in the order of the columns' digits, index
    // below Count().
    std::array<std::int64_t, 3> At(TripleCount index) const;

    // One of the triples, each equally likely. Count() must be above 0.
    std::array<std::int64_t, 3> Draw(TRandomSource& random) const;

private:
    // Digit triples a column may hold, with the digits of the bounded
    // numbers they make.
    struct TDigits {
        std::uint8_t A, B, C;
        std::array<std::int8_t, 2> Made;
    };
    // The state between columns: bits 0-5, operand k still equal to the
    // lower (2k) or upper (2k + 1) end of its range so far; bits 6-7, bounded
    // number j still equal to the bound; bit 8, a already above b.
    static constexpr int StateCount = 512;
    static constexpr int TightBits = 0xFF;
    static constexpr int AboveBit = 0x100;

    int Next(int state, int column, const TDigits& digits) const; // -1: not allowed
    TripleCount CountFrom(int column, int state);
    static std::size_t Slot(int column, int state) {
        return static_cast<std::size_t>(column) * StateCount + static_cast<std::size_t>(state);
    }
    TripleCount Stored(int column, int state) const { return FCounts[Slot(column, state)]; }
    bool Free(int state) const {
        return (state & TightBits) == 0 && (!FOrdered || state & AboveBit);
    }

    std::vector<TDigits> FDigits;
    std::array<std::array<std::array<int, ColumnDigits>, 3>, 2>
        FEnds{}; // [lower/upper][operand][column]
    std::array<int, ColumnDigits> FBound{};
    bool FOrdered = false;
    int FStart = 0;
    TripleCount FCount = 0;
    std::vector<TripleCount> FCounts; // per column and state; kUnknown until counted
};

// Uniform from 0 to n - 1, n at least 1.
TripleCount RandomBelow128(TRandomSource& random, TripleCount n);
