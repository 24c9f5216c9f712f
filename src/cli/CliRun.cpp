#include "cli/CliRun.h"

#include "cli/CliClass.h"
#include "cli/CliDocx.h"
#include "cli/CliOptions.h"
#include "cli/CliProgress.h"
#include "cli/CliSignals.h"
#include "cli/CliTargets.h"
#include "cli/SystemLocale.h"
#include "problems/Answers.h"
#include "problems/RandomSource.h"
#include "report/PageOutput.h"
#include "worksheets/GenerateJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <exception>
#include <optional>
#include <ostream>

#include <unistd.h>

namespace {

constexpr int WriteFailed = 1;
constexpr int Refused = 2;
constexpr int Signalled = 128;  // plus the signal's number
constexpr int MaxLinkHops = 40; // as the system follows links at most

// The files the options name, as the system names them.
struct TTargets {
    QString Pdf;
    QString Png;
    QString Docx;
};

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

// Reads the targets of the options; the reason when one cannot be used.
std::string ReadTargets(const TCliOptions& options, TTargets& targets) {
    const std::pair<const std::optional<std::string>&, QString&> given[] = {
        {options.pdfFile, targets.Pdf},
        {options.pngDir, targets.Png},
        {options.docxFile, targets.Docx}};
    const char* const names[] = {"--pdf", "--png", "--docx"};
    // The same file twice is refused: the second would overwrite the first.
    std::vector<std::pair<QString, const char*>> seen;
    for (std::size_t i = 0; i < std::size(given); ++i) {
        const auto& [bytes, target] = given[i];
        if (!bytes)
            continue;
        const std::optional<QString> name = LocalName(*bytes);
        if (!name)
            return std::string("the file name of ") + names[i] + " is not valid UTF-8";
        target = *name;
        const QString same = ResolvedTarget(*name);
        for (const auto& [other, option] : seen)
            if (other == same)
                return std::string(option) + " and " + names[i] + " name the same file";
        seen.emplace_back(same, names[i]);
    }
    return {};
}

worksheets::TGenerateRequest RequestOf(const TCliOptions& options) {
    worksheets::TGenerateRequest request;
    request.StartText = QString::fromStdString(options.fromText);
    request.EndText = QString::fromStdString(options.toText);
    request.CountText = QString::fromStdString(options.countText);
    request.Type = options.problemType;
    request.TopStudent = options.topStudent;
    request.Decimals = options.decimalMode;
    request.FixedPlaces = options.places;
    request.MaxPlaces = options.places;
    request.Answers = options.answers;
    request.Conditions = options.difficulty;
    request.Sheet.Title = QString::fromStdString(options.title).trimmed();
    request.Sheet.BlankDate = options.noDate;
    request.Stopped = [] { return Interruption() != 0; };
    return request;
}

// Exports the prepared worksheet as a Word document.
report::TOutputResult WriteDocx(const TCliOptions& options, const QString& fileName,
                                const report::TReport& sheet, TCliProgress& progress,
                                std::ostream& err) {
    report::TPreparedPagesSequence pages(sheet.PreparedPages());
    return WriteDocxPages(pages, report::ExportInfoOf(sheet), fileName, options.openDocx, progress,
                          err);
}

// Prepares the worksheet and writes the files the options ask for.
report::TOutputResult WritePages(const TCliOptions& options, const TTargets& targets,
                                 report::TReport& sheet, const QLocale& locale, std::ostream& err) {
    sheet.Locale = locale;
    sheet.Now = FooterClock();
    sheet.PrepareReport();
    TCliProgress progress(err, TCliProgress::StderrIsTerminal());
    report::TOutputResult result;
    if (progress.Cancelled())
        result.Error = report::TOutputError::oeCancelled;
    if (result.Ok() && options.pdfFile)
        result = report::WritePdf(sheet.PreparedPages(), targets.Pdf, sheet.Name, &progress);
    if (result.Ok() && options.pngDir)
        result = report::WritePngs(sheet.PreparedPages(), targets.Png, options.dpi, &progress);
    if (result.Ok() && options.docxFile)
        result = WriteDocx(options, targets.Docx, sheet, progress, err);
    return result;
}

// The status after an interruption; a closed pipe ends quietly.
int Interrupted(std::ostream& err) {
    const int signal = Interruption();
    if (signal != SIGPIPE)
        err << "tallowick-cli: interrupted; nothing more was written\n";
    return Signalled + signal;
}

} // namespace

int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
           std::string_view decimalSeparator, const QLocale& locale) {
    const TCliParse parse = ParseCliOptions(arguments);
    if (!parse.error.empty()) {
        err << "tallowick-cli: " << parse.error << '\n' << CliHelpPointer() << '\n';
        return Refused;
    }
    const TCliOptions& options = parse.options;
    if (options.help) {
        out << CliUsage();
        return 0;
    }
    if (options.version) {
        out << CliVersion << '\n';
        return 0;
    }
    TTargets targets;
    if (const std::string refusal = ReadTargets(options, targets); !refusal.empty()) {
        err << "tallowick-cli: " << refusal << '\n';
        return Refused;
    }

    if (options.answers && !HasAnswer(options.problemType)) {
        err << "数的分解没有唯一答案，不能附答案（--answers 不能用于 --type 0）！\n";
        return Refused;
    }
    // A target that cannot be written is known before any drawing.
    if (const QString problem = UnwritableTarget(targets.Pdf, targets.Png, targets.Docx);
        !problem.isEmpty()) {
        err << "tallowick-cli: " << problem.toStdString() << '\n';
        return WriteFailed;
    }

    if (options.classFile) {
        // --class comes with exactly one output.
        const QString& target = options.pdfFile  ? targets.Pdf
                                : options.pngDir ? targets.Png
                                                 : targets.Docx;
        const int status =
            RunClassSet(options, RequestOf(options), target, out, err, decimalSeparator, locale);
        return status != 0 && Interruption() != 0 ? Interrupted(err) : status;
    }

    worksheets::TGenerateRequest request = RequestOf(options);
    request.Seed = options.seed;
    TRandomSource random(options.seed ? DeterministicClock(*options.seed) : SteadyClock());
    const TDrawResult drawn = worksheets::DrawRequestedSet(
        request, random,
        QString::fromUtf8(decimalSeparator.data(),
                          static_cast<qsizetype>(decimalSeparator.size())));
    if (!drawn.Ok() && Interruption() != 0)
        return Interrupted(err);
    if (!drawn.Ok()) {
        err << drawn.Message << '\n';
        return Refused;
    }
    errno = 0;
    for (const TDrawnProblem& problem : drawn.Set.Problems) {
        out << problem.Text;
        if (options.answers)
            out << '\t' << problem.Answer;
        out << '\n';
    }
    out.flush();
    if (Interruption() != 0)
        return Interrupted(err);
    if (!out) {
        // The problems are lost (a full disk, a closed stream): a failure.
        const int error = errno;
        err << "tallowick-cli: cannot write standard output"
            << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << '\n';
        return WriteFailed;
    }

    if (!options.pdfFile && !options.pngDir && !options.docxFile)
        return 0;
    worksheets::TWorksheets sheets;
    const worksheets::TBinding bound = worksheets::BindProblemSet(
        sheets, drawn.Set, worksheets::TAnswerPlacement::apAfterWorksheet, request.Sheet);
    report::TOutputResult result;
    try {
        result = WritePages(options, targets, sheets.Worksheet(bound.Worksheet), locale, err);
    } catch (const std::exception& error) {
        // Whatever the writers raise ends here, after their cleanup ran.
        result.Error = report::TOutputError::oeCannotWrite;
        result.Message = QString::fromUtf8(error.what());
    }
    // Written whole is done, even when a signal came after the last page.
    if (result.Ok())
        return 0;
    if (Interruption() != 0)
        return Interrupted(err);
    err << "tallowick-cli: " << result.Message.toStdString() << '\n';
    return WriteFailed;
}
