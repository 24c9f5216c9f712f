/*
 * Builds operands that keep a double value, its text and an ExactDecimal, and keeps the three in
 * step. WholeOperand makes a plain whole number. AddDecimals adds a truncated random fraction and
 * rewrites the text and exact value from the same FixedNotation digits. OperandOfKey reads a key
 * that uses '.' as its point and writes the text with the caller's separator.
 */
#include "problems/Operand.h"

#include "problems/NumberText.h"

#include <algorithm>
#include <string>

namespace {

// At most 11 digits reach here, so the value fits in int64.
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
    // Each decimal digit is worth a tenth of the one before it, the first being UnitsPerOne / 10.
    std::int64_t scale = UnitsPerOne;
    for (const char digit : fixed.Decimals) {
        scale /= 10;
        exact.units += (digit - '0') * scale;
    }
    // Units stay non-negative, so a negative number borrows one from the whole part: -2.25 becomes
    // whole -3 with units of three quarters of UnitsPerOne, since -3 + 0.75 = -2.25. Without
    // decimals only the sign changes.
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
        // UpTo draws from 0 to maxPlaces places for each operand; a draw of 0 leaves the whole
        // operand unchanged.
        places = random.RandomBelow(settings.maxPlaces + 1);
        if (places == 0)
            return;
        break;
    }
    random.Reseed();
    // The added fraction has at most `places` decimals. The text and the exact value both come
    // from one FixedNotation of the sum, so they agree digit for digit.
    operand.value += TruncateDecimals(places, random.RandomFraction());
    const TFixedDigits fixed = FixedNotation(operand.value, places);
    operand.text = FixedText(fixed, decimalSeparator);
    operand.exact = ExactOf(fixed, places);
}

std::optional<Operand> OperandOfKey(std::string_view key, std::string_view decimalSeparator) {
    TFixedDigits fixed;
    fixed.Negative = key.starts_with('-');
    if (fixed.Negative)
        key.remove_prefix(1);
    // Keys use '.' as their point whatever the separator. Example: "-1.5" with separator "," gives
    // text "-1,5", an exact value with whole -2 and half of UnitsPerOne, and value -1.5.
    const std::size_t point = key.find('.');
    fixed.IntegerDigits = std::string(key.substr(0, point));
    if (point != std::string_view::npos)
        fixed.Decimals = std::string(key.substr(point + 1));
    const auto digits = [](const std::string& text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Ranges are 32-bit, so an operand has at most 11 integer digits.
    if (fixed.IntegerDigits.empty() || fixed.IntegerDigits.size() > 11 ||
        !digits(fixed.IntegerDigits) || !digits(fixed.Decimals) || fixed.Decimals.size() > 15 ||
        (point != std::string_view::npos && fixed.Decimals.empty()))
        return std::nullopt;
    // The places are the count of decimals the key writes, so "3.50" keeps 2 places.
    const int places = static_cast<int>(fixed.Decimals.size());
    Operand operand;
    operand.exact = ExactOf(fixed, places);
    operand.text = FixedText(fixed, decimalSeparator);
    operand.value = static_cast<double>(operand.exact.whole) +
                    static_cast<double>(operand.exact.units) / static_cast<double>(UnitsPerOne);
    return operand;
}
