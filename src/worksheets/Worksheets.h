// The four worksheets with the user data set they run over (srdtst1, whose
// Fields hold the problem list) and the page-filling handlers that copy
// each page's share of the problems into the grid's problem cells.
#pragma once

#include "report/Report.h"
#include "worksheets/WorksheetRule.h"

namespace worksheets {

class TWorksheets {
public:
    TWorksheets();
    TWorksheets(const TWorksheets&) = delete;
    TWorksheets& operator=(const TWorksheets&) = delete;

    // The problem list (Fields) and the page count (RangeEndCount).
    report::TUserDataSet srdtst1;
    report::TReport jiajian, chengchu, fenjie, fengkuang;

    report::TReport& Worksheet(TWorksheetKind kind);

    // The before-print handlers: on the object named exactly "MyTable" they
    // write entry r × c + k − 1 of the problem list into TableCell<k> of
    // page r, for k = 1 to c, or empty the cell when no entry is left.
    void jiajianBeforePrint(report::TView& Sender);
    void chengchuBeforePrint(report::TView& Sender);
    void fenjieBeforePrint(report::TView& Sender);
    void fengkuangBeforePrint(report::TView& Sender);

private:
    void FillPage(report::TReport& sheet, int capacity, const report::TView& sender);
};

} // namespace worksheets
