#include "problems/Operand.h"

#include "problems/NumberText.h"

namespace {

std::int64_t DigitsValue(const std::string& digits) {
    std::int64_t value = 0;
    for (const char digit : digits)
        value = value * 10 + (digit - '0');
    return value;
}

// The exact number written by FixedText with these digits: the integer
// digits (at most 11 for operands of 32-bit ranges) and up to 15 decimals.
ExactDecimal ExactOf(const TFixedDigits& fixed, int places) {
    ExactDecimal exact;
    exact.places = places;
    exact.whole = DigitsValue(fixed.IntegerDigits);
    std::int64_t scale = UnitsPerOne;
    for (const char digit : fixed.Decimals) {
        scale /= 10;
        exact.units += (digit - '0') * scale;
    }
    if (fixed.Negative && exact.units != 0) {
        exact.whole = -exact.whole - 1;
        exact.units = UnitsPerOne - exact.units;
    } else if (fixed.Negative) {
        exact.whole = -exact.whole;
    }
    return exact;
}

} // namespace

Operand WholeOperand(std::int64_t whole) {
    return Operand{static_cast<double>(whole), IntegerText(whole), ExactDecimal{whole, 0, 0}};
}

void AddDecimals(Operand& operand, const GenerationSettings& settings, TRandomSource& random,
                 std::string_view decimalSeparator) {
    int places = 0;
    switch (settings.decimalMode) {
    case DecimalMode::None:
        return;
    case DecimalMode::Fixed:
        places = settings.fixedPlaces;
        break;
    case DecimalMode::UpTo:
        random.Reseed();
        places = random.RandomBelow(settings.maxPlaces + 1);
        if (places == 0)
            return;
        break;
    }
    random.Reseed();
    operand.value += TruncateDecimals(places, random.RandomFraction());
    const TFixedDigits fixed = FixedNotation(operand.value, places);
    operand.text = FixedText(fixed, decimalSeparator);
    operand.exact = ExactOf(fixed, places);
}
