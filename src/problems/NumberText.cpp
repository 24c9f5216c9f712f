/*
 * Converts between doubles, fixed-notation digits and texts. RoundToSignificant reads the digits
 * and exponent from the scientific text that std::to_chars writes for a chosen count of
 * significant digits. TruncateDecimals uses 15 of those digits to cut a fraction. FixedNotation
 * uses 18 to decide whether fixed-format std::to_chars can write the value or whether the digits
 * must be padded with zeros. FixedText joins the digits with the caller's separator, and
 * ParseWholeNumber reads a signed 32-bit number.
 */
#include "problems/NumberText.h"

#include "problems/GenerationSettings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

// 10^0 through 10^15, one power for each allowed count of places; all of them fit in int64.
constexpr std::array<std::int64_t, MaxPlaces + 1> PowersOfTen = [] {
    std::array<std::int64_t, MaxPlaces + 1> powers{};
    std::int64_t power = 1;
    for (auto& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// The digits and decimal exponent of a non-negative x rounded to `digits`
// significant digits: x ~ 0.d1d2d3... * 10^(exponent + 1).
struct TSignificant {
    std::string Digits;
    int Exponent = 0;
};

TSignificant RoundToSignificant(double x, int digits) {
    std::array<char, 64> buffer{};
    // Scientific format with digits - 1 decimals writes "d.ddde±XX" with exactly `digits`
    // significant digits. Example: 0.0123 with 3 digits is "1.23e-02", giving Digits "123" and
    // Exponent -2.
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x,
                                   std::chars_format::scientific, digits - 1)
                         .ptr;
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t e = text.find('e');
    TSignificant result;
    result.Digits.push_back(text.front());
    // With one digit there is no point and the 'e' sits at index 1, so only the leading digit is
    // kept.
    if (e > 2)
        result.Digits.append(text.substr(2, e - 2));
    std::string_view exponent = text.substr(e + 1);
    // std::from_chars takes '-' but not '+', so the plus sign is dropped first.
    if (!exponent.empty() && exponent.front() == '+')
        exponent.remove_prefix(1);
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), result.Exponent);
    return result;
}

} // namespace

double TruncateDecimals(int places, double x) {
    // Clamping keeps the PowersOfTen index in bounds; zero, negative and NaN inputs all give 0.
    places = std::clamp(places, 0, MaxPlaces);
    if (!(x > 0))
        return 0.0;
    const TSignificant rounded = RoundToSignificant(x, 15);
    if (rounded.Exponent >= 0) // only x within 5e-16 of 1 gets here
        return static_cast<double>(PowersOfTen[places] - 1) /
               static_cast<double>(PowersOfTen[places]);

    // Decimal i (1-based) of the plain text: zeros up to the first
    // significant digit, then the significant digits, then zeros.
    const int leadingZeros = -rounded.Exponent - 1;
    // Example: x = 0.0123456 with 3 places has digits "123456000000000" and exponent -2, so there
    // is one leading zero. Positions 1 to 3 give 0, 1 and 2, so kept is 12 and the result is
    // 0.012.
    std::int64_t kept = 0;
    for (int i = 1; i <= places; ++i) {
        const int digit = i - leadingZeros - 1;
        kept *= 10;
        if (digit >= 0 && digit < static_cast<int>(rounded.Digits.size()))
            kept += rounded.Digits[static_cast<std::size_t>(digit)] - '0';
    }
    // Both numbers are exact in a double, so the quotient is the double
    // nearest to the kept decimal text.
    return static_cast<double>(kept) / static_cast<double>(PowersOfTen[places]);
}

std::string IntegerText(std::int64_t v) {
    return std::to_string(v);
}

TFixedDigits FixedNotation(double v, int places) {
    constexpr int MaxSignificant = 18;
    places = std::max(places, 0);
    const double magnitude = std::fabs(v);

    TFixedDigits fixed;
    std::string& integerDigits = fixed.IntegerDigits;
    std::string& decimals = fixed.Decimals;
    const TSignificant rounded = RoundToSignificant(magnitude, MaxSignificant);
    // Fixed-format to_chars is used when the value needs at most 18 significant digits up to the
    // last requested decimal. Example: 12.5 with 2 places has exponent 1 and needs 1 + 1 + 2 = 4
    // digits, and comes out as "12.50".
    if (magnitude == 0 || rounded.Exponent + 1 + places <= MaxSignificant) {
        std::string buffer(static_cast<std::size_t>(places) + 32, '\0');
        const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                       std::chars_format::fixed, places)
                             .ptr;
        buffer.resize(static_cast<std::size_t>(end - buffer.data()));
        const std::size_t point = buffer.find('.');
        integerDigits = buffer.substr(0, point);
        if (point != std::string::npos)
            decimals = buffer.substr(point + 1);
    } else {
        // More than 18 significant digits would be needed: write the 18 and
        // fill the remaining positions with zeros.
        const int e = rounded.Exponent;
        const auto& digits = rounded.Digits;
        // e < 0 means |v| < 1: the integer part is 0 and -e - 1 zeros come before the digits. If e
        // + 1 < 18, the point falls inside the 18 digits. Otherwise every digit is an integer
        // digit, padded with zeros up to the point.
        if (e < 0) {
            integerDigits.push_back('0');
            decimals = std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
        } else if (e + 1 < MaxSignificant) {
            integerDigits = digits.substr(0, static_cast<std::size_t>(e) + 1);
            decimals = digits.substr(static_cast<std::size_t>(e) + 1);
        } else {
            integerDigits =
                digits + std::string(static_cast<std::size_t>(e + 1 - MaxSignificant), '0');
        }
        // Decimals are resized to exactly `places`, filling with zeros.
        decimals.resize(static_cast<std::size_t>(places), '0');
    }

    // The sign is decided on the written digits, so -0.001 with 2 places gives "0.00" and is not
    // negative.
    const bool zero = (integerDigits + decimals).find_first_not_of('0') == std::string::npos;
    fixed.Negative = v < 0 && !zero;
    return fixed;
}

std::string FixedText(const TFixedDigits& fixed, std::string_view decimalSeparator) {
    std::string text;
    if (fixed.Negative)
        text += '-';
    text += fixed.IntegerDigits;
    if (!fixed.Decimals.empty()) {
        text += decimalSeparator;
        text += fixed.Decimals;
    }
    return text;
}

std::string FixedText(double v, int places, std::string_view decimalSeparator) {
    return FixedText(FixedNotation(v, places), decimalSeparator);
}

// The sign is stripped only for the digit check. A leading '+' is removed from the parsed text,
// and a value outside 32 bits makes from_chars fail, which gives nothing.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    if (text.front() == '+') // from_chars takes a minus sign only
        text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
