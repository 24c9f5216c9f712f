// The data set a report runs over: a list of strings the program fills
// (its Fields) and a fixed number of records, one prepared page each.
#pragma once

#include <QString>
#include <QStringList>

namespace report {

class TUserDataSet {
public:
    QString UserName;
    QStringList Fields;    // free use by the program; never read as data fields
    int RangeEndCount = 1; // the number of records
    int RecNo = 0;         // the current record while a report is prepared
};

} // namespace report
