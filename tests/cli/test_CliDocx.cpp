// The Word documents tallowick-cli writes: validated against the schema and
// opened by LibreOffice beside the program's own PDF.
#include "cli/CliRun.h"

#include "report/Report.h"
#include "support/CliTestSupport.h"
#include "support/DocxTestSupport.h"
#include "support/GuiApplication.h"
#include "worksheets/WorksheetRule.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

class CliDocx : public CliPages {
protected:
    // Exports the worksheet; returns the problems printed, in list order.
    QStringList Export(const TDocxSheet& sheet) {
        std::vector<std::string> arguments = sheet.Arguments;
        arguments.insert(arguments.end(), {"--seed", "11", "--docx", Path(sheet.Name) + ".docx"});
        const Outcome run = RunWith(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        QStringList problems;
        for (const std::string& line : Lines(run.out))
            problems << QString::fromStdString(line);
        return problems;
    }
    QString File(const TDocxSheet& sheet, const char* extension) const {
        return folder.filePath(QString::fromLatin1(sheet.Name) + QLatin1String(extension));
    }
};

TEST_F(CliDocx, EveryWorksheetsWordPartsValidateAgainstTheSchema) {
    for (const TDocxSheet& sheet : DocxSheets) {
        Export(sheet);
        const auto package = testsupport::ReadZip(testsupport::ReadFile(File(sheet, ".docx")));
        ASSERT_TRUE(package.Opened) << sheet.Name << ": " << package.Error;
        EXPECT_EQ(testsupport::WordSchemaErrors(package, folder.path()), QString()) << sheet.Name;
        // The figures of the decomposition sheet are pictures.
        EXPECT_EQ(package.Find("word/media/image1.png") != nullptr,
                  QLatin1String(sheet.Name) == QLatin1String("fenjie"))
            << sheet.Name;
    }
}

// Each page's table against the text area of its section: the grid's
// columns in twips and the paper less the side margins, in page order.
std::vector<std::pair<int, int>> GridAndTextWidths(const QByteArray& document) {
    const QString text = QString::fromUtf8(document);
    static const QRegularExpression grid(QStringLiteral("<w:tblGrid>(.*?)</w:tblGrid>"));
    static const QRegularExpression column(QStringLiteral("<w:gridCol w:w=\"(\\d+)\"/>"));
    static const QRegularExpression section(QStringLiteral(
        "<w:pgSz w:w=\"(\\d+)\"[^>]*/><w:pgMar [^>]*w:right=\"(\\d+)\"[^>]*w:left=\"(\\d+)\""));
    std::vector<std::pair<int, int>> widths;
    auto sections = section.globalMatch(text);
    for (const auto& table : grid.globalMatch(text)) {
        int sum = 0;
        for (const auto& col : column.globalMatch(table.captured(1)))
            sum += col.captured(1).toInt();
        const auto page = sections.hasNext() ? sections.next() : QRegularExpressionMatch();
        widths.emplace_back(sum, page.captured(1).toInt() - page.captured(2).toInt() -
                                     page.captured(3).toInt());
    }
    return widths;
}

// Readers squeeze or overflow a table wider than the text area; the
// decomposition sheet's heading and footer reach into its right margin.
TEST_F(CliDocx, EveryPagesTableIsAsWideAsItsTextArea) {
    const std::vector<std::string> answers = {"--type", "1", "--count", "30", "--answers"};
    const TDocxSheet withAnswers{"answers", answers, 4, ""};
    std::vector<TDocxSheet> sheets(std::begin(DocxSheets), std::end(DocxSheets));
    sheets.push_back(withAnswers);
    for (const TDocxSheet& sheet : sheets) {
        SCOPED_TRACE(sheet.Name);
        Export(sheet);
        const auto package = testsupport::ReadZip(testsupport::ReadFile(File(sheet, ".docx")));
        const testsupport::TZipEntry* document = package.Find("word/document.xml");
        ASSERT_NE(document, nullptr);
        const auto widths = GridAndTextWidths(document->Data);
        ASSERT_EQ(static_cast<int>(widths.size()), sheet.Pages);
        for (const auto& [grid, area] : widths) {
            EXPECT_GT(area, 10000);
            EXPECT_EQ(grid, area);
        }
    }
}

TEST_F(CliDocx, LibreOfficeOpensEveryWorksheetWithItsPagesAndText) {
    std::vector<QStringList> problems;
    QStringList files;
    for (const TDocxSheet& sheet : DocxSheets) {
        problems.push_back(Export(sheet));
        files << File(sheet, ".docx");
    }
    const auto convert = testsupport::ConvertToPdf(files, folder.path());
    ASSERT_TRUE(convert.has_value()) << "LibreOffice is installed by scripts/setup";
    ASSERT_EQ(convert->ExitCode, 0) << convert->Output.toStdString();
    const QString date = QLocale(QLocale::English, QLocale::UnitedStates)
                             .toString(QDate::currentDate(), QLocale::LongFormat);

    for (std::size_t i = 0; i < std::size(DocxSheets); ++i) {
        const TDocxSheet& sheet = DocxSheets[i];
        const QString pdf = File(sheet, ".pdf");
        ASSERT_TRUE(QFileInfo::exists(pdf)) << sheet.Name << convert->Output.toStdString();
        EXPECT_EQ(PdfPages(pdf), sheet.Pages) << sheet.Name;
        const QString text = Squeezed(Poppler("pdftotext", pdf));
        // Every problem in list order: the grid is read row by row.
        qsizetype at = 0;
        for (const QString& problem : problems[i]) {
            // A whole number only: "1" is not the end of "21" nor the start of "12".
            const QString wanted = Squeezed(problem);
            const QRegularExpression alone(
                QStringLiteral("(?<![\\d.])") + QRegularExpression::escape(wanted) +
                (wanted.back().isDigit() ? QStringLiteral("(?![\\d.])") : QString()));
            const auto match = alone.match(text, at);
            ASSERT_TRUE(match.hasMatch()) << sheet.Name << ": " << problem.toStdString();
            at = match.capturedEnd();
        }
        for (const char* label : {"数学作业练习", "姓名：", "评分：", "家长签字："})
            EXPECT_EQ(text.count(QString::fromUtf8(label)), sheet.Pages) << sheet.Name << label;
        EXPECT_EQ(text.count(QString::fromUtf8(sheet.Title)), sheet.Pages) << sheet.Name;
        EXPECT_EQ(text.count(date), sheet.Pages) << sheet.Name << date.toStdString();
        for (int page = 1; page <= sheet.Pages; ++page)
            EXPECT_EQ(text.count(QRegularExpression(
                          QStringLiteral("(?<!\\d)%1 ?/ ?%2(?!\\d)").arg(page).arg(sheet.Pages))),
                      1)
                << sheet.Name << " page " << page;
    }
}

// A page of a PDF rendered in grey at `dpi`.
QImage RenderPdfPage(const QString& pdf, int page, int dpi, const QString& folder) {
    const QString stem = QDir(folder).filePath(QStringLiteral("render"));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                   QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                   QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, stem});
    EXPECT_TRUE(process.waitForFinished(60000));
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

bool Dark(const QImage& image, int x, int y) {
    return image.constScanLine(y)[x] < 128;
}

// The first and last of `count` pixel lines, each `length` long, that hold
// a dark run longer than 40 % of the line; `dark(line, at)` reads a pixel.
template <class DarkAt> std::pair<int, int> LinesWithLongRuns(int count, int length, DarkAt dark) {
    int first = -1, last = -1;
    for (int line = 0; line < count; ++line) {
        int run = 0, longest = 0;
        for (int at = 0; at < length; ++at)
            longest = std::max(longest, run = dark(line, at) ? run + 1 : 0);
        if (longest > length * 2 / 5) {
            first = first < 0 ? line : first;
            last = line;
        }
    }
    return {first, last};
}

// The outer frame of the table: the outermost rows and columns that hold a
// long dark run, in pixels.
QRect TableFrame(const QImage& image) {
    const auto [top, bottom] = LinesWithLongRuns(image.height(), image.width(),
                                                 [&](int y, int x) { return Dark(image, x, y); });
    const auto [left, right] = LinesWithLongRuns(image.width(), image.height(),
                                                 [&](int x, int y) { return Dark(image, x, y); });
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The box of the dark pixels in a rectangle; empty when there are none.
QRect InkBox(const QImage& image, const QRect& area) {
    QRect box;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Dark(image, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The four worksheets with each problem's number in its cell.
const TDocxSheet NumberedSheets[] = {
    {"fenjie-numbers", {"--type", "0", "--count", "50", "--numbers"}, 3, "数的分解"},
    {"jiajian-numbers", {"--type", "1", "--count", "30", "--numbers"}, 3, "加法列竖式计算"},
    {"chengchu-numbers", {"--type", "8", "--count", "20", "--numbers"}, 3, "乘法列竖式计算"},
    {"fengkuang-numbers",
     {"--type", "8", "--count", "200", "--top-student", "--numbers"},
     3,
     "乘法运算"},
};

// Larger print: fewer, larger cells, a decomposition's figure grown.
const TDocxSheet LargePrintSheets[] = {
    {"jiajian-large",
     {"--type", "1", "--count", "18", "--print-size", "large"},
     2,
     "加法列竖式计算"},
    {"chengchu-xlarge",
     {"--type", "8", "--count", "6", "--print-size", "xlarge"},
     2,
     "乘法列竖式计算"},
    {"fenjie-xlarge", {"--type", "0", "--count", "12", "--print-size", "xlarge"}, 2, "数的分解"},
};

// Each worksheet as a Word document, opened by LibreOffice, looks like the
// project's own PDF of the same pages: the same pages, none blank, the
// table's frame and the footer in place, the decomposition figures' lines
// as long; with problem numbers and in larger print too.
TEST_F(CliDocx, LibreOfficeDrawsEveryWorksheetAsItsOwnPdfDoes) {
    constexpr int Dpi = 200;
    const double pixelsPerMm = Dpi / 25.4;
    const double pixelsPerPoint = Dpi / 72.0;
    std::vector<TDocxSheet> sheets(std::begin(DocxSheets), std::end(DocxSheets));
    sheets.insert(sheets.end(), std::begin(NumberedSheets), std::end(NumberedSheets));
    sheets.insert(sheets.end(), std::begin(LargePrintSheets), std::end(LargePrintSheets));
    QStringList files;
    for (const TDocxSheet& sheet : sheets) {
        Export(sheet);
        std::vector<std::string> arguments = sheet.Arguments;
        arguments.insert(arguments.end(), {"--seed", "11", "--pdf", Path(sheet.Name) + "-own.pdf"});
        ASSERT_EQ(RunWith(arguments).status, 0);
        files << File(sheet, ".docx");
    }
    const auto convert = testsupport::ConvertToPdf(files, folder.path());
    ASSERT_TRUE(convert.has_value()) << "LibreOffice is installed by scripts/setup";
    ASSERT_EQ(convert->ExitCode, 0) << convert->Output.toStdString();

    for (const TDocxSheet& sheet : sheets) {
        SCOPED_TRACE(sheet.Name);
        const QString name = QString::fromLatin1(sheet.Name);
        const QString own = File(sheet, "-own.pdf");
        const QString word = File(sheet, ".pdf");
        ASSERT_EQ(PdfPages(own), sheet.Pages);
        ASSERT_EQ(PdfPages(word), sheet.Pages);
        for (int page = 1; page <= sheet.Pages; ++page)
            EXPECT_FALSE(Poppler("pdftotext", word,
                                 {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                  QString::number(page)})
                             .trimmed()
                             .isEmpty())
                << "page " << page << " is blank";

        // The footer's baseline: the slash of "1 / 3", in the same font and
        // size in both, so its box stands for the baseline.
        auto slash = [](const QString& pdf) {
            for (const TWord& w : Words(pdf))
                if (w.Page == 1 && w.Text == QLatin1String("/"))
                    return w.Box;
            return QRectF();
        };
        const QRectF ownSlash = slash(own), wordSlash = slash(word);
        ASSERT_FALSE(ownSlash.isNull());
        ASSERT_FALSE(wordSlash.isNull());
        EXPECT_NEAR(wordSlash.bottom(), ownSlash.bottom(), 1.5 * 72 / 25.4);

        const QImage ownPage = RenderPdfPage(own, 1, Dpi, folder.path());
        const QImage wordPage = RenderPdfPage(word, 1, Dpi, folder.path());
        ASSERT_FALSE(ownPage.isNull());
        ASSERT_FALSE(wordPage.isNull());
        if (name.startsWith(QLatin1String("fengkuang")))
            continue; // its grid has no lines
        const QRect ownFrame = TableFrame(ownPage), wordFrame = TableFrame(wordPage);
        ASSERT_TRUE(ownFrame.isValid());
        ASSERT_TRUE(wordFrame.isValid());
        EXPECT_NEAR(wordFrame.left(), ownFrame.left(), pixelsPerMm);
        EXPECT_NEAR(wordFrame.top(), ownFrame.top(), pixelsPerMm);
        EXPECT_NEAR(wordFrame.right(), ownFrame.right(), pixelsPerMm);
        EXPECT_NEAR(wordFrame.bottom(), ownFrame.bottom(), pixelsPerMm);
        if (!name.startsWith(QLatin1String("fenjie")) || name.endsWith(QLatin1String("large")))
            continue; // the figures' windows below are those of the normal cells

        // The two lines of every figure: each in a window of its cell that
        // holds nothing else (units from the cell's corner).
        const std::vector<QRectF> cells = ProblemCells(worksheets::TWorksheetKind::wkFenjie);
        const QRectF windows[] = {QRectF(58, 28, 28, 45), QRectF(93, 28, 28, 45)};
        for (std::size_t k = 0; k < cells.size(); ++k)
            for (const QRectF& window : windows) {
                auto extent = [&](const QImage& image, const QRect& frame) {
                    const QPointF corner =
                        QPointF(frame.topLeft()) +
                        (cells[k].topLeft() - cells[0].topLeft()) * pixelsPerPoint;
                    const double scale = pixelsPerPoint * 72 / report::UnitsPerInch;
                    return InkBox(image,
                                  QRectF(corner + window.topLeft() * scale, window.size() * scale)
                                      .toRect())
                        .size();
                };
                const QSize ownLine = extent(ownPage, ownFrame);
                const QSize wordLine = extent(wordPage, wordFrame);
                ASSERT_GT(ownLine.height(), 0) << "cell " << k + 1;
                // Half a millimetre, and a pixel for LibreOffice's rounding
                // of the rows above (more of them on a numbered sheet).
                const double near = pixelsPerMm / 2 + 1;
                EXPECT_NEAR(wordLine.width(), ownLine.width(), near) << "cell " << k + 1;
                EXPECT_NEAR(wordLine.height(), ownLine.height(), near) << "cell " << k + 1;
            }
    }
}

// A worksheet with its answer pages: the Word parts validate, and LibreOffice
// shows the pages the PDF has, with every answer line in order.
TEST_F(CliDocx, AnswerPagesInTheDocumentMatchThePdf) {
    const std::vector<std::string> arguments = {"--type",     "four-op-mix", "--count",  "100",
                                                "--decimals", "upto",        "--places", "1",
                                                "--seed",     "6",           "--answers"};
    std::vector<std::string> pdf = arguments, docx = arguments;
    pdf.insert(pdf.end(), {"--pdf", Path("answers.pdf")});
    docx.insert(docx.end(), {"--docx", Path("answers.docx")});
    const Outcome pdfRun = RunWith(pdf);
    const Outcome docxRun = RunWith(docx);
    ASSERT_EQ(pdfRun.status, 0) << pdfRun.err;
    ASSERT_EQ(docxRun.status, 0) << docxRun.err;
    EXPECT_EQ(docxRun.out, pdfRun.out);

    const auto package =
        testsupport::ReadZip(testsupport::ReadFile(folder.filePath("answers.docx")));
    ASSERT_TRUE(package.Opened) << package.Error;
    EXPECT_EQ(testsupport::WordSchemaErrors(package, folder.path()), QString());

    QDir(folder.path()).mkdir(QStringLiteral("lo"));
    const auto convert = testsupport::ConvertToPdf({folder.filePath("answers.docx")},
                                                   folder.filePath(QStringLiteral("lo")));
    ASSERT_TRUE(convert.has_value());
    ASSERT_EQ(convert->ExitCode, 0) << convert->Output.toStdString();
    const QString converted = folder.filePath(QStringLiteral("lo/answers.pdf"));
    const int pages = PdfPages(folder.filePath(QStringLiteral("answers.pdf")));
    EXPECT_EQ(pages, 12 + 2);
    EXPECT_EQ(PdfPages(converted), pages);
    const QString text = Squeezed(Poppler("pdftotext", converted));
    qsizetype at = text.indexOf(QStringLiteral("参考答案"));
    ASSERT_GE(at, 0);
    for (const QString& line : AnswerLines(docxRun.out)) {
        const qsizetype found = text.indexOf(Squeezed(line), at);
        ASSERT_GE(found, 0) << line.toStdString();
        at = found;
    }
}

TEST_F(CliDocx, AnUnwritableDocumentGivesStatusOneAndLeavesNothing) {
    {
        QFile file(folder.filePath("plain"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const Outcome run = RunWith({"--count", "3", "--docx", Path("plain") + "/x.docx", "--open"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("tallowick-cli: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("x.docx"), std::string::npos) << run.err;
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"plain"});
}

} // namespace
