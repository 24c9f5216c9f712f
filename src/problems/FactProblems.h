// Problems asked again from their fact keys: a fact turned back into the
// problem a sheet writes, with its form, when that sheet could have drawn it.
#pragma once

#include "problems/Difficulty.h"
#include "problems/GenerationSettings.h"
#include "problems/ProblemSet.h"

#include <optional>
#include <string_view>

// The problem of `factKey` as a sheet of `type` writes it: the kind writes
// exactly this key. Nothing when no problem of the kind is written so.
std::optional<TDrawnProblem> ProblemOfFact(std::string_view factKey, ProblemType type,
                                           std::string_view decimalSeparator);

// The same for a sheet of `settings`, when it could draw the problem: its
// operands lie in the range with the decimals the settings give, the kind's
// orders hold, and it meets `conditions`.
std::optional<TDrawnProblem> ProblemOfFact(std::string_view factKey,
                                           const GenerationSettings& settings,
                                           const Difficulty& conditions,
                                           std::string_view decimalSeparator);
