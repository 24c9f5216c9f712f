/*
 * Tests that each worksheet kind fills its template's numbered table cells from a problem list,
 * page by page, and that the painted pages look right. The Filling fixture loads the problems into
 * the shared data source, sets its range count from PageCount, pins the clock and locale, prepares
 * the chosen worksheet and hands back its prepared pages. Tests then read cell memos by the name
 * TableCell<k>. RenderedSheet paints page 1 at 96 dpi into a Canvas and counts dark pixels in
 * chosen regions. One TWorksheets object serves a whole test, so repeated preparations reuse the
 * same templates, and the smaller-run test depends on that.
 */
#include "worksheets/Worksheets.h"

#include "report/MemoView.h"
#include "report/PagePainter.h"
#include "support/GuiApplication.h"
#include "support/PageCanvas.h"
#include "worksheets/WorksheetTemplates.h"

#include <gtest/gtest.h>

using namespace report;
using namespace worksheets;
using testsupport::Canvas;

namespace {

// Builds count strings of prefix plus index; for example, Problems(3) gives p0, p1 and p2, and a
// count of zero gives an empty list.
QStringList Problems(int count, const char* prefix = "p") {
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString::fromUtf8(prefix) + QString::number(i);
    return list;
}

// Looks up cell k by name and joins its memo lines with newlines. A missing or non-memo object
// records a failure and returns an empty string, so the caller's own check fails instead of
// crashing.
QString CellText(const TReportPage& page, int k) {
    const auto* cell =
        dynamic_cast<const TCustomMemoView*>(page.FindObject(QStringLiteral("TableCell%1").arg(k)));
    EXPECT_NE(cell, nullptr) << k;
    return cell ? cell->Memo.join(QLatin1Char('\n')) : QString();
}

class Filling : public testing::Test {
protected:
    // Prepares `kind` over `problems`, with as many pages as the rule gives.
    const TPreparedPages& Prepare(TWorksheetKind kind, const QStringList& problems) {
        sheets.srdtst1.Fields = problems;
        // The range count is the page count for the kind's capacity, not the problem count; the
        // empty-list test expects this to give one page.
        sheets.srdtst1.RangeEndCount = PageCount(problems.size(), WorksheetCapacity(kind));
        TReport& sheet = sheets.Worksheet(kind);
        // A fixed clock and a Chinese locale make the footer date deterministic; the footer test
        // expects 4 March 2024 in the Chinese long date format.
        sheet.Now = [] { return QDateTime(QDate(2024, 3, 4), QTime(8, 0)); };
        sheet.Locale = QLocale(QLocale::Chinese, QLocale::China);
        sheet.PrepareReport();
        return sheet.PreparedPages();
    }

    TWorksheets sheets;
};

TEST_F(Filling, MapsEntriesToCellsPageByPage) {
    for (const TWorksheetKind kind : {TWorksheetKind::wkJiajian, TWorksheetKind::wkChengchu,
                                      TWorksheetKind::wkFenjie, TWorksheetKind::wkFengkuang}) {
        const int c = WorksheetCapacity(kind);
        // Two full pages plus three entries on a third; for example, with c = 9, n is 21, so page
        // 3 holds p18 to p20 and cells 4 to 9 must be empty.
        const int n = 2 * c + 3;
        const TPreparedPages& pages = Prepare(kind, Problems(n));
        ASSERT_EQ(pages.Count(), 3);
        for (int r = 0; r < 3; ++r) {
            const auto page = pages.Page(r);
            for (int k = 1; k <= c; ++k) {
                // Cell k on page r shows problem r*c + k - 1, or nothing once that index reaches
                // n.
                const int i = r * c + k - 1;
                EXPECT_EQ(CellText(*page, k), i < n ? QStringLiteral("p%1").arg(i) : QString())
                    << WorksheetName(kind).toStdString() << " page " << r << " cell " << k;
            }
        }
    }
}

TEST_F(Filling, ProblemsTooLongForTheirCellsAreShrunkOnTheirPageOnly) {
    // Page 1: a short problem, a long one, a very long one; page 2 short
    // ones only, in the cells that held the long ones on page 1.
    const QString longProblem = QStringLiteral("  -2147483648.1234 ÷ 2147483647.1234 =");
    // With a capacity of 9, twelve problems give two pages, and page 2 cells 2 and 3 (p10, p11)
    // sit where the long problems were on page 1.
    QStringList problems = Problems(9 + 3);
    problems[1] = longProblem;
    problems[2] = longProblem + longProblem + longProblem;
    const TPreparedPages& pages = Prepare(TWorksheetKind::wkChengchu, problems);
    ASSERT_EQ(pages.Count(), 2);
    auto cell = [](const TReportPage& page, int k) {
        return dynamic_cast<const TCustomMemoView*>(
            page.FindObject(QStringLiteral("TableCell%1").arg(k)));
    };
    const auto first = pages.Page(0);
    const auto second = pages.Page(1);
    // What fits keeps the template's font exactly, on either page.
    for (const auto& [page, k] :
         {std::pair{first.get(), 1}, std::pair{second.get(), 2}, std::pair{second.get(), 3}}) {
        // A font change on page 1 must not reach the same cell on page 2.
        EXPECT_EQ(cell(*page, k)->Font.Size, 14) << k;
        EXPECT_EQ(cell(*page, k)->VAlign, TVAlign::vaCenter) << k;
    }
    // The long one is smaller and on one line, still centred.
    const auto* shrunk = cell(*first, 2);
    EXPECT_LT(shrunk->Font.Size, 14);
    EXPECT_GT(shrunk->Font.Size, 6);
    EXPECT_TRUE(shrunk->TextFitsOnOneLine());
    EXPECT_EQ(shrunk->VAlign, TVAlign::vaCenter);
    // The very long one wraps at the smallest size, from the top.
    const auto* wrapped = cell(*first, 3);
    EXPECT_EQ(wrapped->Font.Size, 6);
    EXPECT_FALSE(wrapped->TextFitsOnOneLine());
    EXPECT_EQ(wrapped->VAlign, TVAlign::vaTop);
    // The template itself keeps its font for the next preparation.
    EXPECT_EQ(cell(sheets.chengchu.Page, 2)->Font.Size, 14);
}

TEST_F(Filling, TwentyFiveDecompositionsLeaveOneOnPageTwo) {
    // The capacity is 24, so the 25th problem, p24, is alone on page 2.
    const TPreparedPages& pages = Prepare(TWorksheetKind::wkFenjie, Problems(25));
    ASSERT_EQ(pages.Count(), 2);
    const auto second = pages.Page(1);
    EXPECT_EQ(CellText(*second, 1), QStringLiteral("p24"));
    for (int k = 2; k <= 24; ++k)
        EXPECT_TRUE(CellText(*second, k).isEmpty()) << k;
    // The figures stay on every cell of the page.
    EXPECT_NE(second->FindObject(QStringLiteral("LeftBox24")), nullptr);
}

TEST_F(Filling, NinetyFourTopStudentProblemsLeaveOneOnPageTwo) {
    // The capacity is 93: p92 ends page 1 in cell 93 and p93 starts page 2.
    const TPreparedPages& pages = Prepare(TWorksheetKind::wkFengkuang, Problems(94));
    ASSERT_EQ(pages.Count(), 2);
    EXPECT_EQ(CellText(*pages.Page(0), 93), QStringLiteral("p92"));
    EXPECT_EQ(CellText(*pages.Page(1), 1), QStringLiteral("p93"));
    EXPECT_TRUE(CellText(*pages.Page(1), 2).isEmpty());
}

TEST_F(Filling, NoProblemsGiveOneEmptyPage) {
    const TPreparedPages& pages = Prepare(TWorksheetKind::wkChengchu, {});
    ASSERT_EQ(pages.Count(), 1);
    for (int k = 1; k <= 9; ++k)
        EXPECT_TRUE(CellText(*pages.Page(0), k).isEmpty()) << k;
}

TEST_F(Filling, ASmallerRunLeavesNothingOfTheLargerOne) {
    // A first run of 30 problems fills three pages; the second run of 5 must clear cells 6 to 12
    // that the first run had filled.
    Prepare(TWorksheetKind::wkJiajian, Problems(30, "old"));
    const TPreparedPages& pages = Prepare(TWorksheetKind::wkJiajian, Problems(5, "new"));
    ASSERT_EQ(pages.Count(), 1);
    const auto page = pages.Page(0);
    EXPECT_EQ(CellText(*page, 5), QStringLiteral("new4"));
    for (int k = 6; k <= 12; ++k)
        EXPECT_TRUE(CellText(*page, k).isEmpty()) << k;
}

TEST_F(Filling, OnlyTheObjectNamedExactlyMyTableTriggersTheFilling) {
    sheets.srdtst1.Fields = Problems(3);
    // fenjieBeforePrint is called directly here, so RecNo selects the record it fills from, with
    // the first record at 0.
    sheets.srdtst1.RecNo = 0;
    auto& cell =
        dynamic_cast<TCustomMemoView&>(*sheets.fenjie.FindObject(QStringLiteral("TableCell1")));
    cell.SetText(QStringLiteral("left over"));
    TMemoView impostor;
    // Names that differ only in case or by a suffix, and unrelated names, must leave the cell's
    // text untouched.
    for (const char* name : {"mytable", "MYTABLE", "MyTable1", "Memo1"}) {
        impostor.Name = QString::fromUtf8(name);
        sheets.fenjieBeforePrint(impostor);
        EXPECT_EQ(cell.Memo, QStringList{QStringLiteral("left over")}) << name;
    }
    impostor.Name = QStringLiteral("MyTable");
    sheets.fenjieBeforePrint(impostor);
    EXPECT_EQ(cell.Memo, QStringList{QStringLiteral("p0")});
    // The lowercase name relies on FindObject locating TableCell4; with only three fields, that
    // fourth cell ends up empty.
    EXPECT_TRUE(
        dynamic_cast<TCustomMemoView&>(*sheets.fenjie.FindObject(QStringLiteral("tablecell4")))
            .Memo.isEmpty());
}

TEST_F(Filling, FooterShowsPageOfPagesAndTheLongDate) {
    // Forty-one problems at 9 per page give 5 pages, so page 2's footer reads 2 / 5.
    const TPreparedPages& pages = Prepare(TWorksheetKind::wkChengchu, Problems(41));
    ASSERT_EQ(pages.Count(), 5);
    const auto second = pages.Page(1);
    const auto memo = [&](const char* name) {
        return dynamic_cast<const TCustomMemoView&>(*second->FindObject(QLatin1String(name))).Memo;
    };
    EXPECT_EQ(memo("Memo7"), QStringList{QStringLiteral("2 / 5")});
    EXPECT_EQ(memo("Memo4"), QStringList{QString::fromUtf8("2024年3月4日星期一")});
    const TPreparedPages& single = Prepare(TWorksheetKind::wkChengchu, Problems(9));
    EXPECT_EQ(
        dynamic_cast<const TCustomMemoView&>(*single.Page(0)->FindObject(QStringLiteral("Memo7")))
            .Memo,
        QStringList{QStringLiteral("1 / 1")});
}

// Page 1 of each worksheet as the painter draws it at 96 dpi.
class RenderedSheet : public Filling {
protected:
    Canvas Render(TWorksheetKind kind, const QStringList& problems) {
        const auto page = Prepare(kind, problems).Page(0);
        // Fenjie passes 11 to the Canvas where the other kinds pass 10.
        const double side = kind == TWorksheetKind::wkFenjie ? 11 : 10;
        return Canvas(RenderPage(*page, 96), 1, {}, side, 10);
    }
};

TEST_F(RenderedSheet, JiajianHasGridLinesAndCentredProblems) {
    const Canvas canvas = Render(TWorksheetKind::wkJiajian, Problems(12, "88 + "));
    const double top = 75.5906, column = 239.3700787401575;
    const double problemRow = 30.23622047244095, workingRow = 205.0393700787402;
    // Vertical lines between the columns, all the way down.
    for (const double x : {column, 2 * column})
        EXPECT_GT(canvas.DarkIn(x - 1, top + 40, 2, 900), 890);
    // The line under the first problem row, across the page.
    EXPECT_GT(canvas.DarkIn(10, top + problemRow - 1, 700, 2), 690);
    // Row 1 is centred, row 7 top-aligned: the ink of row 7 starts nearer its top.
    const double row7 = top + 3 * (problemRow + workingRow);
    // Only the first dark row is used; the asserts below stop the test when a row shows no ink
    // before any offsets are compared.
    const auto [row1Ink, row1End] = canvas.DarkRows(5, top + 2, 100, problemRow - 4);
    const auto [row7Ink, row7End] = canvas.DarkRows(5, row7 + 2, 100, problemRow - 4);
    ASSERT_GE(row1Ink, 0);
    ASSERT_GE(row7Ink, 0);
    // A centred row's ink starts about 3 pixels lower within its row than a top-aligned row's,
    // give or take 1.5.
    EXPECT_NEAR((row1Ink - top) - (row7Ink - row7), 3, 1.5);
    // The working cells stay empty.
    EXPECT_EQ(canvas.DarkIn(5, top + problemRow + 2, column - 10, workingRow - 4), 0);
}

TEST_F(RenderedSheet, FengkuangShowsNinetyThreeProblemsWithoutGridLines) {
    const Canvas canvas = Render(TWorksheetKind::wkFengkuang, Problems(93, "7 × "));
    const double top = 77.96073, column = 239.370078740158, row = 30.2362204724409;
    // At x = 0 the strip starts one pixel left of the page, which also covers the left edge.
    for (const double x : {0.0, column, 2 * column})
        EXPECT_EQ(canvas.DarkIn(x - 1, top, 2, 31 * row), 0) << x;
    for (int r = 0; r <= 31; ++r)
        EXPECT_EQ(canvas.DarkIn(120, top + r * row - 0.5, 100, 1), 0) << r;
    for (int r = 0; r < 31; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_GT(canvas.DarkIn(c * column, top + r * row, 100, row), 40) << r << ',' << c;
    // Rows 1 to 6 centre their text, rows 7 to 31 put it at the top.
    const auto inkTop = [&](int r) {
        return canvas.DarkRows(0, top + r * row, 100, row).first - (top + r * row);
    };
    EXPECT_NEAR(inkTop(5) - inkTop(6), 3, 1.5);
    // The rows have fractional heights, so cells start at different whole-pixel offsets, and equal
    // alignment can differ by about one pixel.
    EXPECT_NEAR(inkTop(6), inkTop(30), 1.01); // whole pixels of fractional rows
    EXPECT_NEAR(inkTop(0), inkTop(5), 1.01);
}

TEST_F(RenderedSheet, FenjieDrawsTheFigureUnderEveryNumber) {
    const Canvas canvas = Render(TWorksheetKind::wkFenjie, Problems(24, "4"));
    const double top = 71.81107, column = 177.6377952755906, row = 156.850393700787;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c) {
            const double x = c * column, y = top + r * row;
            const std::string where = std::to_string(r) + "," + std::to_string(c);
            // These offsets are measured from each cell's top-left corner; the strip at x + 84
            // must stay blank between the two legs and boxes.
            EXPECT_GT(canvas.DarkIn(x + 70, y + 2, 40, 20), 20) << where; // the number
            EXPECT_GT(canvas.DarkIn(x + 70, y + 45, 4, 8), 0) << where;   // left leg
            EXPECT_GT(canvas.DarkIn(x + 104, y + 45, 4, 8), 0) << where;  // right leg
            EXPECT_EQ(canvas.DarkIn(x + 84, y + 40, 11, 70), 0)
                << where; // between the legs and boxes
            EXPECT_GT(canvas.DarkIn(x + 40, y + 78, 38, 3), 30) << where;     // left box top
            EXPECT_GT(canvas.DarkIn(x + 100, y + 115.5, 38, 3), 30) << where; // right box bottom
            EXPECT_EQ(canvas.DarkIn(x + 40, y + 82, 38, 30), 0) << where;     // empty boxes
        }
    // The grid: a line between the columns, and the page's outer frame.
    EXPECT_GT(canvas.DarkIn(column - 1, top + 10, 2, 900), 890);
    // A vertical strip near the page's right side checks the outer frame line.
    EXPECT_GT(canvas.DarkIn(709.5, top + 10, 2, 900), 890);
}

} // namespace
