/*
 * Runs the records commands mark, sheets, pupils and progress. RunRecordsCommand parses the line
 * against the Commands table and returns nullopt when no verb matches, so the caller can treat the
 * line as something else. RunCommand then refuses option combinations that no store content could
 * satisfy, opens the store, and dispatches on the verb. The store's input refusals, and failures
 * on the command's own --csv or --pdf file, are reported as the command's failures; any other
 * failure goes through StoreFailureStatus. The output is flushed last, so a failed write to `out`
 * still gives a failure status.
 */
#include "cli/CliCommands.h"

#include "cli/CliCommandLine.h"
#include "cli/CliFailure.h"
#include "cli/CliGradebook.h"
#include "cli/CliOptions.h"
#include "cli/CliRecording.h"
#include "problems/NumberText.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

#include <cerrno>
#include <ostream>
#include <set>

namespace {

using records::TResult;

// Each option's number is how many values it takes, 0 being a switch. In Commands, mark takes one
// argument without a name (the sheet's code), and the other verbs take none.
constexpr TCommandOption MarkOptions[] = {
    {"--records", 1}, {"--wrong", 1}, {"--blank", 1}, {"--all-right", 0}};
constexpr TCommandOption SheetsOptions[] = {{"--records", 1}, {"--pupil", 1}, {"--class-name", 1}};
constexpr TCommandOption PupilsOptions[] = {{"--records", 1}, {"--add", 1}, {"--rename", 2},
                                            {"--remove", 1},  {"--yes", 0}, {"--class-name", 1}};
constexpr TCommandOption ProgressOptions[] = {
    {"--records", 1}, {"--pupil", 1}, {"--class-name", 1}, {"--csv", 1}, {"--pdf", 1}};
// The options that name a file the command writes.
constexpr const char* OwnFiles[] = {"--csv", "--pdf"};
constexpr TCommandSpec Commands[] = {{"mark", 1, MarkOptions},
                                     {"sheets", 0, SheetsOptions},
                                     {"pupils", 0, PupilsOptions},
                                     {"progress", 0, ProgressOptions}};

QString Tr(const char* text) {
    return QCoreApplication::translate("cli", text);
}

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

base::TFailure Refused(const QString& message) {
    return UsageFailure(message.toStdString());
}

// Gives nullopt when the option is absent, so lookups are not limited to a class. A given name is
// trimmed.
std::optional<QString> ClassOf(const TCommandLine& line) {
    if (!line.Has("--class-name"))
        return std::nullopt;
    return FromUtf8(line.Value("--class-name")).trimmed();
}

// The numbers of a list such as "3,7,12" into `results`, as `result`: each
// on the sheet and given once over all lists.
base::TExpected<void> ReadNumbers(const std::string& list, const char* option, TResult result,
                                  std::vector<TResult>& results, std::set<int>& given) {
    const int count = static_cast<int>(results.size());
    // Each part is trimmed, so "3, 7" reads as 3 and 7.
    for (const QString& part : FromUtf8(list).split(QLatin1Char(','))) {
        const std::optional<std::int32_t> number = ParseWholeNumber(part.trimmed().toStdString());
        if (!number)
            return Refused(
                Tr(QT_TRANSLATE_NOOP("cli",
                                     "%1: '%2' is not a list of problem numbers such as 3,7,12"))
                    .arg(QLatin1String(option), FromUtf8(list)));
        // Problem numbers start at 1: on a sheet of 20, 1 to 20 are accepted and 21 is refused.
        if (*number < 1 || *number > count)
            return Refused(
                Tr(QT_TRANSLATE_NOOP("cli",
                                     "%1: the sheet has no problem %2 (its problems are 1 to %3)"))
                    .arg(QLatin1String(option))
                    .arg(*number)
                    .arg(count));
        // `given` is shared by --wrong and --blank, so "--wrong 3 --blank 3" is refused as given
        // twice.
        if (!given.insert(*number).second)
            return Refused(Tr(QT_TRANSLATE_NOOP("cli", "problem %1 is given twice")).arg(*number));
        results[static_cast<std::size_t>(*number - 1)] = result;
    }
    return {};
}

// The results the command line gives for a sheet of `count` problems (one
// of --all-right and the lists, as CheckCommand made sure).
base::TExpected<std::vector<TResult>> ResultsOf(const TCommandLine& line, int count) {
    // Every problem starts as right, and the lists overwrite the ones they name. With --all-right
    // neither list is present, so all stay right. On a sheet of 5, "--wrong 2 --blank 5" gives
    // right, wrong, right, right, blank.
    std::vector<TResult> results(static_cast<std::size_t>(count), TResult::rsRight);
    std::set<int> given;
    for (const auto& [option, result] :
         {std::pair{"--wrong", TResult::rsWrong}, std::pair{"--blank", TResult::rsBlank}})
        if (line.Has(option))
            if (base::TExpected<void> read =
                    ReadNumbers(line.Value(option), option, result, results, given);
                !read)
                return read.Error();
    return results;
}

// What a command line asks that cannot be done whatever the store holds.
base::TExpected<void> CheckCommand(const TCommandLine& line) {
    const std::string_view verb = line.Spec->Verb;
    if (verb == "mark" && line.Positionals.empty())
        return Refused(Tr(QT_TRANSLATE_NOOP("cli", "mark needs the code of the sheet")));
    // The equality refuses both --all-right together with a list and a line with neither.
    if (verb == "mark" && line.Has("--all-right") == (line.Has("--wrong") || line.Has("--blank")))
        return Refused(
            Tr(QT_TRANSLATE_NOOP("cli", "mark needs either --wrong and --blank, or --all-right")));
    if (verb == "progress" && !line.Has("--pupil") && !line.Has("--class-name"))
        return Refused(Tr(QT_TRANSLATE_NOOP("cli", "progress needs --pupil or --class-name")));
    // Only pupils has further rules, so every other verb is accepted from here on.
    if (verb != "pupils")
        return {};
    // Each bool counts as 0 or 1, so any two of the three options together are refused.
    if (int{line.Has("--add")} + int{line.Has("--rename")} + int{line.Has("--remove")} > 1)
        return Refused(
            Tr(QT_TRANSLATE_NOOP("cli", "pupils takes one of --add, --rename and --remove")));
    if (line.Has("--yes") && !line.Has("--remove"))
        return Refused(Tr(QT_TRANSLATE_NOOP("cli", "--yes goes with --remove")));
    // Together with the check above, removing a pupil needs both --remove and --yes, and --yes is
    // accepted only with --remove.
    if (line.Has("--remove") && !line.Has("--yes"))
        return Refused(Tr(QT_TRANSLATE_NOOP(
            "cli", "--remove also removes the pupil's sheets and marks: add --yes to go on")));
    return {};
}

base::TExpected<void> Mark(const TCommandLine& line, records::TStore& store, std::ostream& out) {
    const QString code = FromUtf8(line.Positionals[0]);
    // The sheet is found by the code as typed. Marking then uses the stored sheet's own code.
    const base::TExpected<records::TStoredSheet> sheet = store.Sheet(code);
    if (!sheet)
        return sheet.Error();
    const base::TExpected<std::vector<TResult>> results =
        ResultsOf(line, static_cast<int>(sheet->Items.size()));
    if (!results)
        return results.Error();
    // The marking time is the current time in UTC.
    const base::TExpected<records::TTally> tally =
        store.Mark(sheet->Summary.Code, *results, QDateTime::currentDateTimeUtc());
    if (!tally)
        return tally.Error();
    // This prints one line such as "AB12: 18 / 20 right, 1 wrong, 1 blank", where the total is the
    // number of problems on the sheet.
    out << Tr(QT_TRANSLATE_NOOP("cli", "%1: %2 / %3 right, %4 wrong, %5 blank"))
               .arg(sheet->Summary.Code)
               .arg(tally->Right)
               .arg(results->size())
               .arg(tally->Wrong)
               .arg(tally->Blank)
               .toStdString()
        << '\n';
    return {};
}

base::TExpected<void> ListSheets(const TCommandLine& line, records::TStore& store,
                                 std::ostream& out) {
    std::optional<QString> pupil;
    if (line.Has("--pupil")) {
        // The pupil is resolved first, so an unknown pupil is refused. The sheets are then
        // filtered by the name the store holds.
        const base::TExpected<records::TPupil> found =
            store.FindPupil({FromUtf8(line.Value("--pupil")).trimmed(), ClassOf(line)});
        if (!found)
            return found.Error();
        pupil = found->Name;
    }
    const base::TExpected<std::vector<records::TSheetSummary>> sheets =
        store.Sheets(pupil, ClassOf(line));
    if (!sheets)
        return sheets.Error();
    out << "code\tmade\tpupil\tclass\tkind\tcount\tright\twrong\tblank\n";
    // Rows are separated by tabs. A sheet not yet marked has no Score and ends with three empty
    // columns, so every row has the header's nine columns.
    for (const records::TSheetSummary& sheet : *sheets) {
        out << sheet.Code.toStdString() << '\t' << records::StoredTime(sheet.Made).toStdString()
            << '\t' << sheet.Pupil.toStdString() << '\t' << sheet.ClassName.toStdString() << '\t'
            << sheet.Kind << '\t' << sheet.Count;
        if (sheet.Score)
            out << '\t' << sheet.Score->Right << '\t' << sheet.Score->Wrong << '\t'
                << sheet.Score->Blank << '\n';
        else
            out << "\t\t\t\n";
    }
    return {};
}

base::TExpected<void> ListPupils(const TCommandLine& line, records::TStore& store,
                                 std::ostream& out) {
    const base::TExpected<std::vector<records::TPupil>> pupils = store.Pupils(ClassOf(line));
    if (!pupils)
        return pupils.Error();
    out << "pupil\tclass\n";
    for (const records::TPupil& pupil : *pupils)
        out << pupil.Name.toStdString() << '\t' << pupil.ClassName.toStdString() << '\n';
    return {};
}

base::TExpected<void> ChangePupils(const TCommandLine& line, records::TStore& store) {
    // A new pupil gets the given class, or an empty class name when none is given.
    if (line.Has("--add")) {
        const base::TExpected<records::TPupil> added =
            store.AddPupil(FromUtf8(line.Value("--add")), ClassOf(line).value_or(QString()));
        return added ? base::TExpected<void>() : added.Error();
    }
    // The old name is trimmed for the lookup; the new name is passed as typed.
    if (line.Has("--rename"))
        return store.RenamePupil({FromUtf8(line.Value("--rename")).trimmed(), ClassOf(line)},
                                 FromUtf8(line.Value("--rename", 1)));
    // Only --remove is left here: RunCommand calls this only when a changing option is present,
    // and CheckCommand has refused --yes without --remove.
    return store.RemovePupil({FromUtf8(line.Value("--remove")).trimmed(), ClassOf(line)});
}

base::TExpected<void> RunCommand(const TCommandLine& line, std::ostream& out,
                                 const QLocale& locale) {
    if (base::TExpected<void> checked = CheckCommand(line); !checked)
        return checked;
    std::optional<std::string> file;
    if (line.Has("--records"))
        file = line.Value("--records");
    const std::string_view verb = line.Spec->Verb;
    base::TExpected<std::unique_ptr<records::TStore>> store =
        OpenCliStore(file, verb == "sheets" || verb == "progress");
    if (!store)
        return store.Error();
    if (verb == "mark")
        return Mark(line, **store, out);
    if (verb == "sheets")
        return ListSheets(line, **store, out);
    if (verb == "progress")
        return ShowProgress(line, **store, out, locale);
    const bool changing =
        line.Has("--add") || line.Has("--rename") || line.Has("--remove") || line.Has("--yes");
    return changing ? ChangePupils(line, **store) : ListPupils(line, **store, out);
}

} // namespace

std::optional<int> RunRecordsCommand(const std::vector<std::string>& arguments, std::ostream& out,
                                     std::ostream& err, const QLocale& locale) {
    const TCommandLine line = ParseCommandLine(arguments, Commands);
    if (!line.Spec)
        return std::nullopt;
    if (!line.Error.empty())
        return FailureStatus(UsageFailure(line.Error + '\n' + CliHelpPointer()), err);
    // Cleared so that an error number found after the command does not come from earlier work.
    errno = 0;
    const base::TExpected<void> run = RunCommand(line, out, locale);
    if (!run) {
        // The store's refusals (an unknown code or pupil) read as the
        // command's; anything else is the store's own failure.
        base::TFailure failure = run.Error();
        // The store's fcInput refusals, such as an unknown code or pupil, are turned into usage
        // failures.
        if (failure.Code == base::TFailureCode::fcInput)
            failure.Code = base::TFailureCode::fcUsage;
        // A file of the command's own not written is no failure of the store.
        const bool ownFile =
            std::any_of(std::begin(OwnFiles), std::end(OwnFiles), [&](const char* option) {
                // The failure's path is compared with the option's text as typed, so only an
                // identical path counts as the command's own file.
                return line.Has(option) && failure.Path == line.Value(option);
            });
        return failure.Code == base::TFailureCode::fcUsage || ownFile
                   ? FailureStatus(failure, err)
                   : StoreFailureStatus(failure, err);
    }
    const base::TExpected<void> flushed = FlushOutput(out);
    // Nothing is reported as done until the printed output has reached the stream.
    return flushed ? ExitDone : FailureStatus(flushed.Error(), err);
}
