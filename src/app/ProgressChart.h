// The chart of a pupil's share right by kind of problem over time: a line
// per kind, a point per week with marked sheets of that kind (the share of
// that week's problems right), for the 学习情况 dialog.
#pragma once

#include "records/Progress.h"

#include <QDate>
#include <map>
#include <vector>

class QChart;

namespace app {

// A week's share right of one kind: the Monday it starts on, percent.
struct TWeekShare {
    QDate Monday;
    int Percent = 0;
    bool operator==(const TWeekShare&) const = default;
};

// The weekly shares of every kind the pupil's marked sheets hold, by kind;
// days of `clock`'s calendar.
std::map<int, std::vector<TWeekShare>> WeeklyShares(const records::TPupilProgress& progress,
                                                    const records::TClock& clock);

// A new chart of those shares (the caller owns it).
QChart* SharesChart(const std::map<int, std::vector<TWeekShare>>& shares);

} // namespace app
