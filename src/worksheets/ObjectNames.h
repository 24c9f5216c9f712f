// The names of the page objects that the templates give and the page
// handlers and the generate job look up: defined here once.
#pragma once

#include <QString>

namespace worksheets {

// The grid of problems (or answers) of every sheet; compared with case.
inline constexpr char GridName[] = "MyTable";
// The heading of every worksheet ("数学作业练习", or the sheet's own).
inline constexpr char HeadingName[] = "Memo1";
// The title of every worksheet but fenjie, whose title object is "title".
inline constexpr char TitleName[] = "Title";
// The name and score fields beside the title.
inline constexpr char NameFieldName[] = "Memo5";
inline constexpr char ScoreFieldName[] = "Memo6";

// The code of a recorded sheet, in the footer of its pages and its answer
// pages; hidden while the sheet has none.
inline constexpr char SheetCodeName[] = "SheetCode";

// The cell that holds item `k` (from 1) of a page: "TableCell<k>".
inline QString TableCellName(int k) {
    return QStringLiteral("TableCell%1").arg(k);
}

// The number in the corner of problem cell `k` (from 1): "Number<k>", a
// child of the cell; hidden while the sheet is not numbered.
inline QString ProblemNumberName(int k) {
    return QStringLiteral("Number%1").arg(k);
}

} // namespace worksheets
