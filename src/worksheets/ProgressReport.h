// The parents' report of a pupil's progress: one A4 page with the name, the
// period of their sheets, how many they did, the share right by kind of
// problem with a bar for each, and the facts to practise. Made of the
// report's own page objects, so that it is written like any page.
#pragma once

#include "report/PreparedPages.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <vector>

namespace worksheets {

// The marked problems of one kind of problem and how many were right.
struct TKindShare {
    int Kind = 0; // a ProblemType
    int Count = 0;
    int Right = 0;
};

// What the report says, as values (the records' figures, worked out by the
// caller).
struct TProgressReport {
    QString Pupil;
    QString ClassName; // "" when none
    QDate First, Last; // the days of the first and the last sheet
    int Sheets = 0;    // made for the pupil
    int Marked = 0;    // of them marked
    std::vector<TKindShare> Kinds;
    QStringList Facts; // to practise, as printed
    QDate Made;        // the day of the report
};

// The report of a pupil's progress as the records read it (a value with
// the pupil, their sheets oldest first, the days of the first and last,
// how many are marked, the figures by kind and the facts due), made
// `today`. A template, so that the worksheets need not know the records.
template <class TPupilProgress>
TProgressReport ProgressReportOf(const TPupilProgress& progress, const QDate& today) {
    TProgressReport report{progress.Pupil.Name,
                           progress.Pupil.ClassName,
                           progress.First,
                           progress.Last,
                           static_cast<int>(progress.Sheets.size()),
                           progress.Marked,
                           {},
                           {},
                           today};
    for (const auto& kind : progress.Kinds)
        report.Kinds.push_back({kind.Kind, kind.Count, kind.Tally.Right});
    for (const auto& entry : progress.Due)
        report.Facts << entry.Problem.trimmed();
    return report;
}

// The facts a page holds; more are counted in a line under them.
inline constexpr int ReportFactRows = 12;
inline constexpr int ReportFactColumns = 4;

// The report's page, dates written in `locale`'s long format.
std::unique_ptr<report::TPreparedPage> ProgressPage(const TProgressReport& progress,
                                                    const QLocale& locale);

// The pages of several reports, one each, in order.
report::TPreparedPages ProgressPages(const std::vector<TProgressReport>& reports,
                                     const QLocale& locale);

} // namespace worksheets
