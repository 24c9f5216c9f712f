/*
 * Checks that CheckGenerateTexts, given the start, end and count texts, reports one fault with its
 * exact message, chosen by a fixed order of checks, or else the numbers read from the texts. A
 * parameterised suite pairs faults so that the check that runs earlier must win. For example, both
 * texts empty reports the start, and a bad count behind an equal range reports the range.
 */
#include "cli/GenerateInput.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace {

struct InputCase {
    const char* from;
    const char* to;
    const char* count;
    InputFault fault;
    const char* message;
};

// An empty text prints as "(empty)", so a case with from "" shows as "from (empty)".
std::string_view Shown(std::string_view text) {
    return text.empty() ? "(empty)" : text;
}

// Gives gtest a readable name for each case in failure output, made from the three input texts
// only.
void PrintTo(const InputCase& c, std::ostream* os) {
    *os << "from " << Shown(c.from) << " to " << Shown(c.to) << " count " << Shown(c.count);
}

class GenerateInputFaults : public testing::TestWithParam<InputCase> {};

// Both the fault and the whole message must match. The integer message quotes the text that
// failed, even when it is empty ('').
TEST_P(GenerateInputFaults, FirstFailingCheckDecides) {
    const auto& c = GetParam();
    const InputCheck check = CheckGenerateTexts(c.from, c.to, c.count);
    EXPECT_EQ(check.fault, c.fault);
    EXPECT_EQ(check.message, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    GenerateInput, GenerateInputFaults,
    testing::Values(
        InputCase{"", "100", "24", InputFault::EmptyFrom, "开始数字不能为空！"},
        InputCase{"", "", "x", InputFault::EmptyFrom, "开始数字不能为空！"},
        InputCase{"1", "", "24", InputFault::EmptyTo, "结束数字不能为空！"},
        InputCase{"5", "5", "24", InputFault::RangeNotAscending,
                  "开始数字不能大于或等于结束数字！"},
        InputCase{"10", "9", "24", InputFault::RangeNotAscending,
                  "开始数字不能大于或等于结束数字！"},
        // compared as numbers: 10 against 9
        InputCase{"010", "9", "24", InputFault::RangeNotAscending,
                  "开始数字不能大于或等于结束数字！"},
        // the range is refused before the count is read
        InputCase{"5", "5", "x", InputFault::RangeNotAscending, "开始数字不能大于或等于结束数字！"},
        InputCase{"abc", "100", "24", InputFault::NotAnInteger,
                  "'abc' is not a valid integer value."},
        InputCase{"abc", "x", "24", InputFault::NotAnInteger,
                  "'abc' is not a valid integer value."},
        InputCase{"1", "99999999999", "24", InputFault::NotAnInteger,
                  "'99999999999' is not a valid integer value."},
        InputCase{"1", "100", "", InputFault::NotAnInteger, "'' is not a valid integer value."},
        InputCase{"1", "100", "1e3", InputFault::NotAnInteger,
                  "'1e3' is not a valid integer value."}));

TEST(GenerateInput, AcceptedTextsGiveTheirNumbers) {
    // A negative start is accepted, "010" reads as 10, and a count of 5000 passes.
    const InputCheck check = CheckGenerateTexts("-5", "010", "5000");
    ASSERT_EQ(check.fault, InputFault::None);
    EXPECT_TRUE(check.message.empty());
    EXPECT_EQ(check.input.rangeFrom, -5);
    EXPECT_EQ(check.input.rangeTo, 10);
    EXPECT_EQ(check.input.count, 5000);
}

} // namespace
