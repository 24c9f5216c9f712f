/*
 * Runs the practice command. It parses the options after the verb and draws a set as a sheet
 * would, with the pupil's review facts. It then asks each problem on out and reads one answer line
 * at a time from in. At the end it prints a summary and records the round. An answer that cannot
 * be read asks the same problem again with a hint, and a signal lets recording finish and then
 * turns the status into a stop.
 */
#include "cli/CliPractice.h"

#include "cli/CliFailure.h"
#include "cli/CliOptions.h"
#include "cli/CliRecording.h"
#include "cli/CliRun.h"
#include "cli/CliSignals.h"
#include "practice/PracticeRecord.h"
#include "practice/PracticeRound.h"
#include "problems/ProblemKinds.h"

#include <QCoreApplication>
#include <QStringList>

#include <cerrno>
#include <istream>
#include <ostream>
#include <sstream>

namespace {

constexpr std::string_view PracticeVerb = "practice";

QString Tr(const char* text) {
    return QCoreApplication::translate("cli", text);
}

std::string Text(const QString& text) {
    return text.toStdString();
}

// The problem as asked: its text without the blanks it is laid out with.
std::string Asked(const TDrawnProblem& problem) {
    return QString::fromStdString(problem.Text).trimmed().toStdString();
}

// What to type when an answer was not understood.
std::string Hint(const TDrawnProblem& problem) {
    // Parts problems take two numbers that make the whole, problems with two answer fields take a
    // quotient and a remainder, and every other problem takes one number.
    if (KindOf(problem.Form.type).Answer == TAnswerForm::afParts)
        return Text(Tr(QT_TRANSLATE_NOOP(
            "cli", "type two whole numbers from 0 up that make it, with a space between")));
    if (practice::AnswerFields(problem) == 2)
        return Text(Tr(QT_TRANSLATE_NOOP(
            "cli", "type the quotient and the remainder with a space between (the quotient "
                   "alone when none is left)")));
    return Text(Tr(QT_TRANSLATE_NOOP("cli", "type a number")));
}

// The fields of a line: up to two words; a third makes it unreadable.
practice::TTypedAnswer Fields(const std::string& line) {
    // Extraction leaves a string empty when the line has fewer words. An empty line gives two
    // empty fields, and a single word leaves the second field empty.
    std::istringstream words(line);
    std::string first, second, more;
    words >> first >> second >> more;
    // With a third word, "?" is sent as the first field and nothing as the second, in place of the
    // words typed.
    if (!more.empty())
        return {QStringLiteral("?"), {}};
    return {QString::fromStdString(first), QString::fromStdString(second)};
}

// Asks until the round is done or the input ends.
void Ask(practice::TPracticeRound& round, std::istream* in, std::ostream& out) {
    std::string line;
    // True after an unreadable answer, so the problem is not printed again; only the hint is
    // shown.
    bool again = false;
    while (!round.Finished()) {
        if (!again)
            out << Asked(round.Current()) << std::endl;
        // A missing stream or the end of input stops asking with the round unfinished, and the
        // summary then reports the rest as not answered.
        if (!in || !std::getline(*in, line))
            return;
        const practice::TCheck check = round.Answer(Fields(line));
        again = check.Verdict == practice::TVerdict::vdUnreadable;
        if (again)
            out << Hint(round.Current()) << std::endl;
        else if (check.Verdict == practice::TVerdict::vdRight)
            out << Text(Tr(QT_TRANSLATE_NOOP("cli", "right"))) << std::endl;
        else
            out << Text(Tr(QT_TRANSLATE_NOOP("cli", "wrong, the answer is %1")).arg(check.Answer))
                << std::endl;
    }
}

void PrintSummary(const practice::TPracticeRound& round, std::ostream& out) {
    const practice::TPracticeSummary summary = round.Summary();
    out << Text(Tr(QT_TRANSLATE_NOOP("cli", "Right the first time: %1 of %2"))
                    .arg(summary.RightFirstTime)
                    .arg(round.Set().Problems.size()))
        << '\n'
        << Text(Tr(QT_TRANSLATE_NOOP("cli", "Right later: %1")).arg(summary.RightLater)) << '\n';
    // Printed only when some problems are left; for example, 20 problems with 17 answered print
    // "Not answered: 3".
    if (summary.Answered < static_cast<int>(round.Set().Problems.size()))
        out << Text(Tr(QT_TRANSLATE_NOOP("cli", "Not answered: %1"))
                        .arg(static_cast<int>(round.Set().Problems.size()) - summary.Answered))
            << '\n';
    if (summary.ToPractise.empty())
        return;
    out << Text(Tr(QT_TRANSLATE_NOOP("cli", "To practise:"))) << '\n';
    for (const TDrawnProblem& problem : summary.ToPractise)
        out << "  " << Asked(problem) << "  "
            << Text(practice::RightAnswer(problem, round.Set().DecimalSeparator)) << '\n';
}

// The set the options draw, with the pupil's due facts as --review asks.
TDrawResult DrawSet(const TCliOptions& options, std::string_view decimalSeparator) {
    worksheets::TGenerateRequest request = CliRequest(options);
    // The seed goes into the request and also picks the clock of the random source. A given seed
    // makes the draw repeatable; otherwise the steady clock drives it.
    request.Seed = options.Seed;
    request.Included = CliReviewProblems(options, request, decimalSeparator);
    TRandomSource random(options.Seed ? DeterministicClock(*options.Seed) : SteadyClock());
    return worksheets::DrawRequestedSet(
        request, random,
        QString::fromUtf8(decimalSeparator.data(),
                          static_cast<qsizetype>(decimalSeparator.size())));
}

// Records what was answered; the exit status.
int Record(const TCliOptions& options, const practice::TPracticeRound& round, std::ostream& out,
           std::ostream& err) {
    // A round with no answers, including one whose input ended at once, opens no store and still
    // ends as done.
    if (round.Summary().Answered == 0) {
        out << Text(Tr(QT_TRANSLATE_NOOP("cli", "Nothing answered, nothing recorded."))) << '\n';
        return ExitDone;
    }
    base::TExpected<std::unique_ptr<records::TStore>> store = OpenCliStore(options.RecordsFile);
    if (!store)
        return StoreFailureStatus(store.Error(), err);
    const base::TExpected<QString> code =
        practice::RecordRound(**store, round, CliPupil(options), QDateTime::currentDateTimeUtc(),
                              QString::fromLatin1(CliVersion.data()));
    if (!code)
        return StoreFailureStatus(code.Error(), err);
    out << Text(Tr(QT_TRANSLATE_NOOP("cli", "Recorded for %1 as sheet %2"))
                    .arg(QString::fromStdString(*options.Pupil), *code))
        << '\n';
    return ExitDone;
}

} // namespace

std::optional<int> RunPracticeCommand(const std::vector<std::string>& arguments, std::istream* in,
                                      std::ostream& out, std::ostream& err,
                                      std::string_view decimalSeparator) {
    // No status is returned when the first argument is not the practice verb, so the caller can go
    // on to its other commands.
    if (arguments.empty() || arguments.front() != PracticeVerb)
        return std::nullopt;
    const TCliParse parse =
        ParseCliOptions({arguments.begin() + 1, arguments.end()}, TCliPurpose::cpPractice);
    if (!parse.Error.empty())
        return FailureStatus(UsageFailure(parse.Error + '\n' + CliHelpPointer()), err);
    if (parse.Options.Help) {
        out << CliUsage();
        return ExitDone;
    }
    const TDrawResult drawn = DrawSet(parse.Options, decimalSeparator);
    if (!drawn)
        return FailureStatus(drawn.Error(), err);
    if (const base::TExpected<void> practicable = practice::CanPractise(*drawn); !practicable)
        return FailureStatus(practicable.Error(), err);
    // Without --seed the round takes a fresh steady-clock value, so only a given seed repeats both
    // the draw and the order of the round.
    const std::uint64_t seed = parse.Options.Seed.value_or(SteadyClock()());
    practice::TPracticeRound round(*drawn, seed);
    errno = 0;
    Ask(round, in, out);
    PrintSummary(round, out);
    // Output that could not be written ends the run here, before anything is stored.
    if (base::TExpected<void> printed = FlushOutput(out); !printed)
        return FailureStatus(printed.Error(), err);
    // A signal ends practice as it ends any run, once what was answered is
    // recorded.
    const int recorded = Record(parse.Options, round, out, err);
    // Record runs even after a signal. Only a done status is then replaced by the stop failure; a
    // store failure keeps its own status.
    if (recorded == ExitDone && Interruption() != 0)
        return FailureStatus(base::Failure(base::TFailureCode::fcStopped, "interrupted"), err);
    return recorded;
}
