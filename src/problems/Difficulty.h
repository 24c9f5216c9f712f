// The conditions a teacher sets on problems, checked on a problem's form:
// carrying and borrowing of its written + and - steps, a bound on every
// result, whole quotients or remainders. Also which conditions apply to a
// type and the settings that no draw can ever satisfy.
#pragma once

#include "problems/GenerationSettings.h"
#include "problems/ProblemForm.h"

#include <array>
#include <string>

// Whether a + b (both not negative), written in columns aligned at the
// decimal point, has a column whose digits reach 10.
bool Carries(const ExactDecimal& a, const ExactDecimal& b);

// Whether a - b (a not below b, b not negative), written in columns aligned
// at the decimal point, has a column that must borrow.
bool Borrows(const ExactDecimal& a, const ExactDecimal& b);

// One written + or - step: the running value, the operator and the number
// it takes.
struct TWrittenStep {
    ExactDecimal Left;
    Operator Op = Operator::Add;
    ExactDecimal Right;
};

// The + and - steps of the problem, worked left to right on the running
// value; a missing-operand problem has its one written operation, the box
// holding its value. None for the × and ÷ forms and for type 0.
struct TWrittenSteps {
    std::array<TWrittenStep, 2> Steps{};
    int Count = 0;
};
TWrittenSteps WrittenStepsOf(const ProblemForm& form);

// The value of the box of a missing-operand problem with + or -.
ExactDecimal BoxValue(const ProblemForm& form);

bool RegroupApplies(ProblemType type);                     // types 1 to 7 and 11
bool MaxResultApplies(ProblemType type);                   // every type but 0
bool DivisionApplies(ProblemType type, DivisionRule rule); // exact: 9 to 11; remainder: 9

// The difficulty with every condition that does not apply to the settings'
// type back at its default.
Difficulty EffectiveDifficulty(const GenerationSettings& settings, const Difficulty& difficulty);

bool MeetsRegroup(const ProblemForm& form, Regroup regroup);
// Every intermediate and final result, and a box's value and the number
// right of "=", at most `maxResult`.
bool MeetsMaxResult(const ProblemForm& form, std::int64_t maxResult);
bool MeetsDivision(const ProblemForm& form, DivisionRule rule);

// Every condition of `difficulty` but uniqueness, which is one of the run.
bool MeetsDifficulty(const ProblemForm& form, const Difficulty& difficulty);

// The message, in Chinese, when the conditions can never be met with the settings
// whatever is drawn: carrying or borrowing over a range below 0, a
// division condition with decimals. Empty otherwise.
std::string DifficultyRefusal(const GenerationSettings& settings, const Difficulty& difficulty);
