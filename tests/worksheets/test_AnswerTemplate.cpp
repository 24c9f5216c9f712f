// The answer key as the generate job makes it: answer pages after the
// worksheet pages, every line in order, every line inside its cell.
#include "support/GenerateRequest.h"
#include "support/PageText.h"
#include "worksheets/AnswerTemplate.h"

#include "report/MemoView.h"
#include "report/TableObject.h"
#include "support/GuiApplication.h"
#include "worksheets/GenerateJob.h"
#include "worksheets/WorksheetTemplates.h"

#include <gtest/gtest.h>

#include <limits>

using namespace report;
using namespace worksheets;

namespace {

// The fixture's members last through each test, so every Generate call replaces the problems and
// answers in sheets and replaces result, which AnswerLines reads.
class AnswerKey : public testing::Test {
protected:
    // Generates and prepares; the worksheet with its answer pages.
    const TPreparedPages& Generate(ProblemType type, int count, bool topStudent = false,
                                   const char* from = "1", const char* to = "100",
                                   DecimalMode decimals = DecimalMode::None, int places = 2) {
        // The range and count go in as texts, as a user would type them; the other settings are
        // set on the request below.
        TGenerateRequest request = testsupport::Request(from, to, QString::number(count), type);
        request.TopStudent = topStudent;
        request.Decimals = decimals;
        // FixedPlaces and MaxPlaces both take places, so the same number of places applies
        // whichever DecimalMode the case picks.
        request.FixedPlaces = request.MaxPlaces = places;
        request.Answers = true;
        // result is kept in the fixture because AnswerLines needs its PageCount to find where the
        // answer pages begin.
        result = RunGenerateJob(sheets, request, random, QStringLiteral("."));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(result.Ok()) << result.Error().Message;
        TReport& sheet = sheets.Worksheet(result->Worksheet);
        // A fixed clock keeps any date the sheet prints the same from run to run.
        sheet.Now = [] { return QDateTime(QDate(2024, 3, 4), QTime(8, 0)); };
        sheet.PrepareReport();
        // The prepared pages are the worksheet's pages followed by the answer pages chained after
        // it; they belong to the sheet and are replaced by the next Generate.
        return sheet.PreparedPages();
    }

    // The texts of the filled answer cells of every answer page, in order.
    QStringList AnswerLines(const TPreparedPages& pages) {
        QStringList lines;
        // Answer pages start right after the worksheet's pages, at index PageCount; with 1
        // worksheet page and 1 answer page, only index 1 is read.
        for (int i = result->PageCount; i < pages.Count(); ++i) {
            const auto page = pages.Page(i);
            const auto* table =
                dynamic_cast<const TTableObject*>(page->FindObject(QStringLiteral("MyTable")));
            for (int row = 0; row < table->RowCount(); ++row)
                for (int column = 0; column < table->ColumnCount(); ++column) {
                    const TTableCell& cell = *table->Cell(column, row);
                    // The cells after the last answer on the last page stay empty and are skipped,
                    // so the list holds one entry per problem.
                    if (cell.Memo.isEmpty())
                        continue;
                    // Each line must fit in the cell's width less the horizontal gap on both
                    // sides; on failure, the message shows the line that overflowed.
                    EXPECT_LE(cell.TextWidth(), cell.Width - 2 * cell.GapX)
                        << cell.Memo.join(QString()).toStdString();
                    // A cell's Memo may hold several strings, and they are joined with nothing
                    // between them.
                    lines << cell.Memo.join(QString());
                }
        }
        return lines;
    }

    TWorksheets sheets;
    // A fixed seed makes the drawn problems repeat on every run.
    TRandomSource random{DeterministicClock(11)};
    TGenerateResult result;
};

// Problems, worksheet pages and answer pages for the counts around a page's
// end; the footer counts every page.
TEST_F(AnswerKey, PagesFollowTheWorksheetNumberedOn) {
    // The top-student sheet holds 93 problems a page, so 94 problems need two pages, and 1000 need
    // 11 because 10 pages hold 930. The plain add sheet holds 12, so 1000 need 84. The answer
    // pages for 1000 are 11 either way, and even 0 problems give one page of each.
    const struct {
        int count;
        bool topStudent;
        int worksheetPages, answerPages;
    } cases[] = {{1, true, 1, 1},      {93, true, 1, 1},      {94, true, 2, 2},
                 {1000, true, 11, 11}, {1000, false, 84, 11}, {0, false, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const TPreparedPages& pages = Generate(ProblemType::ptAdd, c.count, c.topStudent);
        EXPECT_EQ(result->PageCount, c.worksheetPages);
        EXPECT_EQ(result->AnswerPageCount, c.answerPages);
        const int total = c.worksheetPages + c.answerPages;
        // ASSERT stops the case before it indexes pages that are not there.
        ASSERT_EQ(pages.Count(), total);
        const auto last = pages.Page(total - 1);
        // The sheet and the answer pages number their own pages.
        EXPECT_EQ(testsupport::Text(*last, QStringLiteral("Memo7")),
                  QStringLiteral("%1 / %1").arg(c.answerPages));
        // The worksheet's last page shows its own total, not the combined one.
        const auto lastOfSheet = pages.Page(c.worksheetPages - 1);
        EXPECT_EQ(testsupport::Text(*lastOfSheet, QStringLiteral("Memo7")),
                  QStringLiteral("%1 / %1").arg(c.worksheetPages));
        const auto firstAnswers = pages.Page(c.worksheetPages);
        EXPECT_EQ(testsupport::Text(*firstAnswers, QStringLiteral("Title")),
                  QStringLiteral("参考答案"));
        // The answer page's subtitle repeats the worksheet's title, which differs between the
        // top-student and plain add sheets.
        EXPECT_EQ(testsupport::Text(*firstAnswers, QStringLiteral("Subtitle")),
                  c.topStudent ? QStringLiteral("加法运算") : QStringLiteral("加法列竖式计算"));
        EXPECT_EQ(testsupport::Text(*firstAnswers, QStringLiteral("Memo7")),
                  QStringLiteral("1 / %1").arg(c.answerPages));

        const QStringList lines = AnswerLines(pages);
        ASSERT_EQ(lines.size(), c.count);
        for (int i = 0; i < c.count; ++i) {
            // Each answer line is its number, the problem without its padding, and the answer, in
            // the order the problems were drawn.
            const QString problem = sheets.Problems()[i].trimmed();
            EXPECT_EQ(lines[i],
                      QStringLiteral("%1. %2 %3").arg(i + 1).arg(problem, sheets.Answers[i]));
        }
    }
}

// Short lines stand three to a row, longer ones two or one; the longest
// (15 places over the whole 32-bit range) get one column and a font small
// enough to fit; every line stays inside its cell either way.
TEST_F(AnswerKey, ColumnsAndFontFitTheWidestLine) {
    // The 32-bit limits become texts for from and to; the byte arrays must outlive cases, which
    // points into them.
    constexpr auto Int32Min = std::numeric_limits<std::int32_t>::min();
    constexpr auto Int32Max = std::numeric_limits<std::int32_t>::max();
    const QByteArray from = QByteArray::number(Int32Min), to = QByteArray::number(Int32Max);
    const struct {
        ProblemType type;
        const char *from, *to;
        DecimalMode decimals;
        int places;
        int columns;
        bool smallerFont;
    } cases[] = {
        {ProblemType::ptMultiply, "1", "100", DecimalMode::None, 2, 3, false},
        {ProblemType::ptReverseSubtract, "1", "100", DecimalMode::Fixed, 2, 2, false},
        {ProblemType::ptFourOpMix, "1", "1000", DecimalMode::Fixed, 3, 1, false},
        {ProblemType::ptDivide, from.constData(), to.constData(), DecimalMode::Fixed, 6, 1, false},
        {ProblemType::ptMultiply, from.constData(), to.constData(), DecimalMode::Fixed, 15, 1,
         true},
    };
    // Each case draws 120 problems on the top-student sheet. The wider a line can get, the fewer
    // columns there are, from 3 down to 1, and the 15-place products also need a smaller font.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const TPreparedPages& pages =
            Generate(c.type, 120, true, c.from, c.to, c.decimals, c.places);
        EXPECT_EQ(AnswerLines(pages).size(), 120);
        const auto page = pages.Page(result->PageCount);
        const auto* table =
            dynamic_cast<const TTableObject*>(page->FindObject(QStringLiteral("MyTable")));
        EXPECT_EQ(table->ColumnCount(), c.columns);
        // The first cell's font size is taken for the table's, and a size below 14 counts as
        // smaller.
        EXPECT_EQ(table->Cell(0, 0)->Font.Size < 14, c.smallerFont);
    }
}

TEST_F(AnswerKey, IsNotMadeForDecompositionOrWhenOff) {
    // Decomposition draws numbers with no answers: 30 numbers at 24 a page make 2 pages, with no
    // answer pages after them.
    const TPreparedPages& pages = Generate(ProblemType::ptDecompose, 30);
    EXPECT_EQ(result->AnswerPageCount, 0);
    EXPECT_EQ(pages.Count(), 2);
    EXPECT_TRUE(sheets.Answers.isEmpty());

    // This run chains an answer sheet after the add worksheet, and the rerun without answers below
    // must undo that.
    Generate(ProblemType::ptAdd, 30);
    const TGenerateRequest request =
        testsupport::Request("1", "100", QStringLiteral("30"), ProblemType::ptAdd);
    ASSERT_TRUE(RunGenerateJob(sheets, request, random, QStringLiteral(".")).Ok());
    TReport& sheet = sheets.Worksheet(TWorksheetKind::wkJiajian);
    // The rerun unlinks the answer sheet and clears Answers, so preparing gives only the 3
    // worksheet pages that 30 problems at 12 a page need.
    EXPECT_EQ(sheet.Next, nullptr);
    sheet.PrepareReport();
    EXPECT_EQ(sheet.PreparedPages().Count(), 3);
    EXPECT_TRUE(sheets.Answers.isEmpty());
}

// The answer page stands as the top-student sheet does: the same page,
// heading, title and footer places, the grid at its top with its row
// height across the printable width, and the worksheet's title from the
// name field to the right margin.
TEST(AnswerSheet, IsLaidOutAsTheTopStudentSheet) {
    TReport model;
    BuildWorksheet(TWorksheetKind::wkFengkuang, model);
    // Returns the object's rectangle, or an empty one once the EXPECT has recorded it as missing,
    // so the comparisons below still run.
    const auto place = [](const TReport& report, const char* name) {
        const TView* view = report.FindObject(QLatin1String(name));
        EXPECT_NE(view, nullptr) << name;
        return view ? QRectF(view->Left, view->Top, view->Width, view->Height) : QRectF();
    };
    const auto* modelGrid =
        dynamic_cast<const TTableObject*>(model.FindObject(QStringLiteral("MyTable")));
    ASSERT_NE(modelGrid, nullptr);
    // Every column count the answer sheet supports is checked, from 1 up to MaxAnswerColumns.
    for (int columns = 1; columns <= MaxAnswerColumns; ++columns) {
        SCOPED_TRACE(columns);
        TReport answers;
        BuildAnswerSheet(columns, answers);
        EXPECT_EQ(answers.Name, model.Name);
        EXPECT_EQ(answers.Page.PaperWidth, model.Page.PaperWidth);
        EXPECT_EQ(answers.Page.PaperHeight, model.Page.PaperHeight);
        EXPECT_EQ(answers.Page.LeftMargin, model.Page.LeftMargin);
        EXPECT_EQ(answers.Page.TopMargin, model.Page.TopMargin);
        // The heading, title, Memo4 and footer sit exactly where the model has them.
        for (const char* name : {"Memo1", "Title", "Memo4", "Memo7"})
            EXPECT_EQ(place(answers, name), place(model, name)) << name;
        // The subtitle takes the top-left corner and height of the model's name field, Memo5, but
        // reaches across to the printable width.
        const QRectF field = place(model, "Memo5");
        const QRectF subtitle = place(answers, "Subtitle");
        EXPECT_EQ(subtitle.topLeft(), field.topLeft());
        EXPECT_EQ(subtitle.height(), field.height());
        EXPECT_NEAR(subtitle.right(), answers.Page.PrintableWidth(), 1e-9);

        const auto* grid =
            dynamic_cast<const TTableObject*>(answers.FindObject(QStringLiteral("MyTable")));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->Top, modelGrid->Top);
        EXPECT_EQ(grid->RowHeights[0], modelGrid->RowHeights[0]);
        EXPECT_NEAR(grid->Width, answers.Page.PrintableWidth(), 1e-9);
        // AnswerTextWidth gives the room inside a cell: its width less the gap on each side, the
        // same bound AnswerLines checks lines against.
        EXPECT_NEAR(AnswerTextWidth(columns), grid->Cell(0, 0)->Width - 2 * grid->Cell(0, 0)->GapX,
                    1e-9);
    }
}

} // namespace
