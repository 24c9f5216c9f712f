/*
 * Produces a class set from the command line: it reads the class list named by --class, builds a
 * class request from the single-sheet request, and lets TClassSetPages plan each pupil's problems.
 * Each pupil's name line and problems are printed to `out` as the plan reaches them, and unless
 * --no-record a sheet to record is collected for that pupil. The pages are written to the targets
 * only after the plan, the flush of `out` and a check for a signal have all succeeded. The
 * collected sheets reach `toRecord` only when that write succeeds. One terminal progress line on
 * `err` is shared between the draw and the plan's callback.
 */
#include "cli/CliClass.h"

#include "cli/CliFailure.h"
#include "cli/CliOutput.h"
#include "cli/CliProgress.h"
#include "cli/CliRecording.h"
#include "cli/CliSignals.h"
#include "cli/SystemLocale.h"
#include "problems/NumberText.h"
#include "worksheets/ClassList.h"
#include "worksheets/ClassSet.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <ostream>
#include <utility>

namespace {

// The class set of the request for the pupils of `names`.
worksheets::TClassSetRequest
ClassRequestOf(const TCliOptions& options, const worksheets::TGenerateRequest& request,
               const QStringList& names, std::string_view decimalSeparator, const QLocale& locale) {
    worksheets::TClassSetRequest classRequest;
    classRequest.Generate = request;
    classRequest.Names = names;
    // Without --seed each run draws a new seed, so two runs on the same list give different
    // sheets; with --seed the same list and settings give the same sheets again.
    classRequest.Seed = options.Seed ? *options.Seed : worksheets::FreshClassSeed();
    classRequest.DecimalSeparator =
        QString::fromUtf8(decimalSeparator.data(), static_cast<qsizetype>(decimalSeparator.size()));
    classRequest.Locale = locale;
    classRequest.Now = FooterClock();
    return classRequest;
}

} // namespace

base::TExpected<void> RunClassSet(const TCliOptions& options,
                                  const worksheets::TGenerateRequest& request,
                                  const docx::TOutputTargets& targets, std::ostream& out,
                                  std::ostream& err, std::string_view decimalSeparator,
                                  const QLocale& locale,
                                  std::vector<records::TNewSheet>& toRecord) {
    // The name goes through QFile::decodeName, so a file name in the local encoding reaches the
    // reader. The callback turns a pending signal into a request to stop reading.
    const worksheets::TClassList list = worksheets::ReadClassListFile(
        QFile::decodeName(QByteArray::fromStdString(*options.ClassFile)),
        [] { return Interruption() != 0; });
    if (!list.Ok())
        return base::Failure(base::TFailureCode::fcInput, list.Error.toStdString());
    worksheets::TClassSetRequest classRequest =
        ClassRequestOf(options, request, list.Names, decimalSeparator, locale);
    // A long draw shows the pupil and their problems on a terminal, as one
    // sheet's draw does.
    TCliProgress drawing(err, TCliProgress::StderrIsTerminal());
    // A count text that does not parse as a whole number counts as 0 for the progress line.
    TDrawCounter counter{ParseWholeNumber(options.CountText).value_or(0), 1,
                         static_cast<int>(list.Names.size())};
    classRequest.Generate.Stopped = DrawProgress(drawing, counter);
    // Each recorded pupil's sheet carries a code of its own.
    for (qsizetype k = 0; !options.NoRecord && k < list.Names.size(); ++k)
        classRequest.Codes << records::RandomSheetCode();
    // This copy is needed because classRequest is moved into the pages on the next line; the
    // plan's callback indexes this copy.
    const QStringList codes = classRequest.Codes;
    worksheets::TClassSetPages pages(std::move(classRequest));

    // Every pupil's sheet, recorded in the class named or the list's.
    std::vector<records::TNewSheet> sheets;
    // An explicit --class-name is trimmed. Otherwise the list file's name without its last suffix
    // is used, so "3b.txt" gives the class "3b".
    const QString className =
        options.ClassName
            ? QString::fromStdString(*options.ClassName).trimmed()
            : QFileInfo(QFile::decodeName(QByteArray::fromStdString(*options.ClassFile)))
                  .completeBaseName();
    // Cleared so that a later look at errno does not find a value left over from before the plan.
    errno = 0;
    const worksheets::TGenerateResult plan =
        pages.Plan([&](const worksheets::TPupilProblems& pupil) {
            drawing.Finish(); // the problems go where a terminal shows the line
            if (!options.NoRecord)
                sheets.push_back(CliSheet(options, *pupil.Set, decimalSeparator,
                                          {pupil.Name.trimmed(), className}, codes[pupil.Index]));
            out << "姓名：" << pupil.Name.toStdString() << '\n';
            for (qsizetype i = 0; i < pupil.Problems.size(); ++i) {
                out << pupil.Problems[i].toStdString();
                if (options.Answers)
                    out << '\t' << pupil.Answers[i].toStdString();
                out << '\n';
            }
            ++counter.Pupil;
            // Returning false stops the plan. This happens when writing to `out` has failed, for
            // example on a closed pipe, or when a signal has arrived. The plan then fails with
            // fcStopped, which the checks below turn into the real cause.
            return out.good() && Interruption() == 0;
        });
    counter.Shown = false;
    drawing.Finish();
    // A plan stopped by a failed output or a signal says so below.
    if (!plan && plan.Error().Code != base::TFailureCode::fcStopped)
        return plan.Error();
    // A stream failure that stopped the plan surfaces here as the flush's failure, rather than as
    // fcStopped.
    if (base::TExpected<void> printed = FlushOutput(out); !printed)
        return printed;
    if (Interruption() != 0)
        return base::Failure(base::TFailureCode::fcStopped, "interrupted");
    // Copied so that the document can take the pages' title as its name without changing the
    // caller's targets.
    docx::TOutputTargets written = targets;
    written.Document.Name = pages.Title();
    base::TExpected<void> done = WriteCliPages(pages, written, options, err);
    // Sheets are handed over only after a successful write, so nothing is recorded for pages the
    // teacher never got.
    if (done)
        toRecord = std::move(sheets);
    return done;
}
