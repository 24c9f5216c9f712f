#include "worksheets/Worksheets.h"

#include "report/MemoView.h"
#include "worksheets/WorksheetTemplates.h"

namespace worksheets {

using report::TReport;
using report::TView;

TWorksheets::TWorksheets() {
    srdtst1.UserName = QStringLiteral("UserDataSet1");
    srdtst1.RangeEndCount = 1;
    const struct {
        TWorksheetKind Kind;
        void (TWorksheets::*Handler)(TView&);
    } sheets[] = {
        {TWorksheetKind::wkJiajian, &TWorksheets::jiajianBeforePrint},
        {TWorksheetKind::wkChengchu, &TWorksheets::chengchuBeforePrint},
        {TWorksheetKind::wkFenjie, &TWorksheets::fenjieBeforePrint},
        {TWorksheetKind::wkFengkuang, &TWorksheets::fengkuangBeforePrint},
    };
    for (const auto& sheet : sheets) {
        TReport& report = Worksheet(sheet.Kind);
        BuildWorksheet(sheet.Kind, report);
        report.DataSet = &srdtst1;
        report.OnBeforePrint = [this, handler = sheet.Handler](TView& sender) {
            (this->*handler)(sender);
        };
    }
}

TReport& TWorksheets::Worksheet(TWorksheetKind kind) {
    switch (kind) {
    case TWorksheetKind::wkJiajian:
        return jiajian;
    case TWorksheetKind::wkChengchu:
        return chengchu;
    case TWorksheetKind::wkFenjie:
        return fenjie;
    case TWorksheetKind::wkFengkuang:
        break;
    }
    return fengkuang;
}

void TWorksheets::jiajianBeforePrint(TView& Sender) {
    FillPage(jiajian, WorksheetCapacity(TWorksheetKind::wkJiajian), Sender);
}
void TWorksheets::chengchuBeforePrint(TView& Sender) {
    FillPage(chengchu, WorksheetCapacity(TWorksheetKind::wkChengchu), Sender);
}
void TWorksheets::fenjieBeforePrint(TView& Sender) {
    FillPage(fenjie, WorksheetCapacity(TWorksheetKind::wkFenjie), Sender);
}
void TWorksheets::fengkuangBeforePrint(TView& Sender) {
    FillPage(fengkuang, WorksheetCapacity(TWorksheetKind::wkFengkuang), Sender);
}

void TWorksheets::FillPage(TReport& sheet, int capacity, const TView& sender) {
    // Once per page, just before the grid: the name is compared with case.
    if (sender.Name != QLatin1String("MyTable"))
        return;
    const QStringList& problems = srdtst1.Fields;
    const qsizetype first = static_cast<qsizetype>(srdtst1.RecNo) * capacity;
    for (int k = 1; k <= capacity; ++k) {
        auto* cell = dynamic_cast<report::TCustomMemoView*>(
            sheet.FindObject(QStringLiteral("TableCell%1").arg(k)));
        if (!cell)
            continue; // every template has its problem cells; nothing to fill otherwise
        const qsizetype i = first + k - 1;
        cell->SetText(i < problems.size() ? problems[i] : QString());
    }
}

} // namespace worksheets
