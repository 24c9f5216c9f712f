#include "worksheets/AnswerTemplate.h"

#include "report/Fonts.h"
#include "report/MemoView.h"
#include "report/TableObject.h"
#include "worksheets/ObjectNames.h"
#include "worksheets/WorksheetTemplates.h"

#include <array>
#include <cmath>
#include <string_view>

namespace worksheets {

using namespace report;

namespace {

// The answer key's page is laid out as the top-student sheet: its page,
// heading, footer and grid, with the title "参考答案" where that sheet's
// title stands and the worksheet's title across its name and score fields.
constexpr TWorksheetKind Model = TWorksheetKind::wkFengkuang;

struct TAnswerText {
    const char* Name;
    const char* ModelName; // the object of the model whose place it takes
    const char16_t* Text;  // null: written by the generate job
};

const std::array<TAnswerText, 6> TextObjects = {{
    {"Memo1", "Memo1", u"数学作业练习"},
    {TitleName, TitleName, u"参考答案"},
    {"Subtitle", NameFieldName, nullptr},
    {"Memo4", "Memo4", u"[(FormatDateTime('dddddd',now))]"},
    {"Memo7", "Memo7", u"[Page#] / [TotalPages#]"},
    {SheetCodeName, SheetCodeName, nullptr},
}};

constexpr int TextObjectsAboveGrid = 3;

// The subtitle reaches from the name field to the right margin.
TTextPlacement AnswerPlacement(const TAnswerText& text) {
    TTextPlacement place = TextPlacement(Model, text.ModelName);
    if (text.ModelName == std::string_view(NameFieldName))
        place.Width = GridPlacement(Model).Width - place.Left;
    return place;
}

// Answer lines are single lines: no wrapping, vertically centred, no grid
// lines, as dense as the top-student sheet.
void AddGrid(TReportPage& page, int columns) {
    const TGridPlacement grid = GridPlacement(Model);
    auto* table = page.Add<TTableObject>();
    table->Name = QLatin1String(GridName);
    table->Left = 0;
    table->Top = grid.Top;
    table->SetSize(columns, AnswerRows, grid.Width / columns, grid.RowHeight);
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
    SetUpPage(Model, report);
    TReportPage& page = report.Page;
    for (int i = 0; i < static_cast<int>(TextObjects.size()); ++i) {
        if (i == TextObjectsAboveGrid && columns > 0)
            AddGrid(page, columns);
        const TAnswerText& text = TextObjects[static_cast<std::size_t>(i)];
        AddTextObject(page, QLatin1String(text.Name),
                      text.Text ? QString::fromUtf16(text.Text) : QString(), AnswerPlacement(text));
    }
}

double AnswerTextWidth(int columns) {
    return GridPlacement(Model).Width / columns - 2 * TextGapX;
}

TAnswerLayout AnswerLayoutOf(const QStringList& lines) {
    // The widest line, measured in a cell's font at 14 pt.
    TMemoView probe;
    SetTextDefaults(probe);
    probe.Memo = lines;
    const double width = probe.TextWidth();
    int columns = MaxAnswerColumns;
    while (columns > 1 && width > AnswerTextWidth(columns))
        --columns;
    // A line too wide even for one column takes a smaller font: character
    // heights are whole page units, and advances follow them.
    double fontSize = probe.Font.Size;
    const double fullHeight = CharacterHeight(probe.Font);
    if (width > AnswerTextWidth(columns)) {
        double height = std::floor(fullHeight * AnswerTextWidth(columns) / width);
        for (; height > 1; --height) {
            probe.Font.Size = height * 72.0 / 96.0;
            if (probe.TextWidth() <= AnswerTextWidth(columns))
                break;
        }
        fontSize = probe.Font.Size;
    }
    return {columns, fontSize};
}

} // namespace worksheets
