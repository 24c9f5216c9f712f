#include "cli/CliProgressReport.h"

#include "export/Outputs.h"
#include "records/Progress.h"
#include "report/PageSequence.h"

worksheets::TProgressReport ProgressReportOf(const records::TPupilProgress& progress,
                                             const QDate& today) {
    worksheets::TProgressReport report{progress.Pupil.Name,
                                       progress.Pupil.ClassName,
                                       progress.First,
                                       progress.Last,
                                       static_cast<int>(progress.Sheets.size()),
                                       progress.Marked,
                                       {},
                                       {},
                                       today};
    for (const records::TKindProgress& kind : progress.Kinds)
        report.Kinds.push_back({kind.Kind, kind.Count, kind.Tally.Right});
    for (const records::TBookEntry& entry : progress.Due)
        report.Facts << entry.Problem.trimmed();
    return report;
}

base::TExpected<void> WriteProgressReports(const QString& path,
                                           std::span<const records::TPupil> pupils,
                                           records::TStore& store, const QLocale& locale) {
    std::vector<worksheets::TProgressReport> reports;
    for (const records::TPupil& pupil : pupils) {
        const base::TExpected<records::TPupilProgress> progress =
            records::PupilProgress(store, pupil);
        if (!progress)
            return progress.Error();
        reports.push_back(ProgressReportOf(*progress, store.Clock().Today()));
    }
    const report::TPreparedPages pages = worksheets::ProgressPages(reports, locale);
    report::TPreparedPagesSequence sequence(pages);
    docx::TOutputTargets targets;
    targets.Document.Name = QStringLiteral("学习情况报告");
    targets.Pdf = path;
    return docx::WriteOutputs(sequence, targets);
}
