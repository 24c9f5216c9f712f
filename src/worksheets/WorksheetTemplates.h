// The four worksheet templates, kept as tables of values: page settings,
// the heading, title, name and score fields, the grid MyTable with its
// cells, the footer, and in fenjie the decomposition figure of every cell.
#pragma once

#include "report/MemoView.h"
#include "report/Report.h"
#include "worksheets/PrintSize.h"
#include "worksheets/WorksheetRule.h"

#include <QStringList>

#include <string_view>

namespace worksheets {

// The inner margin of every text object and cell, left and right.
inline constexpr double TextGapX = 2;

// The defaults of every text object and cell: Arial 14 pt, wrapped and
// clipped, gaps TextGapX and 1, 2 units between lines, transparent, left
// and top.
void SetTextDefaults(report::TCustomMemoView& memo);

// Where a text object of a template stands and how its text shows.
struct TTextPlacement {
    double Left, Top, Width, Height;
    double FontSize; // points
    report::THAlign HAlign = report::THAlign::haLeft;
    report::TVAlign VAlign = report::TVAlign::vaTop;
    bool Centred = false; // centred on the printable width when prepared
    bool AutoWidth = false;
    bool Hidden = false; // shown only when a sheet option asks for it
};

// The number in the corner of a problem cell: its size in points and the
// height of its box in page units (its width follows the largest number).
inline constexpr double ProblemNumberFontSize = 8;
inline constexpr double ProblemNumberHeight = 14;

// The width of the number box of a problem cell that holds every number up
// to `count`.
double ProblemNumberWidth(long long count);

// How a worksheet's grid is laid out: as its template has it, or for larger
// print in fewer, larger cells.
struct TSheetLayout {
    TPrintSize Size = TPrintSize::psNormal;
    int Columns = 0; // of a larger print; the template's otherwise

    bool operator==(const TSheetLayout&) const = default;
};

// The layout of `kind` for print `size`: the template's for normal print
// and for the top-student sheet. Else the problems' text grows by the
// size's scale and so do the rows (and working rows, and a decomposition's
// figure): as many rows as fit the template's height, in as many of its
// columns as hold the grown cells, for problem sheets the widest of
// `problems` on one line after a number `numberWidth` wide (0: none).
TSheetLayout SheetLayout(TWorksheetKind kind, TPrintSize size, const QStringList& problems,
                         double numberWidth);

// The problems a page of the layout holds.
int LayoutCapacity(TWorksheetKind kind, const TSheetLayout& layout);

// Adds a text object with the defaults, its name, text and placement; a
// hidden one shrinks a long text to fit.
void AddTextObject(report::TReportPage& page, const QString& name, const QString& text,
                   const TTextPlacement& placement);

// "jiajian", "chengchu", "fenjie" or "fengkuang".
QString WorksheetName(TWorksheetKind kind);

// The geometry of the templates, for the pages laid out as one of them
// (the answer key's page follows fengkuang's).

// Where the text object `name` stands in the template of `kind` (its title
// under TitleName), with its size, alignment and flags; all zero for a name
// the template does not hold.
TTextPlacement TextPlacement(TWorksheetKind kind, std::string_view name);

// The grid MyTable of the template of `kind`: its top, the height of its
// problem rows and the width it spans, the page's printable width.
struct TGridPlacement {
    double Top, RowHeight, Width;
};
TGridPlacement GridPlacement(TWorksheetKind kind);

// Names `report` and sets its page (paper, orientation, margins, no frame)
// as the template of `kind` has them.
void SetUpPage(TWorksheetKind kind, report::TReport& report);

// Lays the template of `kind` into `report`, whose page must hold no
// objects yet: report name, paper, margins and every object, its grid as
// the layout has it.
void BuildWorksheet(TWorksheetKind kind, report::TReport& report, const TSheetLayout& layout = {});

} // namespace worksheets
