// The settings every problem generator reads: the kind of problem, the range
// the operands are drawn from, whether and how operands get decimals, and
// the conditions a teacher sets on the problems of a run.
#pragma once

#include <cstdint>
#include <optional>

// The kinds of problem, numbered as the type choices appear in the window.
enum class ProblemType : int {
    ptDecompose = 0,
    ptAdd = 1,
    ptSubtract = 2,
    ptChainAdd = 3,
    ptChainSubtract = 4,
    ptAddSubMix = 5,
    ptReverseAdd = 6,
    ptReverseSubtract = 7,
    ptMultiply = 8,
    ptDivide = 9,
    ptMulDivMix = 10,
    ptFourOpMix = 11,
};

inline constexpr int ProblemTypeCount = 12;

// Whether operands carry decimals: none, exactly fixedPlaces, or a count from
// 0 to maxPlaces drawn for each operand.
enum class DecimalMode : int {
    None = 0,
    Fixed = 1,
    UpTo = 2,
};

inline constexpr int MinPlaces = 1;
inline constexpr int MaxPlaces = 15;

// Carrying and borrowing of the written + and - steps: no condition, no step
// carries or borrows, or every step does.
enum class Regroup : int {
    Any = 0,
    None = 1,
    Every = 2,
};

// Quotients: no condition, every quotient whole, or every division of
// type 9 leaves a remainder.
enum class DivisionRule : int {
    Any = 0,
    Exact = 1,
    Remainder = 2,
};

// The conditions on the problems of one run, beside its settings. The
// defaults set none: the problems are then drawn exactly as without them.
struct Difficulty {
    Regroup regroup = Regroup::Any;
    std::optional<std::int64_t> maxResult; // every result of a problem at most this
    DivisionRule division = DivisionRule::Any;
    bool unique = false; // no two problems of the run with the same text

    bool IsDefault() const {
        return regroup == Regroup::Any && !maxResult && division == DivisionRule::Any && !unique;
    }
};

struct GenerationSettings {
    ProblemType problemType = ProblemType::ptDecompose;
    std::int32_t rangeFrom = 1; // operands are drawn from rangeFrom to rangeTo, both included
    std::int32_t rangeTo = 100;
    DecimalMode decimalMode = DecimalMode::None;
    int fixedPlaces = 2; // 1 to 15, used by DecimalMode::Fixed
    int maxPlaces = 2;   // 1 to 15, used by DecimalMode::UpTo
};
