// The answer of a problem, worked out exactly from its form, and its text:
// the exact decimal when it ends, "q……r" for a whole division with a
// remainder, "≈" and two rounded places otherwise.
#pragma once

#include "problems/GenerationSettings.h"
#include "problems/ProblemForm.h"

#include <string>
#include <string_view>

// Whether problems of the type have one answer: every type but decomposition.
bool HasAnswer(ProblemType type);

// The answer of the problem, written with the decimal separator of the
// problem texts:
// - a value whose decimals end: exactly, trailing zeros and a bare
//   separator dropped ("4", "51.0255", "-3.5"), never "-0";
// - a division of whole operands (type 9), dividend not negative and divisor
//   above 0, that leaves a remainder: "7……1", the quotient, two U+2026 and
//   the remainder;
// - any other value: "≈" (U+2248) and the value rounded half away from zero
//   to exactly 2 places ("≈116.67", "≈0.30");
// - a missing-operand problem: the value of the box.
// Throws std::invalid_argument for a decomposition or a division by zero.
std::string AnswerText(const ProblemForm& form, std::string_view decimalSeparator);

// The problem with its answer, for answer keys: the text without its leading
// blanks, and either the box filled ("(9) + 3 = 12") or the answer after the
// closing "=" ("4 × 55 = 220").
std::string AnsweredText(const Problem& problem, const std::string& answer);
