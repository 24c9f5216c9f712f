// Larger print as the PDF shows it: the problems' text 1.3 and 1.6 times as
// tall as on the normal sheet, every problem whole inside its cell and no
// text of the grid outside one, and the pages the smaller capacity needs.
#include "support/CliTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace testsupport;
using worksheets::TPrintSize;
using worksheets::TWorksheetKind;

// One worksheet to print: its options, its kind and the number of problems expected on standard
// output.
struct TSizeCase {
    const char* Name;
    std::vector<std::string> Arguments;
    TWorksheetKind Kind;
    int Count;
};

const TSizeCase SizeCases[] = {
    {"jiajian", {"--type", "1", "--count", "30"}, TWorksheetKind::wkJiajian, 30},
    {"jiajian, numbered reverse",
     {"--type", "6", "--count", "20", "--numbers"},
     TWorksheetKind::wkJiajian,
     20},
    {"chengchu, decimals",
     {"--type", "9", "--count", "18", "--decimals", "fixed", "--places", "2"},
     TWorksheetKind::wkChengchu,
     18},
    {"fenjie", {"--type", "0", "--count", "30", "--to", "20"}, TWorksheetKind::wkFenjie, 30},
};

// The median height of the problems' words in the cells (not their numbers).
double TextHeight(const std::vector<TWord>& page, const std::vector<QRectF>& cells) {
    // The median resists the odd tall or short word; nth_element places it at the middle index
    // without sorting the rest.
    std::vector<double> heights;
    for (const QRectF& cell : cells)
        for (const TWord& word : CellWords(page, cell).Rest)
            heights.push_back(word.Box.height());
    // No words in any cell gives 0, which the caller rejects.
    if (heights.empty())
        return 0;
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    return heights[heights.size() / 2];
}

class CliPrintSize : public CliPages {
protected:
    // Runs the case with the size into `name`; returns the problems printed.
    QStringList Run(const TSizeCase& c, TPrintSize size, const char* name) {
        std::vector<std::string> arguments = c.Arguments;
        arguments.insert(arguments.end(), {"--seed", "3", "--pdf", Path(name), "--print-size",
                                           std::string(worksheets::PrintSizeRow(size).Word)});
        const Outcome run = RunWith(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        QStringList problems;
        for (const std::string& line : Lines(run.out))
            problems << QString::fromStdString(line);
        return problems;
    }
};

TEST_F(CliPrintSize, LargerPrintIsTallerWholeInItsCellsAndTakesMorePages) {
    for (const TSizeCase& c : SizeCases) {
        const QStringList problems = Run(c, TPrintSize::psNormal, "normal.pdf");
        ASSERT_EQ(problems.size(), c.Count);
        const QString normalPdf = folder.filePath(QStringLiteral("normal.pdf"));
        // The normal height is measured on page 1 with the kind's default cells.
        const double normalHeight =
            TextHeight(WordsOnPage(Words(normalPdf), 1), ProblemCells(c.Kind));
        ASSERT_GT(normalHeight, 0);
        for (const TPrintSize size : {TPrintSize::psLarge, TPrintSize::psExtraLarge}) {
            const double scale = worksheets::PrintSizeRow(size).Scale;
            SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(scale));
            // Larger print changes the layout only, never the problems.
            EXPECT_EQ(Run(c, size, "large.pdf"), problems);
            const QString pdf = folder.filePath(QStringLiteral("large.pdf"));
            // The cells as the layout of these problems has them.
            const worksheets::TSheetLayout layout = worksheets::SheetLayout(
                c.Kind, size, problems,
                std::find(c.Arguments.begin(), c.Arguments.end(), "--numbers") != c.Arguments.end()
                    ? worksheets::ProblemNumberWidth(c.Count)
                    : 0);
            report::TReport sheet;
            worksheets::BuildWorksheet(c.Kind, sheet, layout);
            // Problems that fit on one page at this size; PageCount divides the problem count by
            // it.
            const int capacity = worksheets::LayoutCapacity(c.Kind, layout);
            const std::vector<QRectF> cells = ProblemCells(sheet, capacity);
            const int pages = worksheets::PageCount(c.Count, capacity);
            EXPECT_EQ(PdfPages(pdf), pages);
            // Every case must need more pages at larger print than at normal print.
            EXPECT_GT(pages, PdfPages(normalPdf));
            const std::vector<TWord> words = Words(pdf);
            // A 5% tolerance: at 1.3 the ratio must lie between 1.235 and 1.365.
            EXPECT_NEAR(TextHeight(WordsOnPage(words, 1), cells) / normalHeight, scale,
                        0.05 * scale);
            // The union of all cells is their bounding rectangle, the grid's band.
            QRectF grid;
            for (const QRectF& cell : cells)
                grid |= cell;
            for (int page = 1; page <= pages; ++page) {
                const std::vector<TWord> on = WordsOnPage(words, page);
                for (int k = 0; k < capacity; ++k) {
                    // Problem index for cell k of this page. Cells past the last problem must be
                    // empty.
                    const int i = (page - 1) * capacity + k;
                    QString text;
                    for (const TWord& word : CellWords(on, cells[static_cast<std::size_t>(k)]).Rest)
                        text += word.Text + QLatin1Char(' ');
                    EXPECT_EQ(Squeezed(text), i < c.Count ? Squeezed(problems[i]) : QString())
                        << "page " << page << " cell " << k + 1;
                }
                // Every word in the grid's band lies whole inside a cell.
                for (const TWord& word : on) {
                    // Words outside the grid's band, such as headings, are not checked.
                    if (!grid.contains(word.Box.center()))
                        continue;
                    const bool inside =
                        std::any_of(cells.begin(), cells.end(), [&](const QRectF& cell) {
                            // Half a point of slack absorbs rounding in the extracted word boxes.
                            return cell.adjusted(-0.5, -0.5, 0.5, 0.5).contains(word.Box);
                        });
                    EXPECT_TRUE(inside) << "page " << page << ": " << word.Text.toStdString();
                }
            }
        }
    }
}

// Each refused run exits with status 2, prints nothing on standard output and writes no PDF.
TEST(CliPrintSizeOption, AnUnknownSizeAndLargePrintOnTheTopStudentSheetAreRefused) {
    QTemporaryDir folder;
    const std::string pdf = folder.filePath(QStringLiteral("x.pdf")).toStdString();
    const struct {
        std::vector<std::string> Arguments;
        const char* Message;
    } cases[] = {
        {{"--print-size", "huge"}, "--print-size: 'huge' is not one of normal, large, xlarge"},
        {{"--type", "8", "--top-student", "--print-size", "large", "--pdf", pdf},
         "--print-size 只能是 normal"},
    };
    for (const auto& c : cases) {
        const Outcome run = RunWith(c.Arguments);
        EXPECT_EQ(run.status, 2) << c.Message;
        EXPECT_NE(run.err.find(c.Message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
    // Normal print is the top-student sheet's own; decomposition has no
    // top-student sheet and takes the larger print.
    EXPECT_EQ(RunWith({"--type", "8", "--top-student", "--print-size", "normal"}).status, 0);
    EXPECT_EQ(RunWith({"--type", "0", "--top-student", "--print-size", "xlarge"}).status, 0);
}

} // namespace
