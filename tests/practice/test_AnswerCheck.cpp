// Typed answers read as a child types them, by the answer form of the
// problem's kind: right, wrong, or unreadable (asked again).
#include "practice/AnswerCheck.h"
#include "problems/FactProblems.h"

#include <gtest/gtest.h>

namespace {

using practice::TVerdict;
using enum ProblemType;
using enum TVerdict;

// Builds the problem from its key text. If the key does not parse, the expectation fails with the
// key shown, and a default TDrawnProblem is returned so the remaining rows still run.
TDrawnProblem ProblemOf(const char* key, ProblemType type, std::string_view separator = ".") {
    const std::optional<TDrawnProblem> problem = ProblemOfFact(key, type, separator);
    EXPECT_TRUE(problem.has_value()) << key;
    return problem.value_or(TDrawnProblem{});
}

// Each row gives a key, its type and the separator, the two typed fields, and the verdict
// CheckAnswer must return.
TEST(AnswerCheck, ReadsEachAnswerFormAsTyped) {
    const struct {
        const char* key;
        ProblemType type;
        const char* separator;
        // The only field for one-number forms, and the quotient or first part otherwise.
        const char* first;
        // The remainder, or the second part of a decomposition. It is empty when the form asks for
        // one field, and a non-empty value there makes the answer unreadable.
        const char* second;
        // vdUnreadable means the answer could not be read. It is distinct from vdWrong.
        TVerdict verdict;
    } cases[] = {
        // A whole number: leading zeros, blanks and full-width digits read.
        {"3+4=", ptAdd, ".", "7", "", vdRight},
        {"3+4=", ptAdd, ".", " 007 ", "", vdRight},
        {"3+4=", ptAdd, ".", "\uFF17", "", vdRight},
        {"3+4=", ptAdd, ".", "7.00", "", vdRight},
        {"3+4=", ptAdd, ".", "8", "", vdWrong},
        {"3+4=", ptAdd, ".", "-7", "", vdWrong},
        {"3+4=", ptAdd, ".", "", "", vdUnreadable},
        {"3+4=", ptAdd, ".", "seven", "", vdUnreadable},
        {"3+4=", ptAdd, ".", "7 1", "", vdUnreadable},
        {"3+4=", ptAdd, ".", "7", "1", vdUnreadable}, // a second field not asked for
        {"-4+3=", ptAdd, ".", "-1", "", vdRight},
        {"-4+3=", ptAdd, ".", "1", "", vdWrong},
        {"5-5=", ptSubtract, ".", "-0", "", vdRight},
        // Decimals with the set's separator, trailing zeros or not.
        {"1.25+2.25=", ptAdd, ".", "3.50", "", vdRight},
        {"1.25+2.25=", ptAdd, ".", "3.5", "", vdRight},
        {"1.25+2.25=", ptAdd, ".", "3.05", "", vdWrong},
        {"1.25+2.25=", ptAdd, ".", "3,5", "", vdUnreadable},
        {"1.25+2.25=", ptAdd, ".", "3.", "", vdUnreadable},
        {"1.25+2.25=", ptAdd, ".", ".5", "", vdUnreadable},
        {"1.25+2.25=", ptAdd, ",", "3,5", "", vdRight},
        {"1.25+2.25=", ptAdd, ",", "3,50", "", vdRight},
        {"1.25+2.25=", ptAdd, ",", "\uFF13\uFF0C\uFF15", "", vdRight},
        {"1.25+2.25=", ptAdd, ",", "3.5", "", vdUnreadable},
        // A value whose decimals do not end: two places, as the key shows it.
        {"10÷3×2=", ptMulDivMix, ".", "6.67", "", vdRight},
        {"10÷3×2=", ptMulDivMix, ".", "6.670", "", vdRight},
        {"10÷3×2=", ptMulDivMix, ".", "6.66", "", vdWrong},
        {"10÷3×2=", ptMulDivMix, ".", "\u22486.67", "", vdUnreadable},
        // The box of a missing operand.
        {"□+5=12", ptReverseAdd, ".", "7", "", vdRight},
        {"□+5=12", ptReverseAdd, ".", "12", "", vdWrong},
        {"12-□=5", ptReverseSubtract, ".", "7", "", vdRight},
        {"12-□=5", ptReverseSubtract, ".", "", "", vdUnreadable},
        // Quotient and remainder; the remainder left blank is none.
        {"15÷4=", ptDivide, ".", "3", "3", vdRight},
        {"15÷4=", ptDivide, ".", "3", "", vdWrong},
        {"15÷4=", ptDivide, ".", "3", "2", vdWrong},
        {"15÷4=", ptDivide, ".", "3.75", "", vdWrong},
        {"15÷4=", ptDivide, ".", "", "3", vdUnreadable},
        {"15÷4=", ptDivide, ".", "3", "x", vdUnreadable},
        {"16÷4=", ptDivide, ".", "4", "", vdRight},
        {"16÷4=", ptDivide, ".", "4", "0", vdRight},
        {"16÷4=", ptDivide, ".", "4", "1", vdWrong},
        // Decimal operands: one number, no remainder.
        {"7.5÷2.5=", ptDivide, ".", "3", "", vdRight},
        {"7.5÷2.5=", ptDivide, ".", "3", "0", vdUnreadable},
        // A decomposition: any two whole numbers from 0 up that make it.
        {"7", ptDecompose, ".", "3", "4", vdRight},
        {"7", ptDecompose, ".", "0", "7", vdRight},
        {"7", ptDecompose, ".", "7", "0", vdRight},
        {"7", ptDecompose, ".", "3", "3", vdWrong},
        {"7", ptDecompose, ".", "8", "0", vdWrong},
        {"7", ptDecompose, ".", "99999999999999999999", "1", vdWrong},
        {"7", ptDecompose, ".", "3", "", vdUnreadable},
        {"7", ptDecompose, ".", "-1", "8", vdUnreadable},
        {"7", ptDecompose, ".", "3.0", "4", vdUnreadable},
    };
    // Every row is checked even after a failure. The message quotes both fields so that blanks and
    // empty fields can be seen.
    for (const auto& c : cases) {
        // The row's separator is used both to parse the key and to read the answer. This is why
        // the same key with "." or "," accepts different texts.
        const TDrawnProblem problem = ProblemOf(c.key, c.type, c.separator);
        const practice::TTypedAnswer typed{QString::fromUtf8(c.first), QString::fromUtf8(c.second)};
        EXPECT_EQ(practice::CheckAnswer(problem, typed, c.separator), c.verdict)
            << c.key << " [" << c.separator << "] '" << c.first << "' '" << c.second << "'";
    }
}

// Each row gives how many fields the form asks for and the text that shows the right answer.
TEST(AnswerCheck, AsksForTheFieldsOfTheFormAndShowsTheAnswerSo) {
    const struct {
        const char* key;
        ProblemType type;
        int fields;
        const char* shown;
    } cases[] = {
        {"3+4=", ptAdd, 1, "7"},
        {"1.25+2.25=", ptAdd, 1, "3.5"},
        {"10÷3×2=", ptMulDivMix, 1, "\u22486.67"},
        {"□+5=12", ptReverseAdd, 1, "7"},
        {"15÷4=", ptDivide, 2, "3\u2026\u20263"},
        {"16÷4=", ptDivide, 2, "4"},
        {"7.5÷2.5=", ptDivide, 1, "3"},
        {"7", ptDecompose, 2, "3 + 4"},
    };
    // Each row is checked on its own, so one bad row does not hide the others.
    for (const auto& c : cases) {
        // Every row here parses its key with the default "." separator.
        const TDrawnProblem problem = ProblemOf(c.key, c.type);
        // For a divide key, the count differs by whether the operands are whole: 15÷4 and 16÷4 ask
        // for two fields, while 7.5÷2.5 asks for one.
        EXPECT_EQ(practice::AnswerFields(problem), c.fields) << c.key;
        // The shown answer uses "." too. A non-ending value keeps the ≈ sign here, even though
        // CheckAnswer refuses it when typed.
        EXPECT_EQ(practice::RightAnswer(problem, "."), QString::fromUtf8(c.shown)) << c.key;
    }
}

} // namespace
