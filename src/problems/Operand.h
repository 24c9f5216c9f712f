// One operand of a problem while the problem is built: its value and the
// text it shows, and the decimal step that may give it decimals.
#pragma once

#include "problems/GenerationSettings.h"
#include "problems/ProblemForm.h"
#include "problems/RandomSource.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct Operand {
    double value = 0;   // a whole number until AddDecimals adds a fraction
    std::string text;   // the operand as the problem shows it
    ExactDecimal exact; // the number the text shows, exactly
};

// A whole operand: its value, its integer text and its exact value.
Operand WholeOperand(std::int64_t whole);

// The decimal step. DecimalMode::None leaves the operand whole. Fixed adds a
// fraction cut after fixedPlaces decimals and shows exactly that many; UpTo
// first draws how many decimals (0 to maxPlaces; 0 leaves the operand whole).
// The fraction is added whatever the sign, so -5 may become -4.63.
void AddDecimals(Operand& operand, const GenerationSettings& settings, TRandomSource& random,
                 std::string_view decimalSeparator);

// The operand a number of a fact key stands for ("-4.63": an optional "-",
// digits, "." and decimals), its text written with `decimalSeparator`;
// nothing when the text is not such a number or has more than 15 decimals.
std::optional<Operand> OperandOfKey(std::string_view key, std::string_view decimalSeparator);
