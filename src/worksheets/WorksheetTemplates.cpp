#include "worksheets/WorksheetTemplates.h"

#include "report/LineView.h"
#include "report/MemoView.h"
#include "report/TableObject.h"
#include "worksheets/ObjectNames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace worksheets {

using namespace report;

namespace {

// Values that differ by template are given in the order of TWorksheetKind:
// jiajian, chengchu, fenjie, fengkuang.
template <class T> using PerSheet = std::array<T, WorksheetKindCount>;

// A4 portrait, in millimetres; the side margins differ by template.
constexpr double PaperWidth = 210;
constexpr double PaperHeight = 297;
constexpr double TopBottomMargin = 10;

struct TSheetSpec {
    const char* Name;
    const char16_t* ReportName;
    const char* TitleObjectName;
    const char16_t* StoredTitle; // never shown: the generate job writes the title
    double SideMargin;           // millimetres, left and right
};

constexpr PerSheet<TSheetSpec> Sheets = {{
    {"jiajian", u"小学数学", TitleName, u"加法列竖式计算", 10},
    {"chengchu", u"小学数学", TitleName, u"乘法列竖式计算", 10},
    {"fenjie", u"数的分解", "title", u"数的分解", 11},
    {"fengkuang", u"小学数学", TitleName, u"加法运算", 10},
}};

// The text objects above and below the grid.
struct TTextSpec {
    const char* Name; // TitleName takes the sheet's title object name
    const char16_t* Text;
    PerSheet<double> Left;
    PerSheet<double> Top;
    double Width, Height;
    double FontSize; // points
    THAlign HAlign = THAlign::haLeft;
    TVAlign VAlign = TVAlign::vaTop;
    bool Centred = false; // centred on the printable width when prepared
    bool AutoWidth = false;
    bool Hidden = false; // shown only when an option asks for it
};

constexpr PerSheet<double> TitleTop = {37.7953, 37.7953, 34.01577, 40.16543};
constexpr PerSheet<double> FooterTop = {1020.4731, 1020.4731, 1016.69357, 1022.84323};

// The page number's box, and the sheet's code right-aligned in a box that
// ends where the page number's begins, so that it shares its line and size.
constexpr double PageNumberWidth = 94.48825;
constexpr PerSheet<double> PageNumberLeft = {311.811225, 311.811225, 308.031695, 311.811225};
constexpr double CodeWidth = 120;
constexpr PerSheet<double> CodeLeft = {PageNumberLeft[0] - CodeWidth, PageNumberLeft[1] - CodeWidth,
                                       PageNumberLeft[2] - CodeWidth,
                                       PageNumberLeft[3] - CodeWidth};

// clang-format off
const std::array<TTextSpec, 8> TextObjects = {{
    // name    text                        left (jiajian, chengchu, fenjie, fengkuang)               top
    {"Memo1", u"数学作业练习",               {285.354515, 285.354515, 281.574985, 285.354515},        {0, 0, -3.77953, 2.37013},
              147.40167, 30.23622047, 18, THAlign::haLeft, TVAlign::vaTop, true, true},
    {TitleName, nullptr,                   {0, 0, 0, 0},                                            TitleTop,
              264.5671, 22.67718, 14},
    {"Memo5", u"姓名：",                    {287.24428, 287.24428, 287.24428, 287.244094488189},     TitleTop,
              151.1812, 22.67716535, 14},
    {"Memo6", u"评分：",                    {570.70903, 570.70903, 570.70903, 570.708661417323},     TitleTop,
              136.06308, 22.67718, 14},
    {"Memo3", u"家长签字：",                 {0, 0, 0, 0},                                            FooterTop,
              128.50402, 22.67718, 14},
    {"Memo4", u"[(FormatDateTime('dddddd',now))]",
                                           {374.17347, 374.17347, 374.17347, 374.173228346457},     FooterTop,
              343.93723, 22.67716535, 14, THAlign::haRight},
    {"Memo7", u"[Page#] / [TotalPages#]",  PageNumberLeft,                                          FooterTop,
              PageNumberWidth, 22.67716535, 10, THAlign::haCenter, TVAlign::vaCenter, true},
    {SheetCodeName, u"",                   CodeLeft,                                                FooterTop,
              CodeWidth, 22.67716535, 10, THAlign::haRight, TVAlign::vaCenter, false, false, true},
}};
// clang-format on

// Where a text object stands on the template `sheet`.
TTextPlacement Placement(const TTextSpec& spec, int sheet) {
    return {spec.Left[static_cast<std::size_t>(sheet)],
            spec.Top[static_cast<std::size_t>(sheet)],
            spec.Width,
            spec.Height,
            spec.FontSize,
            spec.HAlign,
            spec.VAlign,
            spec.Centred,
            spec.AutoWidth,
            spec.Hidden};
}

// Objects are placed in this order: the heading, title and fields, the
// grid, then the footer.
constexpr int TextObjectsAboveGrid = 4;

// The grid MyTable. Rows alternate between a problem row and a working row
// when WorkingRowHeight is set; otherwise every row is a problem row.
struct TGridSpec {
    int Columns;
    double ColumnWidth;
    int Rows;
    double ProblemRowHeight;
    double WorkingRowHeight;
    // The number in the name of the first cell of each row ("TableCell<n>",
    // the next cells counting on); empty: numbered row by row from 1.
    std::vector<int> RowFirstCell;
    THAlign HAlign;
    int CentredRows; // rows from the top whose text is vertically centred
    TColor FrameColor;
};

// The smallest size, in points, a problem is shrunk to so that it stays on
// one line in its cell.
constexpr double MinProblemFontSize = 6;

// The problems a grid holds: with working rows, each problem row is paired
// with the one below it.
int GridCapacity(const TGridSpec& grid) {
    return grid.Columns * (grid.WorkingRowHeight > 0 ? grid.Rows / 2 : grid.Rows);
}

constexpr PerSheet<double> GridTop = {75.5906, 75.5906, 71.81107, 77.96073};

// clang-format off
const PerSheet<TGridSpec> Grids = {{
    // columns × width         rows × problem row height, working row height
    {3, 239.3700787401575,     8, 30.23622047244095, 205.0393700787402,
     {1, 30, 4, 13, 7, 16, 10, 22}, THAlign::haLeft,   6, clBlack},
    {3, 239.3700787401575,     6, 30.23622047244094, 283.4645669291339,
     {1, 10, 4, 13, 7, 16},         THAlign::haLeft,   6, clBlack},
    {4, 177.6377952755906,     6, 156.850393700787,  0,
     {},                            THAlign::haCenter, 0, clBlack},
    // frame sides set but without colour: no grid lines
    {3, 239.370078740158,      31, 30.2362204724409, 0,
     {},                            THAlign::haLeft,   6, clNone},
}};
// clang-format on

// The decomposition figure in every fenjie cell: two lines spreading from
// under the number like an upside-down V, each ending over an empty box.
constexpr double FigureSpreadX = 18.89765; // 5 mm
constexpr double FigureSpreadY = 37.7953;  // 10 mm
constexpr double FigureBoxWidth = 45.35433071;
constexpr double FigureBoxHeight = 37.79527559;

struct TFigureColumn {
    double X1, X2;   // tops of the left and right line
    double B1Rows12; // left box, rows 1 and 2
    double B1Rows36; // left box, rows 3 to 6
    double B2;       // right box
};
constexpr std::array<TFigureColumn, 4> FigureColumns = {{
    {81.5906, 97.48825, 36.5, 36.66141732, 97.51181102},
    {81.26001094, 97.15766094, 36.5, 36.5, 97.51181102},
    {81.37013, 97.26778, 36.5, 36.5, 97.45669291},
    {81.26024283, 97.15789283, 36.5, 36.5, 97.42913385},
}};

struct TFigureRow {
    double YColumn1;   // top of both lines in column 1
    double YColumns23; // in columns 2 and 3
    double YColumn4;   // in column 4
    double YB;         // top of both boxes
};
constexpr std::array<TFigureRow, 6> FigureRows = {{
    {31.57483, 31.57485441, 31.13391441, 79.37015441},
    {31.7480315, 31.1261063, 31.1261063, 79.54326071},
    {31.7480315, 31.7364426, 31.7364426, 79.37007874},
    {31.7480315, 31.1377489, 31.1377489, 79.37007874},
    {31.7480315, 31.2873552, 31.2873552, 79.37007874},
    {31.7480315, 31.936961496065, 31.936961496065, 79.37007874},
}};

} // namespace

void AddTextObject(TReportPage& page, const QString& name, const QString& text,
                   const TTextPlacement& placement) {
    auto* memo = page.Add<TMemoView>();
    SetTextDefaults(*memo);
    memo->Name = name;
    memo->SetText(text);
    memo->Left = placement.Left;
    memo->Top = placement.Top;
    memo->Width = placement.Width;
    memo->Height = placement.Height;
    memo->Font.Size = placement.FontSize;
    memo->HAlign = placement.HAlign;
    memo->VAlign = placement.VAlign;
    memo->CenterHorizontally = placement.Centred;
    memo->AutoWidth = placement.AutoWidth;
    memo->Visible = !placement.Hidden;
    // A text that an option fills may be long: it shrinks rather than clips.
    if (placement.Hidden)
        memo->MinFontSize = MinProblemFontSize;
}

void SetTextDefaults(TCustomMemoView& memo) {
    memo.Font.Name = QStringLiteral("Arial");
    memo.Font.Size = 14;
    memo.Font.Color = clBlack;
    memo.WordWrap = true;
    memo.Clipped = true;
    memo.GapX = TextGapX;
    memo.GapY = 1;
    memo.LineSpacing = 2;
    memo.FillColor = clNone;
}

namespace {

void AddSheetText(TReportPage& page, const TTextSpec& spec, int sheet,
                  const TSheetSpec& sheetSpec) {
    const bool title = QLatin1String(spec.Name) == QLatin1String(TitleName);
    AddTextObject(page, QLatin1String(title ? sheetSpec.TitleObjectName : spec.Name),
                  QString::fromUtf16(title ? sheetSpec.StoredTitle : spec.Text),
                  Placement(spec, sheet));
}

// A decomposition figure's place in its cell: the tops of the two lines,
// the boxes' left edges and top, and the sizes.
struct TFigure {
    double X1, X2, Y, B1, B2, YB;
    double SpreadX = FigureSpreadX, SpreadY = FigureSpreadY;
    double BoxWidth = FigureBoxWidth, BoxHeight = FigureBoxHeight;
};

// The figure of the template's cell in `column` and `row`.
TFigure TemplateFigure(int column, int row) {
    const TFigureColumn& c = FigureColumns[static_cast<std::size_t>(column)];
    const TFigureRow& r = FigureRows[static_cast<std::size_t>(row)];
    const double y = column == 0 ? r.YColumn1 : column == 3 ? r.YColumn4 : r.YColumns23;
    return {c.X1, c.X2, y, row < 2 ? c.B1Rows12 : c.B1Rows36, c.B2, r.YB};
}

// The figure of a larger print: a template figure grown by `scale` and
// centred in a cell `cellWidth` wide.
TFigure ScaledFigure(double scale, double cellWidth, double templateWidth) {
    const TFigure f = TemplateFigure(2, 2);
    const double shift = (cellWidth - templateWidth * scale) / 2;
    return {f.X1 * scale + shift, f.X2 * scale + shift, f.Y * scale,       f.B1 * scale + shift,
            f.B2 * scale + shift, f.YB * scale,         f.SpreadX * scale, f.SpreadY * scale,
            f.BoxWidth * scale,   f.BoxHeight * scale};
}

void AddFigure(TTableCell& cell, const TFigure& f, int number) {
    const QString suffix = QString::number(number);
    const auto addLine = [&](const char* name, double x, double dx) {
        auto* line = cell.Add<TLineView>();
        line->Name = QLatin1String(name) + suffix;
        line->Left = x;
        line->Top = f.Y;
        line->Width = dx;
        line->Height = f.SpreadY;
        line->Frame.SetColor(clBlack);
        line->Frame.SetWidth(1);
    };
    addLine("LeftLine", f.X1, -f.SpreadX);
    addLine("RightLine", f.X2, f.SpreadX);
    const auto addBox = [&](const char* name, double x) {
        auto* box = cell.Add<TMemoView>();
        SetTextDefaults(*box);
        box->Name = QLatin1String(name) + suffix;
        box->Left = x;
        box->Top = f.YB;
        box->Width = f.BoxWidth;
        box->Height = f.BoxHeight;
        box->Frame.Typ = ftAll;
    };
    addBox("LeftBox", f.B1);
    addBox("RightBox", f.B2);
}

// The number of problem cell `k` in the cell's top-left corner, hidden
// until the sheet is numbered; its width is set when it is shown. It
// carries the cell's frame where it lies on the cell's edge, so that a
// writer that lays the two side by side (a Word table) keeps the frame.
void AddProblemNumber(TTableCell& cell, int k) {
    auto* number = cell.Add<TMemoView>();
    SetTextDefaults(*number);
    number->Frame = cell.Frame;
    number->Frame.Typ = ftLeft | ftTop;
    number->Name = ProblemNumberName(k);
    number->Font.Size = ProblemNumberFontSize;
    number->WordWrap = false;
    number->Height = ProblemNumberHeight;
    number->Visible = false;
}

// The height of a grid's rows, all together.
double GridHeight(const TGridSpec& grid) {
    double height = 0;
    for (int row = 0; row < grid.Rows; ++row)
        height += grid.WorkingRowHeight > 0 && row % 2 == 1 ? grid.WorkingRowHeight
                                                            : grid.ProblemRowHeight;
    return height;
}

// The rows of problems a larger print has: as many as fit the template's
// height when each row (with its working row) grows by `scale`.
int LargeProblemRows(const TGridSpec& grid, double scale) {
    const double row = grid.ProblemRowHeight + grid.WorkingRowHeight;
    return std::max(1, static_cast<int>(std::floor(GridHeight(grid) / (row * scale) + 1e-9)));
}

// The grid of a layout: the template's for normal print; else the rows of
// the larger print over the template's height and the layout's columns
// over its width, problem cells numbered row by row from 1 and working
// cells after them.
TGridSpec LaidOutGrid(const TGridSpec& grid, const TSheetLayout& layout) {
    if (layout.Size == TPrintSize::psNormal)
        return grid;
    const double scale = PrintSizeRow(layout.Size).Scale;
    const bool working = grid.WorkingRowHeight > 0;
    const int problemRows = LargeProblemRows(grid, scale);
    const double height = GridHeight(grid);
    TGridSpec large = grid;
    large.Columns = layout.Columns;
    large.ColumnWidth = grid.Columns * grid.ColumnWidth / layout.Columns;
    large.Rows = working ? 2 * problemRows : problemRows;
    large.ProblemRowHeight = working ? grid.ProblemRowHeight * scale : height / problemRows;
    large.WorkingRowHeight = working ? height / problemRows - large.ProblemRowHeight : 0;
    large.CentredRows = grid.CentredRows > 0 ? large.Rows : 0;
    const int capacity = problemRows * layout.Columns;
    large.RowFirstCell.clear();
    for (int row = 0; row < large.Rows; ++row) {
        const int rank = working ? row / 2 : row;
        large.RowFirstCell.push_back((working && row % 2 == 1 ? capacity : 0) +
                                     rank * layout.Columns + 1);
    }
    return large;
}

void AddGrid(TReportPage& page, int sheet, const TSheetLayout& layout) {
    const TGridSpec& base = Grids[static_cast<std::size_t>(sheet)];
    const TGridSpec spec = LaidOutGrid(base, layout);
    const double scale = PrintSizeRow(layout.Size).Scale;
    const bool figures = static_cast<TWorksheetKind>(sheet) == TWorksheetKind::wkFenjie;
    auto* table = page.Add<TTableObject>();
    table->Name = QLatin1String(GridName);
    table->Left = 0;
    table->Top = GridTop[static_cast<std::size_t>(sheet)];
    table->SetSize(spec.Columns, spec.Rows, spec.ColumnWidth, spec.ProblemRowHeight);
    for (int row = 0; row < spec.Rows; ++row) {
        const bool working = spec.WorkingRowHeight > 0 && row % 2 == 1;
        if (working)
            table->RowHeights[static_cast<std::size_t>(row)] = spec.WorkingRowHeight;
        const int first = spec.RowFirstCell.empty()
                              ? row * spec.Columns + 1
                              : spec.RowFirstCell[static_cast<std::size_t>(row)];
        for (int column = 0; column < spec.Columns; ++column) {
            TTableCell& cell = *table->Cell(column, row);
            SetTextDefaults(cell);
            cell.Font.Size *= scale;
            cell.Name = TableCellName(first + column);
            cell.HAlign = spec.HAlign;
            cell.VAlign = row < spec.CentredRows ? TVAlign::vaCenter : TVAlign::vaTop;
            cell.Frame.Typ = ftAll;
            cell.Frame.SetColor(spec.FrameColor);
            cell.Frame.SetWidth(1);
            // A problem too long for its cell shows smaller rather than cut.
            cell.MinFontSize = MinProblemFontSize;
            if (figures)
                AddFigure(cell,
                          layout.Size == TPrintSize::psNormal
                              ? TemplateFigure(column, row)
                              : ScaledFigure(scale, spec.ColumnWidth, base.ColumnWidth),
                          first + column);
            if (!working && first + column <= GridCapacity(spec))
                AddProblemNumber(cell, first + column);
        }
    }
    table->UpdateBounds();
}

} // namespace

QString WorksheetName(TWorksheetKind kind) {
    return QLatin1String(Sheets[static_cast<std::size_t>(kind)].Name);
}

TTextPlacement TextPlacement(TWorksheetKind kind, std::string_view name) {
    for (const TTextSpec& spec : TextObjects)
        if (name == spec.Name)
            return Placement(spec, static_cast<int>(kind));
    return {0, 0, 0, 0, 0};
}

TGridPlacement GridPlacement(TWorksheetKind kind) {
    const auto sheet = static_cast<std::size_t>(kind);
    const double printable = PaperWidth - 2 * Sheets[sheet].SideMargin;
    return {GridTop[sheet], Grids[sheet].ProblemRowHeight, printable * UnitsPerMm};
}

double ProblemNumberWidth(long long count) {
    // Digits are equally wide, so the count itself is the widest number.
    TMemoView probe;
    SetTextDefaults(probe);
    probe.Font.Size = ProblemNumberFontSize;
    probe.Memo = QStringList{QString::number(std::max(count, 1LL))};
    return probe.TextWidth() + 2 * probe.GapX + 1;
}

TSheetLayout SheetLayout(TWorksheetKind kind, TPrintSize size, const QStringList& problems,
                         double numberWidth) {
    if (size == TPrintSize::psNormal || kind == TWorksheetKind::wkFengkuang)
        return {};
    const TGridSpec& grid = Grids[static_cast<std::size_t>(kind)];
    const double scale = PrintSizeRow(size).Scale;
    const double width = grid.Columns * grid.ColumnWidth;
    // A decomposition cell grows with its figure; a problem cell must hold
    // the widest problem on one line at the larger size.
    double needed = grid.ColumnWidth * scale;
    if (kind != TWorksheetKind::wkFenjie) {
        TMemoView probe;
        SetTextDefaults(probe);
        probe.Font.Size *= scale;
        probe.Memo = problems;
        needed = probe.TextWidth() + 2 * probe.GapX + numberWidth + 1;
    }
    const int columns = static_cast<int>(std::floor(width / needed + 1e-9));
    return {size, std::clamp(columns, 1, grid.Columns)};
}

int LayoutCapacity(TWorksheetKind kind, const TSheetLayout& layout) {
    return GridCapacity(LaidOutGrid(Grids[static_cast<std::size_t>(kind)], layout));
}

void SetUpPage(TWorksheetKind kind, TReport& report) {
    const TSheetSpec& spec = Sheets[static_cast<std::size_t>(kind)];
    report.Name = QString::fromUtf16(spec.ReportName);
    TReportPage& page = report.Page;
    page.Name = QStringLiteral("Page1");
    page.PaperWidth = PaperWidth;
    page.PaperHeight = PaperHeight;
    page.Orientation = TPrinterOrientation::poPortrait;
    page.LeftMargin = page.RightMargin = spec.SideMargin;
    page.TopMargin = page.BottomMargin = TopBottomMargin;
    page.Frame.Typ = 0;
}

int WorksheetCapacity(TWorksheetKind kind) {
    return GridCapacity(Grids[static_cast<std::size_t>(kind)]);
}

void BuildWorksheet(TWorksheetKind kind, TReport& report, const TSheetLayout& layout) {
    const int sheet = static_cast<int>(kind);
    SetUpPage(kind, report);
    for (int i = 0; i < static_cast<int>(TextObjects.size()); ++i) {
        if (i == TextObjectsAboveGrid)
            AddGrid(report.Page, sheet, layout);
        AddSheetText(report.Page, TextObjects[static_cast<std::size_t>(i)], sheet,
                     Sheets[static_cast<std::size_t>(sheet)]);
    }
}

} // namespace worksheets
