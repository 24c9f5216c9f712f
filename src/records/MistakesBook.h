// The mistakes book of a pupil: every fact they missed and have not learnt
// yet, with its step on the review schedule and the day it is due again,
// worked out from the current marks of their sheets in the order the sheets
// were made. Days are calendar days of the clock's time zone.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace records {

// The schedule: the days from a right answer to the day a fact is due
// again, by the step it reaches. A miss puts a fact at step 0, due at once;
// right at the last step and it leaves the book.
inline constexpr std::array<int, 5> ReviewIntervalDays = {0, 1, 3, 7, 14};
inline constexpr int LastReviewStep = static_cast<int>(ReviewIntervalDays.size()) - 1;

// What time it is and whose calendar counts the days; tests set both.
struct TClock {
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTimeUtc(); };
    QTimeZone Zone = QTimeZone::systemTimeZone();

    QDate DayOf(const QDateTime& time) const { return time.toTimeZone(Zone).date(); }
    QDate Today() const { return DayOf(Now()); }
};

// One fact of one marked sheet: right only when every time it stands on
// the sheet was marked right.
struct TFactMark {
    QString FactKey;
    int Kind = 0;
    QString Problem; // as printed
    QString Answer;
    QDate Day; // the day the sheet was made
    bool Right = false;
};

struct TBookEntry {
    QString FactKey;
    int Kind = 0;    // of the item it was last asked as
    QString Problem; // as last printed
    QString Answer;
    int Step = 0;
    QDate Due;
    int Misses = 0; // times marked wrong or blank, learnt ones forgotten
    bool operator==(const TBookEntry&) const = default;
};

// A fact and how often it was marked wrong or blank.
struct TMissedFact {
    QString FactKey;
    QString Problem; // as printed
    int Misses = 0;
    bool operator==(const TMissedFact&) const = default;
};

class TMistakesBook {
public:
    // Moves the fact as its mark says; marks come in the order of their days.
    void Apply(const TFactMark& mark);

    // Every fact in the book, the earliest due first (then by fact).
    std::vector<TBookEntry> Entries() const;
    // Those due on `today` or before, in the same order.
    std::vector<TBookEntry> Due(const QDate& today) const;

private:
    std::map<QString, TBookEntry> FEntries; // by fact key
};

} // namespace records
