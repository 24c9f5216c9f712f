// The tests' own evaluation of problem texts, apart from the code under
// test: the values of numbers, the written steps with their carries and
// borrows, the results and quotients; and the chi-square bound for tests
// of evenness.
#pragma once

#include "base/Failure.h"
#include "problems/GenerationSettings.h"

#include <gmpxx.h>

#include <cstdint>
#include <map>
#include <string>

// The refusal's message, or "" when there was none.
inline std::string RefusalOf(const base::TExpected<void>& result) {
    return result ? std::string() : result.Error().Message;
}

inline const std::string BoxBlank = "(          )";

// "12.07" as digits before and after the separator.
struct Digits {
    std::string whole;
    std::string decimals;
};

Digits Split(const std::string& number);

// The exact value of a number's text.
mpq_class Value(const std::string& number);

// Whether x + y (x - y, x not below y), written in columns aligned at the
// point, carries (borrows) in any column.
bool AddCarries(const std::string& x, const std::string& y);
bool SubtractBorrows(const std::string& x, const std::string& y);

// Whether the text meets the conditions, by the tests' own evaluation.
bool Satisfies(const std::string& text, ProblemType type, const Difficulty& d);

// Chi-square of counts against the same expected count for each key.
double ChiSquare(const std::map<std::string, int>& counts, int expected);

// The 0.1% point of chi-square with df degrees of freedom (Wilson and
// Hilferty).
double ChiSquareBound(double df);

// Settings of a type over a range, with 2 fixed places and up to 3.
GenerationSettings TestSettings(ProblemType type, std::int32_t from, std::int32_t to,
                                DecimalMode decimals = DecimalMode::None);
