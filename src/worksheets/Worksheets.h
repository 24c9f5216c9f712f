// The four worksheets with the user data set they run over (srdtst1, whose
// Fields hold the problem list) and the page-filling handlers that copy
// each page's share of the problems into the grid's problem cells; and the
// answer key's pages, in 1, 2 or 3 columns, over their own data set.
//
// The names are the program's historic ones:
//   srdtst1    the user data set of the worksheets: Fields holds the problem
//              list, RangeEndCount the page count (one record a page)
//   jiajian    "addition and subtraction": 12 a page, types 1, 2, 6, 7
//   chengchu   "multiplication and division": 9 a page, types 3-5, 8-11
//   fenjie     "decomposition": 24 numbers a page, each above a figure
//   fengkuang  "frenzy": the top-student sheet, 93 a page, every type but 0
//   daan       "answers": the answer key's sheet, by its number of columns
//   daanData   the answer key's data set: one answer line per problem
#pragma once

#include "report/Report.h"
#include "worksheets/AnswerTemplate.h"
#include "worksheets/WorksheetRule.h"
#include "worksheets/WorksheetTemplates.h"

#include <array>

namespace worksheets {

class TWorksheets {
public:
    TWorksheets();
    TWorksheets(const TWorksheets&) = delete;
    TWorksheets& operator=(const TWorksheets&) = delete;

    // The problem list (Fields) and the page count (RangeEndCount).
    report::TUserDataSet srdtst1;
    // The same two by what they mean: the problems of the last generate run
    // and the worksheet pages they fill.
    const QStringList& Problems() const { return srdtst1.Fields; }
    int WorksheetPages() const { return srdtst1.RangeEndCount; }
    report::TReport jiajian, chengchu, fenjie, fengkuang;

    report::TReport& Worksheet(TWorksheetKind kind);

    // Lays the worksheet of `kind` and its teacher's copy out again when
    // their layout differs from `layout`; the problems a page of the
    // worksheet holds under its layout.
    void SetLayout(TWorksheetKind kind, const TSheetLayout& layout);
    int Capacity(TWorksheetKind kind) const;
    // The text of the worksheet's object "Title"; empty when it has none.
    QString WorksheetTitle(TWorksheetKind kind);

    // The answer key: one line per problem ("12. 4 × 55 = 220") in daanData's
    // Fields, and the answer alone of each problem in Answers.
    report::TUserDataSet daanData;
    QStringList Answers;
    report::TReport& AnswerSheet(int columns); // 1 to MaxAnswerColumns

    // Takes the answer lines, picks the most columns in which the widest
    // line fits at 14 pt (in one column, a font small enough for it), sets
    // the page count and the subtitle, and returns the answer sheet to
    // prepare after the worksheet.
    report::TReport& SetAnswerLines(QStringList lines, const QString& subtitle);

    // The teacher's copy of each worksheet: its template again, over the
    // data set TeacherData, whose Fields hold each problem with its answer
    // (the answer in a colour tag, which the copy's cells draw) and whose
    // RangeEndCount is the page count.
    report::TUserDataSet TeacherData;
    report::TReport& TeacherCopy(TWorksheetKind kind);

    // The before-print handlers: on the object named exactly "MyTable" they
    // write entry r × c + k − 1 of the problem list into TableCell<k> of
    // page r, for k = 1 to c, or empty the cell when no entry is left.
    void jiajianBeforePrint(report::TView& Sender);
    void chengchuBeforePrint(report::TView& Sender);
    void fenjieBeforePrint(report::TView& Sender);
    void fengkuangBeforePrint(report::TView& Sender);
    // Line r × c + k − 1 of daanData's Fields into TableCell<k> of the answer
    // page r, c being the sheet's lines per page.
    void daanBeforePrint(report::TView& Sender);

private:
    void BuildTeacherCopies();
    void BuildTeacherCopy(TWorksheetKind kind);
    void FillPage(report::TReport& sheet, int capacity, const report::TView& sender,
                  const report::TUserDataSet& data);

    std::array<report::TReport, MaxAnswerColumns> daan; // by columns, from 1
    std::array<report::TReport, WorksheetKindCount> FTeacherCopies;
    int FAnswerColumns = MaxAnswerColumns;
    std::array<TSheetLayout, WorksheetKindCount> FLayouts;
};

} // namespace worksheets
