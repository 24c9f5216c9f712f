/*
 * Checks a problem's form against the teacher's conditions: carrying or borrowing, a bound on
 * results, and whole or remainder division. WrittenStepsOf turns + and - forms into column steps,
 * filling a box through BoxValue. MeetsRegroup tests those steps with Carries and Borrows, and
 * MeetsMaxResult bounds their values. × and ÷ forms go through MultiplicativeResults, which yields
 * running values as 64-bit fractions when every operand is whole and as GMP rationals otherwise.
 * EffectiveDifficulty resets the conditions the type's kind does not use, MeetsDifficulty joins
 * the three checks, and DifficultyRefusal names settings no draw can meet.
 */
#include "problems/Difficulty.h"

#include "problems/AnswerNumbers.h"
#include "problems/ProblemKinds.h"

#include <cstdint>
#include <type_traits>

namespace {

// The digits of a not-negative exact decimal from its last decimal place
// leftwards: 15 decimal columns, then the whole part's.
class TColumns {
public:
    // Both parts are cast to unsigned, so the digits are right only for a not-negative decimal;
    // units is read as the 15 decimal columns packed into one integer.
    explicit TColumns(const ExactDecimal& d)
        : FUnits(static_cast<std::uint64_t>(d.units)), FWhole(static_cast<std::uint64_t>(d.whole)) {
    }
    // Done waits for all 15 decimal columns even when units is 0; those columns just give zero
    // digits.
    bool Done() const { return FColumn >= 15 && FWhole == 0; }
    int Next() {
        // The first 15 calls take digits from the units and later calls from the whole part. Once
        // a number is used up, Next keeps returning 0, so the shorter number is padded with zeros.
        std::uint64_t& part = FColumn++ < 15 ? FUnits : FWhole;
        const int digit = static_cast<int>(part % 10);
        part /= 10;
        return digit;
    }

private:
    std::uint64_t FUnits;
    std::uint64_t FWhole;
    int FColumn = 0;
};

// Until the first carry or borrow no column has one coming in, so the first
// column where the digits reach 10 (or the top digit is the smaller) is
// where the problem first carries (borrows).
template <typename Regroups>
bool AnyColumn(const ExactDecimal& a, const ExactDecimal& b, Regroups regroups) {
    TColumns left(a), right(b);
    // The loop runs until both numbers are used up, so the longer one's extra columns meet zeros.
    // For 0.5 + 0.5 the last decimal column gives 5 + 5 = 10 and carries.
    while (!left.Done() || !right.Done())
        if (regroups(left.Next(), right.Next()))
            return true;
    return false;
}

bool AtMost(const ExactDecimal& d, std::int64_t bound) {
    // A whole part equal to the bound passes only with no decimal units: 10.0 is at most 10, but
    // 10.5 is not.
    return d.whole < bound || (d.whole == bound && d.units == 0);
}

bool Additive(Operator op) {
    return op == Operator::Add || op == Operator::Subtract;
}

bool AllWhole(const ProblemForm& form) {
    for (int i = 0; i < form.operandCount; ++i)
        if (!form.operands[static_cast<std::size_t>(i)].IsWhole())
            return false;
    return true;
}

// The running values of a × ÷ problem with whole operands, as fractions
// num / den with den above 0: at most the product of two operands over a
// third, so every number fits 64 bits for 32-bit operands.
struct TFraction {
    std::int64_t Num = 0;
    std::int64_t Den = 1;
};

TFraction ApplyWhole(TFraction f, Operator op, std::int64_t v) {
    if (op == Operator::Multiply)
        return {f.Num * v, f.Den};
    // Dividing by a negative moves the sign to the numerator so Den stays above 0, which
    // FractionAtMost relies on: 6/1 divided by -3 gives -6/3.
    if (v < 0)
        return {-f.Num, f.Den * -v};
    return {f.Num, f.Den * v};
}

// The results of a problem of × and ÷ steps, each passed to `visit` as a
// rational number; false at once when `visit` is, or on a division by 0.
template <typename Visit> bool MultiplicativeResults(const ProblemForm& form, Visit visit) {
    // The whole path never reduces its fractions, so 6 ÷ 3 is visited as 6/3.
    if (AllWhole(form)) {
        TFraction running{form.operands[0].whole, 1};
        for (int i = 1; i < form.operandCount; ++i) {
            const std::int64_t v = form.operands[static_cast<std::size_t>(i)].whole;
            const Operator op = form.operators[static_cast<std::size_t>(i - 1)];
            if (op == Operator::Divide && v == 0)
                return false;
            running = ApplyWhole(running, op, v);
            if (!visit(running))
                return false;
        }
        return true;
    }
    // A single decimal operand sends every step through exact rationals.
    mpq_class running = ExactRational(form.operands[0]);
    for (int i = 1; i < form.operandCount; ++i) {
        const mpq_class v = ExactRational(form.operands[static_cast<std::size_t>(i)]);
        if (form.operators[static_cast<std::size_t>(i - 1)] == Operator::Multiply) {
            running *= v;
        } else {
            if (sgn(v) == 0)
                return false;
            running /= v;
        }
        // Canonicalizing reduces the value and keeps the denominator positive, so the get_den() ==
        // 1 test and the fits check below see lowest terms.
        running.canonicalize();
        mpz_class num = running.get_num(), den = running.get_den();
        // `visit` must accept both a TFraction and an mpq_class; the callers use generic lambdas
        // with if constexpr for this.
        if (!num.fits_slong_p() || !den.fits_slong_p()) {
            // Too large for the whole-number comparisons: compare exactly.
            if (!visit(running))
                return false;
            continue;
        }
        if (!visit(TFraction{num.get_si(), den.get_si()}))
            return false;
    }
    return true;
}

bool FractionAtMost(const TFraction& f, std::int64_t bound) {
    std::int64_t scaled = 0;
    // When bound × Den overflows, its sign decides the result. A positive bound then exceeds every
    // 64-bit Num, so the answer is true; a negative one is below every Num, so it is false.
    if (__builtin_mul_overflow(bound, f.Den, &scaled))
        return bound > 0;
    return f.Num <= scaled;
}

} // namespace

bool Carries(const ExactDecimal& a, const ExactDecimal& b) {
    return AnyColumn(a, b, [](int x, int y) { return x + y >= 10; });
}

bool Borrows(const ExactDecimal& a, const ExactDecimal& b) {
    return AnyColumn(a, b, [](int x, int y) { return x < y; });
}

ExactDecimal BoxValue(const ProblemForm& form) {
    // The box is operand 0 or 1. With subtraction, □ - 3 = 5 gives 5 + 3 = 8, and 9 - □ = 5 gives
    // 9 - 5 = 4.
    const ExactDecimal& other = form.operands[form.box == 0 ? 1 : 0];
    if (form.operators[0] == Operator::Add)
        return form.equals - other;
    return form.box == 0 ? form.equals + other : other - form.equals;
}

TWrittenSteps WrittenStepsOf(const ProblemForm& form) {
    TWrittenSteps written;
    // Only the first operator is looked at to pick the + and - path.
    if (form.operandCount < 2 || !Additive(form.operators[0]))
        return written;
    if (form.box >= 0) {
        ProblemForm filled = form;
        // A box form is checked as the sum it stands for: 3 + □ = 8 is written as 3 + 5.
        filled.operands[static_cast<std::size_t>(form.box)] = BoxValue(form);
        written.Steps[0] = {filled.operands[0], form.operators[0], filled.operands[1]};
        written.Count = 1;
        return written;
    }
    ExactDecimal running = form.operands[0];
    for (int i = 1; i < form.operandCount; ++i) {
        const Operator op = form.operators[static_cast<std::size_t>(i - 1)];
        const ExactDecimal& right = form.operands[static_cast<std::size_t>(i)];
        // Steps holds two entries, so this loop serves forms of at most three operands.
        written.Steps[static_cast<std::size_t>(written.Count++)] = {running, op, right};
        // Each step starts from the running value, so 27 + 15 - 9 is checked as 27 + 15 and then
        // 42 - 9.
        running = op == Operator::Add ? running + right : running - right;
    }
    return written;
}

bool RegroupApplies(ProblemType type) {
    return KindOf(type).Conditions.Regroup;
}

bool MaxResultApplies(ProblemType type) {
    return KindOf(type).Conditions.MaxResult;
}

bool DivisionApplies(ProblemType type, DivisionRule rule) {
    const TKindConditions& applies = KindOf(type).Conditions;
    switch (rule) {
    case DivisionRule::Any:
        return false;
    case DivisionRule::Exact:
        return applies.DivisionExact;
    case DivisionRule::Remainder:
        return applies.DivisionRemainder;
    }
    return false;
}

Difficulty EffectiveDifficulty(const GenerationSettings& settings, const Difficulty& difficulty) {
    // Conditions the type does not use are put back to their defaults, so MeetsDifficulty and
    // DifficultyRefusal ignore them.
    Difficulty effective = difficulty;
    const ProblemType type = settings.problemType;
    if (!RegroupApplies(type))
        effective.regroup = Regroup::Any;
    if (!MaxResultApplies(type))
        effective.maxResult.reset();
    if (!DivisionApplies(type, effective.division))
        effective.division = DivisionRule::Any;
    return effective;
}

bool MeetsRegroup(const ProblemForm& form, Regroup regroup) {
    if (regroup == Regroup::Any)
        return true;
    const TWrittenSteps written = WrittenStepsOf(form);
    for (int i = 0; i < written.Count; ++i) {
        const TWrittenStep& step = written.Steps[static_cast<std::size_t>(i)];
        const bool regroups = step.Op == Operator::Add ? Carries(step.Left, step.Right)
                                                       : Borrows(step.Left, step.Right);
        // Every requires each step to regroup, and any other setting but Any requires that none
        // does. A form with no written steps passes either way.
        if (regroups != (regroup == Regroup::Every))
            return false;
    }
    return true;
}

bool MeetsMaxResult(const ProblemForm& form, std::int64_t maxResult) {
    if (form.operandCount < 2)
        return true;
    if (form.box >= 0)
        return AtMost(BoxValue(form), maxResult) && AtMost(form.equals, maxResult);
    if (Additive(form.operators[0])) {
        const TWrittenSteps written = WrittenStepsOf(form);
        // Count is at least 1 here, because the form has two operands and a + or - operator. Later
        // steps' Left values are the intermediate results checked by the loop.
        const TWrittenStep& last = written.Steps[static_cast<std::size_t>(written.Count - 1)];
        const ExactDecimal result =
            last.Op == Operator::Add ? last.Left + last.Right : last.Left - last.Right;
        for (int i = 1; i < written.Count; ++i)
            if (!AtMost(written.Steps[static_cast<std::size_t>(i)].Left, maxResult))
                return false;
        return AtMost(result, maxResult);
    }
    // The bound as an exact rational, for values too large for the 64-bit comparison.
    const mpq_class bound(static_cast<long>(maxResult));
    return MultiplicativeResults(form, [&](const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, TFraction>)
            return FractionAtMost(value, maxResult);
        else
            return value <= bound;
    });
}

bool MeetsDivision(const ProblemForm& form, DivisionRule rule) {
    // Only × and ÷ forms without a box are judged; every other form passes every rule.
    if (rule == DivisionRule::Any || form.operandCount < 2 || Additive(form.operators[0]) ||
        form.box >= 0)
        return true;
    if (rule == DivisionRule::Remainder) {
        if (!KindOf(form.type).Conditions.DivisionRemainder)
            return true;
        const ExactDecimal& dividend = form.operands[0];
        const ExactDecimal& divisor = form.operands[1];
        // Needs a single whole ÷ with a nonzero remainder: 17 ÷ 5 passes and 15 ÷ 5 does not.
        return form.operators[0] == Operator::Divide && dividend.IsWhole() && divisor.IsWhole() &&
               divisor.whole != 0 && dividend.whole % divisor.whole != 0;
    }
    // Every ÷ step leaves a whole running value.
    int step = 0;
    return MultiplicativeResults(form, [&](const auto& value) {
        // `visit` runs once per operator, in order, so `step` indexes the operator that produced
        // `value`. Only ÷ steps are tested, and the unreduced 6/3 still gives 6 % 3 == 0.
        const bool divides = form.operators[static_cast<std::size_t>(step++)] == Operator::Divide;
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, TFraction>)
            return !divides || value.Num % value.Den == 0;
        else
            return !divides || value.get_den() == 1;
    });
}

bool MeetsDifficulty(const ProblemForm& form, const Difficulty& difficulty) {
    // The checks short-circuit in this order, and an unset maxResult skips the bound check.
    return MeetsRegroup(form, difficulty.regroup) &&
           (!difficulty.maxResult || MeetsMaxResult(form, *difficulty.maxResult)) &&
           MeetsDivision(form, difficulty.division);
}

std::string DifficultyRefusal(const GenerationSettings& settings, const Difficulty& difficulty) {
    const Difficulty effective = EffectiveDifficulty(settings, difficulty);
    // The regroup refusal is checked before the division one, so only that message shows when both
    // apply.
    if (effective.regroup != Regroup::Any && settings.rangeFrom < 0)
        return "进位、退位的条件只用于不小于0的数：请把开始数字改为0或更大，"
               "或把进位、退位改为“不限”！";
    if (effective.division != DivisionRule::Any && settings.decimalMode != DecimalMode::None)
        return "整除和有余数除法只用于整数：请选择“不加小数点”，或把除法改为“不限”！";
    return {};
}
