// A problem before its text is made: the whole values of its operands
// before any decimals and the form bits ComposeProblem takes. The drawers
// under conditions pick candidates and make problems from them.
#pragma once

#include <cstdint>

// Counts of candidates and odds of draws: three 32-bit operands and more.
__extension__ typedef unsigned __int128 TripleCount;

// a, b, c as ComposeProblem takes them.
struct TProblemCandidate {
    std::int32_t A = 0;
    std::int32_t B = 0;
    std::int32_t C = 0;
    int Variant = 0;
};
