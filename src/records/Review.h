// Review on a pupil's next sheets: their due facts turned into problems
// that fit the sheet asked for, to be given to the draw.
#pragma once

#include "problems/ProblemSet.h"
#include "records/MistakesBook.h"

#include <span>
#include <string_view>
#include <vector>

namespace records {

// The share of a sheet's problems that may be review items, in percent.
inline constexpr int MaxReviewPercent = 50;
inline constexpr int DefaultReviewPercent = 25;

// Up to `percent` of the request's count (rounded down) of the due facts,
// earliest due first, each as the sheet writes it and only when the sheet
// could draw it (kind, range, decimals, conditions). None when the request's
// texts are refused: the draw says why.
std::vector<TDrawnProblem> ReviewProblems(std::span<const TBookEntry> due,
                                          const TProblemRequest& request, int percent,
                                          std::string_view decimalSeparator);

// The sheets of a review of the due facts alone: one set per kind of
// problem, in the order of the kinds, each fact as its kind writes it
// (facts no kind writes so are left out). The settings say the kind, the
// range of the operands and their most decimals.
std::vector<TProblemSet> ReviewSheetSets(std::span<const TBookEntry> due,
                                         std::string_view decimalSeparator);

} // namespace records
