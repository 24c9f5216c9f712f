// The matrix style: the font, alignment, spacing, borders and fill with
// which one cell of the export matrix is written. Equal styles are stored
// once per matrix so that a writer emits each look once.
#pragma once

#include "report/ReportTypes.h"

namespace docx {

class TIEMStyle {
public:
    // The default font, a text display format, four solid black frame lines
    // of width 1; everything else 0, false or empty (Color 0, no sides).
    TIEMStyle() = default;

    // Copies every field (the font, display format and lines by value).
    void Assign(const TIEMStyle& source) { *this = source; }
    void SetDisplayFormat(const report::TFormat& format) { FDisplayFormat = format; }
    const report::TFormat& DisplayFormat() const { return FDisplayFormat; }

    // True when every compared field is equal, in the order that rejects
    // most candidates cheaply: font size, alignment, font colour, name and
    // style, sides, lines, fill, display format (not its thousand
    // separator), spacing, character set, word break, rotation, word wrap,
    // brush. The character set inside Font is not compared; Charset is.
    bool SameAs(const TIEMStyle& other) const;

    report::TFont Font;
    double LineSpacing = 0;
    report::TVAlign VAlign = report::TVAlign::vaTop;
    report::THAlign HAlign = report::THAlign::haLeft;
    report::TFrameTypes FrameTyp = 0;
    report::TFrameLine LeftLine, TopLine, RightLine, BottomLine;
    report::TColor Color = 0;
    int Rotation = 0;
    report::TBrushStyle BrushStyle = report::TBrushStyle::bsSolid;
    double ParagraphGap = 0;
    double GapX = 0;
    double GapY = 0;
    double CharSpacing = 0;
    bool WordBreak = false;
    int Charset = 0;
    bool WordWrap = false;

private:
    report::TFormat FDisplayFormat;
};

} // namespace docx
