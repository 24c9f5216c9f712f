// RunCli's text output: the problem lines, refusals, answers, help.
#include "cli/CliRun.h"

#include "cli/CliOptions.h"
#include "support/CliTestSupport.h"
#include "support/GuiApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace testsupport;

// --type 8 gives lines with two leading spaces, a × between the operands and a closing " =".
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

// Converting back with to_string rejects signs, leading zeros and spaces, so each line is a bare
// whole number. For example, "007" parses to 7 but prints as "7".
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

// The same arguments give the same output, and changing the seed to 43 changes it. Without --seed,
// two runs differ.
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

// The second argument to RunWith is the decimal separator. Fixed with 3 places should give lines
// like "  12,345 + 6,789 =".
TEST(CliRun, DecimalsUseTheSeparatorPassedIn) {
    const Outcome run =
        RunWith({"--type", "add", "--decimals", "fixed", "--places", "3", "--count", "4"}, ",");
    const std::regex form("  [0-9]+,[0-9]{3} \\+ [0-9]+,[0-9]{3} =");
    ASSERT_EQ(Lines(run.out).size(), 4u);
    for (const std::string& line : Lines(run.out))
        EXPECT_TRUE(std::regex_match(line, form)) << line;
}

// One refused command line and the exact stderr it must produce.
struct Refusal {
    std::vector<std::string> arguments;
    std::string err;
};

// gtest uses this to print a parameter in failure output; empty arguments are shown as "(empty)"
// so they stay visible.
void PrintTo(const Refusal& refusal, std::ostream* os) {
    for (const std::string& argument : refusal.arguments)
        *os << (argument.empty() ? "(empty)" : argument) << ' ';
}

class CliRefusals : public testing::TestWithParam<Refusal> {};

// Every refusal exits with 2, prints nothing on standard output and writes exactly the expected
// text on stderr.
TEST_P(CliRefusals, GiveStatusTwoAndAMessageOnStderr) {
    const Outcome run = RunWith(GetParam().arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, GetParam().err);
}

// A refused command line: the option and its value, then one line that
// points to --help.
std::string Refused(const std::string& message) {
    // The option's complaint, then a second line pointing to --help.
    return "tallowick-cli: " + message + "\nTry 'tallowick-cli --help' for more information.\n";
}

// Entries not built with Refused have no help line. These are the from/to check, the check on
// answers for type 0, file names that are not UTF-8, and two targets naming one file. "000", "-0"
// and the smallest int are all refused like 0, and 99999999999 is beyond int's range.
INSTANTIATE_TEST_SUITE_P(
    CliRun, CliRefusals,
    testing::Values(
        Refusal{{"--from", ""}, Refused("--from: '' is not a whole number")},
        Refusal{{"--to", ""}, Refused("--to: '' is not a whole number")},
        Refusal{{"--from", "5", "--to", "5"}, "开始数字不能大于或等于结束数字！\n"},
        Refusal{{"--from", "1.5"}, Refused("--from: '1.5' is not a whole number")},
        Refusal{{"--from", "x1"}, Refused("--from: 'x1' is not a whole number")},
        Refusal{{"--to", "99999999999"},
                Refused("--to: '99999999999' is not a whole number from -2147483648 to "
                        "2147483647")},
        Refusal{{"--max-result=half"}, Refused("--max-result: 'half' is not a whole number")},
        Refusal{{"--count", "many"},
                Refused("--count: 'many' is not a whole number from 1 to 100000")},
        Refusal{{"--count", "100001", "--pdf", "x.pdf"},
                Refused("--count: '100001' is not a whole number from 1 to 100000")},
        // No problems, no pages: a count below 1 is refused before anything.
        Refusal{{"--count", "0", "--pdf", "x.pdf"},
                Refused("--count: '0' is not a whole number from 1 to 100000")},
        Refusal{{"--count", "000", "--answers", "--type", "1"},
                Refused("--count: '000' is not a whole number from 1 to 100000")},
        Refusal{{"--count", "-1"}, Refused("--count: '-1' is not a whole number from 1 to 100000")},
        Refusal{{"--count", "-0"}, Refused("--count: '-0' is not a whole number from 1 to 100000")},
        Refusal{{"--count=-2147483648"},
                Refused("--count: '-2147483648' is not a whole number from 1 to 100000")},
        Refusal{{"--type", "twelve"},
                Refused("--type: 'twelve' is not a kind of problem: 0 to 11 or a name (see "
                        "--help)")},
        Refusal{{"--decimals", "some"},
                Refused("--decimals: 'some' is not one of none, fixed, upto")},
        Refusal{{"--places", "99"}, Refused("--places: '99' is not a whole number from 1 to 15")},
        Refusal{{"--dpi", "5"}, Refused("--dpi: '5' is not a whole number from 10 to 1200")},
        Refusal{{"--png="}, Refused("--png: '' is not a folder name")},
        Refusal{{"--pdf"}, Refused("--pdf needs a value")},
        Refusal{{"--bogus"}, Refused("unknown option '--bogus'")},
        Refusal{{"8"}, Refused("unexpected argument '8'")},
        Refusal{{"--open"}, Refused("--open needs --docx")},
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

// TFull's overflow returns eof, so the first write to the stream fails.
TEST(CliRun, AStandardOutputThatCannotBeWrittenIsAFailure) {
    // A stream whose every write fails, as on a full disk.
    struct TFull : std::streambuf {
        int overflow(int) override { return traits_type::eof(); }
    } full;
    std::ostream out(&full);
    std::ostringstream err;
    // RunCli is called directly with its output streams, "." as the folder and an English locale,
    // bypassing RunWith.
    const int status =
        RunCli({"--count", "3"}, out, err, ".", QLocale(QLocale::English, QLocale::UnitedStates));
    // Status 1 marks a write failure, as opposed to a refusal.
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
        // The decimal separator is picked by whether the expected line shows a comma, so the plain
        // run and the run with answers use the same one.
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
    // --help prints CliUsage() exactly, with status 0.
    EXPECT_EQ(help.out, CliUsage());
    const Outcome version = RunWith({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version line is the program name and the build's TALLOWICK_VERSION macro.
    EXPECT_EQ(version.out, "tallowick-cli " TALLOWICK_VERSION "\n");
}

// Two names of one file are refused through symbolic links too, a dangling
// link (the file not there yet) and a link to the folder among them.
TEST(CliRun, TargetsThatAreOneFileThroughLinksAreRefused) {
    QTemporaryDir dir;
    const QByteArray base = QFile::encodeName(dir.path());
    // dangling.pdf points to t.docx, which does not exist yet.
    ASSERT_EQ(symlink("t.docx", (base + "/dangling.pdf").constData()), 0);
    // chain.pdf reaches t.docx through dangling.pdf.
    ASSERT_EQ(symlink("dangling.pdf", (base + "/chain.pdf").constData()), 0);
    // here is a link to the folder itself, so here/t.docx and t.docx are one path.
    ASSERT_EQ(symlink(base.constData(), (base + "/here").constData()), 0);
    const std::string folder = dir.path().toStdString();
    const struct {
        const char* pdf;
        const char* docx;
    } cases[] = {
        {"/dangling.pdf", "/t.docx"},
        {"/chain.pdf", "/t.docx"},
        {"/here/dangling.pdf", "/here/t.docx"},
        {"/dangling.pdf", "/here/t.docx"},
    };
    for (const auto& c : cases) {
        // In every case the --pdf path resolves to the same t.docx as --docx.
        const Outcome run = RunWith({"--pdf", folder + c.pdf, "--docx", folder + c.docx});
        EXPECT_EQ(run.status, 2) << c.pdf << ' ' << c.docx;
        EXPECT_EQ(run.err, "tallowick-cli: --pdf and --docx name the same file\n");
    }
    // t.docx never appears, so the refusal came before anything was written.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("t.docx")));
}

// A target that cannot be written is refused before a problem is drawn:
// nothing on standard output, one line naming the file.
TEST(CliRun, TargetsAreCheckedBeforeDrawing) {
    // A plain file named "file" blocks making a folder under it, and "missing" is a folder that
    // does not exist.
    QTemporaryDir dir;
    const QString file = dir.filePath("file");
    QFile blocker(file);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::string missing = dir.filePath("missing").toStdString();
    const struct {
        const char* option;
        std::string target;
        std::string message;
    } cases[] = {
        {"--pdf", missing + "/x.pdf",
         "无法创建文件“" + missing + "/x.pdf”：文件夹“" + missing + "”不存在。"},
        {"--docx", missing + "/x.docx",
         "无法创建文件“" + missing + "/x.docx”：文件夹“" + missing + "”不存在。"},
        {"--png", file.toStdString() + "/pages",
         "无法建立文件夹“" + file.toStdString() + "/pages”。"},
    };
    for (const auto& c : cases) {
        // Type 11 with the largest count of 100000 would be slow to draw. The empty stdout and
        // status 1 show the target check came first.
        const Outcome run = RunWith({"--type", "11", "--count", "100000", c.option, c.target});
        EXPECT_EQ(run.status, 1) << c.option;
        EXPECT_EQ(run.out, "") << c.option;
        EXPECT_EQ(run.err, "tallowick-cli: " + c.message + "\n");
    }
    // Afterwards the folder holds only the blocking file: no partial target and no folder were
    // made.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"file"});
}

} // namespace
