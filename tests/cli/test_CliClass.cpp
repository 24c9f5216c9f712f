// tallowick-cli --class: a version for every pupil in one output, their
// names and page numbers on their pages, the answer booklet at the end, and
// nothing written when the list or the run is refused.
#include "cli/CliRun.h"
#include "support/CliTestSupport.h"

#include "support/DocxTestSupport.h"
#include "support/GuiApplication.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::Outcome;
using testsupport::RunWith;

// The text of each page of a PDF, in drawing order.
QStringList PdfPageTexts(const QString& pdf) {
    // pdftotext -raw writes to standard output and ends each page with a form feed, so splitting
    // on '\f' yields one piece per page.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(120000));
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    // The form feed after the last page leaves an empty piece; dropping it makes the size equal
    // the page count, e.g. "a\fb\f" splits into "a", "b", "" and gives two pages.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Reads the count from pdfinfo's "Pages:" line and returns -1 when no such line is printed, so a
// comparison with any expected count fails instead of matching.
int PdfPages(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(process.waitForFinished(60000));
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
            .match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Standard output cut at the name lines: each pupil's name and lines.
struct TPupilOutput {
    QString Name;
    QStringList Lines;
};
// A line starting with the label opens a new pupil, whose name is the text after the
// three-character label. Later non-empty lines go to the latest pupil and blank lines are skipped,
// while a non-empty line before any name fails the test in the else branch.
std::vector<TPupilOutput> Pupils(const std::string& out) {
    std::vector<TPupilOutput> pupils;
    for (const QString& line : QString::fromStdString(out).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("姓名：")))
            pupils.push_back({line.mid(3), {}});
        else if (!line.isEmpty() && !pupils.empty())
            pupils.back().Lines << line;
        else
            EXPECT_TRUE(line.isEmpty()) << "a line before the first name: " << line.toStdString();
    }
    return pupils;
}

// Drops the spaces around operators, equals signs and brackets and collapses other whitespace, so
// stdout text and PDF text compare equal, e.g. "12 ÷ ( 3 + 1 )" becomes "12÷(3+1)".
QString Squeezed(const QString& text) {
    static const QRegularExpression aroundSigns(QStringLiteral("\\s*([-+×÷=()])\\s*"));
    return QString(text).replace(aroundSigns, QStringLiteral("\\1")).simplified();
}

class CliClass : public testing::Test {
protected:
    // Writes raw bytes rather than text, so a test can hand in a list that is not UTF-8; the path
    // is returned as a std::string for RunWith's arguments.
    std::string List(const char* name, const QByteArray& text) {
        const QString path = folder.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path.toStdString();
    }
    std::string Path(const char* name) const {
        return folder.filePath(QLatin1String(name)).toStdString();
    }
    // Hidden entries are listed too, so a leftover temporary file from a refused or failed run
    // would show up in the comparison.
    QStringList Entries() const {
        return QDir(folder.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Fresh for each test and removed with the fixture, so tests can reuse the same file names.
    QTemporaryDir folder;
};

// The names in list order; output blocks and PDF pages must follow this order.
const QStringList Three = {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")};

TEST_F(CliClass, AClassOfThreeGetsThreeSetsTheirNamesFootersAndTheBookletInOrder) {
    // The blank line between the second and third names checks that empty list lines are skipped
    // and do not make a nameless pupil.
    const std::string list = List("class.txt", "张三\n李四\n\n王五\n");
    const Outcome run = RunWith({"--class", list, "--type", "multiply", "--count", "12", "--seed",
                                 "5", "--answers", "--pdf", Path("class.pdf")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<TPupilOutput> pupils = Pupils(run.out);
    ASSERT_EQ(pupils.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(pupils[k].Name, Three[k]);
        // --count 12 gives twelve lines per pupil, each indented, with the problem before a tab
        // and its answer after it.
        ASSERT_EQ(pupils[k].Lines.size(), 12);
        for (const QString& line : pupils[k].Lines)
            EXPECT_TRUE(line.startsWith(QStringLiteral("  ")) && line.contains(QLatin1Char('\t')))
                << line.toStdString();
        // Each pupil's problems must differ from every earlier pupil's, so one seed still gives
        // every pupil their own version.
        for (int other = 0; other < k; ++other)
            EXPECT_NE(pupils[k].Lines, pupils[other].Lines);
    }

    // Two pages for each pupil (9 problems a page), then the booklet's page.
    const QStringList pages = PdfPageTexts(folder.filePath(QStringLiteral("class.pdf")));
    ASSERT_EQ(pages.size(), 3 * 2 + 1);
    // Pupils take pages 0 to 5, two each, so index 6 is the booklet's only page.
    const QString& booklet = pages[6];
    EXPECT_TRUE(booklet.contains(QStringLiteral("参考答案")));
    // "1 / 1" shows the booklet is numbered on its own, not continuing the pupils' "1 / 2" and "2
    // / 2".
    EXPECT_TRUE(booklet.contains(QStringLiteral("1 / 1")));
    const QString answers = Squeezed(booklet);
    // Carried from pupil to pupil, so each key must appear after the previous pupil's key in the
    // booklet.
    qsizetype answerAt = 0;
    for (int k = 0; k < 3; ++k) {
        QString problems;
        for (int p = 0; p < 2; ++p) {
            const QString& page = pages[k * 2 + p];
            EXPECT_TRUE(page.contains(QStringLiteral("姓名：") + Three[k])) << page.toStdString();
            EXPECT_TRUE(page.contains(QStringLiteral("%1 / 2").arg(p + 1))) << page.toStdString();
            // Both pages are joined so the ordered search below can run from the first page onto
            // the second.
            problems += Squeezed(page) + QLatin1Char(' ');
        }
        // Every problem of the pupil on their own pages, in order.
        qsizetype at = 0;
        for (const QString& line : pupils[k].Lines) {
            // Searching on from the last match enforces order: a problem missing or out of place
            // fails with the pupil's name.
            const QString problem = Squeezed(line.section(QLatin1Char('\t'), 0, 0));
            at = problems.indexOf(problem, at);
            ASSERT_GE(at, 0) << Three[k].toStdString() << ": " << problem.toStdString();
        }
        // The pupil's key under their name, after the pupil before.
        answerAt = answers.indexOf(Squeezed(QStringLiteral("姓名：") + Three[k]), answerAt);
        ASSERT_GE(answerAt, 0) << booklet.toStdString();
        for (int i = 0; i < 12; ++i) {
            // The expected entry is the problem's number, then its problem and answer squeezed
            // together; e.g. a first line with "3 × 4 =" before the tab and "12" after it gives
            // "1. 3×4=12".
            const QString answer =
                QStringLiteral("%1. ").arg(i + 1) +
                Squeezed(pupils[k].Lines[i].section(QLatin1Char('\t'), 0, 0) + QLatin1Char(' ') +
                         pupils[k].Lines[i].section(QLatin1Char('\t'), 1));
            answerAt = answers.indexOf(Squeezed(answer), answerAt);
            ASSERT_GE(answerAt, 0) << answer.toStdString();
        }
    }

    // A fourth name: the first three pupils keep their problems.
    const Outcome four =
        RunWith({"--class", List("four.txt", "张三\n李四\n王五\n赵六\n"), "--type", "multiply",
                 "--count", "12", "--seed", "5", "--answers", "--pdf", Path("four.pdf")});
    // Same seed with a fourth name appended: the first three pupils must keep exactly their
    // problems, so a pupil's version does not depend on the names after them.
    ASSERT_EQ(four.status, 0) << four.err;
    const std::vector<TPupilOutput> after = Pupils(four.out);
    ASSERT_EQ(after.size(), 4u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(after[k].Lines, pupils[k].Lines) << k;
    // Nine pages are expected: four pupils at two pages each, plus the booklet's one page.
    EXPECT_EQ(PdfPages(folder.filePath(QStringLiteral("four.pdf"))), 4 * 2 + 1);
}

// The list files are written while the cases array is built, before any run, so they are already
// in each case's before-listing.
TEST_F(CliClass, RefusalsWriteNothing) {
    const struct {
        const char* Case;
        std::vector<std::string> Arguments;
        const char* Error; // the start of standard error
    } cases[] = {
        {"a list that is not UTF-8",
         {"--class", List("gbk.txt", "\xD5\xC5\xC8\xFD\n"), "--pdf", Path("out.pdf")},
         "名单第1行不是UTF-8编码的文字"},
        {"an empty list",
         {"--class", List("empty.txt", "\n\n"), "--docx", Path("out.docx")},
         "名单是空的"},
        {"a list that is not there",
         {"--class", Path("missing.txt"), "--png", Path("pages")},
         "无法读取名单文件"},
        {"an inverted range",
         {"--class", List("ok.txt", "张三\n"), "--from", "9", "--to", "1", "--pdf",
          Path("out.pdf")},
         "开始数字不能大于或等于结束数字！"},
        {"answers of decompositions",
         {"--class", List("ok.txt", "张三\n"), "--answers", "--pdf", Path("out.pdf")},
         "数的分解没有唯一答案"},
        {"no output",
         {"--class", List("ok.txt", "张三\n")},
         "tallowick-cli: --class writes one output"},
        {"two outputs",
         {"--class", List("ok.txt", "张三\n"), "--pdf", Path("out.pdf"), "--docx",
          Path("out.docx")},
         "tallowick-cli: --class writes one output"},
    };
    for (const auto& refused : cases) {
        // Taken afresh for each case, so each refusal is judged only on what it alone leaves
        // behind.
        const QStringList before = Entries();
        const Outcome run = RunWith(refused.Arguments);
        EXPECT_EQ(run.status, 2) << refused.Case;
        // Only the start of standard error is fixed; the message may go on after it.
        EXPECT_TRUE(run.err.starts_with(refused.Error)) << refused.Case << ": " << run.err;
        EXPECT_EQ(run.out, "") << refused.Case;
        EXPECT_EQ(Entries(), before) << refused.Case;
    }
}

TEST_F(CliClass, PngPagesContinueAcrossPupilsAndReplaceALongerRun) {
    const QString pages = folder.filePath(QStringLiteral("pages"));
    ASSERT_TRUE(QDir().mkpath(pages));
    // Stands in for an earlier, longer run: two old page images, including a ninth page, and one
    // file that is not a page.
    for (const char* old : {"page-001.png", "page-009.png", "notes.txt"}) {
        QFile file(pages + QLatin1Char('/') + QLatin1String(old));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // --dpi 20 keeps the rendered images small.
    const Outcome run =
        RunWith({"--class", List("class.txt", "张三\n李四\n"), "--type", "add", "--count", "13",
                 "--seed", "1", "--png", pages.toStdString(), "--dpi", "20"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Two pages of 12 for each pupil; the earlier run's ninth page is gone.
    EXPECT_EQ(
        QDir(pages).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList{"notes.txt", "page-001.png", "page-002.png", "page-003.png", "page-004.png"}));
    // The file held "old" before the run; the PNG signature shows it was overwritten with a
    // rendered page.
    QFile first(pages + QStringLiteral("/page-001.png"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_TRUE(first.readAll().startsWith("\x89PNG"));
}

TEST_F(CliClass, AFailedWriteLeavesTheTargetAsItWas) {
    const std::string list = List("class.txt", "张三\n李四\n");
    // The folder of the PDF is missing; the PNG folder cannot be made.
    const Outcome pdf = RunWith({"--class", list, "--pdf", Path("missing/out.pdf")});
    EXPECT_EQ(pdf.status, 1);
    EXPECT_NE(pdf.err.find("missing/out.pdf"), std::string::npos) << pdf.err;
    // The target lies under class.txt, a regular file, so the PNG folder cannot be created.
    const Outcome png = RunWith({"--class", list, "--png", Path("class.txt/pages")});
    EXPECT_EQ(png.status, 1);
    // After both failures the list file must still be the only entry.
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("class.txt")});
}

// The acceptance run: 40 pupils with 100 mixed problems each and their
// answers, as one PDF and one Word document that LibreOffice opens with the
// same pages.
TEST_F(CliClass, FortyPupilsOfAHundredProblemsWithAnswersAsPdfAndDocx) {
    // Forty names, 学生1 to 学生40, one per line.
    QByteArray names;
    for (int k = 1; k <= 40; ++k)
        names += "学生" + QByteArray::number(k) + "\n";
    const std::string list = List("class.txt", names);
    // One argument list for both runs, so the output format is the only difference.
    std::vector<std::string> arguments = {"--class", list,     "--type", "11",       "--count",
                                          "100",     "--seed", "40",     "--answers"};
    std::vector<std::string> pdf = arguments, docx = arguments;
    pdf.insert(pdf.end(), {"--pdf", Path("class.pdf")});
    docx.insert(docx.end(), {"--docx", Path("class.docx")});
    const Outcome pdfRun = RunWith(pdf);
    ASSERT_EQ(pdfRun.status, 0) << pdfRun.err;
    const Outcome docxRun = RunWith(docx);
    ASSERT_EQ(docxRun.status, 0) << docxRun.err;
    // Equal standard output shows the PDF and Word runs made the same problems and answers.
    EXPECT_EQ(docxRun.out, pdfRun.out);
    ASSERT_EQ(Pupils(pdfRun.out).size(), 40u);

    // 40 × 12 + 40 = 520, so the check asks for more than one booklet page per pupil.
    const int pages = PdfPages(folder.filePath(QStringLiteral("class.pdf")));
    // 100 problems: 12 pages of 9, then the booklet: 100 answers are longer
    // than a page in any columns, so each key goes on over the next.
    EXPECT_GT(pages, 40 * 12 + 40);

    // LibreOffice writes lo/class.pdf, so the program's own class.pdf is not overwritten.
    QDir(folder.path()).mkdir(QStringLiteral("lo"));
    const auto convert = testsupport::ConvertToPdf({folder.filePath(QStringLiteral("class.docx"))},
                                                   folder.filePath("lo"));
    ASSERT_TRUE(convert.has_value()) << "LibreOffice is installed by scripts/setup";
    ASSERT_EQ(convert->ExitCode, 0) << convert->Output.toStdString();
    const QString converted = folder.filePath(QStringLiteral("lo/class.pdf"));
    EXPECT_EQ(PdfPages(converted), pages);
    // The last pupil's sheet and the booklet's last page in the document
    // (LibreOffice's text puts a space between the name's letters and digits).
    const QStringList texts = PdfPageTexts(converted);
    ASSERT_EQ(texts.size(), pages);
    // Spaces are removed before searching, so the space LibreOffice's text puts inside a name does
    // not hide it.
    const auto shows = [&](int page, const QString& text) {
        return QString(texts[page]).remove(QLatin1Char(' ')).contains(text);
    };
    // Page 479, that is 40 × 12 − 1, is the last pupil's last sheet; page 480 opens the booklet
    // with the first pupil's key, and the last page holds the fortieth pupil's.
    EXPECT_TRUE(shows(40 * 12 - 1, QStringLiteral("姓名：学生40")))
        << texts[40 * 12 - 1].toStdString();
    EXPECT_TRUE(shows(40 * 12, QStringLiteral("参考答案")));
    EXPECT_TRUE(shows(40 * 12, QStringLiteral("姓名：学生1")));
    EXPECT_TRUE(shows(pages - 1, QStringLiteral("姓名：学生40"))) << texts.last().toStdString();
}

} // namespace
