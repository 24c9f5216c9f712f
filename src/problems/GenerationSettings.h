// The settings every problem generator reads: the kind of problem, the range
// the operands are drawn from, and whether and how operands get decimals.
#pragma once

#include <cstdint>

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

inline constexpr int kProblemTypeCount = 12;

// Whether operands carry decimals: none, exactly fixedPlaces, or a count from
// 0 to maxPlaces drawn for each operand.
enum class DecimalMode : int {
    None = 0,
    Fixed = 1,
    UpTo = 2,
};

inline constexpr int kMinPlaces = 1;
inline constexpr int kMaxPlaces = 15;

struct GenerationSettings {
    ProblemType problemType = ProblemType::ptDecompose;
    std::int32_t rangeFrom = 1; // operands are drawn from rangeFrom to rangeTo, both included
    std::int32_t rangeTo = 100;
    DecimalMode decimalMode = DecimalMode::None;
    int fixedPlaces = 2; // 1 to 15, used by DecimalMode::Fixed
    int maxPlaces = 2;   // 1 to 15, used by DecimalMode::UpTo
};
