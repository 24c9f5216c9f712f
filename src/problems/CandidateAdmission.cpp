/*
 * Checks whole candidates against their kind's operand order and turns them into problems.
 * WholeOrderHolds judges bare integers and ShownOrderHolds judges operands after decimals are
 * added. Admit draws those decimals, rechecks the order on the shown values, composes the problem
 * and filters it by the difficulty conditions. Decimals come from the shared random source in one
 * fixed order, so the same candidate and draws give the same problem.
 */
#include "problems/CandidateAdmission.h"

#include "problems/Difficulty.h"
#include "problems/Generators.h"
#include "problems/Operand.h"

bool ShownOrderHolds(TOperandOrder order, const Operand& a, const Operand& b, const Operand& c) {
    switch (order) {
    case TOperandOrder::ooFirstNotBelowSecond:
    case TOperandOrder::ooMixed:
        return a.exact >= b.exact;
    case TOperandOrder::ooChainDifference:
        // Both the first step and the running value must stay at or above 0: 5.2 - 3.1 - 2.5 fails
        // the second test, since 2.1 - 2.5 is negative.
        return !(a.exact - b.exact).IsNegative() && !(a.exact - b.exact - c.exact).IsNegative();
    case TOperandOrder::ooQuotient:
        // A dividend of 0 passes with any divisor; any other dividend must not lie below the
        // divisor.
        return a.exact.IsZero() || a.exact >= b.exact;
    case TOperandOrder::ooFree:
        break;
    }
    return true;
}

bool WholeOrderHolds(const TProblemKind& kind, const TProblemCandidate& c) {
    switch (kind.Order) {
    case TOperandOrder::ooChainDifference:
        // The operands are widened to 64 bits so that A - B cannot overflow when the 32-bit
        // operands have opposite signs.
        return std::int64_t{c.C} <= std::int64_t{c.A} - c.B;
    case TOperandOrder::ooMixed:
        return !(IsMultiplicative(kind, c.Variant) && c.B == 0);
    case TOperandOrder::ooQuotient:
        return c.B != 0 && (c.A == 0 || c.A >= c.B);
    case TOperandOrder::ooFree:
    case TOperandOrder::ooFirstNotBelowSecond:
        break;
    }
    return true;
}

TCandidateAdmission::TCandidateAdmission(const GenerationSettings& settings,
                                         const Difficulty& difficulty,
                                         std::string_view decimalSeparator)
    : FSettings(settings), FKind(KindOf(settings.problemType)), FDifficulty(difficulty),
      FSeparator(decimalSeparator) {}

std::optional<Problem> TCandidateAdmission::Admit(const TProblemCandidate& candidate,
                                                  TRandomSource* random) const {
    Operand a = WholeOperand(candidate.A);
    Operand b = WholeOperand(candidate.B);
    Operand c = WholeOperand(candidate.C);
    if (random && !Whole()) {
        // In the generators' order: the dividend before the divisor, x
        // before y, A before B before C.
        AddDecimals(a, FSettings, *random, FSeparator);
        AddDecimals(b, FSettings, *random, FSeparator);
        // C takes decimals only in three-operand kinds, so two-operand kinds use no extra draw
        // from the random source.
        if (FKind.Operands == 3)
            AddDecimals(c, FSettings, *random, FSeparator);
        // The orders hold for the numbers the child reads, decimals included.
        if (!ShownOrderHolds(FKind.Order, a, b, c))
            return std::nullopt;
    }
    Problem problem = ComposeProblem(FKind.Type, candidate.Variant, a, b, c);
    if (!MeetsDifficulty(problem.form, FDifficulty))
        return std::nullopt;
    return problem;
}
