/*
 * Checks the start, end and count texts of a request in a fixed order and returns the first fault
 * with its message, or the three parsed numbers. Fault builds a failed check; NotAnInteger quotes
 * the offending text.
 */
#include "cli/GenerateInput.h"

#include "problems/NumberText.h"

#include <optional>
#include <utility>

namespace {

InputCheck Fault(InputFault fault, std::string message) {
    InputCheck check;
    check.fault = fault;
    check.message = std::move(message);
    return check;
}

// For the text abc the message reads: 'abc' is not a valid integer value.
InputCheck NotAnInteger(std::string_view text) {
    std::string message = "'";
    message += text;
    message += "' is not a valid integer value.";
    return Fault(InputFault::NotAnInteger, std::move(message));
}

} // namespace

InputCheck CheckGenerateTexts(std::string_view fromText, std::string_view toText,
                              std::string_view countText) {
    if (fromText.empty())
        return Fault(InputFault::EmptyFrom, "开始数字不能为空！");
    if (toText.empty())
        return Fault(InputFault::EmptyTo, "结束数字不能为空！");
    const std::optional<std::int32_t> from = ParseWholeNumber(fromText);
    if (!from)
        return NotAnInteger(fromText);
    const std::optional<std::int32_t> to = ParseWholeNumber(toText);
    if (!to)
        return NotAnInteger(toText);
    // Equal bounds are refused too: a start of 5 with an end of 5 fails here.
    if (*from >= *to)
        return Fault(InputFault::RangeNotAscending, "开始数字不能大于或等于结束数字！");
    // The count is parsed only after the range passes, so a range fault is reported ahead of a bad
    // count.
    const std::optional<std::int32_t> count = ParseWholeNumber(countText);
    if (!count)
        return NotAnInteger(countText);

    InputCheck check;
    check.input = GenerateInput{*from, *to, *count};
    return check;
}
