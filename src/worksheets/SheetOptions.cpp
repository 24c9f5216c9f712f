#include "worksheets/SheetOptions.h"

#include "report/MemoView.h"
#include "worksheets/ObjectNames.h"
#include "worksheets/WorksheetTemplates.h"

#include <algorithm>

namespace worksheets {

namespace {

// The objects of every worksheet template the options change.
constexpr char DateName[] = "Memo4";

report::TCustomMemoView* MemoOf(const report::TView& parent, const QString& name) {
    return dynamic_cast<report::TCustomMemoView*>(parent.FindObject(name));
}

void SetMemoText(report::TReport& sheet, const char* name, const QString& text) {
    if (auto* memo = MemoOf(sheet.Page, QLatin1String(name)))
        memo->SetText(text);
}

// Shows or hides the number of each problem cell. A shown number takes the
// cell's top-left corner and the cell's first line starts after it, so that
// the number never stands over the problem.
void ApplyNumbers(report::TReport& sheet, bool shown, int capacity, long long count) {
    for (int k = 1; k <= capacity; ++k) {
        auto* cell = MemoOf(sheet.Page, TableCellName(k));
        auto* number = cell ? MemoOf(*cell, ProblemNumberName(k)) : nullptr;
        if (!number)
            continue;
        number->Visible = shown;
        number->Width = ProblemNumberWidth(count);
        number->Memo.clear();
        cell->ParagraphGap = shown ? number->Width : 0;
    }
}

} // namespace

QString SheetHeading(const TSheetOptions& options) {
    return options.Title.isEmpty() ? QStringLiteral("数学作业练习") : options.Title;
}

QString SheetDateText(const TSheetOptions& options) {
    return options.BlankDate ? QStringLiteral("日期：________")
                             : QStringLiteral("[(FormatDateTime('dddddd',now))]");
}

QString SheetCodeText(const TSheetOptions& options) {
    return options.Code.isEmpty() ? QString() : QStringLiteral("卷号 ") + options.Code;
}

void ApplySheetOptions(report::TReport& sheet, const TSheetOptions& options, int capacity,
                       long long count) {
    SetMemoText(sheet, HeadingName, SheetHeading(options));
    SetMemoText(sheet, DateName, SheetDateText(options));
    ApplySheetCode(sheet, options);
    ApplyNumbers(sheet, options.Numbers, capacity, count);
}

void ApplySheetCode(report::TReport& page, const TSheetOptions& options) {
    if (auto* code = MemoOf(page.Page, QLatin1String(SheetCodeName))) {
        // Never read as an expression: a code is the sheet's, as it is.
        code->AllowExpressions = false;
        code->SetText(SheetCodeText(options));
        code->Visible = !options.Code.isEmpty();
    }
}

} // namespace worksheets
