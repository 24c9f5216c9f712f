#include "cli/CliRun.h"

#include "cli/CliClass.h"
#include "cli/CliCommands.h"
#include "cli/CliFailure.h"
#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "cli/CliPractice.h"
#include "cli/CliProgress.h"
#include "cli/CliRecording.h"
#include "cli/CliReviewSheet.h"
#include "cli/CliSignals.h"
#include "cli/CliTargets.h"
#include "cli/SystemLocale.h"
#include "problems/Answers.h"
#include "problems/NumberText.h"
#include "problems/RandomSource.h"
#include "worksheets/GenerateJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <optional>
#include <ostream>

#include <unistd.h>

namespace {

constexpr int MaxLinkHops = 40; // as the system follows links at most

// The name of a file given as bytes; none when the bytes do not survive the
// way to a name and back (not valid UTF-8), which would change the name.
std::optional<QString> LocalName(const std::string& bytes) {
    const QByteArray given = QByteArray::fromStdString(bytes);
    const QString name = QFile::decodeName(given);
    if (QFile::encodeName(name) != given)
        return std::nullopt;
    return name;
}

// The file a target name leads to once every symbolic link on the way is
// followed, a dangling one too, so that two names of one file compare equal.
QString ResolvedTarget(const QString& name) {
    QString path = QDir::cleanPath(QFileInfo(name).absoluteFilePath());
    for (int hops = 0; hops < MaxLinkHops; ++hops) {
        const QFileInfo info(path);
        if (info.exists())
            return info.canonicalFilePath();
        if (!info.isSymLink())
            break;
        // A dangling link: where it points, from the link's folder.
        char target[PATH_MAX];
        const ssize_t length =
            ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target)
            break;
        path = QDir::cleanPath(info.dir().absoluteFilePath(
            QFile::decodeName(QByteArray(target, static_cast<qsizetype>(length)))));
    }
    // Not there yet: the file's name in its folder as the folder resolves.
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? path : QDir(folder).filePath(info.fileName());
}

} // namespace

base::TExpected<docx::TOutputTargets> ReadTargets(const TCliOptions& options) {
    docx::TOutputTargets targets;
    targets.PngDpi = options.Dpi;
    const std::pair<const std::optional<std::string>&, QString&> given[] = {
        {options.PdfFile, targets.Pdf},
        {options.PngDir, targets.PngFolder},
        {options.DocxFile, targets.Docx}};
    const char* const names[] = {"--pdf", "--png", "--docx"};
    // The same file twice is refused: the second would overwrite the first.
    std::vector<std::pair<QString, const char*>> seen;
    for (std::size_t i = 0; i < std::size(given); ++i) {
        const auto& [bytes, target] = given[i];
        if (!bytes)
            continue;
        const std::optional<QString> name = LocalName(*bytes);
        if (!name)
            return UsageFailure(std::string("the file name of ") + names[i] +
                                " is not valid UTF-8");
        target = *name;
        const QString same = ResolvedTarget(*name);
        for (const auto& [other, option] : seen)
            if (other == same)
                return UsageFailure(std::string(option) + " and " + names[i] +
                                    " name the same file");
        seen.emplace_back(same, names[i]);
    }
    return targets;
}

worksheets::TGenerateRequest CliRequest(const TCliOptions& options) {
    worksheets::TGenerateRequest request;
    request.StartText = options.FromText;
    request.EndText = options.ToText;
    request.CountText = options.CountText;
    request.Type = options.problemType;
    request.TopStudent = options.TopStudent;
    request.Decimals = options.decimalMode;
    request.FixedPlaces = options.places;
    request.MaxPlaces = options.places;
    request.Answers = options.Answers;
    request.Conditions = options.Conditions;
    request.Sheet.Title = QString::fromStdString(options.Title).trimmed();
    request.Sheet.BlankDate = options.NoDate;
    request.Sheet.Numbers = options.Numbers;
    request.Sheet.TeacherCopy = options.TeacherCopy;
    request.Sheet.PrintSize = options.PrintSize;
    request.Stopped = [] { return Interruption() != 0; };
    return request;
}

namespace {

// Draws the set, prints its problems (with --answers, each with a tab and
// its answer), then binds, prepares and writes the worksheet to the targets;
// with --pupil, the sheet to record once written goes to `toRecord`.
base::TExpected<void> RunSheet(const TCliOptions& options, const docx::TOutputTargets& targets,
                               std::ostream& out, std::ostream& err,
                               std::string_view decimalSeparator, const QLocale& locale,
                               std::vector<records::TNewSheet>& toRecord) {
    worksheets::TGenerateRequest request = CliRequest(options);
    request.Seed = options.Seed;
    // A recorded sheet carries its code and the problems' numbers.
    if (options.Pupil) {
        request.Sheet.Code = records::RandomSheetCode();
        request.Sheet.Numbers = true;
    }
    // A long draw shows its progress on a terminal as the pages do.
    TCliProgress drawing(err, TCliProgress::StderrIsTerminal());
    const TDrawCounter counter{ParseWholeNumber(options.CountText).value_or(0)};
    request.Stopped = DrawProgress(drawing, counter);
    request.Included = CliReviewProblems(options, request, decimalSeparator);
    TRandomSource random(options.Seed ? DeterministicClock(*options.Seed) : SteadyClock());
    const TDrawResult drawn = worksheets::DrawRequestedSet(
        request, random,
        QString::fromUtf8(decimalSeparator.data(),
                          static_cast<qsizetype>(decimalSeparator.size())));
    drawing.Finish();
    if (!drawn)
        return drawn.Error();
    errno = 0;
    for (const TDrawnProblem& problem : drawn->Problems) {
        out << problem.Text;
        if (options.Answers)
            out << '\t' << problem.Answer;
        out << '\n';
    }
    if (base::TExpected<void> printed = FlushOutput(out); !printed)
        return printed;
    if (Interruption() != 0)
        return base::Failure(base::TFailureCode::fcStopped, "interrupted");
    if (!options.PdfFile && !options.PngDir && !options.DocxFile)
        return {};
    worksheets::TWorksheets sheets;
    const worksheets::TBinding bound = worksheets::BindProblemSet(
        sheets, *drawn, worksheets::TAnswerPlacement::apAfterWorksheet, request.Sheet);
    report::TReport& sheet = sheets.Worksheet(bound.Worksheet);
    sheet.Locale = locale;
    sheet.Now = FooterClock();
    sheet.PrepareReport();
    docx::TOutputTargets written = targets;
    written.Document = report::ExportInfoOf(sheet);
    report::TPreparedPagesSequence pages(sheet.PreparedPages());
    base::TExpected<void> done = WriteCliPages(pages, written, options, err);
    if (done && options.Pupil)
        toRecord.push_back(
            CliSheet(options, *drawn, decimalSeparator, CliPupil(options), request.Sheet.Code));
    return done;
}

// Runs the request of understood options: checks the targets, then the class
// set or the one sheet; what is to be recorded goes to `toRecord`.
base::TExpected<void> RunRequest(const TCliOptions& options, std::ostream& out, std::ostream& err,
                                 std::string_view decimalSeparator, const QLocale& locale,
                                 std::vector<records::TNewSheet>& toRecord) {
    const base::TExpected<docx::TOutputTargets> targets = ReadTargets(options);
    if (!targets)
        return targets.Error();
    if (options.Answers && !HasAnswer(options.problemType))
        return base::Failure(base::TFailureCode::fcInput,
                             "数的分解没有唯一答案，不能附答案（--answers 不能用于 --type 0）！");
    if (options.TeacherCopy && !HasAnswer(options.problemType))
        return base::Failure(
            base::TFailureCode::fcInput,
            "数的分解没有唯一答案，不能附教师用卷（--teacher-copy 不能用于 --type 0）！");
    if (options.TeacherCopy && options.ClassFile)
        return base::Failure(base::TFailureCode::fcInput,
                             "全班出题不附教师用卷（--teacher-copy 不能和 --class 一起用）！");
    if (options.PrintSize != worksheets::TPrintSize::psNormal &&
        worksheets::ChooseWorksheet(options.problemType, options.TopStudent).Kind ==
            worksheets::TWorksheetKind::wkFengkuang)
        return base::Failure(base::TFailureCode::fcInput,
                             "学霸模式的题目排得密，字号不能放大（--print-size 只能是 normal）！");
    // A target that cannot be written is known before any drawing.
    if (const QString problem = UnwritableTarget(targets->Pdf, targets->PngFolder, targets->Docx);
        !problem.isEmpty())
        return base::Failure(base::TFailureCode::fcWrite, problem.toStdString());
    if (options.ClassFile)
        return RunClassSet(options, CliRequest(options), *targets, out, err, decimalSeparator,
                           locale, toRecord);
    return RunSheet(options, *targets, out, err, decimalSeparator, locale, toRecord);
}

} // namespace

int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
           std::string_view decimalSeparator, const QLocale& locale, std::istream* in) {
    if (const std::optional<int> status = RunRecordsCommand(arguments, out, err, locale))
        return *status;
    if (const std::optional<int> status =
            RunPracticeCommand(arguments, in, out, err, decimalSeparator))
        return *status;
    if (const std::optional<int> status =
            RunReviewCommand(arguments, out, err, decimalSeparator, locale))
        return *status;
    const TCliParse parse = ParseCliOptions(arguments);
    if (!parse.Error.empty())
        return FailureStatus(UsageFailure(parse.Error + '\n' + CliHelpPointer()), err);
    const TCliOptions& options = parse.Options;
    if (options.Help) {
        out << CliUsage();
        return ExitDone;
    }
    if (options.Version) {
        out << CliVersion << '\n';
        return ExitDone;
    }
    std::vector<records::TNewSheet> toRecord;
    const base::TExpected<void> run =
        RunRequest(options, out, err, decimalSeparator, locale, toRecord);
    if (!run)
        return FailureStatus(run.Error(), err);
    // Written whole is done, even when a signal came after the last page;
    // recorded only then, and a store that fails leaves the pages written.
    if (toRecord.empty())
        return ExitDone;
    const base::TExpected<void> recorded = RecordCliSheets(options, toRecord);
    return recorded ? ExitDone : StoreFailureStatus(recorded.Error(), err);
}
