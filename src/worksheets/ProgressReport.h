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
