// The table object: columns, rows and a grid of cells. A cell is a memo
// placed by the table and may hold nested objects (lines, boxes).
#pragma once

#include "report/MemoView.h"

namespace report {

class TTableCell : public TCustomMemoView {
public:
    QString ClassName() const override { return QStringLiteral("TTableCell"); }

    int ColSpan = 1;
    int RowSpan = 1;
    bool Hidden = false; // covered by another cell's span

    bool SameFields(const TView& other, bool withText) const override;

protected:
    std::unique_ptr<TView> CloneSelf() const override;
};

class TTableObject : public TView {
public:
    QString ClassName() const override { return QStringLiteral("TTableObject"); }

    // Creates the grid of columns × rows cells (row by row), each column and
    // row with the given size; cells are named by the caller.
    void SetSize(int columns, int rows, double columnWidth, double rowHeight);
    int ColumnCount() const { return static_cast<int>(ColumnWidths.size()); }
    int RowCount() const { return static_cast<int>(RowHeights.size()); }
    TTableCell* Cell(int column, int row) const;

    // Sizes the table to its columns and rows and places every cell at its
    // column and row, spanning as set; call after changing sizes or spans.
    void UpdateBounds();

    std::vector<double> ColumnWidths;
    std::vector<double> RowHeights;

    bool SameFields(const TView& other, bool withText) const override;

protected:
    std::unique_ptr<TView> CloneSelf() const override;
};

} // namespace report
