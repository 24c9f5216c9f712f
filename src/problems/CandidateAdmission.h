// Turns a whole candidate into the problem it stands for: its decimals
// drawn in the generators' order, then the kind's order among the numbers
// as shown and the teacher's conditions checked. Every way of drawing under
// conditions admits its candidates here, so they all make the same problems
// from the same candidates and draws.
#pragma once

#include "problems/GenerationSettings.h"
#include "problems/Operand.h"
#include "problems/ProblemCandidate.h"
#include "problems/ProblemForm.h"
#include "problems/ProblemKinds.h"
#include "problems/RandomSource.h"

#include <optional>
#include <string>
#include <string_view>

// Whether whole operands make a problem the generator of the kind could
// draw: the orders it keeps and no divisor 0. a ≥ b is kept by the callers
// for the kinds that swap.
bool WholeOrderHolds(const TProblemKind& kind, const TProblemCandidate& candidate);

// Whether the operands as shown, decimals included, keep the kind's order.
bool ShownOrderHolds(TOperandOrder order, const Operand& a, const Operand& b, const Operand& c);

class TCandidateAdmission {
public:
    // `difficulty` as it applies to the settings' kind.
    TCandidateAdmission(const GenerationSettings& settings, const Difficulty& difficulty,
                        std::string_view decimalSeparator);

    // The problem of the candidate, its decimals drawn from `random` (none
    // when it is null), if it keeps the generator's orders and meets the
    // conditions.
    std::optional<Problem> Admit(const TProblemCandidate& candidate, TRandomSource* random) const;

    const GenerationSettings& Settings() const { return FSettings; }
    const TProblemKind& Kind() const { return FKind; }
    const Difficulty& Conditions() const { return FDifficulty; }
    std::string_view Separator() const { return FSeparator; }
    // Whether the operands stay whole: no decimals asked for, or none taken.
    bool Whole() const { return FSettings.decimalMode == DecimalMode::None || !FKind.Decimals; }

private:
    GenerationSettings FSettings;
    const TProblemKind& FKind; // the row of FSettings.problemType
    Difficulty FDifficulty;
    std::string FSeparator;
};
