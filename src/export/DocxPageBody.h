// Pieces of the page body writer: the unit conversions of a page table
// (each with its own factor and rounding) and the cell fragments that
// depend on nothing but their arguments. The writer itself is
// TDOCXExport::WritePageBody.
#pragma once

#include "report/ReportTypes.h"

#include <QString>
#include <cstdint>

namespace docx {

class TIEMatrix;

// Twips per page unit, across and down: 1440 per inch, 96 units per inch.
inline constexpr long double TwipsPerUnit = 15;

// A grid position in twips: page units × 15, nearest, halves to even.
std::int64_t PositionTwips(long double position);
// The width of a grid column or the height of a row between two positions,
// in twips: the difference of the rounded positions, so that the columns
// and rows of a table add up to its rounded size without drift.
std::int64_t SpanTwips(long double from, long double to);
// Top and bottom cell margin in twips: (GapY − 1) / 96 × 1440, toward zero,
// and never below 0.
std::int64_t CellMarginTopBottom(double gapY);
// Left and right cell margin in twips: GapX / 96 × 1440, toward zero, and
// never below 0.
std::int64_t CellMarginLeftRight(double gapX);
// Border width in eighths of a point: line width × 4, toward zero.
std::int64_t BorderEighths(double width);
// Picture extent in EMU: page units × 360000 / 37.7953, nearest, halves to
// even.
std::int64_t PictureEmu(double size);

// The w:vMerge element of the cell of `row` starting at `column`: "restart"
// in the first row of an object covering several rows, the continuing form
// in its other rows, nothing otherwise.
QString VerticalMergeMark(const TIEMatrix& matrix, int row, int column);

// The w:val of a border for a frame line style.
QString BorderStyleName(report::TFrameStyle style);

// The attributes of one side of w:tcBorders: w:val="nil" when the side is
// not framed, else style, width, spacing and colour.
QString BorderAttributes(const report::TFrameLine& line, bool enabled);

// The w:vAlign value: "top", "bottom" or "center".
QString VAlignName(report::TVAlign value);

// The w:textDirection value of a rotation: "btLr" for 90 degrees, "tbRlV"
// for 270, "lrTb" for any other angle.
QString TextDirectionName(int rotation);

} // namespace docx
