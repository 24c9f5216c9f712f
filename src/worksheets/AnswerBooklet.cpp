#include "worksheets/AnswerBooklet.h"

#include "report/MemoView.h"
#include "report/TableObject.h"
#include "worksheets/WorksheetTemplates.h"

#include <algorithm>
#include <cmath>

namespace worksheets {

using namespace report;

namespace {

// The booklet's page is the answer key's, whose page is the top-student
// sheet's.
constexpr TWorksheetKind Model = TWorksheetKind::wkFengkuang;

// The heading of a key: a line of the answers' size, a little lower.
constexpr double HeadingHeight = 24;

struct TBookletGeometry {
    double Top;       // of the first key
    double Height;    // from there to the footer
    double RowHeight; // of an answer line
    double Width;
};

TBookletGeometry Geometry() {
    const TGridPlacement grid = GridPlacement(Model);
    return {grid.Top, TextPlacement(Model, "Memo4").Top - grid.Top, grid.RowHeight, grid.Width};
}

double KeyHeight(int rows) {
    return HeadingHeight + rows * Geometry().RowHeight;
}

void AddHeading(TReportPage& page, const QString& text, double top, int number) {
    auto* heading = page.Add<TMemoView>();
    SetTextDefaults(*heading);
    heading->Name = QStringLiteral("KeyHeading%1").arg(number);
    heading->AllowExpressions = false;
    heading->SetText(text);
    heading->Font.Style = fsBold;
    heading->WordWrap = false;
    heading->MinFontSize = 6;
    heading->VAlign = TVAlign::vaBottom;
    heading->Top = top;
    heading->Width = Geometry().Width;
    heading->Height = HeadingHeight;
}

// The rows of a key's part as a table without lines, filled row by row.
void AddLines(TReportPage& page, const TBookletKey& key, double top, int number) {
    const TBookletGeometry geometry = Geometry();
    const int columns = key.Layout.Columns;
    auto* table = page.Add<TTableObject>();
    table->Name = QStringLiteral("Key%1").arg(number);
    table->Top = top;
    table->SetSize(columns, key.Slice.Rows, geometry.Width / columns, geometry.RowHeight);
    for (int row = 0; row < key.Slice.Rows; ++row)
        for (int column = 0; column < columns; ++column) {
            TTableCell& cell = *table->Cell(column, row);
            SetTextDefaults(cell);
            cell.Name = QStringLiteral("Key%1Cell%2").arg(number).arg(row * columns + column + 1);
            cell.AllowExpressions = false;
            cell.WordWrap = false;
            cell.VAlign = TVAlign::vaCenter;
            cell.Font.Size = key.Layout.FontSize;
            cell.Frame.Typ = ftAll;
            cell.Frame.SetColor(clNone);
            cell.Frame.SetWidth(1);
            const qsizetype line =
                static_cast<qsizetype>(key.Slice.FirstRow + row) * columns + column;
            cell.SetText(line < key.Lines.size() ? key.Lines[line] : QString());
        }
    table->UpdateBounds();
}

void SetText(TReport& report, const QString& name, const QString& text) {
    if (auto* memo = dynamic_cast<TCustomMemoView*>(report.FindObject(name))) {
        memo->AllowExpressions = false;
        memo->SetText(text);
    }
}

} // namespace

int BookletRows(qsizetype lines, const TAnswerLayout& layout) {
    const auto columns = static_cast<qsizetype>(std::max(1, layout.Columns));
    return static_cast<int>((lines + columns - 1) / columns);
}

std::vector<TBookletPage> PackBooklet(const std::vector<int>& keyRows) {
    const TBookletGeometry geometry = Geometry();
    const int pageRows = std::max(
        1, static_cast<int>(std::floor((geometry.Height - HeadingHeight) / geometry.RowHeight)));
    std::vector<TBookletPage> pages;
    double used = geometry.Height; // no page yet
    for (int pupil = 0; pupil < static_cast<int>(keyRows.size()); ++pupil) {
        const int rows = keyRows[static_cast<std::size_t>(pupil)];
        // A key that does not fit the room left starts a page; one longer
        // than a page goes on over as many as it needs.
        int first = 0;
        do {
            const int part = std::min(rows - first, pageRows);
            if (used + KeyHeight(part) > geometry.Height + 1e-6) {
                pages.emplace_back();
                used = 0;
            }
            pages.back().push_back({pupil, first, part});
            used += KeyHeight(part);
            first += part;
        } while (first < rows);
    }
    return pages;
}

void BuildBookletPage(TReport& report, const QString& subtitle,
                      const std::vector<TBookletKey>& keys, int page, int pages) {
    BuildAnswerSheet(0, report);
    SetText(report, QStringLiteral("Subtitle"), subtitle);
    // The booklet numbers its own pages.
    SetText(report, QStringLiteral("Memo7"), QStringLiteral("%1 / %2").arg(page).arg(pages));
    double top = Geometry().Top;
    int number = 0;
    for (const TBookletKey& key : keys) {
        AddHeading(report.Page, key.Heading, top, ++number);
        AddLines(report.Page, key, top + HeadingHeight, number);
        top += KeyHeight(key.Slice.Rows);
    }
}

} // namespace worksheets
