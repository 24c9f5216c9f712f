// The problem generators: each draws its operands from the settings' range
// and returns the text of one problem, UTF-8, starting with two blanks.
//
// Every generator needs settings.rangeFrom < settings.rangeTo and, for the
// decimal mode in use, places from 1 to 15 (CheckSettings); called with
// others, or for a type it does not make, it throws std::invalid_argument,
// as a call against its contract. Within those settings each one ends for
// every range: the orders it keeps can always be met.
#pragma once

#include "base/Failure.h"
#include "problems/GenerationSettings.h"
#include "problems/Operand.h"
#include "problems/ProblemForm.h"
#include "problems/RandomSource.h"

#include <initializer_list>
#include <string>
#include <string_view>

// Nothing when the settings' type is one of `types` and its range and
// decimal places are as the generators need them; else the refusal
// (fcInput) saying which is not.
base::TExpected<void> CheckSettings(const GenerationSettings& settings,
                                    std::initializer_list<ProblemType> types);

// CheckSettings for a caller that has checked already: a refusal here is a
// call against the contract and throws std::invalid_argument.
void RequireSettings(const GenerationSettings& settings, std::initializer_list<ProblemType> types);

// The variant bits of ComposeProblem. VariantFirst: a mixed problem that
// starts with A (A - B + C, A ÷ B × C), a missing-operand problem with the
// box second. VariantMultiplicative: a type 11 problem of the × ÷ kind.
inline constexpr int VariantFirst = 1;
inline constexpr int VariantMultiplicative = 2;

// The text and form of a problem from its operands as they are shown:
// a (and b, c) for types 0 to 4, 8; A, B, C for the mixed types; X, Y for the
// missing-operand types; the dividend and the divisor for type 9.
Problem ComposeProblem(ProblemType type, int variant, const Operand& a, const Operand& b,
                       const Operand& c);

// The generators of the table of kinds: one problem of the settings' type
// with its form. Each throws std::invalid_argument for a type it does not
// make. Decomposition: the bare whole number, without blanks.
Problem DrawDecomposeProblem(const GenerationSettings& settings, TRandomSource& random,
                             std::string_view decimalSeparator);
Problem DrawAddSubProblem(const GenerationSettings& settings, TRandomSource& random,
                          std::string_view decimalSeparator);
Problem DrawMixedProblem(const GenerationSettings& settings, TRandomSource& random,
                         std::string_view decimalSeparator);
Problem DrawReverseProblem(const GenerationSettings& settings, TRandomSource& random,
                           std::string_view decimalSeparator);
Problem DrawMultiplyProblem(const GenerationSettings& settings, TRandomSource& random,
                            std::string_view decimalSeparator);
Problem DrawDivideProblem(const GenerationSettings& settings, TRandomSource& random,
                          std::string_view decimalSeparator);

// Types 1 to 4: "  A + B =", "  A - B =", "  A + B + C =", "  A - B - C =".
// The subtractions never go below zero, worked left to right.
std::string MakeAddSubProblem(const GenerationSettings& settings, TRandomSource& random,
                              std::string_view decimalSeparator);

// Types 5, 10, 11: C + A - B, A - B + C, C × A ÷ B or A ÷ B × C, with A not
// below B; a divisor B is never 0. Type 11 picks the additive or the
// multiplicative kind at random for each problem.
std::string MakeMixedProblem(const GenerationSettings& settings, TRandomSource& random,
                             std::string_view decimalSeparator);

// Types 6 and 7: a missing operand shown as a box, the larger number X never
// below the smaller Y; the box stands left or right at random.
std::string MakeReverseProblem(const GenerationSettings& settings, TRandomSource& random,
                               std::string_view decimalSeparator);

// Type 8: "  A × B =".
std::string MakeMultiplyProblem(const GenerationSettings& settings, TRandomSource& random,
                                std::string_view decimalSeparator);

// Type 9: "  Q ÷ D =" with D never 0 and Q not below D unless Q is 0.
std::string MakeDivideProblem(const GenerationSettings& settings, TRandomSource& random,
                              std::string_view decimalSeparator);

// The problem of any type; type 0 is the bare whole number, without blanks.
std::string MakeProblem(const GenerationSettings& settings, TRandomSource& random,
                        std::string_view decimalSeparator);

// The same problem, from the same draws, with its form beside its text.
Problem DrawProblem(const GenerationSettings& settings, TRandomSource& random,
                    std::string_view decimalSeparator);
