/*
 * Maps a problem type and top-student flag to a worksheet kind, its title and page capacity, and
 * splits a problem count into pages.
 */
#include "worksheets/WorksheetRule.h"

#include "problems/ProblemKinds.h"

#include <string_view>

namespace worksheets {

TWorksheetChoice ChooseWorksheet(ProblemType type, bool topStudent) {
    // By the sheet family of the kind; decomposition has no top-student
    // worksheet.
    static constexpr TWorksheetKind SheetOf[] = {
        TWorksheetKind::wkFenjie, TWorksheetKind::wkJiajian, TWorksheetKind::wkChengchu};
    const TProblemKind& row = KindOf(type);
    // A kind whose row has no top-student sheet keeps its ordinary sheet and title even in
    // top-student mode.
    topStudent = topStudent && row.TopStudent;
    const TWorksheetKind kind =
        topStudent ? TWorksheetKind::wkFengkuang : SheetOf[static_cast<std::size_t>(row.Sheet)];
    const std::string_view title = topStudent ? row.TopStudentTitle : row.Title;
    return {kind, QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())),
            WorksheetCapacity(kind)};
}

int PageCount(long long count, int capacity) {
    if (capacity <= 0 || count <= capacity)
        return 1;
    // Rounds up: 25 problems at 12 per page give (25 + 11) / 12 = 3 pages.
    return static_cast<int>((count + capacity - 1) / capacity);
}

} // namespace worksheets
