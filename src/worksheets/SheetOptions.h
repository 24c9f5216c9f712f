// What a teacher may change of a worksheet's look without touching its
// problems: its own title, a date line left blank to fill in by hand
// (sheets are often handed out on another day than they are printed), each
// problem's number in the corner of its cell, the code of a recorded sheet
// in the footer of its pages, a teacher's copy with the answers in red, and
// larger print for young children. The options travel with the request and
// are bound with the problem set; the defaults give the sheet as it has
// always been.
#pragma once

#include "report/Report.h"
#include "worksheets/PrintSize.h"

#include <QString>

namespace worksheets {

// The heading of the teacher's copy.
inline constexpr char16_t TeacherCopyHeading[] = u"教师用卷";

// The longest title a sheet takes, in characters.
inline constexpr int MaxSheetTitleLength = 20;

struct TSheetOptions {
    QString Title;            // empty: the sheet's own heading
    bool BlankDate = false;   // the footer asks for the date instead of printing it
    bool Numbers = false;     // each problem's number in its cell, as the answer key's
    QString Code;             // empty: none; else "卷号 " and the code in every footer
    bool TeacherCopy = false; // the sheet again with its answers in red, after it
    TPrintSize PrintSize = TPrintSize::psNormal; // the problems' text, and fewer a page

    bool operator==(const TSheetOptions&) const = default;
};

// The heading a sheet shows under the options.
QString SheetHeading(const TSheetOptions& options);

// The footer's date text under the options: the date expression, or the
// line to write it on.
QString SheetDateText(const TSheetOptions& options);

// The footer's code text: "卷号 K7M2QX", or empty without a code.
QString SheetCodeText(const TSheetOptions& options);

// Writes the options into a worksheet's heading and footer and shows or
// hides the numbers of its `capacity` problem cells, sized for numbers up
// to `count`; called by the bind step for the worksheet it binds, so that
// options a run leaves out are undone.
void ApplySheetOptions(report::TReport& sheet, const TSheetOptions& options, int capacity,
                       long long count);

// Writes the code into the footer of a page that follows a worksheet (the
// answer key's), or hides it.
void ApplySheetCode(report::TReport& page, const TSheetOptions& options);

} // namespace worksheets
