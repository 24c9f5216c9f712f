// Larger print: the problems' text grows by the size's scale, the cells with
// it, so a page holds fewer problems, each whole on one line in its cell and
// the grid within the template's; the top-student sheet keeps its density,
// and normal print gives the template back as it was.
#include "worksheets/GenerateJob.h"

#include "report/MemoView.h"
#include "report/TableObject.h"
#include "support/GenerateRequest.h"
#include "worksheets/ObjectNames.h"

#include <gtest/gtest.h>

using namespace worksheets;

namespace {

// Returns null when the object found is not a custom memo view; callers check the result before
// using it.
report::TCustomMemoView* Memo(const report::TView& parent, const QString& name) {
    return dynamic_cast<report::TCustomMemoView*>(parent.FindObject(name));
}

// Casting by reference throws std::bad_cast if the object found is not a table, so this needs a
// sheet that carries its grid.
const report::TTableObject& Grid(const report::TReport& sheet) {
    return dynamic_cast<const report::TTableObject&>(*sheet.FindObject(QLatin1String(GridName)));
}

// One generation run: Type is cast to ProblemType, From and To bound the operands, and
// NormalCapacity is the problems per page at normal print. Larger print must go below it, and a
// later normal print must restore it exactly.
struct TSizeCase {
    const char* Name;
    int Type;
    const char *From, *To;
    DecimalMode Decimals;
    TPrintSize Size;
    bool Numbers;
    int NormalCapacity;
    int MaxColumns; // at most, when the widest problem needs wider cells
};

// The normal capacities match the worksheet rule: type 0 gets the 24-problem decomposition sheet,
// types 1 and 2 the 12-problem sheet, and types 8 and 9 the 9-problem one. The five-digit
// fixed-decimal division case allows only two columns.
const TSizeCase SizeCases[] = {
    {"jiajian large", 1, "1", "100", DecimalMode::None, TPrintSize::psLarge, false, 12, 3},
    {"jiajian xlarge numbered", 2, "1", "100", DecimalMode::None, TPrintSize::psExtraLarge, true,
     12, 3},
    {"chengchu xlarge", 8, "1", "100", DecimalMode::None, TPrintSize::psExtraLarge, false, 9, 3},
    {"chengchu, long decimals", 9, "1000", "99999", DecimalMode::Fixed, TPrintSize::psExtraLarge,
     true, 9, 2},
    {"fenjie large", 0, "1", "20", DecimalMode::None, TPrintSize::psLarge, false, 24, 3},
    {"fenjie xlarge", 0, "1", "20", DecimalMode::None, TPrintSize::psExtraLarge, true, 24, 2},
};

class PrintSize : public testing::Test {
protected:
    // Generates count problems into the fixture's sheets with three fixed decimal places. A failed
    // run records a test failure and returns an empty binding, so the loop over cases goes on.
    TBinding Bind(const TSizeCase& c, int count = 40) {
        TGenerateRequest request = testsupport::Request(c.From, c.To, QString::number(count),
                                                        static_cast<ProblemType>(c.Type));
        request.Decimals = c.Decimals;
        request.FixedPlaces = 3;
        request.Sheet.PrintSize = c.Size;
        request.Sheet.Numbers = c.Numbers;
        // Every type but the decomposition one (0) asks for a teacher's copy.
        request.Sheet.TeacherCopy = c.Type != 0;
        // Every run starts its random source from DeterministicClock(5), as the fresh generation
        // in the last test does, so the two results can be compared object by object.
        TRandomSource random{DeterministicClock(5)};
        const TGenerateResult bound = RunGenerateJob(sheets, request, random, QStringLiteral("."));
        EXPECT_TRUE(bound.Ok());
        return bound.Ok() ? *bound : TBinding{};
    }
    // Shared by every Bind within one test, so each case binds onto the templates that the cases
    // before it left behind.
    TWorksheets sheets;
};

TEST_F(PrintSize, LargerPrintPutsFewerWholeProblemsOnAPageInTheTemplatesRoom) {
    TWorksheets plain;
    for (const TSizeCase& c : SizeCases) {
        SCOPED_TRACE(c.Name);
        const TBinding binding = Bind(c);
        const double scale = PrintSizeRow(c.Size).Scale;
        const report::TReport& sheet = sheets.Worksheet(binding.Worksheet);
        const report::TTableObject& grid = Grid(sheet);
        // plain is never bound, so its grid is the template's normal one for the same kind.
        const report::TTableObject& normal = Grid(plain.Worksheet(binding.Worksheet));
        EXPECT_LT(binding.Capacity, c.NormalCapacity);
        EXPECT_LE(grid.ColumnCount(), c.MaxColumns);
        // With 40 problems, a capacity of 8 would give 40 / 8 = 5 pages, rounded up when there is
        // a remainder; the sheets must report that same count.
        EXPECT_EQ(binding.PageCount, PageCount(40, binding.Capacity));
        EXPECT_EQ(sheets.WorksheetPages(), binding.PageCount);
        // The grid stays in the template's room: no wider, no lower.
        EXPECT_NEAR(grid.Width, normal.Width, 1e-6);
        EXPECT_LE(grid.Top + grid.Height, normal.Top + normal.Height + 1e-6);
        for (int k = 1; k <= binding.Capacity; ++k) {
            SCOPED_TRACE(k);
            const report::TCustomMemoView* cell = Memo(sheet.Page, TableCellName(k));
            ASSERT_NE(cell, nullptr);
            // This is the template's 14-point cell font times the size's scale. The height check
            // turns points into pixels at 96 per inch, so a scale of 1.5 would mean 21 points and
            // a cell at least 28 pixels high.
            EXPECT_DOUBLE_EQ(cell->Font.Size, 14 * scale);
            EXPECT_GE(cell->Height, 14 * scale * 96 / 72);
            const report::TCustomMemoView* number = Memo(*cell, ProblemNumberName(k));
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->Visible, c.Numbers);
            // A decomposition's figure grows with it and stays in its cell.
            for (const char* box : {"LeftBox", "RightBox"})
                if (const auto* figure = Memo(*cell, QLatin1String(box) + QString::number(k))) {
                    // Only decomposition cells hold LeftBox and RightBox memos; in other cells
                    // Memo gives null and these checks are skipped. Each box is 45.35433071 pixels
                    // wide in the template, grows by the scale, and must still lie inside its
                    // cell.
                    EXPECT_NEAR(figure->Width, 45.35433071 * scale, 1e-6);
                    EXPECT_GE(figure->Left, 0);
                    EXPECT_LE(figure->Left + figure->Width, cell->Width);
                    EXPECT_LE(figure->Top + figure->Height, cell->Height);
                }
        }
        // Every problem is whole on one line at the larger size.
        const report::TCustomMemoView* first = Memo(sheet.Page, TableCellName(1));
        // A free memo with the first cell's font measures each generated problem as a single line.
        // The room it must fit is the cell's width less the horizontal gap on both sides and the
        // paragraph gap.
        report::TMemoView probe;
        probe.Font = first->Font;
        for (const QString& problem : sheets.Problems()) {
            probe.Memo = QStringList{problem};
            EXPECT_LE(probe.TextWidth(), first->Width - 2 * first->GapX - first->ParagraphGap)
                << problem.toStdString();
        }
        // The teacher's copy is laid out as the sheet.
        if (binding.TeacherCopy) {
            EXPECT_EQ(Grid(*binding.TeacherCopy).ColumnCount(), grid.ColumnCount());
            EXPECT_EQ(Grid(*binding.TeacherCopy).RowCount(), grid.RowCount());
            EXPECT_EQ(sheets.TeacherData.RangeEndCount, binding.PageCount);
        }
    }
}

// Type 8 with the top-student flag chooses the 93-problem fengkuang sheet. Extra-large print must
// leave its capacity and its 14-point font as they are, so 200 problems take 3 pages: 93 times 2
// is 186, short of 200.
TEST_F(PrintSize, TheTopStudentSheetKeepsItsDensity) {
    TGenerateRequest request =
        testsupport::Request("1", "100", QStringLiteral("200"), static_cast<ProblemType>(8));
    request.TopStudent = true;
    request.Sheet.PrintSize = TPrintSize::psExtraLarge;
    TRandomSource random{DeterministicClock(5)};
    const TGenerateResult bound = RunGenerateJob(sheets, request, random, QStringLiteral("."));
    ASSERT_TRUE(bound.Ok());
    EXPECT_EQ(bound->Worksheet, TWorksheetKind::wkFengkuang);
    EXPECT_EQ(bound->Capacity, 93);
    EXPECT_EQ(bound->PageCount, 3);
    EXPECT_DOUBLE_EQ(
        Memo(sheets.Worksheet(TWorksheetKind::wkFengkuang).Page, TableCellName(1))->Font.Size, 14);
}

// The objects of two trees, side by side: same kind, name, place and fields.
void ExpectSameTree(const report::TView& a, const report::TView& b) {
    // ASSERT_EQ returns only from this call, so a level whose object counts differ is left
    // uncompared while the caller's loop goes on.
    ASSERT_EQ(a.Objects().size(), b.Objects().size()) << a.Name.toStdString();
    for (std::size_t i = 0; i < a.Objects().size(); ++i) {
        const report::TView& x = *a.Objects()[i];
        const report::TView& y = *b.Objects()[i];
        EXPECT_TRUE(x.SameFields(y, true)) << x.Name.toStdString();
        EXPECT_EQ(x.Name, y.Name);
        EXPECT_EQ(QRectF(x.Left, x.Top, x.Width, x.Height),
                  QRectF(y.Left, y.Top, y.Width, y.Height))
            << x.Name.toStdString();
        // Recurses depth first, so children are compared in the same order as their parents.
        ExpectSameTree(x, y);
    }
}

// Binds each case at its larger size and then at normal size on the same sheets, then compares the
// result with sheets that only ever saw normal print.
TEST_F(PrintSize, NormalPrintAfterALargerOneGivesTheTemplateBack) {
    for (const TSizeCase& c : SizeCases) {
        SCOPED_TRACE(c.Name);
        // The binding is discarded; only what the larger print leaves in sheets matters here.
        Bind(c);
        TSizeCase normal = c;
        normal.Size = TPrintSize::psNormal;
        const TBinding binding = Bind(normal);
        EXPECT_EQ(binding.Capacity, c.NormalCapacity);
        // Bound the same way in sheets that never had a larger print.
        TWorksheets fresh;
        // This is the request Bind builds, except that PrintSize is left as Request sets it.
        TGenerateRequest request = testsupport::Request(c.From, c.To, QStringLiteral("40"),
                                                        static_cast<ProblemType>(c.Type));
        request.Decimals = c.Decimals;
        request.FixedPlaces = 3;
        request.Sheet.Numbers = c.Numbers;
        request.Sheet.TeacherCopy = c.Type != 0;
        TRandomSource random{DeterministicClock(5)};
        ASSERT_TRUE(RunGenerateJob(fresh, request, random, QStringLiteral(".")).Ok());
        ExpectSameTree(sheets.Worksheet(binding.Worksheet).Page,
                       fresh.Worksheet(binding.Worksheet).Page);
        ExpectSameTree(sheets.TeacherCopy(binding.Worksheet).Page,
                       fresh.TeacherCopy(binding.Worksheet).Page);
    }
}

} // namespace
