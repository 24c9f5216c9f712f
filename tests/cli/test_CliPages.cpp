// The PDF and PNG pages tallowick-cli writes, read back with poppler.
#include "cli/CliRun.h"

#include "support/CliTestSupport.h"
#include "support/FifoReader.h"
#include "support/GuiApplication.h"
#include "worksheets/WorksheetRule.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRectF>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

// Type 8 fits 9 problems on a plain page, so 1000 problems need 1000 / 9 rounded up = 112 pages,
// while the top-student sheet packs them into 11. Twenty-five decompose problems spill onto a
// second page, and one problem with --answers adds one answer page.
TEST_F(CliPages, PdfHasOnePagePerWorksheetPage) {
    const struct {
        std::vector<std::string> arguments;
        int pages;
    } cases[] = {
        {{"--type", "8", "--count", "1000"}, 112},
        {{"--type", "8", "--count", "1000", "--top-student"}, 11},
        {{"--type", "0", "--count", "25"}, 2},
        {{"--type", "1", "--count", "1", "--answers"}, 2},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--seed", "3", "--pdf", Path("x.pdf")});
        const Outcome run = RunWith(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(PdfPages(folder.filePath(QStringLiteral("x.pdf"))), c.pages) << arguments[1];
    }
}

TEST_F(CliPages, PdfTextHoldsTheProblemsInListOrderAndThePageFooter) {
    const Outcome run =
        RunWith({"--type", "multiply", "--count", "41", "--seed", "9", "--pdf", Path("m.pdf")});
    ASSERT_EQ(run.status, 0) << run.err;
    const QString text = Poppler("pdftotext", folder.filePath(QStringLiteral("m.pdf")));
    QStringList drawn;
    // Every "a × b =" in the extracted text, in reading order, must equal the trimmed problem
    // lines printed on stdout, so the PDF draws each listed problem once and in list order.
    for (const auto& match :
         QRegularExpression(QString::fromUtf8("\\d+ × \\d+ =")).globalMatch(text))
        drawn << match.captured();
    QStringList listed;
    for (const std::string& line : Lines(run.out))
        listed << QString::fromStdString(line).trimmed();
    EXPECT_EQ(drawn, listed);
    // 41 problems at 9 a page fill 5 pages, so the second page's footer reads "2 / 5".
    EXPECT_TRUE(text.contains(QStringLiteral("\n2 / 5\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("乘法列竖式计算")));
}

TEST_F(CliPages, SecondPageOfTwentyFiveNumbersHoldsOneNumber) {
    // Decompose is the default type; 24 numbers fill the first page and leave the 25th alone on
    // page 2.
    const Outcome run = RunWith({"--count", "25", "--seed", "4", "--pdf", Path("d.pdf")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> numbers = Lines(run.out);
    const QString second = Poppler("pdftotext", folder.filePath(QStringLiteral("d.pdf")),
                                   {QStringLiteral("-f"), QStringLiteral("2")});
    // pdftotext's -f 2 starts at page 2; the lines holding only digits are the drawn numbers, and
    // the single one found must be the last listed.
    const QStringList found =
        second.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^\\d+$")));
    EXPECT_EQ(found, QStringList{QString::fromStdString(numbers.back())}) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("\n2 / 2\n"))) << second.toStdString();
}

TEST_F(CliPages, PngsArePageNumberedAtTheGivenResolution) {
    const std::string dir = Path("pages");
    // With no --dpi the page renders at 96 dpi: an A4 page is 210 / 25.4 × 96 ≈ 793.7 → 794 by 297
    // / 25.4 × 96 ≈ 1122.5 → 1123 pixels, and 13 additions take two pages.
    Outcome run = RunWith({"--type", "add", "--count", "13", "--png", dir});
    ASSERT_EQ(run.status, 0) << run.err;
    const QDir pages(QString::fromStdString(dir));
    EXPECT_EQ(pages.entryList(QDir::Files), QStringList({"page-001.png", "page-002.png"}));
    EXPECT_EQ(QImage(pages.filePath("page-001.png")).size(), QSize(794, 1123));
    // At 150 dpi the same page is 1240 by 1754; this run reuses the folder and writes a PDF
    // alongside.
    run = RunWith({"--count", "1", "--png", dir, "--dpi", "150", "--pdf", Path("both.pdf")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(QImage(pages.filePath("page-001.png")).size(), QSize(1240, 1754));
    // The second page of the run before is gone.
    EXPECT_EQ(pages.entryList(QDir::Files), QStringList({"page-001.png"}));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("both.pdf")));
}

TEST_F(CliPages, AnUnwritableTargetGivesStatusOneAndAMessage) {
    {
        // A regular file named plain sits where a folder is needed, so x.pdf cannot be created
        // beneath it and --png cannot make it a directory.
        QFile file(folder.filePath("plain"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::string blocked = Path("plain") + "/x.pdf";
    Outcome run = RunWith({"--count", "3", "--pdf", blocked});
    EXPECT_EQ(run.status, 1);
    // Status 1 marks a failed write, apart from status 2 for a refused argument, and the message
    // names the path.
    EXPECT_NE(run.err.find("tallowick-cli: 无法创建文件"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("x.pdf"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, ""); // refused before a problem was drawn
    run = RunWith({"--count", "3", "--png", Path("plain")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("无法建立文件夹"), std::string::npos) << run.err;
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"plain"});
}

// Each target is a named pipe that the helper reads. The run must stream bytes into it, starting
// with the format's signature (the PDF header, the ZIP header of a docx, the PNG header), and
// leave it a pipe rather than replace it. For --png the pipe takes the first page's name inside
// the given folder.
TEST_F(CliPages, TargetsThatAreNotRegularFilesAreWrittenInPlace) {
    struct Case {
        const char* option;
        const char* target; // the pipe
        const char* given;  // the option's value
        const char* starts;
    } cases[] = {
        {"--pdf", "x.pdf", "x.pdf", "%PDF-"},
        {"--docx", "x.docx", "x.docx", "PK\x03\x04"},
        {"--png", "pages/page-001.png", "pages", "\x89PNG"},
    };
    ASSERT_TRUE(QDir(folder.path()).mkdir("pages"));
    for (const Case& c : cases) {
        testsupport::TFifoReader pipe(folder.filePath(QLatin1String(c.target)));
        ASSERT_TRUE(pipe.Ready());
        const Outcome run = RunWith({"--count", "3", c.option, Path(c.given)});
        EXPECT_EQ(run.status, 0) << c.option << run.err;
        EXPECT_TRUE(pipe.Finish().startsWith(c.starts)) << c.option;
        EXPECT_TRUE(pipe.StillAPipe()) << c.option;
    }
}

// Character device 1,7 is the Linux full device, on which every write fails with ENOSPC. Making it
// needs a privilege the test may lack, hence the skip.
TEST_F(CliPages, AFullDeviceIsReportedWithTheSystemsReasonAndStaysADevice) {
    const QByteArray device = folder.filePath("full").toLocal8Bit();
    if (mknod(device.constData(), S_IFCHR | 0600, makedev(1, 7)) != 0)
        GTEST_SKIP() << "no devices can be made here";
    for (const char* option : {"--pdf", "--docx"}) {
        const Outcome run = RunWith({"--count", "30", option, device.toStdString()});
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_TRUE(run.err.starts_with("tallowick-cli: ")) << run.err;
        // The system's reason, as the writer words it.
        EXPECT_TRUE(run.err.find("磁盘已满") != std::string::npos ||
                    run.err.find("No space left on device") != std::string::npos)
            << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        struct stat info {};
        // lstat does not follow links; the node must still be a character device after the failed
        // write, not replaced by a file.
        EXPECT_TRUE(lstat(device.constData(), &info) == 0 && S_ISCHR(info.st_mode)) << option;
    }
}

// A range from 9 down to 1 is refused with status 2, and the folder stays empty, so neither the
// PDF nor the PNG folder was made.
TEST_F(CliPages, ARefusedRequestWritesNothing) {
    const Outcome run =
        RunWith({"--from", "9", "--to", "1", "--pdf", Path("no.pdf"), "--png", Path("no")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// pdftotext -raw finds every answer line in order on the answer pages, after
// the worksheet pages. The sheet's footers count the sheet's pages only, and
// the answer pages number their own.
TEST_F(CliPages, AnswerPagesFollowTheWorksheetInThePdf) {
    const struct {
        std::vector<std::string> arguments;
        int worksheetPages, pages;
    } cases[] = {
        {{"--type", "divide", "--count", "41"}, 5, 6},
        {{"--type", "reverse-subtract", "--count", "30", "--decimals", "upto"}, 3, 4},
        {{"--type", "mul-div-mix", "--count", "94", "--top-student"}, 2, 4},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--seed", "9", "--answers", "--pdf", Path("a.pdf")});
        const Outcome run = RunWith(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const QString pdf = folder.filePath(QStringLiteral("a.pdf"));
        EXPECT_EQ(PdfPages(pdf), c.pages) << arguments[1];
        const QString text = Poppler("pdftotext", pdf);
        // The last sheet page's footer, such as "5 / 5" for 41 divisions, marks where the sheet
        // ends; the search for answers starts there.
        const QString lastWorksheetFooter = QStringLiteral("\n%1 / %1\n").arg(c.worksheetPages);
        qsizetype at = text.indexOf(lastWorksheetFooter);
        ASSERT_GE(at, 0) << text.toStdString();
        // The first heading found anywhere must also be the first after that footer, so no answer
        // heading sits on a sheet page.
        EXPECT_EQ(text.indexOf(QStringLiteral("参考答案")),
                  text.indexOf(QStringLiteral("参考答案"), at));
        for (const QString& line : AnswerLines(run.out)) {
            const qsizetype found = text.indexOf(line, at);
            ASSERT_GE(found, 0) << arguments[1] << ": " << line.toStdString();
            at = found + line.size();
        }
        const int answerPages = c.pages - c.worksheetPages;
        EXPECT_TRUE(text.contains(QStringLiteral("\n%1 / %1\n").arg(answerPages)));
        // With 6 pages in all, no footer may read " / 6", because the sheet and its answers number
        // their pages as separate runs.
        EXPECT_FALSE(text.contains(QStringLiteral(" / %1\n").arg(c.pages)));
    }
}

// Long problems: many decimal places, the whole 32-bit range, the dense
// worksheet. Each stays whole, in list order, inside its own cell.
TEST_F(CliPages, LongProblemsStayWholeInsideTheirCells) {
    struct Case {
        std::vector<std::string> arguments;
        worksheets::TWorksheetKind kind;
    };
    // Four types, each with fixed 4 places and up to 15 places, each on the 18-problem plain sheet
    // and the 100-problem top-student sheet, give 16 cases. The full 32-bit range for type 9 and
    // 60 mixed problems bring the total to 18.
    std::vector<Case> cases;
    for (const char* type : {"3", "5", "10", "11"})
        for (const auto& [mode, places] : {std::pair{"fixed", "4"}, std::pair{"upto", "15"}}) {
            cases.push_back(
                {{"--type", type, "--decimals", mode, "--places", places, "--count", "18"},
                 worksheets::TWorksheetKind::wkChengchu});
            cases.push_back({{"--type", type, "--decimals", mode, "--places", places, "--count",
                              "100", "--top-student"},
                             worksheets::TWorksheetKind::wkFengkuang});
        }
    cases.push_back(
        {{"--type", "9", "--from", "-2147483648", "--to", "2147483647", "--count", "12"},
         worksheets::TWorksheetKind::wkChengchu});
    cases.push_back({{"--type", "11", "--decimals", "upto", "--places", "3", "--count", "60"},
                     worksheets::TWorksheetKind::wkChengchu});
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        std::string what;
        for (const std::string& argument : arguments)
            what += argument + ' ';
        SCOPED_TRACE(what);
        arguments.insert(arguments.end(), {"--seed", "2", "--pdf", Path("long.pdf")});
        const Outcome run = RunWith(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const QString pdf = folder.filePath(QStringLiteral("long.pdf"));

        // Every problem whole, in list order.
        const QString text = Squeezed(Poppler("pdftotext", pdf));
        qsizetype at = 0;
        for (const std::string& line : Lines(run.out)) {
            const qsizetype found = text.indexOf(Squeezed(QString::fromStdString(line)), at);
            ASSERT_GE(found, 0) << line;
            // Moving one character past each match, not past its length, still forces list order
            // but lets the next line begin inside the previous match.
            at = found + 1;
        }
        // Every word of the grid inside one problem cell.
        const std::vector<QRectF> cells = ProblemCells(c.kind);
        const double gridTop = cells.front().top();
        int checked = 0;
        for (const TWord& word : Words(pdf)) {
            // Only words whose centre lies between the first cell's top and the last cell's bottom
            // are checked, which leaves out the header and the footer.
            if (word.Box.center().y() < gridTop || word.Box.center().y() > cells.back().bottom())
                continue;
            ++checked;
            const auto inside = std::find_if(cells.begin(), cells.end(), [&](const QRectF& cell) {
                return cell.adjusted(-0.5, -0.5, 0.5, 0.5).contains(word.Box);
            });
            EXPECT_NE(inside, cells.end())
                << "page " << word.Page << ": " << word.Text.toStdString() << " at " << word.Box.x()
                << ", " << word.Box.y() << " to " << word.Box.right() << ", " << word.Box.bottom();
        }
        // At least one checked word per problem, so a run that found no grid words cannot pass by
        // checking nothing.
        EXPECT_GE(checked, static_cast<int>(Lines(run.out).size()));
    }
}

// The Chinese texts of every worksheet's PDF extract as the characters
// drawn, the long date of the Chinese locale included.
TEST_F(CliPages, ChineseTextOfEveryWorksheetIsSearchable) {
    // The test formats the date in its own process with the Chinese locale, so the check passes
    // only if the sheet prints today's date in that long form.
    const QString date = QLocale(QLocale::Chinese, QLocale::China)
                             .toString(QDate::currentDate(), QLocale::LongFormat);
    const std::pair<QStringList, const char*> sheets[] = {
        {{"--type", "0"}, "数的分解"},
        {{"--type", "1"}, "加法列竖式计算"},
        {{"--type", "8"}, "乘法列竖式计算"},
        {{"--type", "8", "--top-student"}, "乘法运算"},
    };
    for (const auto& [arguments, title] : sheets) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_ALL overrides LANG and the other LC_ variables, so the run is Chinese whatever the
        // test's own environment holds.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("zh_CN.UTF-8"));
        process.setProcessEnvironment(environment);
        const QString pdf = folder.filePath(QStringLiteral("zh.pdf"));
        process.start(TALLOWICK_CLI_PATH, arguments + QStringList{QStringLiteral("--pdf"), pdf});
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QString text = Poppler("pdftotext", pdf);
        // The labels shared by every sheet, that sheet's title and the date must all extract as
        // text, not merely be drawn.
        for (const QString& wanted :
             {QStringLiteral("家长签字："), QStringLiteral("姓名："), QStringLiteral("评分："),
              QStringLiteral("数学作业练习"), QString::fromUtf8(title), date})
            EXPECT_TRUE(text.contains(wanted))
                << title << ": " << wanted.toStdString() << " in " << text.toStdString();
    }
}

} // namespace
