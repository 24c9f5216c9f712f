// The checks of the range and count texts of a generate request, in the
// order and with the messages the window shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class InputFault {
    None,
    EmptyFrom,
    EmptyTo,
    NotAnInteger,
    RangeNotAscending,
};

struct GenerateInput {
    std::int32_t rangeFrom = 0;
    std::int32_t rangeTo = 0;
    std::int32_t count = 0;
};

struct InputCheck {
    InputFault fault = InputFault::None;
    std::string message; // the text to show when fault is not None
    GenerateInput input; // valid when fault is None
};

// Empty start, empty end, start and end as whole numbers, start below end,
// then the count as a whole number: the first check that fails decides.
InputCheck CheckGenerateTexts(std::string_view fromText, std::string_view toText,
                              std::string_view countText);
