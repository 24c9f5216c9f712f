#include "worksheets/SheetOptions.h"

#include "report/MemoView.h"

namespace worksheets {

namespace {

// The objects of every worksheet template the options change.
constexpr char HeadingName[] = "Memo1";
constexpr char DateName[] = "Memo4";

void SetMemoText(report::TReport& sheet, const char* name, const QString& text) {
    if (auto* memo = dynamic_cast<report::TCustomMemoView*>(sheet.FindObject(QLatin1String(name))))
        memo->SetText(text);
}

} // namespace

QString SheetHeading(const TSheetOptions& options) {
    return options.Title.isEmpty() ? QStringLiteral("数学作业练习") : options.Title;
}

QString SheetDateText(const TSheetOptions& options) {
    return options.BlankDate ? QStringLiteral("日期：________")
                             : QStringLiteral("[(FormatDateTime('dddddd',now))]");
}

void ApplySheetOptions(report::TReport& sheet, const TSheetOptions& options) {
    SetMemoText(sheet, HeadingName, SheetHeading(options));
    SetMemoText(sheet, DateName, SheetDateText(options));
}

} // namespace worksheets
