// What the store holds of a sheet, a pupil and a marking, as values, and how
// a drawn problem set becomes a sheet to record.
#pragma once

#include "problems/ProblemSet.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace records {

// How a problem was done; the values are stored.
enum class TResult { rsRight = 0, rsWrong = 1, rsBlank = 2 };

struct TPupil {
    qint64 Id = 0;
    QString Name;
    QString ClassName; // "" when none was named
    bool operator==(const TPupil&) const = default;
};

// A class's name as stored: trimmed, "" (never null) when there is none.
QString ClassText(const QString& className);

// A pupil as the user names them: the class may be left out when the name
// alone is unique.
struct TPupilName {
    QString Name;
    std::optional<QString> ClassName;
};

// One problem of a sheet as printed, numbered from 1.
struct TItem {
    int Number = 0;
    QString Problem;
    QString Answer; // "" for a kind without one (decomposition)
    QString FactKey;
    int Kind = 0;
    bool Review = false; // asked again from the pupil's mistakes book
    bool operator==(const TItem&) const = default;
};

struct TNewSheet {
    TPupilName Pupil; // added to the store when it does not know them
    // The code printed on the sheet; empty: the store gives a fresh one.
    QString Code;
    QDateTime Made;
    int Kind = 0;
    QJsonObject Settings; // the request, enough to draw the sheet again
    QString Program;      // the version that made it
    std::vector<TItem> Items;
};

struct TTally {
    int Right = 0;
    int Wrong = 0;
    int Blank = 0;
    bool operator==(const TTally&) const = default;
};

struct TSheetSummary {
    QString Code;
    QDateTime Made;
    QString Pupil;
    QString ClassName;
    int Kind = 0;
    int Count = 0;
    std::optional<TTally> Score; // the current marking's, none while unmarked
};

struct TMarking {
    QDateTime Marked;
    std::vector<TResult> Results; // by number - 1
};

struct TStoredSheet {
    TSheetSummary Summary;
    QJsonObject Settings;
    QString Program;
    std::vector<TItem> Items;
    std::vector<TMarking> Markings; // oldest first; the last is the current one
};

// The sheet of a drawn set for `pupil`: every problem with its answer, worked
// out from its form when the set was drawn without answers (drawing stays as
// it was: the answers take nothing from the random source), and the request
// with the seed as JSON. `decimalSeparator` is the one of the set's texts.
TNewSheet SheetOfSet(const TProblemSet& set, std::string_view decimalSeparator, TPupilName pupil,
                     QDateTime made, QString program);

// The problem set of a stored sheet as printed, to bind to a worksheet
// again without drawing: its kind and top-student mode, each item's text
// and answer (no answer key: the forms are not stored).
TProblemSet ProblemSetOfSheet(const TStoredSheet& sheet);

} // namespace records
