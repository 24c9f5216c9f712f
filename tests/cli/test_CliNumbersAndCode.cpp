// Problem numbers and the sheet's code as the PDF and LibreOffice show
// them: each number in the corner of its problem's cell and clear of the
// problem, the same number as the answer key's line; the code in the footer
// of every page, the answer pages' too, beside what the footer had.
#include "support/CliTestSupport.h"
#include "support/DocxTestSupport.h"

#include "export/Outputs.h"
#include "problems/RandomSource.h"
#include "worksheets/GenerateJob.h"
#include "worksheets/WorksheetTemplates.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace testsupport;

struct TNumberedSheet {
    const char* Name;
    std::vector<std::string> Arguments;
    worksheets::TWorksheetKind Kind;
    int Count;
};

const TNumberedSheet NumberedSheets[] = {
    {"jiajian",
     {"--type", "1", "--count", "30", "--answers"},
     worksheets::TWorksheetKind::wkJiajian,
     30},
    {"chengchu",
     {"--type", "8", "--count", "12", "--answers"},
     worksheets::TWorksheetKind::wkChengchu,
     12},
    {"fenjie", {"--type", "0", "--count", "30"}, worksheets::TWorksheetKind::wkFenjie, 30},
    {"fengkuang",
     {"--type", "11", "--count", "100", "--top-student", "--answers"},
     worksheets::TWorksheetKind::wkFengkuang,
     100},
};

TEST_F(CliPages, NumbersStandInTheCornerOfEachProblemsCellAndNeverOverIt) {
    for (const TNumberedSheet& sheet : NumberedSheets)
        for (const bool numbered : {true, false}) {
            SCOPED_TRACE(std::string(sheet.Name) + (numbered ? " numbered" : " plain"));
            std::vector<std::string> arguments = sheet.Arguments;
            arguments.insert(arguments.end(), {"--seed", "8", "--pdf", Path("n.pdf")});
            if (numbered)
                arguments.push_back("--numbers");
            const Outcome run = RunWith(arguments);
            ASSERT_EQ(run.status, 0) << run.err;
            const std::vector<std::string> problems = Lines(run.out);
            const std::vector<TWord> words = Words(folder.filePath(QStringLiteral("n.pdf")));
            const std::vector<QRectF> cells = ProblemCells(sheet.Kind);
            const int capacity = static_cast<int>(cells.size());
            const int pages = (sheet.Count + capacity - 1) / capacity;
            for (int page = 0; page < pages; ++page) {
                const std::vector<TWord> on = WordsOnPage(words, page + 1);
                for (int k = 0; k < capacity; ++k) {
                    const int i = page * capacity + k;
                    const TCellWords cell = CellWords(on, cells[static_cast<std::size_t>(k)]);
                    if (i >= sheet.Count) {
                        EXPECT_TRUE(cell.Number.Text.isEmpty() && cell.Rest.empty())
                            << "cell " << k;
                        continue;
                    }
                    EXPECT_EQ(cell.Number.Text, numbered ? QString::number(i + 1) : QString())
                        << "problem " << i;
                    ASSERT_FALSE(cell.Rest.empty()) << "problem " << i;
                    QString text;
                    for (const TWord& word : cell.Rest) {
                        EXPECT_FALSE(word.Box.intersects(cell.Number.Box))
                            << word.Text.toStdString() << " under number " << i + 1;
                        text += word.Text + QLatin1Char(' ');
                    }
                    // The problem stays whole (the fenjie cell: the number to
                    // decompose).
                    const QString problem =
                        QString::fromStdString(problems[static_cast<std::size_t>(i)].substr(
                            0, problems[static_cast<std::size_t>(i)].find('\t')));
                    EXPECT_EQ(Squeezed(text), Squeezed(problem)) << "problem " << i;
                }
            }
            if (sheet.Kind == worksheets::TWorksheetKind::wkFenjie)
                continue;
            // The answer key numbers its lines as the sheet numbers its cells.
            QString key;
            for (const TWord& word : words)
                if (word.Page > pages)
                    key += word.Text + QLatin1Char(' ');
            key = QLatin1Char(' ') + Squeezed(key);
            for (const QString& line : AnswerLines(run.out))
                EXPECT_TRUE(key.contains(QLatin1Char(' ') + Squeezed(line))) << line.toStdString();
        }
}

// Draws the request's set with its seed, binds it with its answer pages and
// writes the pages to the files named, as the command line does.
void WriteRequest(const worksheets::TGenerateRequest& request, const QString& pdf,
                  const QString& docx = {}) {
    TRandomSource random(DeterministicClock(request.Seed.value_or(1)));
    const TDrawResult drawn = worksheets::DrawRequestedSet(request, random, QStringLiteral("."));
    ASSERT_TRUE(drawn);
    worksheets::TWorksheets sheets;
    const worksheets::TBinding bound = worksheets::BindProblemSet(
        sheets, *drawn, worksheets::TAnswerPlacement::apAfterWorksheet, request.Sheet);
    report::TReport& sheet = sheets.Worksheet(bound.Worksheet);
    sheet.Locale = QLocale(QLocale::English, QLocale::UnitedStates);
    sheet.PrepareReport();
    docx::TOutputTargets targets;
    targets.Document = report::ExportInfoOf(sheet);
    targets.Pdf = pdf;
    targets.Docx = docx;
    report::TPreparedPagesSequence pages(sheet.PreparedPages());
    const base::TExpected<void> written = docx::WriteOutputs(pages, targets);
    ASSERT_TRUE(written) << written.Error().Message;
}

worksheets::TGenerateRequest CodedRequest(const QString& code) {
    worksheets::TGenerateRequest request;
    request.StartText = "1";
    request.EndText = "100";
    request.Type = ProblemType::ptMultiply;
    request.CountText = "20";
    request.Answers = true;
    request.Seed = 4;
    request.Sheet.Numbers = !code.isEmpty();
    request.Sheet.Code = code;
    return request;
}

// The footer's words of a page: those on the line of the page number.
QByteArray Part(const QString& docx, const char* name) {
    const TZipContents package = ReadZip(ReadFile(docx));
    const TZipEntry* entry = package.Find(name);
    return entry ? entry->Data : QByteArray();
}

std::vector<TWord> FooterWords(const std::vector<TWord>& page) {
    const TWord slash = FirstWord(page, QStringLiteral("/"));
    std::vector<TWord> footer;
    for (const TWord& word : page)
        if (std::abs(word.Box.center().y() - slash.Box.center().y()) < 8)
            footer.push_back(word);
    return footer;
}

TEST_F(CliPages, TheCodeStandsInTheFooterOfTheSheetAndItsAnswerPagesMovingNothing) {
    WriteRequest(CodedRequest({}), folder.filePath(QStringLiteral("plain.pdf")));
    const std::vector<TWord> plain = Words(folder.filePath(QStringLiteral("plain.pdf")));
    ASSERT_EQ(PdfPages(folder.filePath(QStringLiteral("plain.pdf"))), 4);
    // A long code shrinks to stay in its place.
    for (const QString& code : {QStringLiteral("K7M2QX"), QStringLiteral("ABCDEFGHJKMNPQ")}) {
        SCOPED_TRACE(code.toStdString());
        const QString pdf = folder.filePath(QStringLiteral("coded.pdf"));
        WriteRequest(CodedRequest(code), pdf);
        ASSERT_EQ(PdfPages(pdf), 4);
        const std::vector<TWord> coded = Words(pdf);
        for (int page = 1; page <= 4; ++page) {
            SCOPED_TRACE(page);
            const std::vector<TWord> footer = FooterWords(WordsOnPage(coded, page));
            const TWord label = FirstWord(footer, QStringLiteral("卷号"));
            const TWord value = FirstWord(footer, code);
            ASSERT_FALSE(label.Text.isEmpty());
            ASSERT_FALSE(value.Text.isEmpty());
            const TWord slash = FirstWord(footer, QStringLiteral("/"));
            // On the page number's line, before it, in its size.
            EXPECT_LT(value.Box.right(), slash.Box.left() - 10);
            EXPECT_LT(label.Box.right(), value.Box.left());
            EXPECT_NEAR(value.Box.bottom(), slash.Box.bottom(), 2);
            EXPECT_LE(value.Box.height(), slash.Box.height() + 0.5);
            // The footer's other words stand where they stood, and apart.
            const std::vector<TWord> before = FooterWords(WordsOnPage(plain, page));
            ASSERT_EQ(footer.size(), before.size() + 2);
            for (const TWord& word : before) {
                EXPECT_TRUE(std::any_of(footer.begin(), footer.end(), [&](const TWord& same) {
                    return same.Text == word.Text && same.Box == word.Box;
                })) << word.Text.toStdString();
                for (const TWord& added : {label, value})
                    EXPECT_FALSE(added.Box.intersects(word.Box)) << word.Text.toStdString();
            }
        }
    }
}

// The numbers, the code and the teacher's answers in the Word document,
// opened by LibreOffice, where the PDF of the same pages has them.
TEST_F(CliPages, LibreOfficeShowsTheNumbersAndTheCodeWhereThePdfDoes) {
    const QString own = folder.filePath(QStringLiteral("own.pdf"));
    const QString docx = folder.filePath(QStringLiteral("coded.docx"));
    worksheets::TGenerateRequest request = CodedRequest(QStringLiteral("K7M2QX"));
    request.Sheet.TeacherCopy = true; // its answers in red, where the PDF has them too
    WriteRequest(request, own, docx);
    QDir(folder.path()).mkdir(QStringLiteral("lo"));
    const auto convert = ConvertToPdf({docx}, folder.filePath(QStringLiteral("lo")));
    ASSERT_TRUE(convert.has_value()) << "LibreOffice is installed by scripts/setup";
    ASSERT_EQ(convert->ExitCode, 0) << convert->Output.toStdString();
    const QString word = folder.filePath(QStringLiteral("lo/coded.pdf"));
    ASSERT_EQ(PdfPages(word), PdfPages(own));
    const std::vector<TWord> ownWords = Words(own), wordWords = Words(word);
    const std::vector<QRectF> cells = ProblemCells(worksheets::TWorksheetKind::wkChengchu);
    const double millimetre = 72 / 25.4;
    ASSERT_EQ(PdfPages(own), 3 + 1 + 3);
    for (const int page : {1, 2, 5, 6}) {
        SCOPED_TRACE(page);
        const std::vector<TWord> ownPage = WordsOnPage(ownWords, page);
        const std::vector<TWord> wordPage = WordsOnPage(wordWords, page);
        // Pages 1 and 2 of the sheet, and of the teacher's copy after the key.
        const int sheetPage = page > 4 ? page - 4 : page;
        for (std::size_t k = 0; k < cells.size() && static_cast<int>(k) + (sheetPage - 1) * 9 < 20;
             ++k) {
            const TCellWords ownCell = CellWords(ownPage, cells[k]);
            const TCellWords wordCell = CellWords(wordPage, cells[k]);
            EXPECT_EQ(wordCell.Number.Text, ownCell.Number.Text) << "cell " << k;
            EXPECT_NEAR(wordCell.Number.Box.left(), ownCell.Number.Box.left(), millimetre);
            EXPECT_NEAR(wordCell.Number.Box.top(), ownCell.Number.Box.top(), millimetre);
            ASSERT_FALSE(ownCell.Rest.empty() || wordCell.Rest.empty()) << "cell " << k;
            // The problem starts after the number in both.
            EXPECT_NEAR(wordCell.Rest.front().Box.left(), ownCell.Rest.front().Box.left(),
                        millimetre);
            EXPECT_GT(wordCell.Rest.front().Box.left(), wordCell.Number.Box.right());
            // The teacher's answer ends the line in both.
            EXPECT_EQ(wordCell.Rest.back().Text, ownCell.Rest.back().Text) << "cell " << k;
            EXPECT_NEAR(wordCell.Rest.back().Box.left(), ownCell.Rest.back().Box.left(),
                        millimetre);
        }
    }
    // The answers are red runs of the document.
    const QByteArray document = Part(docx, "word/document.xml");
    EXPECT_GE(document.count("<w:color w:val=\"FF0000\"/>"), 20);
    for (const int page : {1, 4, 7}) {
        SCOPED_TRACE(page);
        for (const QString& text : {QStringLiteral("卷号"), QStringLiteral("K7M2QX")}) {
            const TWord ownCode = FirstWord(WordsOnPage(ownWords, page), text);
            const TWord wordCode = FirstWord(WordsOnPage(wordWords, page), text);
            ASSERT_FALSE(ownCode.Text.isEmpty());
            ASSERT_FALSE(wordCode.Text.isEmpty()) << text.toStdString();
            EXPECT_NEAR(wordCode.Box.right(), ownCode.Box.right(), millimetre);
            EXPECT_NEAR(wordCode.Box.bottom(), ownCode.Box.bottom(), millimetre);
        }
    }
}

} // namespace
