/*
 * Draws random problems of each type and returns their text together with their ProblemForm. Each
 * Draw function first calls RequireSettings, then draws whole operands from the range through
 * TRandomSource and puts them in the order its type needs. It then lets AddDecimals give them
 * decimals and draws again whenever the decimals break that order. ComposeProblem alone turns the
 * shown operands and variant bits into text and form. The Make functions return only the text of
 * the matching Draw, and DrawProblem picks the generator from the kind table for the settings'
 * type.
 */
#include "problems/Generators.h"

#include "problems/NumberText.h"
#include "problems/Operand.h"
#include "problems/ProblemKinds.h"

#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace {

// The signs written between operands, each with one blank on both sides; the times and division
// signs are their UTF-8 bytes.
constexpr std::string_view Plus = " + ";
constexpr std::string_view Minus = " - ";
constexpr std::string_view Times = " \xC3\x97 ";     // U+00D7
constexpr std::string_view DividedBy = " \xC3\xB7 "; // U+00F7

} // namespace

// Checks the type, then the range, then the places, and reports the first failure. Places are
// checked only for the decimal mode in use, so with DecimalMode::UpTo an invalid fixedPlaces is
// accepted. Kinds that take no decimals skip the places check entirely.
base::TExpected<void> CheckSettings(const GenerationSettings& settings,
                                    std::initializer_list<ProblemType> types) {
    const auto refused = [](const char* message) {
        return base::Failure(base::TFailureCode::fcInput, message);
    };
    bool known = false;
    for (ProblemType type : types)
        known = known || type == settings.problemType;
    if (!known)
        return refused("problem type not made by this generator");
    if (settings.rangeFrom >= settings.rangeTo)
        return refused("the range start must lie below the range end");
    if (!KindOf(settings.problemType).Decimals) // a bare whole number
        return {};
    const auto placesValid = [](int places) { return places >= MinPlaces && places <= MaxPlaces; };
    if ((settings.decimalMode == DecimalMode::Fixed && !placesValid(settings.fixedPlaces)) ||
        (settings.decimalMode == DecimalMode::UpTo && !placesValid(settings.maxPlaces)))
        return refused("decimal places must lie from 1 to 15");
    return {};
}

// Turns a refusal into std::invalid_argument carrying the refusal's message; every generator calls
// this first, so bad settings throw before any random draw.
void RequireSettings(const GenerationSettings& settings, std::initializer_list<ProblemType> types) {
    if (const base::TExpected<void> checked = CheckSettings(settings, types); !checked)
        throw std::invalid_argument(checked.Error().Message);
}

namespace {

// The double value cut toward zero. Every call here is on an operand that has no decimals yet,
// where it gives back the drawn whole number exactly.
std::int64_t Whole(const Operand& operand) {
    return static_cast<std::int64_t>(operand.value);
}

Operand DrawOperand(const GenerationSettings& settings, TRandomSource& random) {
    return WholeOperand(random.RandomInRange(settings.rangeFrom, settings.rangeTo));
}

// A whole operand not below `floor` (which lies in the range): the same
// numbers, equally likely, as drawing from the whole range again until one
// reaches `floor`, but in one draw.
Operand DrawOperandFrom(std::int64_t floor, const GenerationSettings& settings,
                        TRandomSource& random) {
    // The floor is the Whole of an operand drawn from the same range, so the narrowing cast keeps
    // its value and floor <= rangeTo holds.
    return WholeOperand(random.RandomInRange(static_cast<std::int32_t>(floor), settings.rangeTo));
}

// A whole operand other than 0, every other number of the range equally
// likely, in one draw.
Operand DrawDivisor(const GenerationSettings& settings, TRandomSource& random) {
    const std::int32_t lo = settings.rangeFrom;
    const std::int32_t hi = settings.rangeTo;
    if (lo > 0 || hi < 0)
        return DrawOperand(settings, random);
    // The range holds 0 here, so one fewer number is drawn and the non-negative draws are shifted
    // up by one. Example: for range -2 to 3 the draw is -2..2; -2 and -1 stay, and 0, 1, 2 become
    // 1, 2, 3, so 0 never comes out. hi - 1 >= lo holds because CheckSettings requires rangeFrom <
    // rangeTo.
    const std::int32_t drawn = random.RandomInRange(lo, hi - 1);
    return WholeOperand(drawn >= 0 ? std::int64_t{drawn} + 1 : drawn);
}

bool DrawCoin(TRandomSource& random) {
    random.Reseed();
    return random.RandomBelow(2) == 1;
}

std::string Join(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (std::string_view piece : pieces)
        text += piece;
    return text;
}

// The form of "  o0 op0 o1 [op1 o2] =": the operands and operators in the
// order the text shows them.
ProblemForm FormOf(ProblemType type, std::initializer_list<const Operand*> operands,
                   std::initializer_list<Operator> operators) {
    // Copies the exact value of each operand in the order given, counting operandCount up, and
    // fills operators from index 0; callers pass at most three operands and two operators.
    ProblemForm form;
    form.type = type;
    for (const Operand* operand : operands)
        form.operands[static_cast<std::size_t>(form.operandCount++)] = operand->exact;
    std::size_t i = 0;
    for (Operator op : operators)
        form.operators[i++] = op;
    return form;
}

} // namespace

Problem DrawDecomposeProblem(const GenerationSettings& settings, TRandomSource& random,
                             std::string_view) {
    // Decomposition takes one whole number with no decimals, whatever the decimal mode, and
    // ignores the separator.
    RequireSettings(settings, {ProblemType::ptDecompose});
    return ComposeProblem(ProblemType::ptDecompose, 0,
                          WholeOperand(random.RandomInRange(settings.rangeFrom, settings.rangeTo)),
                          Operand{}, Operand{});
}

Problem DrawAddSubProblem(const GenerationSettings& settings, TRandomSource& random,
                          std::string_view decimalSeparator) {
    using enum ProblemType;
    RequireSettings(settings, {ptAdd, ptSubtract, ptChainAdd, ptChainSubtract});
    const ProblemType type = settings.problemType;
    const bool chain = type == ptChainAdd || type == ptChainSubtract;
    const bool subtract = type == ptSubtract || type == ptChainSubtract;

    Operand a, b, c;
    // Draws all operands again until the shown values keep the order: a >= b for subtraction, and
    // also a - b - c >= 0 for the chain. Addition leaves after the first pass.
    for (;;) {
        a = DrawOperand(settings, random);
        b = DrawOperand(settings, random);
        if (chain)
            c = DrawOperand(settings, random);
        // Swapping on the whole parts gives a - b >= 0 before decimals, but decimals can still
        // reverse it: a = b = 20 may become 20.3 and 20.7, and the loop then draws again.
        if (subtract && b.value > a.value)
            std::swap(a, b);
        if (type == ptChainSubtract) {
            // Caps c at the room that a - b leaves, so the whole parts already meet a - b - c >=
            // 0. Example: a = 50, b = 20, c = 40 gives room 30, and c is drawn again from 0 to 30.
            const std::int64_t room = Whole(a) - Whole(b);
            if (Whole(c) > room) // room then fits 32 bits, as c does
                c = WholeOperand(random.RandomInRange(0, static_cast<std::int32_t>(room)));
        }
        AddDecimals(a, settings, random, decimalSeparator);
        AddDecimals(b, settings, random, decimalSeparator);
        if (chain)
            AddDecimals(c, settings, random, decimalSeparator);

        if (!subtract)
            break;
        const ExactDecimal difference = a.exact - b.exact;
        if (!difference.IsNegative() && (!chain || !(difference - c.exact).IsNegative()))
            break;
    }

    return ComposeProblem(type, 0, a, b, c);
}

Problem DrawMixedProblem(const GenerationSettings& settings, TRandomSource& random,
                         std::string_view decimalSeparator) {
    using enum ProblemType;
    RequireSettings(settings, {ptAddSubMix, ptMulDivMix, ptFourOpMix});
    // The layout coin is drawn once, before the loop. The kind coin is drawn only for type 11,
    // because || skips it for types 5 and 10. Moving either draw changes which values the later
    // operand draws receive.
    const bool aFirst = DrawCoin(random);
    const bool multiplicative = settings.problemType == ptMulDivMix ||
                                (settings.problemType == ptFourOpMix && DrawCoin(random));

    Operand a, b, c;
    for (;;) {
        a = DrawOperand(settings, random);
        b = DrawOperand(settings, random);
        c = DrawOperand(settings, random);
        // B must be the smaller, so that A - B and A ÷ B keep A >= B. In the multiplicative kind a
        // whole B of 0 would be a divisor of 0, so all three operands are drawn again.
        if (b.value > a.value)
            std::swap(a, b);
        if (multiplicative && b.value == 0) // B is the divisor
            continue;
        AddDecimals(a, settings, random, decimalSeparator);
        AddDecimals(b, settings, random, decimalSeparator);
        AddDecimals(c, settings, random, decimalSeparator);
        // The order is checked on the exact shown values, since decimals added after the swap can
        // put B above A.
        if (a.exact >= b.exact)
            break;
    }

    return ComposeProblem(
        settings.problemType,
        (aFirst ? VariantFirst : 0) | (multiplicative ? VariantMultiplicative : 0), a, b, c);
}

Problem DrawReverseProblem(const GenerationSettings& settings, TRandomSource& random,
                           std::string_view decimalSeparator) {
    using enum ProblemType;
    RequireSettings(settings, {ptReverseAdd, ptReverseSubtract});

    Operand x, y;
    for (;;) {
        x = DrawOperand(settings, random);
        y = DrawOperand(settings, random);
        // Instead of a swap, X is drawn again from Y up to the range end, so X >= Y holds after
        // one draw and Y keeps its own draw.
        if (y.value > x.value)
            x = DrawOperandFrom(Whole(y), settings, random);
        AddDecimals(x, settings, random, decimalSeparator);
        AddDecimals(y, settings, random, decimalSeparator);
        // Decimals can still put Y above X, e.g. X = Y = 7 becoming 7.2 and 7.9; then both are
        // drawn again.
        if (x.exact >= y.exact)
            break;
    }

    // The box coin is drawn after the loop; when set it gives VariantFirst, which puts the box
    // second.
    const bool boxSecond = DrawCoin(random);
    return ComposeProblem(settings.problemType, boxSecond ? VariantFirst : 0, x, y, Operand{});
}

Problem DrawMultiplyProblem(const GenerationSettings& settings, TRandomSource& random,
                            std::string_view decimalSeparator) {
    RequireSettings(settings, {ProblemType::ptMultiply});
    // Multiplication keeps no order, so one draw of each operand is final.
    Operand a = DrawOperand(settings, random);
    Operand b = DrawOperand(settings, random);
    AddDecimals(a, settings, random, decimalSeparator);
    AddDecimals(b, settings, random, decimalSeparator);
    return ComposeProblem(ProblemType::ptMultiply, 0, a, b, Operand{});
}

Problem DrawDivideProblem(const GenerationSettings& settings, TRandomSource& random,
                          std::string_view decimalSeparator) {
    RequireSettings(settings, {ProblemType::ptDivide});

    Operand dividend, divisor;
    for (;;) {
        // The divisor is drawn first because a dividend below it is redrawn with the divisor as
        // floor. Example: divisor 7 and dividend 3 give a new dividend from 7 to rangeTo. A
        // dividend of 0 is kept, giving 0 ÷ D.
        divisor = DrawDivisor(settings, random);
        dividend = DrawOperand(settings, random);
        if (dividend.value != 0 && divisor.value > dividend.value)
            dividend = DrawOperandFrom(Whole(divisor), settings, random);
        AddDecimals(dividend, settings, random, decimalSeparator);
        AddDecimals(divisor, settings, random, decimalSeparator);
        const ExactDecimal shownDividend = dividend.exact;
        // The loop ends on a shown dividend of exactly 0 or one not below the shown divisor. A 0
        // that gained decimals counts as nonzero and must then reach the divisor.
        if (shownDividend.IsZero() || shownDividend >= divisor.exact)
            break;
    }
    return ComposeProblem(ProblemType::ptDivide, 0, dividend, divisor, Operand{});
}

namespace {

// "c + a - b =" or "a - b + c =" (× and ÷ when multiplicative).
Problem ComposeMixed(ProblemType type, int variant, const Operand& a, const Operand& b,
                     const Operand& c) {
    using enum ProblemType;
    // Type 10 is always multiplicative and type 5 never; type 11 reads the bit that
    // DrawMixedProblem set from its coin.
    const bool multiplicative =
        type == ptMulDivMix || (type == ptFourOpMix && (variant & VariantMultiplicative));
    const std::string_view combine = multiplicative ? Times : Plus;
    const std::string_view reduce = multiplicative ? DividedBy : Minus;
    const Operator combineOp = multiplicative ? Operator::Multiply : Operator::Add;
    const Operator reduceOp = multiplicative ? Operator::Divide : Operator::Subtract;
    // Example: type 10 with A = 12, B = 4, C = 3 writes "  12 ÷ 4 × 3 =" with VariantFirst and "
    // 3 × 12 ÷ 4 =" without; the form lists the operands in that same order.
    if (variant & VariantFirst)
        return {Join({"  ", a.text, reduce, b.text, combine, c.text, " ="}),
                FormOf(type, {&a, &b, &c}, {reduceOp, combineOp})};
    return {Join({"  ", c.text, combine, a.text, reduce, b.text, " ="}),
            FormOf(type, {&c, &a, &b}, {combineOp, reduceOp})};
}

// A missing-operand problem: the box stands for one of the operands.
Problem ComposeReverse(ProblemType type, int variant, const Operand& a, const Operand& b) {
    // "y + □ = x", "□ + y = x", "x - □ = y" or "□ - x = y".
    const bool add = type == ProblemType::ptReverseAdd;
    // X arrives as a and Y as b. Addition shows Y and has X on the right side; subtraction shows X
    // and has Y on the right side.
    const Operand& shown = add ? b : a;
    const Operand& equals = add ? a : b;
    const std::string_view sign = add ? Plus : Minus;
    // A default Operand fills the box's slot in the form, and form.box records whether that slot
    // is 0 or 1.
    const Operand box; // stands for the box in the form
    Problem problem;
    if (variant & VariantFirst) {
        problem.text = Join({"  ", shown.text, sign, BoxText, " = ", equals.text});
        problem.form = FormOf(type, {&shown, &box}, {});
        problem.form.box = 1;
    } else {
        problem.text = Join({"  ", BoxText, sign, shown.text, " = ", equals.text});
        problem.form = FormOf(type, {&box, &shown}, {});
        problem.form.box = 0;
    }
    // FormOf got no operators here, so the single operator is set directly, and the right side of
    // the equation goes into form.equals rather than into the operands.
    problem.form.operators[0] = add ? Operator::Add : Operator::Subtract;
    problem.form.equals = equals.exact;
    return problem;
}

} // namespace

Problem ComposeProblem(ProblemType type, int variant, const Operand& a, const Operand& b,
                       const Operand& c) {
    using enum ProblemType;
    switch (type) {
    case ptDecompose:
        // Decomposition writes the bare operand text, without leading blanks or " ="; every other
        // text starts with two blanks and ends with " =".
        return {a.text, FormOf(type, {&a}, {})};
    case ptAdd:
    case ptSubtract:
    case ptChainAdd:
    case ptChainSubtract: {
        const bool subtract = type == ptSubtract || type == ptChainSubtract;
        const std::string_view sign = subtract ? Minus : Plus;
        const Operator op = subtract ? Operator::Subtract : Operator::Add;
        // The chain types write the same sign twice and put two equal operators into the form.
        if (type == ptChainAdd || type == ptChainSubtract)
            return {Join({"  ", a.text, sign, b.text, sign, c.text, " ="}),
                    FormOf(type, {&a, &b, &c}, {op, op})};
        return {Join({"  ", a.text, sign, b.text, " ="}), FormOf(type, {&a, &b}, {op})};
    }
    case ptAddSubMix:
    case ptMulDivMix:
    case ptFourOpMix:
        return ComposeMixed(type, variant, a, b, c);
    case ptReverseAdd:
    case ptReverseSubtract:
        return ComposeReverse(type, variant, a, b);
    case ptMultiply:
        return {Join({"  ", a.text, Times, b.text, " ="}),
                FormOf(type, {&a, &b}, {Operator::Multiply})};
    case ptDivide:
        return {Join({"  ", a.text, DividedBy, b.text, " ="}),
                FormOf(type, {&a, &b}, {Operator::Divide})};
    }
    // Reached only for a value outside the listed enumerators, since every case returns.
    throw std::invalid_argument("unknown problem type");
}

// Each Make function returns the text of its matching Draw, so both use the same draws and give
// the same problem from the same source state.
std::string MakeAddSubProblem(const GenerationSettings& settings, TRandomSource& random,
                              std::string_view decimalSeparator) {
    return DrawAddSubProblem(settings, random, decimalSeparator).text;
}

std::string MakeMixedProblem(const GenerationSettings& settings, TRandomSource& random,
                             std::string_view decimalSeparator) {
    return DrawMixedProblem(settings, random, decimalSeparator).text;
}

std::string MakeReverseProblem(const GenerationSettings& settings, TRandomSource& random,
                               std::string_view decimalSeparator) {
    return DrawReverseProblem(settings, random, decimalSeparator).text;
}

std::string MakeMultiplyProblem(const GenerationSettings& settings, TRandomSource& random,
                                std::string_view decimalSeparator) {
    return DrawMultiplyProblem(settings, random, decimalSeparator).text;
}

std::string MakeDivideProblem(const GenerationSettings& settings, TRandomSource& random,
                              std::string_view decimalSeparator) {
    return DrawDivideProblem(settings, random, decimalSeparator).text;
}

std::string MakeProblem(const GenerationSettings& settings, TRandomSource& random,
                        std::string_view decimalSeparator) {
    return DrawProblem(settings, random, decimalSeparator).text;
}

Problem DrawProblem(const GenerationSettings& settings, TRandomSource& random,
                    std::string_view decimalSeparator) {
    // The kind table supplies the generator for the type, and that generator checks the type again
    // through RequireSettings.
    return KindOf(settings.problemType).Generator(settings, random, decimalSeparator);
}
