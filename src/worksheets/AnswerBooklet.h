// The answer booklet of a class set: each pupil's answer key under their
// name, as many pupils a page as fit, a pupil's key kept on one page unless
// it is longer than a page (then it starts on a page of its own and goes on
// over the next, its name heading each part). Laid out as the answer key's
// page: its heading, title, footer and rows.
#pragma once

#include "report/Report.h"
#include "worksheets/AnswerTemplate.h"

#include <QStringList>

#include <vector>

namespace worksheets {

// A part of one pupil's key on a booklet page: rows `FirstRow` onward.
struct TBookletSlice {
    int Pupil = 0;
    int FirstRow = 0;
    int Rows = 0;

    bool operator==(const TBookletSlice&) const = default;
};
using TBookletPage = std::vector<TBookletSlice>;

// The rows a key of `lines` answer lines takes in its layout's columns.
int BookletRows(qsizetype lines, const TAnswerLayout& layout);

// Packs the keys, of keyRows[k] rows for pupil k, onto pages in order.
std::vector<TBookletPage> PackBooklet(const std::vector<int>& keyRows);

// A key as a booklet page shows it.
struct TBookletKey {
    QString Heading;   // "姓名：王小明", and the sheet's code
    QStringList Lines; // the whole key
    TAnswerLayout Layout;
    TBookletSlice Slice;
};

// Lays booklet page `page` (from 1) of `pages` into `report`, whose page
// must hold no objects yet: the answer page's heading, title, the
// worksheet's title as subtitle, and each key's part under its heading.
void BuildBookletPage(report::TReport& report, const QString& subtitle,
                      const std::vector<TBookletKey>& keys, int page, int pages);

} // namespace worksheets
