#include "cli/CliRun.h"

#include "cli/CliOptions.h"
#include "report/Report.h"
#include "support/DocxTestSupport.h"
#include "support/FifoReader.h"
#include "support/GuiApplication.h"
#include "worksheets/WorksheetRule.h"
#include "worksheets/Worksheets.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <regex>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome RunWith(const std::vector<std::string>& arguments, std::string_view separator = ".") {
    std::ostringstream out, err;
    const int status =
        RunCli(arguments, out, err, separator, QLocale(QLocale::English, QLocale::UnitedStates));
    return {status, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST(CliRun, PrintsOneProblemPerLine) {
    const Outcome run = RunWith({"--type", "8", "--count", "5", "--seed", "1"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 5u);
    for (const std::string& line : lines) {
        EXPECT_TRUE(line.starts_with("  ")) << line;
        EXPECT_NE(line.find(" \u00D7 "), std::string::npos) << line;
        EXPECT_TRUE(line.ends_with(" =")) << line;
    }
}

TEST(CliRun, DefaultsGiveTwentyFourNumbersFromOneToAHundred) {
    const std::vector<std::string> lines = Lines(RunWith({}).out);
    ASSERT_EQ(lines.size(), 24u);
    for (const std::string& line : lines) {
        const int value = std::stoi(line);
        EXPECT_EQ(std::to_string(value), line);
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 100);
    }
}

TEST(CliRun, SeedRepeatsTheProblems) {
    const std::vector<std::string> arguments = {"--type",     "11",   "--count", "30",
                                                "--decimals", "upto", "--seed",  "42"};
    const Outcome first = RunWith(arguments);
    EXPECT_EQ(first.out, RunWith(arguments).out);
    std::vector<std::string> other = arguments;
    other.back() = "43";
    EXPECT_NE(first.out, RunWith(other).out);
    EXPECT_NE(RunWith({"--count", "30"}).out, RunWith({"--count", "30"}).out);
}

TEST(CliRun, DecimalsUseTheSeparatorPassedIn) {
    const Outcome run =
        RunWith({"--type", "add", "--decimals", "fixed", "--places", "3", "--count", "4"}, ",");
    const std::regex form("  [0-9]+,[0-9]{3} \\+ [0-9]+,[0-9]{3} =");
    ASSERT_EQ(Lines(run.out).size(), 4u);
    for (const std::string& line : Lines(run.out))
        EXPECT_TRUE(std::regex_match(line, form)) << line;
}

TEST(CliRun, CountZeroPrintsNothing) {
    const Outcome run = RunWith({"--count", "0"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

struct Refusal {
    std::vector<std::string> arguments;
    std::string err;
};

void PrintTo(const Refusal& refusal, std::ostream* os) {
    for (const std::string& argument : refusal.arguments)
        *os << (argument.empty() ? "(empty)" : argument) << ' ';
}

class CliRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(CliRefusals, GiveStatusTwoAndAMessageOnStderr) {
    const Outcome run = RunWith(GetParam().arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    CliRun, CliRefusals,
    testing::Values(
        Refusal{{"--from", ""}, "开始数字不能为空！\n"},
        Refusal{{"--to", ""}, "结束数字不能为空！\n"},
        Refusal{{"--from", "5", "--to", "5"}, "开始数字不能大于或等于结束数字！\n"},
        Refusal{{"--from", "x1"}, "'x1' is not a valid integer value.\n"},
        Refusal{{"--count", "many"}, "'many' is not a valid integer value.\n"},
        Refusal{{"--count", "100001", "--pdf", "x.pdf"}, "生成算式个数不能超过100000！\n"},
        Refusal{{"--bogus"}, "tallowick-cli: unknown argument '--bogus'\n\n" + CliUsage()},
        Refusal{{"--places", "99"},
                "tallowick-cli: invalid value '99' for --places\n\n" + CliUsage()},
        Refusal{{"--count", "-1"},
                "tallowick-cli: invalid value '-1' for --count\n\n" + CliUsage()},
        Refusal{{"--count", "-0"},
                "tallowick-cli: invalid value '-0' for --count\n\n" + CliUsage()},
        Refusal{{"--count=-2147483648"},
                "tallowick-cli: invalid value '-2147483648' for --count\n\n" + CliUsage()},
        Refusal{{"--pdf", "\xff\xfe bad.pdf"},
                "tallowick-cli: the file name of --pdf is not valid UTF-8\n"},
        Refusal{{"--docx", "ok.docx", "--png", "pages/\xc3("},
                "tallowick-cli: the file name of --png is not valid UTF-8\n"},
        Refusal{{"--pdf", "same.out", "--docx", "./same.out"},
                "tallowick-cli: --pdf and --docx name the same file\n"},
        Refusal{{"--png", "/tmp/../tmp/pages", "--pdf", "/tmp/pages"},
                "tallowick-cli: --pdf and --png name the same file\n"},
        Refusal{{"--answers", "--pdf", "x.pdf"},
                "数的分解没有唯一答案，不能附答案（--answers 不能用于 --type 0）！\n"}));

TEST(CliRun, AStandardOutputThatCannotBeWrittenIsAFailure) {
    // A stream whose every write fails, as on a full disk.
    struct TFull : std::streambuf {
        int overflow(int) override { return traits_type::eof(); }
    } full;
    std::ostream out(&full);
    std::ostringstream err;
    const int status =
        RunCli({"--count", "3"}, out, err, ".", QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(err.str().starts_with("tallowick-cli: cannot write standard output")) << err.str();
}

// With --answers each line is the problem as printed without it, a tab and
// the answer; the problems stay the same for the same seed.
TEST(CliRun, AnswersFollowTheProblemAfterATab) {
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> lines;
    } cases[] = {
        {{"--type", "divide", "--from", "1", "--to", "30", "--count", "3", "--seed", "2"},
         {"  9 ÷ 2 =\t4……1", "  15 ÷ 15 =\t1", "  12 ÷ 9 =\t1……3"}},
        {{"--type", "reverse-add", "--count", "2", "--seed", "3", "--decimals", "fixed", "--places",
          "1"},
         {"  35,1 + (          ) = 57,3\t22,2", "  (          ) + 14,6 = 43,9\t29,3"}},
        {{"--type", "mul-div-mix", "--count", "2", "--seed", "8"},
         {"  9 × 39 ÷ 7 =\t≈50.14", "  76 × 53 ÷ 25 =\t161.12"}},
    };
    for (const auto& c : cases) {
        const std::string separator = c.lines[0].find(',') != std::string::npos ? "," : ".";
        const Outcome plain = RunWith(c.arguments, separator);
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("--answers");
        const Outcome answered = RunWith(arguments, separator);
        ASSERT_EQ(answered.status, 0) << answered.err;
        EXPECT_EQ(Lines(answered.out), c.lines);
        const std::vector<std::string> problems = Lines(plain.out);
        ASSERT_EQ(problems.size(), c.lines.size());
        for (std::size_t i = 0; i < problems.size(); ++i)
            EXPECT_EQ(c.lines[i].substr(0, c.lines[i].find('\t')), problems[i]);
    }
}

TEST(CliRun, HelpAndVersion) {
    const Outcome help = RunWith({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, CliUsage());
    const Outcome version = RunWith({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tallowick-cli " TALLOWICK_VERSION "\n");
}

// What a poppler tool prints for a PDF; pdftotext reads the text in the
// order it is drawn.
QString Poppler(const char* tool, const QString& pdf, QStringList options = {}) {
    QProcess process;
    options << pdf;
    if (QLatin1String(tool) == QLatin1String("pdftotext"))
        options << QStringLiteral("-raw") << QStringLiteral("-");
    process.start(QString::fromLatin1(tool), options);
    EXPECT_TRUE(process.waitForFinished(60000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPages(const QString& pdf) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Poppler("pdfinfo", pdf));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

class CliPages : public testing::Test {
protected:
    std::string Path(const char* name) const {
        return folder.filePath(QLatin1String(name)).toStdString();
    }
    QTemporaryDir folder;
};

TEST_F(CliPages, PdfHasOnePagePerWorksheetPage) {
    const struct {
        std::vector<std::string> arguments;
        int pages;
    } cases[] = {
        {{"--type", "8", "--count", "1000"}, 112},
        {{"--type", "8", "--count", "1000", "--top-student"}, 11},
        {{"--type", "0", "--count", "25"}, 2},
        {{"--type", "1", "--count", "0"}, 1},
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
    for (const auto& match :
         QRegularExpression(QString::fromUtf8("\\d+ × \\d+ =")).globalMatch(text))
        drawn << match.captured();
    QStringList listed;
    for (const std::string& line : Lines(run.out))
        listed << QString::fromStdString(line).trimmed();
    EXPECT_EQ(drawn, listed);
    EXPECT_TRUE(text.contains(QStringLiteral("\n2 / 5\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("乘法列竖式计算")));
}

TEST_F(CliPages, SecondPageOfTwentyFiveNumbersHoldsOneNumber) {
    const Outcome run = RunWith({"--count", "25", "--seed", "4", "--pdf", Path("d.pdf")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> numbers = Lines(run.out);
    const QString second = Poppler("pdftotext", folder.filePath(QStringLiteral("d.pdf")),
                                   {QStringLiteral("-f"), QStringLiteral("2")});
    const QStringList found =
        second.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^\\d+$")));
    EXPECT_EQ(found, QStringList{QString::fromStdString(numbers.back())}) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("\n2 / 2\n"))) << second.toStdString();
}

TEST_F(CliPages, PngsArePageNumberedAtTheGivenResolution) {
    const std::string dir = Path("pages");
    Outcome run = RunWith({"--type", "add", "--count", "13", "--png", dir});
    ASSERT_EQ(run.status, 0) << run.err;
    const QDir pages(QString::fromStdString(dir));
    EXPECT_EQ(pages.entryList(QDir::Files), QStringList({"page-001.png", "page-002.png"}));
    EXPECT_EQ(QImage(pages.filePath("page-001.png")).size(), QSize(794, 1123));
    run = RunWith({"--count", "1", "--png", dir, "--dpi", "150", "--pdf", Path("both.pdf")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(QImage(pages.filePath("page-001.png")).size(), QSize(1240, 1754));
    // The second page of the run before is gone.
    EXPECT_EQ(pages.entryList(QDir::Files), QStringList({"page-001.png"}));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("both.pdf")));
}

TEST_F(CliPages, AnUnwritableTargetGivesStatusOneAndAMessage) {
    {
        QFile file(folder.filePath("plain"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::string blocked = Path("plain") + "/x.pdf";
    Outcome run = RunWith({"--count", "3", "--pdf", blocked});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("tallowick-cli: 无法创建文件"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("x.pdf"), std::string::npos) << run.err;
    EXPECT_EQ(Lines(run.out).size(), 3u); // the problems were printed before
    run = RunWith({"--count", "3", "--png", Path("plain")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("无法建立文件夹"), std::string::npos) << run.err;
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"plain"});
}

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
        EXPECT_TRUE(lstat(device.constData(), &info) == 0 && S_ISCHR(info.st_mode)) << option;
    }
}

TEST_F(CliPages, ARefusedRequestWritesNothing) {
    const Outcome run =
        RunWith({"--from", "9", "--to", "1", "--pdf", Path("no.pdf"), "--png", Path("no")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// The answer lines as the answer pages show them: "n. problem answer", or
// the box filled in a reverse problem.
QStringList AnswerLines(const std::string& out) {
    QStringList lines;
    int n = 0;
    for (const std::string& line : Lines(out)) {
        const QString problem = QString::fromStdString(line.substr(0, line.find('\t'))).trimmed();
        const QString answer = QString::fromStdString(line.substr(line.find('\t') + 1));
        QString shown =
            problem.contains(QLatin1Char('('))
                ? QString(problem).replace(QRegularExpression(QStringLiteral("\\( +\\)")),
                                           QLatin1Char('(') + answer + QLatin1Char(')'))
                : problem + QLatin1Char(' ') + answer;
        lines << QStringLiteral("%1. ").arg(++n) + shown;
    }
    return lines;
}

// pdftotext -raw finds every answer line in order on the answer pages, after
// the worksheet pages, whose footers count them.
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
        const QString lastWorksheetFooter =
            QStringLiteral("\n%1 / %2\n").arg(c.worksheetPages).arg(c.pages);
        qsizetype at = text.indexOf(lastWorksheetFooter);
        ASSERT_GE(at, 0) << text.toStdString();
        EXPECT_EQ(text.indexOf(QStringLiteral("参考答案")),
                  text.indexOf(QStringLiteral("参考答案"), at));
        for (const QString& line : AnswerLines(run.out)) {
            const qsizetype found = text.indexOf(line, at);
            ASSERT_GE(found, 0) << arguments[1] << ": " << line.toStdString();
            at = found + line.size();
        }
        EXPECT_TRUE(text.contains(QStringLiteral("\n%1 / %1\n").arg(c.pages)));
    }
}

// The four worksheets saved as Word documents, each over three pages.
struct TDocxSheet {
    const char* Name;
    std::vector<std::string> Arguments;
    int Pages;
    const char* Title;
};

const TDocxSheet DocxSheets[] = {
    {"fenjie", {"--type", "0", "--count", "50"}, 3, "数的分解"},
    {"jiajian", {"--type", "1", "--count", "30"}, 3, "加法列竖式计算"},
    {"chengchu", {"--type", "8", "--count", "20"}, 3, "乘法列竖式计算"},
    {"fengkuang", {"--type", "8", "--count", "200", "--top-student"}, 3, "乘法运算"},
};

// The text with no blanks around operators and "=" and one blank for every
// other run of whitespace, as a reader may set blanks differently (poppler
// joins a short problem into "8×7=").
QString Squeezed(const QString& text) {
    static const QRegularExpression aroundSigns(QStringLiteral("\\s*([-+×÷=()])\\s*"));
    return QString(text).replace(aroundSigns, QStringLiteral("\\1")).simplified();
}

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

// Words as pdftotext -bbox reads them: text and box in points, per page.
struct TWord {
    int Page = 0; // from 1
    QString Text;
    QRectF Box;
};

std::vector<TWord> Words(const QString& pdf) {
    const QString html = Poppler("pdftotext", pdf, {QStringLiteral("-bbox")});
    std::vector<TWord> words;
    int page = 0;
    static const QRegularExpression item(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (const auto& match : item.globalMatch(html)) {
        if (match.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        words.push_back({page, match.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}

// The problem cells of a worksheet's page, in points from the paper's corner.
std::vector<QRectF> ProblemCells(worksheets::TWorksheetKind kind) {
    worksheets::TWorksheets sheets;
    const report::TReport& sheet = sheets.Worksheet(kind);
    const double toPoints = 72.0 / report::UnitsPerInch;
    const QPointF origin(sheet.Page.LeftMargin * report::UnitsPerMm,
                         sheet.Page.TopMargin * report::UnitsPerMm);
    std::vector<QRectF> cells;
    for (int k = 1; k <= worksheets::WorksheetCapacity(kind); ++k) {
        const report::TView* cell = sheet.FindObject(QStringLiteral("TableCell%1").arg(k));
        EXPECT_NE(cell, nullptr) << k;
        if (cell)
            cells.emplace_back((QPointF(cell->GetAbsLeft(), cell->GetAbsTop()) + origin) * toPoints,
                               QSizeF(cell->Width, cell->Height) * toPoints);
    }
    return cells;
}

// Long problems: many decimal places, the whole 32-bit range, the dense
// worksheet. Each stays whole, in list order, inside its own cell.
TEST_F(CliPages, LongProblemsStayWholeInsideTheirCells) {
    struct Case {
        std::vector<std::string> arguments;
        worksheets::TWorksheetKind kind;
    };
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
            at = found + 1;
        }
        // Every word of the grid inside one problem cell.
        const std::vector<QRectF> cells = ProblemCells(c.kind);
        const double gridTop = cells.front().top();
        int checked = 0;
        for (const TWord& word : Words(pdf)) {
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
        EXPECT_GE(checked, static_cast<int>(Lines(run.out).size()));
    }
}

// The Chinese texts of every worksheet's PDF extract as the characters
// drawn, the long date of the Chinese locale included.
TEST_F(CliPages, ChineseTextOfEveryWorksheetIsSearchable) {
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
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("zh_CN.UTF-8"));
        process.setProcessEnvironment(environment);
        const QString pdf = folder.filePath(QStringLiteral("zh.pdf"));
        process.start(TALLOWICK_CLI_PATH, arguments + QStringList{QStringLiteral("--pdf"), pdf});
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QString text = Poppler("pdftotext", pdf);
        for (const QString& wanted :
             {QStringLiteral("家长签字："), QStringLiteral("姓名："), QStringLiteral("评分："),
              QStringLiteral("数学作业练习"), QString::fromUtf8(title), date})
            EXPECT_TRUE(text.contains(wanted))
                << title << ": " << wanted.toStdString() << " in " << text.toStdString();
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

// Each worksheet as a Word document, opened by LibreOffice, looks like the
// project's own PDF of the same pages: the same pages, none blank, the
// table's frame and the footer in place, the decomposition figures' lines
// as long.
TEST_F(CliDocx, LibreOfficeDrawsEveryWorksheetAsItsOwnPdfDoes) {
    constexpr int Dpi = 200;
    const double pixelsPerMm = Dpi / 25.4;
    const double pixelsPerPoint = Dpi / 72.0;
    QStringList files;
    for (const TDocxSheet& sheet : DocxSheets) {
        Export(sheet);
        std::vector<std::string> arguments = sheet.Arguments;
        arguments.insert(arguments.end(), {"--seed", "11", "--pdf", Path(sheet.Name) + "-own.pdf"});
        ASSERT_EQ(RunWith(arguments).status, 0);
        files << File(sheet, ".docx");
    }
    const auto convert = testsupport::ConvertToPdf(files, folder.path());
    ASSERT_TRUE(convert.has_value()) << "LibreOffice is installed by scripts/setup";
    ASSERT_EQ(convert->ExitCode, 0) << convert->Output.toStdString();

    for (const TDocxSheet& sheet : DocxSheets) {
        SCOPED_TRACE(sheet.Name);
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
        if (QLatin1String(sheet.Name) == QLatin1String("fengkuang"))
            continue; // its grid has no lines
        const QRect ownFrame = TableFrame(ownPage), wordFrame = TableFrame(wordPage);
        ASSERT_TRUE(ownFrame.isValid());
        ASSERT_TRUE(wordFrame.isValid());
        EXPECT_NEAR(wordFrame.left(), ownFrame.left(), pixelsPerMm);
        EXPECT_NEAR(wordFrame.top(), ownFrame.top(), pixelsPerMm);
        EXPECT_NEAR(wordFrame.right(), ownFrame.right(), pixelsPerMm);
        EXPECT_NEAR(wordFrame.bottom(), ownFrame.bottom(), pixelsPerMm);
        if (QLatin1String(sheet.Name) != QLatin1String("fenjie"))
            continue;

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
                EXPECT_NEAR(wordLine.width(), ownLine.width(), pixelsPerMm / 2) << "cell " << k + 1;
                EXPECT_NEAR(wordLine.height(), ownLine.height(), pixelsPerMm / 2)
                    << "cell " << k + 1;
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

// The program itself takes the separator from the locale in its environment.
std::string RunProgram(const QString& variable, const QString& locale) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG", "LANGUAGE"})
        environment.remove(name);
    environment.insert(variable, locale);
    process.setProcessEnvironment(environment);
    process.start(TALLOWICK_CLI_PATH,
                  {"--type", "multiply", "--decimals", "fixed", "--count", "3", "--seed", "5"});
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    return process.readAllStandardOutput().toStdString();
}

TEST(CliProgram, DecimalSeparatorFollowsTheLocale) {
    const std::string german = RunProgram("LC_ALL", "de_DE.UTF-8");
    EXPECT_NE(german.find(','), std::string::npos) << german;
    EXPECT_EQ(german.find('.'), std::string::npos) << german;
    const std::string french = RunProgram("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(french, german);
    const std::string c = RunProgram("LANG", "C");
    EXPECT_EQ(c.find(','), std::string::npos) << c;
    EXPECT_NE(c.find('.'), std::string::npos) << c;
    EXPECT_EQ(RunProgram("LC_NUMERIC", "de_DE.UTF-8"), german);
}

// A run of the real program.
struct TProgramRun {
    QProcess::ExitStatus exit = QProcess::CrashExit;
    int status = -1;
    std::string out;
    std::string err;
};

QProcessEnvironment ProgramEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
}

// Starts the program; `running` (may be empty) is called once it has started.
TProgramRun Launch(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, const QString& folder = {},
                   const QString& outputFile = {},
                   const std::function<void(QProcess&)>& running = {}) {
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(program, arguments);
    TProgramRun run;
    if (!process.waitForStarted(30000))
        return run;
    if (running)
        running(process);
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exit = process.exitStatus();
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

TProgramRun RunCliProgram(const QStringList& arguments,
                          const QProcessEnvironment& environment = ProgramEnvironment(),
                          const QString& folder = {}, const QString& outputFile = {}) {
    return Launch(TALLOWICK_CLI_PATH, arguments, environment, folder, outputFile);
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                  QDir::NoDotAndDotDot);
}

void WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(CliProgram, AStandardOutputThatIsFullIsReportedWithTheSystemsReason) {
    const TProgramRun run =
        RunCliProgram({"--count", "3"}, ProgramEnvironment(), {}, QStringLiteral("/dev/full"));
    EXPECT_EQ(run.exit, QProcess::NormalExit);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tallowick-cli: cannot write standard output: No space left on device\n");
}

TEST(CliProgram, StandardErrorCarriesNoQtWarnings) {
    QTemporaryDir folder;
    QProcessEnvironment environment = ProgramEnvironment();
    environment.remove("XDG_RUNTIME_DIR");
    const TProgramRun run =
        RunCliProgram({"--count", "30", "--pdf", "x.pdf", "--docx", "x.docx", "--png", "pages"},
                      environment, folder.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

// Every interruption mid-export leaves the target as it was and nothing in
// the temporary folder or beside the target, and ends with 128 + signal.
TEST(CliProgram, SignalsStopAnExportAndItsCleanupRuns) {
    struct Case {
        int signal;
        const char* option;
        const char* target;
    } cases[] = {
        {SIGINT, "--docx", "x.docx"},
        {SIGTERM, "--docx", "x.docx"},
        {SIGHUP, "--docx", "x.docx"},
        {SIGINT, "--pdf", "x.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        SCOPED_TRACE(c.option);
        QTemporaryDir temporary, output;
        const QString target = output.filePath(QLatin1String(c.target));
        WriteText(target, "the user's file");
        QProcessEnvironment environment = ProgramEnvironment();
        environment.insert("TMPDIR", temporary.path());
        bool midExport = false;
        const TProgramRun run = Launch(
            TALLOWICK_CLI_PATH,
            {"--type", "0", "--count", "20000", "--seed", "1", QLatin1String(c.option), target},
            environment, {}, QProcess::nullDevice(), [&](QProcess& process) {
                // Mid-export: the staging folder exists (DOCX), or the
                // program holds a file open in the output folder (PDF: its
                // temporary file, which may have no name yet).
                const QString descriptors = QStringLiteral("/proc/%1/fd").arg(process.processId());
                const auto started = [&] {
                    if (QLatin1String(c.option) == QLatin1String("--docx"))
                        return !QDir(temporary.path())
                                    .entryList({QStringLiteral("tallowick-export-*")}, QDir::Dirs)
                                    .isEmpty();
                    for (const QFileInfo& fd :
                         QDir(descriptors).entryInfoList(QDir::AllEntries | QDir::System))
                        if (fd.symLinkTarget().startsWith(output.path()))
                            return true;
                    return false;
                };
                for (int i = 0; i < 6000 && !started() && process.state() == QProcess::Running; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                midExport = started();
                kill(static_cast<pid_t>(process.processId()), c.signal);
            });
        ASSERT_TRUE(midExport);
        EXPECT_EQ(run.exit, QProcess::NormalExit);
        EXPECT_EQ(run.status, 128 + c.signal) << run.err;
        EXPECT_EQ(run.err, "tallowick-cli: interrupted; nothing more was written\n");
        EXPECT_TRUE(Entries(temporary.path()).isEmpty())
            << Entries(temporary.path()).join(' ').toStdString();
        EXPECT_EQ(Entries(output.path()), QStringList{QLatin1String(c.target)});
        EXPECT_EQ(testsupport::ReadFile(target), QByteArray("the user's file"));
    }
}

TEST(CliProgram, AnUnusableTemporaryFolderIsReportedAndLeavesNothing) {
    QTemporaryDir folder;
    const QString file = folder.filePath("file");
    WriteText(file, "x");
    const QStringList rootBefore = QDir("/").entryList({"tallowick-export-*"}, QDir::AllEntries);
    for (const QString& tmpdir : {file, folder.filePath("missing"), QStringLiteral("/proc")}) {
        SCOPED_TRACE(tmpdir.toStdString());
        QTemporaryDir current;
        QProcessEnvironment environment = ProgramEnvironment();
        environment.insert("TMPDIR", tmpdir);
        const TProgramRun run =
            RunCliProgram({"--count", "30", "--docx", "x.docx"}, environment, current.path());
        EXPECT_EQ(run.exit, QProcess::NormalExit);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.starts_with("tallowick-cli: ")) << run.err;
        EXPECT_NE(run.err.find(tmpdir.toStdString()), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(Entries(current.path()).isEmpty());
    }
    EXPECT_EQ(QDir("/").entryList({"tallowick-export-*"}, QDir::AllEntries), rootBefore);
}

TEST(CliProgram, AWriteThatFailsStopsTheExportWithOneLineAndTheSystemsReason) {
    // Every file may grow to 512 KiB only; the package is larger.
    QTemporaryDir temporary, output;
    const QString target = output.filePath("x.docx");
    WriteText(target, "the user's file");
    QProcessEnvironment environment = ProgramEnvironment();
    environment.insert("TMPDIR", temporary.path());
    const TProgramRun run =
        Launch("/bin/sh",
               {"-c", "trap '' XFSZ; ulimit -f 1024; exec \"$0\" \"$@\"", TALLOWICK_CLI_PATH,
                "--type", "0", "--count", "5000", "--docx", target},
               environment, {}, QProcess::nullDevice());
    EXPECT_EQ(run.exit, QProcess::NormalExit);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
    EXPECT_TRUE(Entries(temporary.path()).isEmpty());
    EXPECT_EQ(Entries(output.path()), QStringList{"x.docx"});
    EXPECT_EQ(testsupport::ReadFile(target), QByteArray("the user's file"));
}

TEST(CliProgram, OpenReportsADocumentItCouldNotOpen) {
    // The offscreen platform opens nothing: the document stays written.
    QTemporaryDir folder;
    const TProgramRun run = RunCliProgram({"--count", "3", "--docx", "x.docx", "--open"},
                                          ProgramEnvironment(), folder.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "tallowick-cli: x.docx was written but could not be opened: no program to "
                       "open it was found\n");
    EXPECT_TRUE(testsupport::ReadZip(testsupport::ReadFile(folder.filePath("x.docx"))).Opened);
}

TEST(CliProgram, OpenHandsTheDesktopAnAbsoluteFileUrl) {
    const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
    if (xvfb.isEmpty())
        GTEST_SKIP() << "xvfb-run is installed by scripts/setup";
    // The desktop's opener, standing in: it notes what it was given.
    QTemporaryDir folder, bin;
    const QString opener = bin.filePath("xdg-open");
    WriteText(
        opener,
        "#!/bin/sh\nprintf '%s' \"$1\" > \"$OPENED.part\" && mv \"$OPENED.part\" \"$OPENED\"\n");
    QFile::setPermissions(opener, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString opened = bin.filePath("opened");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP",
                             "DESKTOP_SESSION", "KDE_FULL_SESSION"})
        environment.remove(name);
    environment.insert("PATH", bin.path() + ':' + environment.value("PATH"));
    environment.insert("OPENED", opened);
    const TProgramRun run =
        Launch(xvfb, {"-a", TALLOWICK_CLI_PATH, "--count", "3", "--docx", "rel.docx", "--open"},
               environment, folder.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (int i = 0; i < 500 && !QFile::exists(opened); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(testsupport::ReadFile(opened),
              QUrl::fromLocalFile(folder.filePath("rel.docx")).toEncoded());
}

} // namespace
