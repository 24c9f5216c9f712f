#include "export/ExportMatrixStyle.h"

namespace docx {

namespace {
bool SameLine(const report::TFrameLine& a, const report::TFrameLine& b) {
    return a.Width == b.Width && a.Color == b.Color && a.Style == b.Style;
}
} // namespace

bool TIEMStyle::SameAs(const TIEMStyle& o) const {
    return Font.Size == o.Font.Size && HAlign == o.HAlign && VAlign == o.VAlign &&
           Font.Color == o.Font.Color && Font.Name == o.Font.Name && Font.Style == o.Font.Style &&
           FrameTyp == o.FrameTyp && SameLine(LeftLine, o.LeftLine) &&
           SameLine(TopLine, o.TopLine) && SameLine(RightLine, o.RightLine) &&
           SameLine(BottomLine, o.BottomLine) && Color == o.Color &&
           FDisplayFormat.Kind == o.FDisplayFormat.Kind &&
           FDisplayFormat.DecimalSeparator == o.FDisplayFormat.DecimalSeparator &&
           FDisplayFormat.FormatStr == o.FDisplayFormat.FormatStr && LineSpacing == o.LineSpacing &&
           GapX == o.GapX && GapY == o.GapY && ParagraphGap == o.ParagraphGap &&
           CharSpacing == o.CharSpacing && Charset == o.Charset && WordBreak == o.WordBreak &&
           Rotation == o.Rotation && WordWrap == o.WordWrap && BrushStyle == o.BrushStyle;
}

} // namespace docx
