/*
 * Checks the condition options of tallowick-cli from both sides. Parsing fills the conditions and
 * refuses bad values with status 2. Requests that no problem can meet get a fixed message.
 * Conditions left at their defaults change no output, and --unique gives distinct problems. The
 * first test calls the parser directly; the others go through RunWith, which returns the status
 * and both output streams.
 */
#include "cli/CliOptions.h"
#include "cli/CliRun.h"
#include "support/CliTestSupport.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::Outcome;
using testsupport::RunWith;

TEST(CliConditions, OptionsAreReadIntoTheConditions) {
    // The equals form with a negative value, --max-result=-3, must be read as the value -3 and not
    // as a further option.
    const TCliParse parse = ParseCliOptions(
        {"--regroup", "every", "--max-result=-3", "--division", "remainder", "--unique"});
    ASSERT_EQ(parse.Error, "");
    EXPECT_EQ(parse.Options.Conditions.regroup, Regroup::Every);
    EXPECT_EQ(parse.Options.Conditions.maxResult, -3);
    EXPECT_EQ(parse.Options.Conditions.division, DivisionRule::Remainder);
    EXPECT_TRUE(parse.Options.Conditions.unique);
    // Parsing no arguments at all must leave every condition at its default.
    EXPECT_TRUE(ParseCliOptions({}).Options.Conditions.IsDefault());

    // Each case is wrong in its first option: an unknown rule word, a value that is not whole, a
    // number beyond int range, or a missing value. The error text must name that option, bad[0],
    // and nothing may be printed.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--regroup", "some"},
                                                {"--division", "whole"},
                                                {"--max-result", "20.5"},
                                                {"--max-result", "99999999999"},
                                                {"--max-result"}}) {
        const Outcome run = RunWith(bad);
        EXPECT_EQ(run.status, 2) << bad[0];
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(bad[0]), std::string::npos) << run.err;
    }
}

// The requests that cannot be met: status 2, the message, nothing printed.
TEST(CliConditions, ImpossibleRequestsAreRefused) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The second case fixes the numbers at 1 to 5, where only 25 distinct problems of type 1
    // exist, so --unique with --count 100 cannot be met and the message reports both counts.
    const Case cases[] = {
        {{"--type", "add", "--from", "0", "--to", "4", "--regroup", "every"},
         "在这个范围内没有符合条件的题目：请放宽条件（进位/"
         "退位、结果不超过、除法）或改变数的范围！\n"},
        {{"--type", "1", "--from", "1", "--to", "5", "--unique", "--count", "100"},
         "在这个范围内符合条件的不同题目只有25道，不够100道：请减少题目数量、放宽条件或扩大数的范围"
         "！\n"},
        {{"--type", "add", "--from", "10", "--to", "20", "--max-result", "5"},
         "在这个范围内没有符合条件的题目：请放宽条件（进位/"
         "退位、结果不超过、除法）或改变数的范围！\n"},
    };
    for (const Case& c : cases) {
        const Outcome run = RunWith(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.message);
    }
}

// Conditions at their defaults, given or not, leave the problems as they were.
TEST(CliConditions, DefaultConditionsChangeNoProblem) {
    // For every problem type under one fixed seed, explicitly giving "any" for the regroup and
    // division rules must print exactly what omitting them prints.
    for (int type = 0; type < ProblemTypeCount; ++type) {
        const std::vector<std::string> plain = {
            "--type", std::to_string(type), "--count", "30", "--seed", "42", "--decimals", "upto"};
        std::vector<std::string> given = plain;
        given.insert(given.end(), {"--regroup", "any", "--division", "any"});
        EXPECT_EQ(RunWith(plain).out, RunWith(given).out) << "type " << type;
    }
}

TEST(CliConditions, UniqueProblemsOfARun) {
    // Thirty problems over 1 to 30 with --unique: each line must be new to the set, and there must
    // be thirty in all.
    const Outcome run = RunWith({"--from", "1", "--to", "30", "--count", "30", "--unique"});
    ASSERT_EQ(run.status, 0);
    std::set<std::string> lines;
    std::istringstream stream(run.out);
    for (std::string line; std::getline(stream, line);)
        EXPECT_TRUE(lines.insert(line).second) << line;
    EXPECT_EQ(lines.size(), 30u);
}

} // namespace
