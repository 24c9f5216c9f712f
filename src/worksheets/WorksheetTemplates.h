// The four worksheet templates, kept as tables of values: page settings,
// the heading, title, name and score fields, the grid MyTable with its
// cells, the footer, and in fenjie the decomposition figure of every cell.
#pragma once

#include "report/MemoView.h"
#include "report/Report.h"
#include "worksheets/WorksheetRule.h"

namespace worksheets {

// The defaults of every text object and cell: Arial 14 pt, wrapped and
// clipped, gaps 2 and 1, 2 units between lines, transparent, left and top.
void SetTextDefaults(report::TCustomMemoView& memo);

// Where a text object of a template stands and how its text shows.
struct TTextPlacement {
    double Left, Top, Width, Height;
    double FontSize; // points
    report::THAlign HAlign = report::THAlign::haLeft;
    report::TVAlign VAlign = report::TVAlign::vaTop;
    bool Centred = false; // centred on the printable width when prepared
    bool AutoWidth = false;
};

// Adds a text object with the defaults, its name, text and placement.
void AddTextObject(report::TReportPage& page, const QString& name, const QString& text,
                   const TTextPlacement& placement);

// "jiajian", "chengchu", "fenjie" or "fengkuang".
QString WorksheetName(TWorksheetKind kind);

// Lays the template of `kind` into `report`, whose page must hold no
// objects yet: report name, paper, margins and every object.
void BuildWorksheet(TWorksheetKind kind, report::TReport& report);

} // namespace worksheets
