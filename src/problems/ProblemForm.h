// What a problem says, beside its text: its operands as exact decimals, its
// operators and, in a missing-operand problem, the place of the box and the
// number right of "=". The answer is worked out from this, never from the
// text.
#pragma once

#include "problems/GenerationSettings.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The box a missing-operand problem shows for the operand to find.
inline constexpr std::string_view BoxText = "(          )";

inline constexpr std::int64_t UnitsPerOne = 1'000'000'000'000'000; // 10^15: the finest decimal

// An exact decimal with at most 15 places, as whole + units / 10^15 with
// units in [0, 10^15): -4.63 is whole -5 and units 0.37 · 10^15.
struct ExactDecimal {
    std::int64_t whole = 0;
    std::int64_t units = 0;
    int places = 0; // decimals the operand text shows; 0 for a whole operand

    // Compares the values only.
    auto operator<=>(const ExactDecimal& other) const {
        if (auto order = whole <=> other.whole; order != 0)
            return order;
        return units <=> other.units;
    }
    bool operator==(const ExactDecimal& other) const {
        return whole == other.whole && units == other.units;
    }
    bool IsNegative() const { return whole < 0; }
    bool IsZero() const { return whole == 0 && units == 0; }
    bool IsWhole() const { return units == 0; }
};

// Sum and difference of exact decimals: the places of the result are the
// larger of the two.
inline ExactDecimal operator+(ExactDecimal a, const ExactDecimal& b) {
    a.whole += b.whole;
    a.units += b.units;
    if (a.units >= UnitsPerOne) {
        a.units -= UnitsPerOne;
        ++a.whole;
    }
    a.places = a.places > b.places ? a.places : b.places;
    return a;
}
inline ExactDecimal operator-(ExactDecimal a, const ExactDecimal& b) {
    a.whole -= b.whole;
    a.units -= b.units;
    if (a.units < 0) {
        a.units += UnitsPerOne;
        --a.whole;
    }
    a.places = a.places > b.places ? a.places : b.places;
    return a;
}

enum class Operator { Add, Subtract, Multiply, Divide };

struct ProblemForm {
    ProblemType type = ProblemType::ptDecompose;
    int operandCount = 0; // operands left of "=", the box included: 1 to 3
    std::array<ExactDecimal, 3> operands{};
    std::array<Operator, 2> operators{}; // operators[i] stands between operands i and i + 1
    int box = -1;                        // the operand shown as the box, -1 when there is none
    ExactDecimal equals{};               // the number right of "=" when there is a box
};

// A drawn problem: the text the worksheet shows and what it says.
struct Problem {
    std::string text;
    ProblemForm form;
};
