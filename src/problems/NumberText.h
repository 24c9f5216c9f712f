// How numbers are written in problem texts and read from the user's texts:
// whole operands as plain digits, operands with decimals in fixed notation
// with the decimal separator passed in, and the cut that gives a drawn
// fraction its decimals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// x in [0, 1) cut off (not rounded) after `places` (1 to 15) decimals, taken
// from x written with 15 significant digits. The result stays below 1 even
// where those 15 digits round x up to 1.
double TruncateDecimals(int places, double x);

// Decimal digits of v, with "-" before a negative value and nothing else.
std::string IntegerText(std::int64_t v);

// The digits of v in fixed notation with `places` decimals, as FixedText
// writes them: the sign apart, the integer digits and exactly `places`
// decimals. A value that rounds to zero is not negative.
struct TFixedDigits {
    bool Negative = false;
    std::string IntegerDigits;
    std::string Decimals;
};
TFixedDigits FixedNotation(double v, int places);
// The digits joined: "-" when negative, the integer digits, and the
// separator and decimals when there are decimals.
std::string FixedText(const TFixedDigits& fixed, std::string_view decimalSeparator);

// v in fixed notation: "-" when negative, the integer digits (0 when |v| < 1),
// the separator, and exactly `places` decimals, rounded. At most 18
// significant digits are written; positions beyond them are 0. A value that
// rounds to zero is written without "-".
std::string FixedText(double v, int places, std::string_view decimalSeparator);

// The whole number a text holds: an optional sign and decimal digits, nothing
// else, within the 32-bit signed range. Empty when the text is anything else.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);
