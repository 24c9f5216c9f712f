// Whole-number parsing of range, count and option texts, against a plain
// reading of the rule: an optional sign and decimal digits, nothing else,
// within the 32-bit signed range. What it accepts is written back the same.
#include "FuzzInput.h"
#include "problems/NumberText.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace {

std::optional<std::int32_t> Expected(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 2147483648LL)
            return std::nullopt; // beyond the range whatever follows
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> parsed = ParseWholeNumber(text);
    if (parsed != Expected(text))
        fuzz::Fault("ParseWholeNumber differs from the rule");
    if (parsed && ParseWholeNumber(IntegerText(*parsed)) != parsed)
        fuzz::Fault("IntegerText does not read back");
    return 0;
}
