#include "problems/Generators.h"

#include "problems/NumberText.h"
#include "problems/Operand.h"

#include <compare>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::string_view kPlus = " + ";
constexpr std::string_view kMinus = " - ";
constexpr std::string_view kTimes = " \xC3\x97 ";     // U+00D7
constexpr std::string_view kDividedBy = " \xC3\xB7 "; // U+00F7
constexpr std::string_view kBox = "(          )";

constexpr std::int64_t kUnitsPerOne = 1'000'000'000'000'000; // 10^15: the finest decimal shown

// The exact number an operand text shows, as whole + units / 10^15 with
// units in [0, 10^15). The orders of the problems are checked on these, so
// they hold for the numbers the child reads, decimals included.
struct Shown {
    std::int64_t whole = 0;
    std::int64_t units = 0;

    auto operator<=>(const Shown&) const = default;
    bool IsNegative() const { return whole < 0; }
    bool IsZero() const { return whole == 0 && units == 0; }
};

Shown operator-(Shown a, const Shown& b) {
    a.whole -= b.whole;
    a.units -= b.units;
    if (a.units < 0) {
        a.units += kUnitsPerOne;
        --a.whole;
    }
    return a;
}

Shown ShownValue(const Operand& operand) {
    std::string_view text = operand.text;
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    Shown shown;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        shown.whole = shown.whole * 10 + (text[i] - '0');
    while (i < text.size() && (text[i] < '0' || text[i] > '9')) // the separator, of any length
        ++i;
    for (std::int64_t scale = kUnitsPerOne / 10; scale > 0 && i < text.size(); scale /= 10, ++i)
        shown.units += (text[i] - '0') * scale;
    if (negative)
        shown = Shown{} - shown;
    return shown;
}

void RequireSettings(const GenerationSettings& settings, std::initializer_list<ProblemType> types) {
    bool known = false;
    for (ProblemType type : types)
        known = known || type == settings.problemType;
    if (!known)
        throw std::invalid_argument("problem type not made by this generator");
    if (settings.rangeFrom >= settings.rangeTo)
        throw std::invalid_argument("the range start must lie below the range end");
    if (settings.problemType == ProblemType::ptDecompose) // a bare whole number: no decimals
        return;
    const auto placesValid = [](int places) {
        return places >= kMinPlaces && places <= kMaxPlaces;
    };
    if ((settings.decimalMode == DecimalMode::Fixed && !placesValid(settings.fixedPlaces)) ||
        (settings.decimalMode == DecimalMode::UpTo && !placesValid(settings.maxPlaces)))
        throw std::invalid_argument("decimal places must lie from 1 to 15");
}

std::int64_t Whole(const Operand& operand) {
    return static_cast<std::int64_t>(operand.value);
}

Operand DrawOperand(const GenerationSettings& settings, RandomSource& random) {
    return WholeOperand(random.RandomInRange(settings.rangeFrom, settings.rangeTo));
}

// A whole operand not below `floor` (which lies in the range): the same
// numbers, equally likely, as drawing from the whole range again until one
// reaches `floor`, but in one draw.
Operand DrawOperandFrom(std::int64_t floor, const GenerationSettings& settings,
                        RandomSource& random) {
    return WholeOperand(random.RandomInRange(static_cast<std::int32_t>(floor), settings.rangeTo));
}

// A whole operand other than 0, every other number of the range equally
// likely, in one draw.
Operand DrawDivisor(const GenerationSettings& settings, RandomSource& random) {
    const std::int32_t lo = settings.rangeFrom;
    const std::int32_t hi = settings.rangeTo;
    if (lo > 0 || hi < 0)
        return DrawOperand(settings, random);
    const std::int32_t drawn = random.RandomInRange(lo, hi - 1);
    return WholeOperand(drawn >= 0 ? std::int64_t{drawn} + 1 : drawn);
}

bool DrawCoin(RandomSource& random) {
    random.Reseed();
    return random.RandomBelow(2) == 1;
}

std::string Join(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (std::string_view piece : pieces)
        text += piece;
    return text;
}

} // namespace

std::string MakeAddSubProblem(const GenerationSettings& settings, RandomSource& random,
                              std::string_view decimalSeparator) {
    using enum ProblemType;
    RequireSettings(settings, {ptAdd, ptSubtract, ptChainAdd, ptChainSubtract});
    const ProblemType type = settings.problemType;
    const bool chain = type == ptChainAdd || type == ptChainSubtract;
    const bool subtract = type == ptSubtract || type == ptChainSubtract;

    Operand a, b, c;
    for (;;) {
        a = DrawOperand(settings, random);
        b = DrawOperand(settings, random);
        if (chain)
            c = DrawOperand(settings, random);
        if (subtract && b.value > a.value)
            std::swap(a, b);
        if (type == ptChainSubtract) {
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
        const Shown difference = ShownValue(a) - ShownValue(b);
        if (!difference.IsNegative() && (!chain || !(difference - ShownValue(c)).IsNegative()))
            break;
    }

    const std::string_view sign = subtract ? kMinus : kPlus;
    if (chain)
        return Join({"  ", a.text, sign, b.text, sign, c.text, " ="});
    return Join({"  ", a.text, sign, b.text, " ="});
}

std::string MakeMixedProblem(const GenerationSettings& settings, RandomSource& random,
                             std::string_view decimalSeparator) {
    using enum ProblemType;
    RequireSettings(settings, {ptAddSubMix, ptMulDivMix, ptFourOpMix});
    const bool aFirst = DrawCoin(random);
    const bool multiplicative = settings.problemType == ptMulDivMix ||
                                (settings.problemType == ptFourOpMix && DrawCoin(random));

    Operand a, b, c;
    for (;;) {
        a = DrawOperand(settings, random);
        b = DrawOperand(settings, random);
        c = DrawOperand(settings, random);
        if (b.value > a.value)
            std::swap(a, b);
        if (multiplicative && b.value == 0) // B is the divisor
            continue;
        AddDecimals(a, settings, random, decimalSeparator);
        AddDecimals(b, settings, random, decimalSeparator);
        AddDecimals(c, settings, random, decimalSeparator);
        if (ShownValue(a) >= ShownValue(b))
            break;
    }

    const std::string_view combine = multiplicative ? kTimes : kPlus;
    const std::string_view reduce = multiplicative ? kDividedBy : kMinus;
    if (aFirst)
        return Join({"  ", a.text, reduce, b.text, combine, c.text, " ="});
    return Join({"  ", c.text, combine, a.text, reduce, b.text, " ="});
}

std::string MakeReverseProblem(const GenerationSettings& settings, RandomSource& random,
                               std::string_view decimalSeparator) {
    using enum ProblemType;
    RequireSettings(settings, {ptReverseAdd, ptReverseSubtract});

    Operand x, y;
    for (;;) {
        x = DrawOperand(settings, random);
        y = DrawOperand(settings, random);
        if (y.value > x.value)
            x = DrawOperandFrom(Whole(y), settings, random);
        AddDecimals(x, settings, random, decimalSeparator);
        AddDecimals(y, settings, random, decimalSeparator);
        if (ShownValue(x) >= ShownValue(y))
            break;
    }

    const bool boxSecond = DrawCoin(random);
    if (settings.problemType == ptReverseAdd) {
        if (boxSecond)
            return Join({"  ", y.text, kPlus, kBox, " = ", x.text});
        return Join({"  ", kBox, kPlus, y.text, " = ", x.text});
    }
    if (boxSecond)
        return Join({"  ", x.text, kMinus, kBox, " = ", y.text});
    return Join({"  ", kBox, kMinus, x.text, " = ", y.text});
}

std::string MakeMultiplyProblem(const GenerationSettings& settings, RandomSource& random,
                                std::string_view decimalSeparator) {
    RequireSettings(settings, {ProblemType::ptMultiply});
    Operand a = DrawOperand(settings, random);
    Operand b = DrawOperand(settings, random);
    AddDecimals(a, settings, random, decimalSeparator);
    AddDecimals(b, settings, random, decimalSeparator);
    return Join({"  ", a.text, kTimes, b.text, " ="});
}

std::string MakeDivideProblem(const GenerationSettings& settings, RandomSource& random,
                              std::string_view decimalSeparator) {
    RequireSettings(settings, {ProblemType::ptDivide});

    Operand dividend, divisor;
    for (;;) {
        divisor = DrawDivisor(settings, random);
        dividend = DrawOperand(settings, random);
        if (dividend.value != 0 && divisor.value > dividend.value)
            dividend = DrawOperandFrom(Whole(divisor), settings, random);
        AddDecimals(dividend, settings, random, decimalSeparator);
        AddDecimals(divisor, settings, random, decimalSeparator);
        const Shown shownDividend = ShownValue(dividend);
        if (shownDividend.IsZero() || shownDividend >= ShownValue(divisor))
            break;
    }
    return Join({"  ", dividend.text, kDividedBy, divisor.text, " ="});
}

std::string MakeProblem(const GenerationSettings& settings, RandomSource& random,
                        std::string_view decimalSeparator) {
    using enum ProblemType;
    switch (settings.problemType) {
    case ptDecompose:
        RequireSettings(settings, {ptDecompose});
        return IntegerText(random.RandomInRange(settings.rangeFrom, settings.rangeTo));
    case ptAdd:
    case ptSubtract:
    case ptChainAdd:
    case ptChainSubtract:
        return MakeAddSubProblem(settings, random, decimalSeparator);
    case ptAddSubMix:
    case ptMulDivMix:
    case ptFourOpMix:
        return MakeMixedProblem(settings, random, decimalSeparator);
    case ptReverseAdd:
    case ptReverseSubtract:
        return MakeReverseProblem(settings, random, decimalSeparator);
    case ptMultiply:
        return MakeMultiplyProblem(settings, random, decimalSeparator);
    case ptDivide:
        return MakeDivideProblem(settings, random, decimalSeparator);
    }
    throw std::invalid_argument("unknown problem type");
}
