// Practice on the terminal: answers typed as each problem is printed,
// worked out here from the problem's text; a miss comes back a few
// problems later, and the store holds the round with its marks.
#include "support/CliTestSupport.h"
#include "support/GuiApplication.h"

#include "records/Store.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <streambuf>

#include <csignal>

namespace {

using testsupport::Lines;

// Input that answers the problem printed last, as a child at the terminal
// does; an empty answer ends the input.
class TAnsweringInput : public std::streambuf {
public:
    using TAnswer = std::function<std::string(const std::string& problem)>;
    // Keeps a reference to the stream the program writes to, so this buffer must not outlive
    // `out`; each refill reads everything printed so far.
    TAnsweringInput(const std::ostringstream& out, TAnswer answer)
        : FOut(out), FAnswer(std::move(answer)) {}

protected:
    // Called whenever the reader finds the get area empty, that is, each time the program wants
    // another line. It splits all output printed so far into lines and gives the last one to the
    // answer function. The answer, plus a newline, becomes the new get area. If nothing has been
    // printed yet, or the answer is empty, it reports end of input.
    int_type underflow() override {
        const std::vector<std::string> lines = Lines(FOut.str());
        // FLine is a member rather than a local because setg below points into its buffer, which
        // must stay alive until the reader has consumed it and the next underflow replaces it.
        FLine = lines.empty() ? std::string() : FAnswer(lines.back());
        if (FLine.empty())
            return traits_type::eof();
        // The newline ends the line for a line-based read, as Enter does at a terminal.
        FLine += '\n';
        setg(FLine.data(), FLine.data(), FLine.data() + FLine.size());
        // Returns the first character without moving past it, as underflow must; the reader
        // advances through the get area itself.
        return traits_type::to_int_type(FLine.front());
    }

private:
    // The program's standard output, written by RunCli while this buffer reads it.
    const std::ostringstream& FOut;
    // Gets the last printed line and returns what to type, or an empty string to end the input.
    TAnswer FAnswer;
    // The line being handed out, newline included.
    std::string FLine;
};

// A number of tenths as typed with `separator` ("12,5"), or whole.
std::string Typed(long long value, bool tenths, char separator) {
    // For tenths, 125 with ',' becomes "12" + ',' + "5", giving "12,5"; whole values print as they
    // are.
    if (!tenths)
        return std::to_string(value);
    return std::to_string(value / 10) + separator + std::to_string(value % 10);
}

// The answer of a sum, difference, division or decomposition of the
// practice's texts, worked out from the text.
std::string Solve(const std::string& problem, char separator) {
    // A binary problem: two operands, each with an optional single decimal digit after '.' or ',',
    // then '+', '-' or '÷', and a closing " =".
    static const QRegularExpression binary(
        QStringLiteral(R"(^(\d+)(?:[.,](\d))? (\+|-|÷) (\d+)(?:[.,](\d))? =$)"));
    const QString text = QString::fromStdString(problem);
    // A bare number is a decomposition problem. The answer splits it into n/3 and the rest, so 20
    // gives "6 14"; the two parts always sum to n.
    if (const QRegularExpressionMatch number =
            QRegularExpression(QStringLiteral(R"(^\d+$)")).match(text);
        number.hasMatch()) {
        const long long n = text.toLongLong();
        return std::to_string(n / 3) + ' ' + std::to_string(n - n / 3);
    }
    const QRegularExpressionMatch match = binary.match(text);
    // Hints, verdicts and summaries match neither form and get an empty answer, which ends the
    // input.
    if (!match.hasMatch())
        return {};
    // Whether the operands are in tenths is decided by the first operand's decimal digit.
    const bool tenths = !match.captured(2).isEmpty();
    // Operands are scaled to tenths: "3,5 + 1,2 =" gives a = 35 and b = 12, and the sum 47 is
    // typed as "4,7".
    const long long a =
        match.captured(1).toLongLong() * (tenths ? 10 : 1) + match.captured(2).toLongLong();
    const long long b =
        match.captured(4).toLongLong() * (tenths ? 10 : 1) + match.captured(5).toLongLong();
    const QString op = match.captured(3);
    if (op == QStringLiteral("+"))
        return Typed(a + b, tenths, separator);
    if (op == QStringLiteral("-"))
        return Typed(a - b, tenths, separator);
    // Division answers with the quotient and, if it is not zero, the remainder: "17 ÷ 5 =" gives
    // "3 2", and "15 ÷ 5 =" gives "3".
    return std::to_string(a / b) + (a % b != 0 ? ' ' + std::to_string(a % b) : std::string());
}

// One practice run: the exit status (-1 until a run fills it), standard output split into lines,
// and standard error.
struct TPractised {
    int Status = -1;
    std::vector<std::string> Lines;
    std::string Err;
};

class CliPractice : public testing::Test {
protected:
    // Prefixes "practice" and appends the pupil and this fixture's store, so every run in one test
    // records into the same store. Answers are worked out from whatever was printed last.
    TPractised Practise(std::vector<std::string> arguments, const TAnsweringInput::TAnswer& answer,
                        std::string_view separator = ".") {
        arguments.insert(arguments.begin(), "practice");
        for (const char* more : {"--pupil", "小明", "--records"})
            arguments.emplace_back(more);
        arguments.push_back(Store().toStdString());
        std::ostringstream out, err;
        // The input reads `out` while RunCli writes to it, so both must live for the whole call.
        TAnsweringInput input(out, answer);
        std::istream in(&input);
        // The separator is passed apart from the fixed US English locale, so it alone decides how
        // decimals are typed and printed.
        const int status = RunCli(arguments, out, err, separator,
                                  QLocale(QLocale::English, QLocale::UnitedStates), &in);
        return {status, Lines(out.str()), err.str()};
    }
    // The store sits in the fixture's temporary folder, so each test starts without one.
    QString Store() const { return folder.filePath(QStringLiteral("records.sqlite")); }
    // The newest sheet of the store.
    records::TStoredSheet Newest() const {
        // Failures are recorded with EXPECT and turn into an empty sheet, so later size checks
        // fail instead of dereferencing nothing.
        auto store = records::TStore::Open(Store());
        EXPECT_TRUE(store.Ok());
        if (!store)
            return {};
        const auto sheets = (*store)->Sheets();
        EXPECT_TRUE(sheets.Ok() && !sheets->empty());
        if (!sheets || sheets->empty())
            return {};
        // Takes the first listed sheet as the newest, which relies on Sheets() listing the newest
        // first.
        const auto sheet = (*store)->Sheet(sheets->front().Code);
        return sheet.Ok() ? *sheet : records::TStoredSheet{};
    }
    QTemporaryDir folder;
};

// Each case answers eight problems correctly. The output then alternates problem and verdict for
// 16 lines, followed by two summary lines.
TEST_F(CliPractice, RightAnswersAreAllRightAndRecordedSo) {
    const struct {
        std::vector<std::string> settings;
        const char* separator;
    } cases[] = {
        {{"--type", "add", "--from", "1", "--to", "50"}, "."},
        {{"--type", "subtract", "--decimals", "fixed", "--places", "1"}, ","},
        {{"--type", "divide", "--from", "1", "--to", "50"}, "."},
        {{"--type", "decompose", "--from", "0", "--to", "20"}, "."},
    };
    // All cases share one store; Newest picks the sheet of the case that just ran.
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.settings;
        for (const char* more : {"--count", "8", "--seed", "21"})
            arguments.emplace_back(more);
        SCOPED_TRACE(c.settings[1] + " " + c.separator);
        const char separator = c.separator[0];
        const TPractised run = Practise(
            arguments, [&](const std::string& problem) { return Solve(problem, separator); },
            c.separator);
        ASSERT_EQ(run.Status, 0) << run.Err;
        ASSERT_GE(run.Lines.size(), 16u);
        // Even lines are problems and odd lines are their verdicts. A non-empty Solve also shows
        // the problem is printed in a form the test can read.
        for (std::size_t i = 0; i < 16; i += 2) {
            EXPECT_FALSE(Solve(run.Lines[i], separator).empty()) << run.Lines[i];
            EXPECT_EQ(run.Lines[i + 1], "right") << run.Lines[i];
        }
        EXPECT_EQ(run.Lines[16], "Right the first time: 8 of 8");
        EXPECT_EQ(run.Lines[17], "Right later: 0");
        const records::TStoredSheet sheet = Newest();
        ASSERT_EQ(sheet.Items.size(), 8u);
        EXPECT_EQ(sheet.Summary.Pupil, QStringLiteral("小明"));
        EXPECT_EQ(sheet.Summary.Score, (records::TTally{8, 0, 0}));
    }
}

// The third problem gets a wrong answer, its right answer with "0" appended, which makes it ten
// times too large. Ten problems and one retry make eleven answers.
TEST_F(CliPractice, AMissComesBackTwoToFourProblemsLaterAndIsRecordedWrong) {
    std::set<std::size_t> gaps;
    for (const char* seed : {"1", "2", "3", "4", "5", "6"}) {
        SCOPED_TRACE(seed);
        std::vector<std::string> asked;
        const TPractised run = Practise({"--type", "add", "--from", "1", "--to", "99", "--count",
                                         "10", "--unique", "--seed", seed},
                                        [&](const std::string& problem) {
                                            asked.push_back(problem);
                                            const std::string right = Solve(problem, '.');
                                            return asked.size() == 3 ? right + "0" : right;
                                        });
        ASSERT_EQ(run.Status, 0) << run.Err;
        ASSERT_EQ(asked.size(), 11u);
        // Finds the first later problem equal to the missed one. --unique keeps another problem
        // from matching by chance.
        std::size_t back = 3;
        while (back < asked.size() && asked[back] != asked[2])
            ++back;
        ASSERT_LT(back, asked.size()) << "the missed problem never came back";
        // The gap counts problems from the miss to its return; back = 5 gives a gap of 3.
        gaps.insert(back - 2);
        EXPECT_GE(back - 2, 2u);
        EXPECT_LE(back - 2, 4u);
        EXPECT_EQ(run.Lines[5], "wrong, the answer is " + Solve(asked[2], '.'));
        EXPECT_EQ(run.Lines[2 * back + 1], "right");
        EXPECT_EQ(run.Lines[22], "Right the first time: 9 of 10");
        EXPECT_EQ(run.Lines[23], "Right later: 1");

        const records::TStoredSheet sheet = Newest();
        ASSERT_EQ(sheet.Markings.size(), 1u);
        // The marking holds each item's first answer, so item 2 stays wrong even though it was
        // later answered right.
        std::vector<records::TResult> expected(10, records::TResult::rsRight);
        expected[2] = records::TResult::rsWrong;
        EXPECT_EQ(sheet.Markings[0].Results, expected);
        EXPECT_EQ(sheet.Items[2].Problem.trimmed().toStdString(), asked[2]);
    }
    // Over six seeds, more than one gap value must occur.
    EXPECT_GT(gaps.size(), 1u) << "the gap is drawn, not fixed";
}

TEST_F(CliPractice, TheEndOfInputStopsAndRecordsWhatWasAnswered) {
    int answers = 0;
    std::string asked;
    const TPractised run =
        Practise({"--type", "add", "--count", "6", "--seed", "5"}, [&](const std::string& line) {
            // Unreadable first: the hint follows, the same problem is asked
            // again and the answer is not counted.
            if (line != "type a number")
                asked = line;
            // The first answer is "x". On the next call the last line is the hint, which the check
            // above keeps out of `asked`, so the same problem is answered. Calls two to four
            // answer right; the fifth returns nothing and ends the input.
            if (++answers == 1)
                return std::string("x");
            return answers <= 4 ? Solve(asked, '.') : std::string();
        });
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Lines[1], "type a number");
    EXPECT_EQ(run.Lines[2], "right");
    // Six problems and three answered leave three unanswered.
    EXPECT_NE(std::find(run.Lines.begin(), run.Lines.end(), "Not answered: 3"), run.Lines.end());
    const records::TStoredSheet sheet = Newest();
    EXPECT_EQ(sheet.Items.size(), 3u);
    EXPECT_EQ(sheet.Summary.Score, (records::TTally{3, 0, 0}));

    // A second run in the same store that answers nothing adds no sheet, so the store still holds
    // one.
    const TPractised none = Practise({"--type", "add", "--count", "6"},
                                     [](const std::string&) { return std::string(); });
    EXPECT_EQ(none.Status, 0);
    EXPECT_EQ(none.Lines.back(), "Nothing answered, nothing recorded.");
    auto store = records::TStore::Open(Store());
    ASSERT_TRUE(store.Ok());
    EXPECT_EQ((*store)->Sheets()->size(), 1u);
}

// Each refused case exits with status 2. The case with an empty message checks only the status,
// since find("") always matches at 0.
TEST_F(CliPractice, RefusesWhatPracticeCannotDo) {
    const struct {
        std::vector<std::string> arguments;
        const char* err;
    } cases[] = {
        {{"practice", "--type", "add"}, "practice needs --pupil"},
        {{"practice", "--pupil", "小明", "--pdf", "x.pdf"}, "practice writes no pages"},
        {{"practice", "--pupil", "小明", "--from", "9", "--to", "3"}, ""},
        {{"practice", "--pupil", "小明", "--type", "0", "--from", "-9", "--to", "-3"},
         "分解练习只用于不小于0的数"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        // The store is given in the joined "--records=path" form here.
        arguments.push_back("--records=" + Store().toStdString());
        const testsupport::Outcome run = testsupport::RunWith(arguments);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

// The lines the program has printed, once it has printed `count`.
QStringList LinesOf(QProcess& process, QByteArray& printed, int count) {
    // Reads until `count` newlines have arrived or 30 seconds pass with no output. The last
    // element of the split is the unfinished or empty remainder, so complete lines come first.
    while (printed.count('\n') < count && process.waitForReadyRead(30000))
        printed += process.readAllStandardOutput();
    return QString::fromUtf8(printed).split('\n');
}

// Runs the real program and interrupts it while it waits for the second answer.
TEST_F(CliPractice, CtrlCWhileWaitingStopsAndRecordsWhatWasAnswered) {
    QProcess process;
    process.start(TALLOWICK_CLI_PATH, {"practice", "--pupil", "小明", "--type", "add", "--count",
                                       "5", "--records", Store()});
    ASSERT_TRUE(process.waitForStarted());
    QByteArray printed;
    const QStringList first = LinesOf(process, printed, 1);
    process.write(QByteArray::fromStdString(Solve(first[0].toStdString(), '.') + "\n"));
    // Three lines means the first problem, its verdict and the second problem.
    const QStringList asked = LinesOf(process, printed, 3);
    ASSERT_GE(asked.size(), 3);
    EXPECT_EQ(asked[1], "right");
    // Waiting for the second answer.
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    // A normal exit with 128 + SIGINT shows the program handled the signal and exited on its own.
    EXPECT_EQ(process.exitCode(), 128 + SIGINT);
    const records::TStoredSheet sheet = Newest();
    // Only the answered problem is recorded.
    ASSERT_EQ(sheet.Items.size(), 1u);
    EXPECT_EQ(sheet.Items[0].Problem.trimmed(), first[0]);
    EXPECT_EQ(sheet.Summary.Score, (records::TTally{1, 0, 0}));
}

} // namespace
