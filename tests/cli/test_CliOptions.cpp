/*
 * Unit tests for ParseCliOptions, which turns a list of argument strings into a TCliParse: an
 * Error text that is empty on success, and the TCliOptions read. They call the parser directly and
 * start no process. The tests check the options given by an empty list, that each option is read
 * in both the "--name value" and the "--name=value" forms, that a type is accepted by its number
 * or its name, and that the range and count stay verbatim text. A set of malformed argument lists
 * must each yield a non-empty error.
 */
#include "cli/CliOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An empty list must give no error and the window's starting options: decompose, 1 to 100, 24
// problems, no decimals with 2 places, 96 dpi and no output target.
TEST(CliOptions, DefaultsAreThoseOfTheWindow) {
    const TCliParse parse = ParseCliOptions({});
    ASSERT_EQ(parse.Error, "");
    const TCliOptions& o = parse.Options;
    EXPECT_EQ(o.problemType, ProblemType::ptDecompose);
    EXPECT_EQ(o.FromText, "1");
    EXPECT_EQ(o.ToText, "100");
    EXPECT_EQ(o.CountText, "24");
    EXPECT_EQ(o.decimalMode, DecimalMode::None);
    EXPECT_EQ(o.places, 2);
    EXPECT_FALSE(o.TopStudent);
    EXPECT_FALSE(o.Seed.has_value());
    EXPECT_FALSE(o.PdfFile.has_value());
    EXPECT_FALSE(o.PngDir.has_value());
    EXPECT_EQ(o.Dpi, 96);
    EXPECT_FALSE(o.DocxFile.has_value());
    EXPECT_FALSE(o.OpenDocx);
    EXPECT_FALSE(o.Help);
    EXPECT_FALSE(o.Version);
}

// Both forms are mixed here (--to=5, --places=15, --png=pages). --open comes with --docx because
// BadArguments shows it refused without one.
TEST(CliOptions, ReadsEveryOption) {
    const TCliParse parse = ParseCliOptions({"--type",
                                             "divide",
                                             "--from",
                                             "-5",
                                             "--to=5",
                                             "--count",
                                             "7",
                                             "--decimals",
                                             "upto",
                                             "--places=15",
                                             "--top-student",
                                             "--seed",
                                             "18446744073709551615",
                                             "--pdf",
                                             "out/x.pdf",
                                             "--png=pages",
                                             "--dpi",
                                             "300",
                                             "--docx",
                                             "out/x.docx",
                                             "--open"});
    ASSERT_EQ(parse.Error, "");
    const TCliOptions& o = parse.Options;
    EXPECT_EQ(o.problemType, ProblemType::ptDivide);
    EXPECT_EQ(o.FromText, "-5");
    EXPECT_EQ(o.ToText, "5");
    EXPECT_EQ(o.CountText, "7");
    EXPECT_EQ(o.decimalMode, DecimalMode::UpTo);
    EXPECT_EQ(o.places, 15);
    EXPECT_TRUE(o.TopStudent);
    // The largest unsigned 64-bit value is read, while one more, 18446744073709551616, is refused
    // in BadArguments.
    EXPECT_EQ(o.Seed, 18446744073709551615ULL);
    EXPECT_EQ(o.PdfFile, "out/x.pdf");
    EXPECT_EQ(o.PngDir, "pages");
    EXPECT_EQ(o.Dpi, 300);
    EXPECT_EQ(o.DocxFile, "out/x.docx");
    EXPECT_TRUE(o.OpenDocx);
}

TEST(CliOptions, TypesByNumberAndName) {
    const std::vector<std::string> names = {
        "decompose",      "add",         "subtract",    "chain-add",
        "chain-subtract", "add-sub-mix", "reverse-add", "reverse-subtract",
        "multiply",       "divide",      "mul-div-mix", "four-op-mix"};
    // Names are listed in enum order, so both the name at index i and the decimal text of i must
    // give ProblemType{i}; 12 and -1 are refused below, making 0 to 11 the whole range.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(ParseCliOptions({"--type", names[i]}).Options.problemType, ProblemType{i});
        EXPECT_EQ(ParseCliOptions({"--type", std::to_string(i)}).Options.problemType,
                  ProblemType{i});
    }
}

// The parser checks these as whole numbers but keeps the text: the sign and leading zeros of
// "-007" and "09" survive.
TEST(CliOptions, RangeAndCountStayTextsAsGiven) {
    const TCliParse parse = ParseCliOptions({"--from", "-007", "--to", "0100", "--count", "09"});
    ASSERT_EQ(parse.Error, "");
    EXPECT_EQ(parse.Options.FromText, "-007");
    EXPECT_EQ(parse.Options.ToText, "0100");
    EXPECT_EQ(parse.Options.CountText, "09");
}

class BadArguments : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(BadArguments, AreRefused) {
    EXPECT_NE(ParseCliOptions(GetParam()).Error, "");
}

// Bounds as these cases fix them: places 0 and 16 are refused while 15 is read; dpi 9 and 1201 are
// refused while 96 and 300 are read; count 0 and 100001 are refused. Also refused are a negative,
// empty or 2^64 seed, a value attached to a plain flag, --open without --docx, a bare "8", an
// option lacking its value, an empty path, and "Multiply" in other case.
INSTANTIATE_TEST_SUITE_P(
    TCliOptions, BadArguments,
    testing::Values(
        std::vector<std::string>{"--frobnicate"}, std::vector<std::string>{"8"},
        std::vector<std::string>{"--type"}, std::vector<std::string>{"--type", "12"},
        std::vector<std::string>{"--type", "-1"}, std::vector<std::string>{"--type", "Multiply"},
        std::vector<std::string>{"--decimals", "some"}, std::vector<std::string>{"--places", "0"},
        std::vector<std::string>{"--places", "16"}, std::vector<std::string>{"--places", "two"},
        std::vector<std::string>{"--seed", "-1"},
        std::vector<std::string>{"--seed", "18446744073709551616"},
        std::vector<std::string>{"--seed", ""}, std::vector<std::string>{"--top-student=yes"},
        std::vector<std::string>{"--pdf"}, std::vector<std::string>{"--pdf", ""},
        std::vector<std::string>{"--png="}, std::vector<std::string>{"--dpi", "9"},
        std::vector<std::string>{"--dpi", "1201"}, std::vector<std::string>{"--dpi", "high"},
        std::vector<std::string>{"--docx"}, std::vector<std::string>{"--docx="},
        std::vector<std::string>{"--open"}, std::vector<std::string>{"--open", "--pdf", "x.pdf"},
        std::vector<std::string>{"--open=yes", "--docx", "x.docx"},
        std::vector<std::string>{"--from", ""}, std::vector<std::string>{"--to", "1e3"},
        std::vector<std::string>{"--count", "0"}, std::vector<std::string>{"--count", "100001"},
        std::vector<std::string>{"--max-result", "2.5"}));

} // namespace
