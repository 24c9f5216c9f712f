// The class set's answer booklet: keys packed onto as few pages as hold
// them whole, a key longer than a page going on over the next under its
// heading, and every pupil's key complete under their name.
#include "worksheets/AnswerBooklet.h"

#include "report/TableObject.h"
#include "support/GenerateRequest.h"
#include "support/PageText.h"
#include "worksheets/ClassSet.h"
#include "worksheets/WorksheetTemplates.h"

#include <gtest/gtest.h>

using namespace report;
using namespace worksheets;

namespace {

// Each case gives the rows every key needs and the pages expected; in "longer than a page" the
// 70-row key starts a fresh page and is split 30, 30 and 10 rows, and the 2-row key then shares
// that last page.
TEST(AnswerBooklet, KeysArePackedWholeAndALongOneGoesOnOverTheNextPages) {
    // A page has room below its heading for 30 rows of answers under one
    // key's heading, or four keys of 7 rows (20 answers in 3 columns).
    const struct {
        const char* Name;
        std::vector<int> Rows;
        // Each page lists triples of key index, first row and row count, in order.
        std::vector<TBookletPage> Pages;
    } cases[] = {
        {"one short key", {4}, {{{0, 0, 4}}}},
        {"four of 7 rows a page",
         {7, 7, 7, 7, 7},
         {{{0, 0, 7}, {1, 0, 7}, {2, 0, 7}, {3, 0, 7}}, {{4, 0, 7}}}},
        {"a key that would not fit starts a page", {20, 12}, {{{0, 0, 20}}, {{1, 0, 12}}}},
        {"a page's worth", {30}, {{{0, 0, 30}}}},
        {"longer than a page",
         {5, 70, 2},
         {{{0, 0, 5}}, {{1, 0, 30}}, {{1, 30, 30}}, {{1, 60, 10}, {2, 0, 2}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackBooklet(c.Rows), c.Pages) << c.Name;
    // No keys pack to no pages.
    EXPECT_TRUE(PackBooklet({}).empty());
    // Twenty answers over 3 columns need ceil(20/3) = 7 rows, and 22 need 8; five answers in one
    // column take 5 rows.
    EXPECT_EQ(BookletRows(20, {3, 14}), 7);
    EXPECT_EQ(BookletRows(21, {3, 14}), 7);
    EXPECT_EQ(BookletRows(22, {3, 14}), 8);
    EXPECT_EQ(BookletRows(5, {1, 10}), 5);
}

TEST(AnswerBooklet, ThirtyPupilsOfTwentyAnswersFillAFewPagesEachKeyWhole) {
    TClassSetRequest request;
    request.Generate =
        testsupport::Request("1", "100", QStringLiteral("20"), ProblemType::ptMultiply);
    request.Generate.Answers = true;
    for (int k = 1; k <= 30; ++k)
        request.Names << QStringLiteral("学生%1").arg(k);
    // Every code is empty but the fifth pupil's, so only that pupil's heading must carry a code.
    request.Codes = QStringList(30, QString());
    request.Codes[4] = QStringLiteral("K7M2QX");
    request.Seed = 30;
    TClassSetPages pages(request);
    std::vector<QStringList> answers;
    // The callback keeps each pupil's answers in plan order, so answers[k] belongs to pupil k.
    ASSERT_TRUE(pages
                    .Plan([&](const TPupilProblems& pupil) {
                        answers.push_back(pupil.Answers);
                        return true;
                    })
                    .Ok());
    // Booklet pages come after all the sheet pages, so the first booklet page has index sheets.
    const int sheets = 30 * pages.SheetPages();
    // Thirty keys of 7 rows, four to a page, need ceil(30/4) = 8 pages.
    ASSERT_EQ(pages.BookletPages().size(), 8u);
    ASSERT_EQ(pages.Count(), sheets + 8);
    const double footer = TextPlacement(TWorksheetKind::wkFengkuang, "Memo4").Top;
    int pupil = 0;
    for (int b = 0; b < 8; ++b) {
        SCOPED_TRACE(b);
        const auto page = pages.Page(sheets + b);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(testsupport::Text(*page, QStringLiteral("Memo7")),
                  QStringLiteral("%1 / 8").arg(b + 1));
        // Keys on a page are numbered from 1 without gaps, so the loop ends at the first missing
        // one; pupil carries over from page to page, so keys follow class order.
        for (int key = 1; page->FindObject(QStringLiteral("Key%1").arg(key)); ++key, ++pupil) {
            QString heading = QStringLiteral("姓名：学生%1").arg(pupil + 1);
            if (pupil == 4)
                heading += QStringLiteral("　卷号 K7M2QX");
            EXPECT_EQ(testsupport::Text(*page, QStringLiteral("KeyHeading%1").arg(key)), heading);
            const QStringList lines = testsupport::KeyLines(*page, key);
            ASSERT_EQ(lines.size(), 20) << pupil;
            // Each line starts with the problem number, a dot and a space, and ends with a space
            // and that pupil's answer.
            for (int i = 0; i < 20; ++i)
                EXPECT_TRUE(lines[i].startsWith(QStringLiteral("%1. ").arg(i + 1)) &&
                            lines[i].endsWith(QLatin1Char(' ') + answers[pupil][i]))
                    << lines[i].toStdString();
            const TView* table = page->FindObject(QStringLiteral("Key%1").arg(key));
            // No key's table may reach past the top of the footer memo.
            EXPECT_LE(table->Top + table->Height, footer);
        }
    }
    // All 30 keys turned up across the 8 pages.
    EXPECT_EQ(pupil, 30);
}

} // namespace
