#include "worksheets/AnswerTemplate.h"

#include "report/MemoView.h"
#include "report/TableObject.h"
#include "worksheets/ObjectNames.h"
#include "worksheets/WorksheetTemplates.h"

#include <array>

namespace worksheets {

using namespace report;

namespace {

constexpr double PrintableWidth = 718.1102362204724; // 190 mm
constexpr double GapX = 2;                           // the cells' inner margin, each side

struct TAnswerText {
    const char* Name;
    const char16_t* Text; // null: written by the generate job
    TTextPlacement Place;
};

constexpr double TitleTop = 40.16543;
constexpr double FooterTop = 1022.84323;

// clang-format off
// Placed as on the top-student sheet; the title stands where that sheet's
// title does and the worksheet's title where its name field is.
const std::array<TAnswerText, 5> TextObjects = {{
    // name        text               left         top          width      height        size
    {"Memo1",    u"数学作业练习",     {285.354515, 2.37013,     147.40167, 30.23622047,  18,
                                       THAlign::haLeft, TVAlign::vaTop, true, true}},
    {TitleName,  u"参考答案",         {0,          TitleTop,    264.5671,  22.67718,     14}},
    {"Subtitle", nullptr,            {287.244094, TitleTop,    430.86614, 22.67716535,  14}},
    {"Memo4",    u"[(FormatDateTime('dddddd',now))]",
                                     {374.173228, FooterTop,   343.93723, 22.67716535,  14,
                                       THAlign::haRight}},
    {"Memo7",    u"[Page#] / [TotalPages#]",
                                     {311.811225, FooterTop,   94.48825,  22.67716535,  10,
                                       THAlign::haCenter, TVAlign::vaCenter, true}},
}};
// clang-format on

constexpr int TextObjectsAboveGrid = 3;
constexpr double GridTop = 77.96073;
constexpr double RowHeight = 30.2362204724409; // 8 mm

// Answer lines are single lines: no wrapping, vertically centred, no grid
// lines, as dense as the top-student sheet.
void AddGrid(TReportPage& page, int columns) {
    auto* table = page.Add<TTableObject>();
    table->Name = QLatin1String(GridName);
    table->Left = 0;
    table->Top = GridTop;
    table->SetSize(columns, AnswerRows, PrintableWidth / columns, RowHeight);
    for (int row = 0; row < AnswerRows; ++row)
        for (int column = 0; column < columns; ++column) {
            TTableCell& cell = *table->Cell(column, row);
            SetTextDefaults(cell);
            cell.Name = TableCellName(row * columns + column + 1);
            cell.WordWrap = false;
            cell.VAlign = TVAlign::vaCenter;
            cell.Frame.Typ = ftAll;
            cell.Frame.SetColor(clNone);
            cell.Frame.SetWidth(1);
        }
    table->UpdateBounds();
}

} // namespace

void BuildAnswerSheet(int columns, TReport& report) {
    report.Name = QStringLiteral("小学数学");
    TReportPage& page = report.Page;
    page.Name = QStringLiteral("Page1");
    page.PaperWidth = 210;
    page.PaperHeight = 297;
    page.Orientation = TPrinterOrientation::poPortrait;
    page.LeftMargin = page.RightMargin = 10;
    page.TopMargin = page.BottomMargin = 10;
    page.Frame.Typ = 0;
    for (int i = 0; i < static_cast<int>(TextObjects.size()); ++i) {
        if (i == TextObjectsAboveGrid)
            AddGrid(page, columns);
        const TAnswerText& text = TextObjects[static_cast<std::size_t>(i)];
        AddTextObject(page, QLatin1String(text.Name),
                      text.Text ? QString::fromUtf16(text.Text) : QString(), text.Place);
    }
}

double AnswerTextWidth(int columns) {
    return PrintableWidth / columns - 2 * GapX;
}

} // namespace worksheets
