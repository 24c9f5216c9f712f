// The column rules of the + and - kinds under "no step carries or borrows",
// one array a kind, indexed by the form bits of ComposeProblem
// (VariantFirst). A step without carry or borrow leaves digit by digit sums
// and differences of 0 to 9 in the running value, so the steps' conditions
// and the running values' digits are those of the column alone. The table
// of problem kinds names them.
#pragma once

#include "problems/ColumnDraw.h"

inline constexpr TColumnRule AddColumnRules[] = {
    {[](int a, int b, int) { return a + b <= 9; },
     {[](int a, int b, int) { return a + b; }},
     false,
     false},
};

inline constexpr TColumnRule SubtractColumnRules[] = {
    {[](int a, int b, int) { return a >= b; },
     {[](int a, int b, int) { return a - b; }},
     true,
     false},
};

inline constexpr TColumnRule ChainAddColumnRules[] = {
    {[](int a, int b, int c) { return a + b + c <= 9; },
     {[](int a, int b, int c) { return a + b + c; }}},
};

// The running value a - b is the larger result.
inline constexpr TColumnRule ChainSubtractColumnRules[] = {
    {[](int a, int b, int c) { return b + c <= a; }, {[](int a, int b, int) { return a - b; }}},
};

inline constexpr TColumnRule AddSubMixColumnRules[] = {
    // C + A - B: the running value c + a, then b taken from it
    {[](int a, int b, int c) { return c + a <= 9 && b <= c + a; },
     {[](int a, int, int c) { return c + a; }},
     true},
    // A - B + C: the result is the larger
    {[](int a, int b, int c) { return b <= a && a - b + c <= 9; },
     {[](int a, int b, int c) { return a - b + c; }},
     true},
};

// y + □ = x or □ + y = x with x = a, y = b: the box holds x - y.
inline constexpr TColumnRule ReverseAddColumnRules[] = {
    {[](int a, int b, int) { return b <= a; }, {[](int a, int, int) { return a; }}, true, false},
    {[](int a, int b, int) { return b <= a; }, {[](int a, int, int) { return a; }}, true, false},
};

// x = a, y = b.
inline constexpr TColumnRule ReverseSubtractColumnRules[] = {
    // □ - x = y: the box holds x + y
    {[](int a, int b, int) { return a + b <= 9; },
     {[](int a, int b, int) { return a + b; }},
     true,
     false},
    // x - □ = y: the box holds x - y, and y is the number after "="
    {[](int a, int b, int) { return b <= a; },
     {[](int a, int b, int) { return a - b; }, [](int, int b, int) { return b; }},
     true,
     false},
};
