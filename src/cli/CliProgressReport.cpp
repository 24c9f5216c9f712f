#include "cli/CliProgressReport.h"

#include "export/Outputs.h"
#include "records/Progress.h"
#include "report/PageSequence.h"

#include <algorithm>

worksheets::TProgressReport ProgressReportOf(const records::TPupil& pupil,
                                             std::span<const records::TSheetSummary> sheets,
                                             std::span<const records::TBookEntry> due,
                                             const records::TClock& clock) {
    worksheets::TProgressReport report;
    report.Pupil = pupil.Name;
    report.ClassName = pupil.ClassName;
    report.Made = clock.Today();
    report.Sheets = static_cast<int>(sheets.size());
    for (const records::TSheetSummary& sheet : sheets) {
        const QDate day = clock.DayOf(sheet.Made);
        if (!report.First.isValid() || day < report.First)
            report.First = day;
        report.Last = std::max(report.Last, day);
        report.Marked += sheet.Score ? 1 : 0;
    }
    for (const records::TKindProgress& kind : records::ProgressByKind(sheets))
        report.Kinds.push_back({kind.Kind, kind.Count, kind.Tally.Right});
    for (const records::TBookEntry& entry : due)
        report.Facts << entry.Problem;
    return report;
}

base::TExpected<void> WriteProgressReports(const QString& path,
                                           std::span<const records::TPupil> pupils,
                                           records::TStore& store, const QLocale& locale) {
    std::vector<worksheets::TProgressReport> reports;
    for (const records::TPupil& pupil : pupils) {
        const base::TExpected<std::vector<records::TSheetSummary>> sheets =
            store.Sheets(pupil.Name, pupil.ClassName);
        if (!sheets)
            return sheets.Error();
        const base::TExpected<records::TMistakesBook> book =
            store.Book({pupil.Name, pupil.ClassName});
        if (!book)
            return book.Error();
        reports.push_back(
            ProgressReportOf(pupil, *sheets, book->Due(store.Clock().Today()), store.Clock()));
    }
    const report::TPreparedPages pages = worksheets::ProgressPages(reports, locale);
    report::TPreparedPagesSequence sequence(pages);
    docx::TOutputTargets targets;
    targets.Document.Name = QStringLiteral("学习情况报告");
    targets.Pdf = path;
    return docx::WriteOutputs(sequence, targets);
}
