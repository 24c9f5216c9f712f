// The answer key's page: the worksheets' heading, the title "参考答案" with
// the worksheet's title beside it, a dense grid of answer lines in 1, 2 or
// 3 columns, and the date, page number and sheet code of the worksheets' footer.
#pragma once

#include "report/Report.h"

#include <QStringList>

namespace worksheets {

// Rows of answer lines on a page; the grid holds AnswerRows × columns.
inline constexpr int AnswerRows = 31;
inline constexpr int MaxAnswerColumns = 3;

// Lays the answer page with `columns` (1 to 3) columns into `report`, whose
// page must hold no objects yet. Its cells are named TableCell1 onward, row
// by row; the worksheet's title goes into the object "Subtitle". With no
// columns, the page has no grid: its caller places the answers.
void BuildAnswerSheet(int columns, report::TReport& report);

// The width a line of a cell of the answer grid with `columns` columns has
// for its text, between the cell's gaps.
double AnswerTextWidth(int columns);

// How answer lines are set: in the most columns in which the widest fits at
// 14 pt, or in one column in a font small enough for it.
struct TAnswerLayout {
    int Columns;
    double FontSize; // points
};
TAnswerLayout AnswerLayoutOf(const QStringList& lines);

} // namespace worksheets
