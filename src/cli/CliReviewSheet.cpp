/*
 * Builds review sheets from a pupil's records: it reads the facts due today from the store, one
 * problem set per kind, and prints each problem. When a PDF, PNG or DOCX target is named, it binds
 * and prepares one worksheet per set and writes their pages as one joined sequence. It then
 * records each sheet, marked as a review. RunReviewCommand checks the command line and MakeReview
 * orders the steps: the sheet codes are drawn before writing, so the written pages and the
 * recorded sheets carry the same codes, and recording happens only after every page is written.
 */
#include "cli/CliReviewSheet.h"

#include "cli/CliCommandLine.h"
#include "cli/CliFailure.h"
#include "cli/CliOutput.h"
#include "cli/CliRecording.h"
#include "cli/CliRun.h"
#include "cli/CliTargets.h"
#include "cli/SystemLocale.h"
#include "records/Review.h"
#include "records/SheetCode.h"
#include "report/ExportFilter.h"
#include "report/PageSequence.h"
#include "worksheets/GenerateJob.h"
#include "worksheets/Worksheets.h"

#include <QCoreApplication>
#include <QStringList>

#include <cerrno>
#include <memory>
#include <ostream>

namespace {

constexpr TCommandOption ReviewOptions[] = {{"--records", 1}, {"--pupil", 1}, {"--class-name", 1},
                                            {"--pdf", 1},     {"--png", 1},   {"--docx", 1}};
constexpr TCommandSpec ReviewCommand[] = {{"review", 0, ReviewOptions}};
constexpr const char* ReviewTitle = "错题重练"; // the heading of a review sheet

// Looks the text up in the "cli" context, the one the QT_TRANSLATE_NOOP markers below use, so the
// installed translator can supply it.
QString Tr(const char* text) {
    return QCoreApplication::translate("cli", text);
}

// The options of the command line as those of a sheet.
TCliOptions OptionsOf(const TCommandLine& line) {
    // Every field starts empty; only the options present on the line are filled, so absent ones
    // stay empty optionals.
    TCliOptions options;
    // Pointers to members pair each flag with the field it fills, so one loop handles all six.
    const std::pair<const char*, std::optional<std::string> TCliOptions::*> named[] = {
        {"--records", &TCliOptions::RecordsFile},  {"--pupil", &TCliOptions::Pupil},
        {"--class-name", &TCliOptions::ClassName}, {"--pdf", &TCliOptions::PdfFile},
        {"--png", &TCliOptions::PngDir},           {"--docx", &TCliOptions::DocxFile}};
    for (const auto& [name, field] : named)
        if (line.Has(name))
            options.*field = line.Value(name);
    return options;
}

// The prepared pages of several worksheets one after the other.
class TJoinedPages final : public report::TPageSequence {
public:
    // Keeps a pointer, not a copy, so the pages must outlive this object; WriteSets keeps their
    // worksheets alive in `made` for the whole write.
    void Add(const report::TPreparedPages& pages) { FParts.push_back(&pages); }
    int Count() const override {
        int count = 0;
        for (const report::TPreparedPages* part : FParts)
            count += part->Count();
        return count;
    }
    // Maps the joined index into a part: with parts of 3 and 2 pages, index 4 skips the first part
    // (4 - 3 = 1) and returns the second part's page 1; past the end it gives null.
    std::unique_ptr<report::TPreparedPage> Page(int index) override {
        for (const report::TPreparedPages* part : FParts) {
            if (index < part->Count())
                return part->Page(index);
            index -= part->Count();
        }
        return nullptr;
    }

private:
    std::vector<const report::TPreparedPages*> FParts;
};

// Binds and prepares every set, then writes them all to the targets.
base::TExpected<void> WriteSets(const std::vector<TProblemSet>& sets, const QStringList& codes,
                                const TCliOptions& options, const QLocale& locale,
                                std::ostream& err) {
    // Duplicate or non-UTF-8 target names fail here, before any sheet is prepared.
    base::TExpected<docx::TOutputTargets> targets = ReadTargets(options);
    if (!targets)
        return targets.Error();
    if (const QString problem = UnwritableTarget(targets->Pdf, targets->PngFolder, targets->Docx);
        !problem.isEmpty())
        return base::Failure(base::TFailureCode::fcWrite, problem.toStdString());
    // Held through unique_ptr, so a vector reallocation moves only the pointers and never the
    // worksheets that `pages` points into.
    std::vector<std::unique_ptr<worksheets::TWorksheets>> made;
    TJoinedPages pages;
    // `codes` needs one entry per set; MakeReview draws exactly that many.
    for (std::size_t i = 0; i < sets.size(); ++i) {
        made.push_back(std::make_unique<worksheets::TWorksheets>());
        // Each kind's sheet is recorded on its own, with its code and numbers.
        const worksheets::TSheetOptions sheetOptions{QString::fromUtf8(ReviewTitle), false, true,
                                                     codes[static_cast<qsizetype>(i)]};
        const worksheets::TBinding bound = worksheets::BindProblemSet(
            *made.back(), sets[i], worksheets::TAnswerPlacement::apAfterWorksheet, sheetOptions);
        // The footer uses FooterClock, so TALLOWICK_SHEET_EPOCH fixes the date shown.
        report::TReport& sheet = made.back()->Worksheet(bound.Worksheet);
        sheet.Locale = locale;
        sheet.Now = FooterClock();
        sheet.PrepareReport();
        // The document information of the whole joined output is taken from the first sheet only.
        if (made.size() == 1)
            targets->Document = report::ExportInfoOf(sheet);
        pages.Add(sheet.PreparedPages());
    }
    return WriteCliPages(pages, *targets, options, err);
}

// The store's refusal of the pupil reads as the command's (status 2);
// anything else is the store's own failure.
int StoreStatus(base::TFailure failure, std::ostream& err) {
    // Only an input refusal is recast as a usage failure; every other code keeps the store's own
    // status.
    if (failure.Code != base::TFailureCode::fcInput)
        return StoreFailureStatus(failure, err);
    failure.Code = base::TFailureCode::fcUsage;
    return FailureStatus(failure, err);
}

// The pupil's due facts as sheets, by kind; none said on `err`.
base::TExpected<std::vector<TProblemSet>> DueSets(const TCliOptions& options,
                                                  std::string_view decimalSeparator) {
    base::TExpected<std::unique_ptr<records::TStore>> store =
        OpenCliStore(options.RecordsFile, true);
    if (!store)
        return store.Error();
    const base::TExpected<records::TMistakesBook> book = (*store)->Book(CliPupil(options));
    if (!book)
        return book.Error();
    // The due facts are chosen by the store's own clock, then grouped into sets by kind.
    return records::ReviewSheetSets(book->Due((*store)->Clock().Today()), decimalSeparator);
}

// The pupil's due facts printed, written and recorded; the exit status.
int MakeReview(const TCliOptions& options, std::ostream& out, std::ostream& err,
               std::string_view decimalSeparator, const QLocale& locale) {
    const base::TExpected<std::vector<TProblemSet>> sets = DueSets(options, decimalSeparator);
    if (!sets)
        return StoreStatus(sets.Error(), err);
    // Nothing due is not a failure: a note on `err`, exit done, with nothing written or recorded.
    // Pupil is present here because RunReviewCommand requires --pupil.
    if (sets->empty()) {
        err << Tr(QT_TRANSLATE_NOOP("cli", "%1 has no facts due for review"))
                   .arg(QString::fromStdString(*options.Pupil))
                   .toStdString()
            << '\n';
        return ExitDone;
    }
    // Problems are printed without answers, one per line, set after set.
    for (const TProblemSet& set : *sets)
        for (const TDrawnProblem& problem : set.Problems)
            out << problem.Text << '\n';
    // If standard output cannot be flushed, the run ends before any file is written.
    if (base::TExpected<void> printed = FlushOutput(out); !printed)
        return FailureStatus(printed.Error(), err);
    if (!options.PdfFile && !options.PngDir && !options.DocxFile)
        return ExitDone;
    // Drawn here, not in WriteSets, so the recorded sheets reuse the codes on the written pages.
    QStringList codes;
    for (std::size_t i = 0; i < sets->size(); ++i)
        codes << records::RandomSheetCode();
    if (base::TExpected<void> written = WriteSets(*sets, codes, options, locale, err); !written)
        return FailureStatus(written.Error(), err);
    std::vector<records::TNewSheet> sheets;
    for (std::size_t i = 0; i < sets->size(); ++i) {
        const TProblemSet& set = (*sets)[i];
        sheets.push_back(CliSheet(options, set, decimalSeparator, CliPupil(options),
                                  codes[static_cast<qsizetype>(i)]));
        sheets.back().Settings.insert(QStringLiteral("review"), true);
    }
    // If the store fails at this point, the pages already written stay in place.
    const base::TExpected<void> recorded = RecordCliSheets(options, sheets);
    return recorded ? ExitDone : StoreFailureStatus(recorded.Error(), err);
}

} // namespace

std::optional<int> RunReviewCommand(const std::vector<std::string>& arguments, std::ostream& out,
                                    std::ostream& err, std::string_view decimalSeparator,
                                    const QLocale& locale) {
    const TCommandLine line = ParseCommandLine(arguments, ReviewCommand);
    // No spec means the arguments name another command, so RunCli goes on to the next one.
    if (!line.Spec)
        return std::nullopt;
    // A parse error takes precedence: the missing --pupil is reported only when the line otherwise
    // parsed.
    if (line.Error.empty() && !line.Has("--pupil"))
        return FailureStatus(
            UsageFailure(Tr(QT_TRANSLATE_NOOP("cli", "review needs --pupil")).toStdString() + '\n' +
                         CliHelpPointer()),
            err);
    if (!line.Error.empty())
        return FailureStatus(UsageFailure(line.Error + '\n' + CliHelpPointer()), err);
    // Cleared so that any message built later from errno reflects only this run's calls.
    errno = 0;
    return MakeReview(OptionsOf(line), out, err, decimalSeparator, locale);
}
