// The one rule that picks a worksheet, its title and its page capacity
// from the problem type and top-student mode, and the page count rule.
#pragma once

#include "problems/GenerationSettings.h"

#include <QString>

namespace worksheets {

// The four worksheets, in the order their template values are tabled.
enum class TWorksheetKind { wkJiajian, wkChengchu, wkFenjie, wkFengkuang };
inline constexpr int WorksheetKindCount = 4;

struct TWorksheetChoice {
    TWorksheetKind Kind;
    QString Title;
    int Capacity; // problems per page
};

// Type 0 always takes fenjie; top-student mode takes fengkuang for every
// other type; otherwise 1, 2, 6, 7 take jiajian and the rest chengchu.
TWorksheetChoice ChooseWorksheet(ProblemType type, bool topStudent);

// The problems a page of the worksheet holds (12, 9, 24 or 93), as its
// template's grid has room for.
int WorksheetCapacity(TWorksheetKind kind);

// ceil(count / capacity) when the count exceeds the capacity, else 1.
int PageCount(long long count, int capacity);

} // namespace worksheets
