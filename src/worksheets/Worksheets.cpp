/*
 * Holds the four student worksheets, a teacher copy of each, and one answer sheet for each column
 * count up to MaxAnswerColumns, all built from the templates when constructed. The worksheets read
 * from srdtst1, the teacher copies from TeacherData and the answer sheets from daanData. Each
 * report's before-print handler calls FillPage, which fills the grid's cells for the current
 * record, one record per page. SetLayout rebuilds a worksheet and its teacher copy whenever the
 * layout changes. Capacity follows the same stored layout, so the fill always counts the cells the
 * grid actually has.
 */
#include "worksheets/Worksheets.h"

#include "report/Fonts.h"
#include "report/MemoView.h"
#include "worksheets/ObjectNames.h"
#include "worksheets/WorksheetTemplates.h"

#include <algorithm>
#include <cmath>

namespace worksheets {

using report::TReport;
using report::TView;

TWorksheets::TWorksheets() {
    srdtst1.UserName = QStringLiteral("UserDataSet1");
    // One record means one page; FillPage offsets into the fields by RecNo times the page
    // capacity.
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
        // The member pointer is captured by value, so each report calls its own sheet's handler.
        report.OnBeforePrint = [this, handler = sheet.Handler](TView& sender) {
            (this->*handler)(sender);
        };
    }
    // The teacher copies are built after the worksheets; BuildTeacherCopy lays them out with
    // FLayouts, which still hold the default layouts here.
    BuildTeacherCopies();
    daanData.UserName = QStringLiteral("UserDataSet2");
    daanData.RangeEndCount = 1;
    // There is one answer report per column count, so choosing a different count switches reports
    // rather than rebuilding one.
    for (int columns = 1; columns <= MaxAnswerColumns; ++columns) {
        TReport& report = AnswerSheet(columns);
        BuildAnswerSheet(columns, report);
        report.DataSet = &daanData;
        report.OnBeforePrint = [this](TView& sender) { daanBeforePrint(sender); };
    }
}

TReport& TWorksheets::AnswerSheet(int columns) {
    // Out-of-range counts are clamped: 0 gives the 1-column sheet, and anything above the maximum
    // gives the last one.
    return daan[static_cast<std::size_t>(std::clamp(columns, 1, MaxAnswerColumns) - 1)];
}

TReport& TWorksheets::SetAnswerLines(QStringList lines, const QString& subtitle) {
    const auto [columns, fontSize] = AnswerLayoutOf(lines);
    FAnswerColumns = columns;
    TReport& sheet = AnswerSheet(columns);
    // Only the chosen sheet's cells get the font size; the other answer sheets keep whatever size
    // they had.
    for (int k = 1; k <= columns * AnswerRows; ++k)
        if (auto* cell = dynamic_cast<report::TCustomMemoView*>(sheet.FindObject(TableCellName(k))))
            cell->Font.Size = fontSize;
    if (auto* title =
            dynamic_cast<report::TCustomMemoView*>(sheet.FindObject(QStringLiteral("Subtitle"))))
        title->SetText(subtitle);
    // The page count is read before the list is moved into the fields. An empty list still gives
    // one page.
    daanData.RangeEndCount = PageCount(lines.size(), columns * AnswerRows);
    daanData.Fields = std::move(lines);
    return sheet;
}

void TWorksheets::BuildTeacherCopies() {
    TeacherData.UserName = QStringLiteral("TeacherDataSet");
    TeacherData.RangeEndCount = 1;
    for (int sheet = 0; sheet < WorksheetKindCount; ++sheet) {
        const auto kind = static_cast<TWorksheetKind>(sheet);
        TReport& copy = TeacherCopy(kind);
        copy.DataSet = &TeacherData;
        copy.OnBeforePrint = [this, kind](TView& sender) {
            FillPage(TeacherCopy(kind), Capacity(kind), sender, TeacherData);
        };
        // The data set and handler belong to the report, not its page, so they survive the
        // RemoveChildren in SetLayout.
        BuildTeacherCopy(kind);
    }
}

void TWorksheets::BuildTeacherCopy(TWorksheetKind kind) {
    TReport& copy = TeacherCopy(kind);
    BuildWorksheet(kind, copy, FLayouts[static_cast<std::size_t>(kind)]);
    // Each problem's answer shows in the colour its tag gives it.
    for (int k = 1; k <= Capacity(kind); ++k)
        if (auto* cell = dynamic_cast<report::TCustomMemoView*>(copy.FindObject(TableCellName(k))))
            cell->AllowHTMLTags = true;
}

void TWorksheets::SetLayout(TWorksheetKind kind, const TSheetLayout& layout) {
    TSheetLayout& current = FLayouts[static_cast<std::size_t>(kind)];
    // An unchanged layout keeps the existing objects and any text already set in them.
    if (current == layout)
        return;
    current = layout;
    // The page is emptied first because BuildWorksheet expects a page with no objects.
    Worksheet(kind).Page.RemoveChildren();
    BuildWorksheet(kind, Worksheet(kind), layout);
    TeacherCopy(kind).Page.RemoveChildren();
    BuildTeacherCopy(kind);
}

int TWorksheets::Capacity(TWorksheetKind kind) const {
    return LayoutCapacity(kind, FLayouts[static_cast<std::size_t>(kind)]);
}

TReport& TWorksheets::TeacherCopy(TWorksheetKind kind) {
    return FTeacherCopies[static_cast<std::size_t>(kind)];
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
        // Any value outside the four kinds also falls through to fengkuang.
        break;
    }
    return fengkuang;
}

QString TWorksheets::WorksheetTitle(TWorksheetKind kind) {
    const auto* title = dynamic_cast<const report::TCustomMemoView*>(
        Worksheet(kind).FindObject(QStringLiteral("Title")));
    // Returns an empty string when the sheet has no object named "Title".
    return title ? title->GetComponentText() : QString();
}

void TWorksheets::jiajianBeforePrint(TView& Sender) {
    FillPage(jiajian, Capacity(TWorksheetKind::wkJiajian), Sender, srdtst1);
}
void TWorksheets::chengchuBeforePrint(TView& Sender) {
    FillPage(chengchu, Capacity(TWorksheetKind::wkChengchu), Sender, srdtst1);
}
void TWorksheets::fenjieBeforePrint(TView& Sender) {
    FillPage(fenjie, Capacity(TWorksheetKind::wkFenjie), Sender, srdtst1);
}
void TWorksheets::fengkuangBeforePrint(TView& Sender) {
    FillPage(fengkuang, Capacity(TWorksheetKind::wkFengkuang), Sender, srdtst1);
}
void TWorksheets::daanBeforePrint(TView& Sender) {
    FillPage(AnswerSheet(FAnswerColumns), FAnswerColumns * AnswerRows, Sender, daanData);
}

void TWorksheets::FillPage(TReport& sheet, int capacity, const TView& sender,
                           const report::TUserDataSet& data) {
    // Once per page, just before the grid: the name is compared with case.
    if (sender.Name != QLatin1String(GridName))
        return;
    const QStringList& problems = data.Fields;
    // With RecNo 1 and capacity 12, cell 1 takes problems[12].
    const qsizetype first = static_cast<qsizetype>(data.RecNo) * capacity;
    for (int k = 1; k <= capacity; ++k) {
        auto* cell = dynamic_cast<report::TCustomMemoView*>(sheet.FindObject(TableCellName(k)));
        if (!cell)
            continue; // every template has its problem cells; nothing to fill otherwise
        const qsizetype i = first + k - 1;
        // Cells past the last problem are blanked, so a short final page shows no leftovers from
        // the page before it.
        cell->SetText(i < problems.size() ? problems[i] : QString());
        // A numbered sheet numbers its problems as the answer key does.
        auto* number =
            dynamic_cast<report::TCustomMemoView*>(cell->FindObject(ProblemNumberName(k)));
        // The number is i + 1, so numbering continues across pages: cell 1 of the page above shows
        // 13.
        if (number && number->Visible)
            number->SetText(i < problems.size() ? QString::number(i + 1) : QString());
    }
}

} // namespace worksheets
