// A typed answer read as a child types it and checked against the problem,
// by the answer form of its kind: a number (the decimal separator of the
// set, trailing zeros or not), the number in the box, a quotient and its
// remainder, or two parts that make a number.
#pragma once

#include "problems/ProblemSet.h"

#include <QString>

#include <string_view>

namespace practice {

enum class TVerdict { vdRight, vdWrong, vdUnreadable };

// What was typed: the first field, and the second where the answer takes
// two (the remainder of a quotient, the second part of a decomposition).
struct TTypedAnswer {
    QString First;
    QString Second;
};

// The fields the problem's answer takes: two for a division of whole
// operands (quotient and remainder, the remainder left blank for none) and
// for a decomposition (its two parts), one otherwise.
int AnswerFields(const TDrawnProblem& problem);

// The answer as the child is shown it: "7……1", "3.5", "≈2.33" (typed as
// 2.33), for a decomposition one pair that makes the number ("3 + 4").
QString RightAnswer(const TDrawnProblem& problem, std::string_view decimalSeparator);

// Right or wrong; unreadable when a field asked for is blank or holds
// anything but a number of the answer's form, or a field not asked for is
// filled. Full-width digits and separators (an input method's) read as
// the plain ones.
TVerdict CheckAnswer(const TDrawnProblem& problem, const TTypedAnswer& typed,
                     std::string_view decimalSeparator);

} // namespace practice
