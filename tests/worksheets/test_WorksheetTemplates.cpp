/*
 * Builds each worksheet template into a fresh report and checks it object by object: the A4 page
 * and its margins, the header and footer memos, the grid of cells, the problem-cell names, and the
 * number and code objects that wait hidden. The parameterised fixture runs every check once for
 * each kind in Kinds. Per-kind expectations sit in arrays indexed by the kind's enum value. The
 * TemplateGrid tests then pin the cell layout of single kinds: cell order, row heights, alignment
 * and the decomposition figure. Coordinates are pixels at 96 per inch, so 10 mm is 37.7953.
 */
#include "worksheets/WorksheetTemplates.h"

#include "report/LineView.h"
#include "report/MemoView.h"
#include "report/TableObject.h"

#include <gtest/gtest.h>

using namespace report;
using namespace worksheets;

namespace {

constexpr TWorksheetKind Kinds[] = {TWorksheetKind::wkJiajian, TWorksheetKind::wkChengchu,
                                    TWorksheetKind::wkFenjie, TWorksheetKind::wkFengkuang};

// SetUp builds the parameter's template into report before each test.
class Template : public testing::TestWithParam<TWorksheetKind> {
protected:
    void SetUp() override { BuildWorksheet(GetParam(), report); }
    // The per-kind arrays in the tests are indexed by this enum value.
    int Sheet() const { return static_cast<int>(GetParam()); }
    // A missing memo records a failure and yields a static empty TMemoView, so the remaining
    // checks read its defaults rather than a null reference.
    const TCustomMemoView& Memo(const char* name) const {
        auto* memo = dynamic_cast<const TCustomMemoView*>(report.FindObject(QLatin1String(name)));
        EXPECT_NE(memo, nullptr) << name;
        static const TMemoView none;
        return memo ? *memo : none;
    }
    const TTableObject& Table() const {
        return dynamic_cast<const TTableObject&>(*report.FindObject(QStringLiteral("MyTable")));
    }
    TReport report;
};

// Names each instance after its kind's WorksheetName.
INSTANTIATE_TEST_SUITE_P(Worksheets, Template, testing::ValuesIn(Kinds),
                         [](const auto& info) { return WorksheetName(info.param).toStdString(); });

TEST_P(Template, HasTheA4PageAndItsMargins) {
    const TReportPage& page = report.Page;
    EXPECT_EQ(page.PaperWidth, 210);
    EXPECT_EQ(page.PaperHeight, 297);
    EXPECT_EQ(page.Orientation, TPrinterOrientation::poPortrait);
    // The decomposition sheet has 11 mm side margins; the others have 10 mm.
    const double side = GetParam() == TWorksheetKind::wkFenjie ? 11 : 10;
    EXPECT_EQ(page.LeftMargin, side);
    EXPECT_EQ(page.RightMargin, side);
    EXPECT_EQ(page.TopMargin, 10);
    EXPECT_EQ(page.BottomMargin, 10);
    // 297 mm less the two 10 mm margins is 277 mm, and 277 × 3.7795 pixels per mm is 1046.93.
    EXPECT_NEAR(page.PrintableHeight(), 1046.93, 0.01);
    EXPECT_EQ(report.Name,
              QString::fromUtf8(GetParam() == TWorksheetKind::wkFenjie ? "数的分解" : "小学数学"));
}

TEST_P(Template, PlacesHeaderAndFooterObjects) {
    // Every kind keeps its heading 37.7953 (10 mm) above its title and its footer 982.6778 below
    // the title. For the decomposition sheet these are -3.77953, 34.01577 and 1016.69357.
    const double titleTop[] = {37.7953, 37.7953, 34.01577, 40.16543};
    const double footerTop[] = {1020.4731, 1020.4731, 1016.69357, 1022.84323};
    const double headingTop[] = {0, 0, -3.77953, 2.37013};
    const TCustomMemoView& heading = Memo("Memo1");
    EXPECT_EQ(heading.Memo, QStringList{QString::fromUtf8("数学作业练习")});
    EXPECT_EQ(heading.Top, headingTop[Sheet()]);
    EXPECT_EQ(heading.Font.Size, 18);
    EXPECT_TRUE(heading.CenterHorizontally && heading.AutoWidth);
    // The heading is centred on the printable width, so its middle must sit at half that width.
    EXPECT_NEAR(heading.Left + heading.Width / 2, report.Page.PrintableWidth() / 2, 1e-3);

    const TCustomMemoView& title = Memo("Title");
    // Looking up "Title" finds the decomposition sheet's object named "title", so this check pins
    // the spelling each template uses.
    EXPECT_EQ(title.Name,
              QLatin1String(GetParam() == TWorksheetKind::wkFenjie ? "title" : "Title"));
    EXPECT_EQ(title.Top, titleTop[Sheet()]);
    EXPECT_EQ(title.Left, 0);
    EXPECT_EQ(title.Width, 264.5671);
    EXPECT_EQ(Memo("Memo5").Top, titleTop[Sheet()]);
    EXPECT_EQ(Memo("Memo6").Memo, QStringList{QString::fromUtf8("评分：")});
    EXPECT_NEAR(Memo("Memo6").Left, 570.709, 1e-3);

    const TCustomMemoView& date = Memo("Memo4");
    EXPECT_EQ(date.Top, footerTop[Sheet()]);
    EXPECT_EQ(date.HAlign, THAlign::haRight);
    // The date's right edge is 718.11 pixels, which is 190 mm.
    EXPECT_NEAR(date.Left + date.Width, 718.11, 0.01);
    // The date and page number hold report expressions as text; they are checked as written, not
    // as printed.
    EXPECT_EQ(date.Memo, QStringList{QStringLiteral("[(FormatDateTime('dddddd',now))]")});
    const TCustomMemoView& pageNumber = Memo("Memo7");
    EXPECT_EQ(pageNumber.Memo, QStringList{QStringLiteral("[Page#] / [TotalPages#]")});
    EXPECT_EQ(pageNumber.Font.Size, 10);
    EXPECT_EQ(pageNumber.HAlign, THAlign::haCenter);
    EXPECT_EQ(pageNumber.VAlign, TVAlign::vaCenter);
    EXPECT_NEAR(pageNumber.Left + pageNumber.Width / 2, report.Page.PrintableWidth() / 2, 1e-3);
    EXPECT_EQ(Memo("Memo3").Width, 128.50402);

    // Defaults of every text object.
    for (const char* name : {"Memo1", "Title", "Memo5", "Memo6", "Memo3", "Memo4", "Memo7"}) {
        const TCustomMemoView& memo = Memo(name);
        EXPECT_EQ(memo.Font.Name, QStringLiteral("Arial")) << name;
        EXPECT_TRUE(memo.WordWrap && memo.Clipped) << name;
        EXPECT_EQ(memo.GapX, 2) << name;
        EXPECT_EQ(memo.GapY, 1) << name;
        EXPECT_EQ(memo.LineSpacing, 2) << name;
        EXPECT_EQ(memo.FillColor, clNone) << name;
        EXPECT_EQ(memo.Frame.Typ, 0u) << name;
    }
}

TEST_P(Template, GridFillsThePrintableWidthAndEndsAboveTheFooter) {
    const TTableObject& table = Table();
    // The grid starts 37.7953 (10 mm) below each kind's title; for the decomposition sheet,
    // 34.01577 + 37.7953 = 71.81107.
    const double top[] = {75.5906, 75.5906, 71.81107, 77.96073};
    const double bottom[] = {1016.69, 1016.69, 1012.91, 1015.28};
    const int columns[] = {3, 3, 4, 3};
    // Rows times columns gives the cell count: 8 by 3 is 24 cells for the 12-problem sheet, and 31
    // by 3 is 93 for the fengkuang sheet.
    const int rows[] = {8, 6, 6, 31};
    EXPECT_EQ(table.Top, top[Sheet()]);
    EXPECT_EQ(table.Left, 0);
    EXPECT_EQ(table.ColumnCount(), columns[Sheet()]);
    EXPECT_EQ(table.RowCount(), rows[Sheet()]);
    EXPECT_NEAR(table.Width, report.Page.PrintableWidth(), 0.01);
    EXPECT_NEAR(table.Top + table.Height, bottom[Sheet()], 0.01);
    EXPECT_LT(table.Top + table.Height, Memo("Memo3").Top);
    for (int row = 0; row < table.RowCount(); ++row)
        for (int column = 0; column < table.ColumnCount(); ++column) {
            const TTableCell& cell = *table.Cell(column, row);
            EXPECT_EQ(cell.Font.Size, 14);
            EXPECT_EQ(cell.Frame.Typ, ftAll);
        }
}

TEST_P(Template, EveryProblemCellExistsOnce) {
    // Problem cells are named TableCell1 up to the capacity. After that, every object of the table
    // must have its own name.
    const int capacity = WorksheetCapacity(GetParam());
    for (int k = 1; k <= capacity; ++k) {
        const TView* cell = report.FindObject(QStringLiteral("TableCell%1").arg(k));
        ASSERT_NE(cell, nullptr) << k;
        EXPECT_EQ(cell->ClassName(), QStringLiteral("TTableCell"));
    }
    QStringList names;
    for (const auto& cell : Table().Objects())
        names << cell->Name;
    names.removeDuplicates();
    EXPECT_EQ(names.size(), static_cast<qsizetype>(Table().Objects().size()));
}

// The objects the sheet options show: a number in the corner of every
// problem cell (and of no working cell), and the code on the footer's line
// ending where the page number's box begins; all hidden by default.
TEST_P(Template, NumbersAndCodeWaitHiddenInTheirPlaces) {
    const int capacity = WorksheetCapacity(GetParam());
    for (const auto& cell : Table().Objects()) {
        // mid(9) drops the nine letters of "TableCell", leaving the cell's number. Cells numbered
        // above the capacity must have no Number object.
        const int k = cell->Name.mid(9).toInt();
        const TView* number = cell->FindObject(QStringLiteral("Number%1").arg(k));
        ASSERT_EQ(number != nullptr, k <= capacity) << k;
        if (!number)
            continue;
        EXPECT_FALSE(number->Visible) << k;
        EXPECT_EQ(number->Left, 0);
        EXPECT_EQ(number->Top, 0);
        // The number sits in the top-left corner, less than half the cell's height, in a font
        // smaller than the cell's 14 points.
        EXPECT_LT(number->Height, cell->Height / 2);
        EXPECT_LT(static_cast<const TCustomMemoView*>(number)->Font.Size, 14);
    }
    const TCustomMemoView& code = Memo("SheetCode");
    const TCustomMemoView& pageNumber = Memo("Memo7");
    EXPECT_FALSE(code.Visible);
    EXPECT_TRUE(code.Memo.isEmpty());
    EXPECT_EQ(code.Top, pageNumber.Top);
    EXPECT_EQ(code.Height, pageNumber.Height);
    EXPECT_EQ(code.Font.Size, pageNumber.Font.Size);
    EXPECT_EQ(code.HAlign, THAlign::haRight);
    // The code's right edge meets the left edge of the page number's box, and the code begins
    // right of Memo3's right edge.
    EXPECT_NEAR(code.Left + code.Width, pageNumber.Left, 1e-9);
    EXPECT_GT(code.Left, Memo("Memo3").Left + Memo("Memo3").Width);
}

TEST(TemplateGrid, JiajianAlternatesProblemAndWorkingRows) {
    TReport report;
    BuildWorksheet(TWorksheetKind::wkJiajian, report);
    const auto& table =
        dynamic_cast<const TTableObject&>(*report.FindObject(QStringLiteral("MyTable")));
    // Row r holds the cells named firstCells[r], +1 and +2. Problem rows alternate with working
    // rows, so row 2 holds TableCell4 to 6 and row 1 holds TableCell30 to 32.
    const int firstCells[] = {1, 30, 4, 13, 7, 16, 10, 22};
    for (int row = 0; row < 8; ++row) {
        // Even rows are 30.24 pixels high (8 mm) and odd rows 205.04. Three 239.37-pixel columns
        // add up to the 718.11 printable width.
        EXPECT_EQ(table.RowHeights[row], row % 2 == 0 ? 30.23622047244095 : 205.0393700787402);
        for (int column = 0; column < 3; ++column) {
            const TTableCell& cell = *table.Cell(column, row);
            EXPECT_EQ(cell.Name, QStringLiteral("TableCell%1").arg(firstCells[row] + column));
            EXPECT_EQ(cell.Width, 239.3700787401575);
            EXPECT_EQ(cell.HAlign, THAlign::haLeft);
            // Rows 0 to 5 centre their text vertically, and rows 6 and 7 align it to the top.
            EXPECT_EQ(cell.VAlign, row < 6 ? TVAlign::vaCenter : TVAlign::vaTop) << row;
        }
    }
    // Problems 10 to 12 sit at the top of row 7.
    EXPECT_EQ(dynamic_cast<TTableCell*>(report.FindObject(QStringLiteral("TableCell11")))->VAlign,
              TVAlign::vaTop);
}

TEST(TemplateGrid, ChengchuAndFengkuangCells) {
    TReport chengchu, fengkuang;
    BuildWorksheet(TWorksheetKind::wkChengchu, chengchu);
    BuildWorksheet(TWorksheetKind::wkFengkuang, fengkuang);
    const auto& table =
        dynamic_cast<const TTableObject&>(*chengchu.FindObject(QStringLiteral("MyTable")));
    // Cell(0,1) is TableCell10 and Cell(2,4) is TableCell9, so this grid is not numbered row by
    // row. Its row 5 is 283.46 pixels high, which is 75 mm.
    EXPECT_EQ(table.Cell(0, 1)->Name, QStringLiteral("TableCell10"));
    EXPECT_EQ(table.Cell(2, 4)->Name, QStringLiteral("TableCell9"));
    EXPECT_EQ(table.RowHeights[5], 283.4645669291339);
    EXPECT_EQ(table.Cell(1, 5)->VAlign, TVAlign::vaCenter);

    const auto& grid =
        dynamic_cast<const TTableObject&>(*fengkuang.FindObject(QStringLiteral("MyTable")));
    // Here numbering does run row by row: column 2 of row 30 is 30 × 3 + 2 + 1 = 93, the capacity.
    EXPECT_EQ(grid.Cell(2, 30)->Name, QStringLiteral("TableCell93"));
    EXPECT_EQ(grid.Cell(0, 5)->VAlign, TVAlign::vaCenter);
    EXPECT_EQ(grid.Cell(0, 6)->VAlign, TVAlign::vaTop);
    // Frame sides are set, but without a colour.
    EXPECT_EQ(grid.Cell(1, 1)->Frame.Typ, ftAll);
    EXPECT_EQ(grid.Cell(1, 1)->Frame.LeftLine.Color, clNone);
    EXPECT_EQ(grid.Cell(1, 1)->Frame.BottomLine.Color, clNone);
}

TEST(TemplateGrid, FenjieCellsCarryTheDecompositionFigure) {
    TReport report;
    BuildWorksheet(TWorksheetKind::wkFenjie, report);
    const auto& table =
        dynamic_cast<const TTableObject&>(*report.FindObject(QStringLiteral("MyTable")));
    for (const auto& cell : table.Objects()) {
        // The figure, and the problem's number (hidden until asked for).
        ASSERT_EQ(cell->Objects().size(), 5u) << cell->Name.toStdString();
        EXPECT_EQ(static_cast<const TTableCell&>(*cell).HAlign, THAlign::haCenter);
        EXPECT_EQ(static_cast<const TTableCell&>(*cell).VAlign, TVAlign::vaTop);
    }
    // Each spot gives one cell's line lefts x1 and x2 and their top y, plus the box lefts b1 and
    // b2 and their top yb; the values differ slightly from cell to cell.
    const struct {
        int column, row;
        double x1, x2, y, b1, b2, yb;
    } spots[] = {
        {0, 0, 81.5906, 97.48825, 31.57483, 36.5, 97.51181102, 79.37015441},
        {0, 3, 81.5906, 97.48825, 31.7480315, 36.66141732, 97.51181102, 79.37007874},
        {1, 1, 81.26001094, 97.15766094, 31.1261063, 36.5, 97.51181102, 79.54326071},
        {2, 0, 81.37013, 97.26778, 31.57485441, 36.5, 97.45669291, 79.37015441},
        {3, 0, 81.26024283, 97.15789283, 31.13391441, 36.5, 97.42913385, 79.37015441},
        {3, 5, 81.26024283, 97.15789283, 31.936961496065, 36.5, 97.42913385, 79.37007874},
    };
    for (const auto& s : spots) {
        const TTableCell& cell = *table.Cell(s.column, s.row);
        const auto& objects = cell.Objects();
        const auto* left = dynamic_cast<const TLineView*>(objects[0].get());
        const auto* right = dynamic_cast<const TLineView*>(objects[1].get());
        const auto* leftBox = dynamic_cast<const TMemoView*>(objects[2].get());
        const auto* rightBox = dynamic_cast<const TMemoView*>(objects[3].get());
        ASSERT_TRUE(left && right && leftBox && rightBox);
        const std::string where = std::to_string(s.column) + "," + std::to_string(s.row);
        EXPECT_EQ(left->Left, s.x1) << where;
        EXPECT_EQ(left->Top, s.y) << where;
        // The left line has a negative width of 18.89765 (5 mm), so it slopes against the right
        // line, which has the same size with a positive width. The boxes are 12 by 10 mm and start
        // empty.
        EXPECT_EQ(left->Width, -18.89765) << where;
        EXPECT_EQ(left->Height, 37.7953) << where;
        EXPECT_EQ(right->Left, s.x2) << where;
        EXPECT_EQ(right->Width, 18.89765) << where;
        EXPECT_EQ(leftBox->Left, s.b1) << where;
        EXPECT_EQ(rightBox->Left, s.b2) << where;
        EXPECT_EQ(leftBox->Top, s.yb) << where;
        EXPECT_EQ(rightBox->Width, 45.35433071) << where;
        EXPECT_EQ(rightBox->Height, 37.79527559) << where;
        EXPECT_EQ(leftBox->Frame.Typ, ftAll) << where;
        EXPECT_TRUE(leftBox->Memo.isEmpty()) << where;
        EXPECT_EQ(left->Frame.TopLine.Color, clBlack) << where;
        EXPECT_EQ(left->Frame.Width, 1) << where;
    }
    // A4's 210 mm less two 11 mm margins leaves 188 mm, which is 710.55 pixels.
    EXPECT_NEAR(table.Width, 710.55, 0.01);
}

} // namespace
