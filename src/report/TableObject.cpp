/*
 * Gives table cells and tables their copying and comparison and lays out a table's cells. The
 * cells are the table's children in row-major order, so Cell finds one by index arithmetic, and
 * UpdateBounds uses column widths, row heights and spans to size the table and set each cell's
 * place, size and Hidden flag.
 */
#include "report/TableObject.h"

#include <numeric>

namespace report {

std::unique_ptr<TView> TTableCell::CloneSelf() const {
    auto copy = std::make_unique<TTableCell>();
    CopyMemoFields(*copy);
    copy->ColSpan = ColSpan;
    copy->RowSpan = RowSpan;
    copy->Hidden = Hidden;
    return copy;
}

bool TTableCell::SameFields(const TView& other, bool withText) const {
    if (!TCustomMemoView::SameFields(other, withText))
        return false;
    const auto& o = static_cast<const TTableCell&>(other);
    return ColSpan == o.ColSpan && RowSpan == o.RowSpan && Hidden == o.Hidden;
}

bool TTableObject::SameFields(const TView& other, bool withText) const {
    if (!TView::SameFields(other, withText))
        return false;
    const auto& o = static_cast<const TTableObject&>(other);
    return ColumnWidths == o.ColumnWidths && RowHeights == o.RowHeights;
}

// Copies only the sizes; the cells are children and come with Clone.
std::unique_ptr<TView> TTableObject::CloneSelf() const {
    auto copy = std::make_unique<TTableObject>();
    CopyViewFields(*copy);
    copy->ColumnWidths = ColumnWidths;
    copy->RowHeights = RowHeights;
    return copy;
}

void TTableObject::SetSize(int columns, int rows, double columnWidth, double rowHeight) {
    ColumnWidths.assign(columns, columnWidth);
    RowHeights.assign(rows, rowHeight);
    for (int i = 0; i < columns * rows; ++i)
        Add<TTableCell>();
    UpdateBounds();
}

TTableCell* TTableObject::Cell(int column, int row) const {
    if (column < 0 || row < 0 || column >= ColumnCount() || row >= RowCount())
        return nullptr;
    // Row-major: with 3 columns, column 1 of row 2 is child 7.
    const std::size_t index =
        static_cast<std::size_t>(row) * static_cast<std::size_t>(ColumnCount()) +
        static_cast<std::size_t>(column);
    // Null when fewer children exist than the grid needs or the child is not a table cell.
    return index < Objects().size() ? dynamic_cast<TTableCell*>(Objects()[index].get()) : nullptr;
}

void TTableObject::UpdateBounds() {
    Width = std::accumulate(ColumnWidths.begin(), ColumnWidths.end(), 0.0);
    Height = std::accumulate(RowHeights.begin(), RowHeights.end(), 0.0);
    // Every cell is unhidden first so that a span reduced since the last call frees the cells it
    // covered.
    for (int row = 0; row < RowCount(); ++row)
        for (int column = 0; column < ColumnCount(); ++column)
            if (TTableCell* cell = Cell(column, row))
                cell->Hidden = false;
    double top = 0;
    for (int row = 0; row < RowCount(); ++row) {
        double left = 0;
        for (int column = 0; column < ColumnCount(); ++column) {
            TTableCell* cell = Cell(column, row);
            if (cell && !cell->Hidden) {
                // Spans below 1 count as 1 and are clipped at the grid's edge: a ColSpan of 3 at
                // column 2 of a 4-column table covers columns 2 and 3 only.
                const int lastColumn = std::min(ColumnCount(), column + std::max(1, cell->ColSpan));
                const int lastRow = std::min(RowCount(), row + std::max(1, cell->RowSpan));
                cell->Left = left;
                cell->Top = top;
                cell->Width = std::accumulate(ColumnWidths.begin() + column,
                                              ColumnWidths.begin() + lastColumn, 0.0);
                cell->Height =
                    std::accumulate(RowHeights.begin() + row, RowHeights.begin() + lastRow, 0.0);
                // Marks the covered cells Hidden so that later iterations skip them; with widths
                // 30 and 40, a ColSpan of 2 at column 0 is 70 wide and hides column 1.
                for (int r = row; r < lastRow; ++r)
                    for (int c = column; c < lastColumn; ++c)
                        if ((r != row || c != column) && Cell(c, r))
                            Cell(c, r)->Hidden = true;
            }
            left += ColumnWidths[column];
        }
        top += RowHeights[row];
    }
}

} // namespace report
