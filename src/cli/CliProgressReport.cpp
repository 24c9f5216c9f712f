/*
 * Builds a report for each pupil from the store's figures as of the store clock's today. The
 * reports are laid out as pages in the given locale and written as one PDF under the report's
 * document name.
 */
#include "cli/CliProgressReport.h"

#include "export/Outputs.h"
#include "records/Progress.h"
#include "report/PageSequence.h"

base::TExpected<void> WriteProgressReports(const QString& path,
                                           std::span<const records::TPupil> pupils,
                                           records::TStore& store, const QLocale& locale) {
    std::vector<worksheets::TProgressReport> reports;
    for (const records::TPupil& pupil : pupils) {
        const base::TExpected<records::TPupilProgress> progress =
            records::PupilProgress(store, pupil);
        // The first pupil whose figures cannot be read ends the call with that failure, before any
        // page is written.
        if (!progress)
            return progress.Error();
        reports.push_back(worksheets::ProgressReportOf(*progress, store.Clock().Today()));
    }
    const report::TPreparedPages pages = worksheets::ProgressPages(reports, locale);
    report::TPreparedPagesSequence sequence(pages);
    docx::TOutputTargets targets;
    targets.Document.Name = QStringLiteral("学习情况报告");
    targets.Pdf = path;
    return docx::WriteOutputs(sequence, targets);
}
