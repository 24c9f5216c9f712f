/*
 * Sums the right, wrong and blank counts of marked sheets per kind and per calendar week, turns
 * each week's tally into a percent, and draws the percents as one line series per kind against a
 * date axis. WeeklyShares feeds SharesChart. Because both levels are std::map, kinds come out
 * ascending and each kind's weeks run from earliest to latest.
 */
#include "app/ProgressChart.h"

#include "app/shuxue.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>

namespace app {

std::map<int, std::vector<TWeekShare>> WeeklyShares(const records::TPupilProgress& progress,
                                                    const records::TClock& clock) {
    std::map<int, std::map<QDate, records::TTally>> weeks;
    for (const records::TSheetSummary& sheet : progress.Sheets) {
        // Unmarked sheets add nothing and create no week.
        if (!sheet.Score)
            continue;
        const QDate day = clock.DayOf(sheet.Made);
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so adding 1 - dayOfWeek steps back to
        // the week's Monday: a Thursday (4) moves back 3 days.
        records::TTally& week = weeks[sheet.Kind][day.addDays(1 - day.dayOfWeek())];
        week.Right += sheet.Score->Right;
        week.Wrong += sheet.Score->Wrong;
        week.Blank += sheet.Score->Blank;
    }
    std::map<int, std::vector<TWeekShare>> shares;
    for (const auto& [kind, byWeek] : weeks)
        for (const auto& [monday, tally] : byWeek)
            shares[kind].push_back({monday, records::ScorePercent(tally).value_or(0)});
    return shares;
}

QChart* SharesChart(const std::map<int, std::vector<TWeekShare>>& shares) {
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("各类题目每周的正确率"));
    auto* days = new QDateTimeAxis;
    days->setFormat(QStringLiteral("M/d"));
    days->setTitleText(QStringLiteral("周"));
    auto* percent = new QValueAxis;
    percent->setRange(0, 100);
    percent->setLabelFormat(QStringLiteral("%d%%"));
    chart->addAxis(days, Qt::AlignBottom);
    chart->addAxis(percent, Qt::AlignLeft);
    QDate first, last;
    for (const auto& [kind, weeks] : shares) {
        auto* series = new QLineSeries;
        series->setName(TForm1::TypeCaption(kind));
        series->setPointsVisible(true);
        for (const TWeekShare& week : weeks) {
            // The date axis reads x as milliseconds since the epoch, taken at the start of the
            // Monday.
            series->append(static_cast<qreal>(week.Monday.startOfDay().toMSecsSinceEpoch()),
                           week.Percent);
            first = first.isValid() ? std::min(first, week.Monday) : week.Monday;
            last = std::max(last, week.Monday);
        }
        chart->addSeries(series);
        series->attachAxis(days);
        series->attachAxis(percent);
    }
    if (first.isValid())
        days->setRange(first.addDays(-1).startOfDay(), last.addDays(1).startOfDay());
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

} // namespace app
