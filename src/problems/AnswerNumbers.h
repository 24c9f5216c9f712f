// How exact answer values are written: the decimals of a value whose
// expansion ends, or "≈" and the value rounded to two places.
#pragma once

#include "problems/ProblemForm.h"

#include <gmpxx.h>

#include <string>
#include <string_view>

// The exact decimal as a rational number.
mpq_class ExactRational(const ExactDecimal& d);

// When v's decimals end (its denominator has no prime factor but 2 and 5):
// sets `text` to v written exactly, trailing zeros and a bare separator
// dropped, never "-0", and returns true. Otherwise returns false.
bool ExactText(const mpq_class& v, std::string_view separator, std::string& text);

// "≈" (U+2248) and v rounded half away from zero to exactly 2 places; a
// value that rounds to zero has no "-".
std::string RoundedText(const mpq_class& v, std::string_view separator);
