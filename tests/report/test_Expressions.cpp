/*
 * Tests how bracketed expressions in report text are evaluated against a page number, a fixed time
 * and a locale. EvaluateExpressions reports through its out-parameters whether a total-pages
 * placeholder is left over and which expressions failed. FillTotalPages then replaces that
 * placeholder once the page count is known. FormatDateTime's date codes are checked on their own
 * against the same fixed Monday.
 */
#include "report/Expressions.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// Each part of the time differs (9 h, 5 min, 7 s, 8 ms), so the expected strings show which codes
// pad and which do not: "h:n:s.z" gives "9:5:7.8" but "hh:nn:ss.zzz" gives "09:05:07.008".
const QDateTime Monday(QDate(2024, 3, 4), QTime(9, 5, 7, 8));

// The braces fill the context in the order page, time, locale. US English is the default so that
// day and month names come out in English.
TExpressionContext Context(int page, const QLocale& locale = QLocale(QLocale::English,
                                                                     QLocale::UnitedStates)) {
    return {page, Monday, locale};
}

// One input, its expected text, whether "[TotalPages#]" is left for later, and how many failed
// expressions it should report.
struct EvaluateCase {
    const char* text;
    const char* expected;
    bool pending;
    int errors;
};

TEST(Expressions, EvaluatesBracketedExpressionsInText) {
    // Names match in any letter case ("[page#]"), and spaces or parentheses may surround the
    // expression. An unknown name stays as text, adds one error, and does not stop later brackets.
    // An unclosed bracket is left as is with no error. A doubled quote inside a string is one
    // literal quote, so 'of' stays text. A "]" inside quotes does not end the expression, so 'x]y'
    // yields "x]" and then the year "24".
    const EvaluateCase cases[] = {
        {"no brackets", "no brackets", false, 0},
        {"[Page#]", "3", false, 0},
        {"[page#] of [TotalPages#]", "3 of [TotalPages#]", true, 0},
        {"[ (Page#) ]", "3", false, 0},
        {"[(FormatDateTime('yyyy-mm-dd',now))]", "2024-03-04", false, 0},
        {"[FormatDateTime('hh:mm:ss', now)]", "09:05:07", false, 0},
        {"[FormatDateTime('d ''of'' mmmm',date)]", "4 of March", false, 0},
        {"a [Unknown] b [Page#]", "a [Unknown] b 3", false, 1},
        {"[Page# unclosed", "[Page# unclosed", false, 0},
        {"[FormatDateTime('x]y', now)]", "x]24", false, 0},
    };
    for (const auto& c : cases) {
        // Fresh out-parameters for each case, so neither a pending flag nor errors carry over from
        // the previous input.
        bool pending = false;
        QStringList errors;
        EXPECT_EQ(EvaluateExpressions(QString::fromUtf8(c.text), Context(3), pending, errors),
                  QString::fromUtf8(c.expected))
            << c.text;
        EXPECT_EQ(pending, c.pending) << c.text;
        EXPECT_EQ(errors.size(), c.errors) << c.text;
    }
}

// 'dddddd' is the locale's long date: each locale is compared with QLocale's own LongFormat, then
// one literal Chinese result is pinned as well.
TEST(Expressions, LongDateFollowsTheLocale) {
    const QString expr = QStringLiteral("[(FormatDateTime('dddddd',now))]");
    for (const QLocale& locale : {QLocale(QLocale::Chinese, QLocale::China),
                                  QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        bool pending = false;
        QStringList errors;
        EXPECT_EQ(EvaluateExpressions(expr, Context(1, locale), pending, errors),
                  locale.toString(Monday.date(), QLocale::LongFormat));
        EXPECT_TRUE(errors.isEmpty());
    }
    bool pending = false;
    QStringList errors;
    EXPECT_EQ(EvaluateExpressions(expr, Context(1, QLocale(QLocale::Chinese, QLocale::China)),
                                  pending, errors),
              QString::fromUtf8("2024年3月4日星期一"));
}

// Two passes: the first leaves "[TotalPages#]" in the text and sets pending; filling it with 5
// turns "2 / [TotalPages#]" into "2 / 5".
TEST(Expressions, FillsTheNumberOfPagesAfterwards) {
    bool pending = false;
    QStringList errors;
    const QString text =
        EvaluateExpressions(QStringLiteral("[Page#] / [TotalPages#]"), Context(2), pending, errors);
    ASSERT_TRUE(pending);
    EXPECT_EQ(FillTotalPages(text, 5), QStringLiteral("2 / 5"));
}

TEST(Expressions, FormatsDateCodes) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"d/m/yy", "4/3/24"},      {"dd.mm.yyyy", "04.03.2024"},   {"ddd dddd", "Mon Monday"},
        {"mmm mmmm", "Mar March"}, {"h:n:s.z", "9:5:7.8"},         {"hh:nn:ss.zzz", "09:05:07.008"},
        {"h:mm", "9:05"},          {"\"yyyy\" yyyy", "yyyy 2024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), Monday, english),
                  QString::fromUtf8(c.expected))
            << c.format;
    // "ddddd" is the locale's short date format.
    EXPECT_EQ(FormatDateTime(QStringLiteral("ddddd"), Monday, english),
              english.toString(Monday.date(), QLocale::ShortFormat));
}

} // namespace
