// Matrix styles: comparing two, and making, sharing and measuring the
// styles of the objects placed in the matrix.
#include "export/ExportMatrixStyle.h"

#include "export/ExportMatrix.h"
#include "report/LineView.h"
#include "report/MemoView.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace docx {

using namespace report;

namespace {

// The 8-bit character set number (as document formats name them: 0 ANSI,
// 134 GB2312, ...) of the family a font name resolves to: the first of the
// family's writing systems in this order, Chinese, Japanese and Korean
// before Latin as CJK fonts declare themselves; -1 when the family is not
// a scalable outline font (it has no outline metrics).
int MeasureCharset(const QString& name) {
    // QFontInfo reports the family that the font system actually matched, so a name that is not
    // installed is measured as whatever family stands in for it.
    const QString family = QFontInfo(QFont(name)).family();
    if (family.isEmpty() || !QFontDatabase::isScalable(family))
        return -1;
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    // A family that declares no writing systems counts as unmeasurable, just like a bitmap font,
    // so GetFontCharset falls back to Arial for it.
    if (systems.isEmpty())
        return -1;
    static const std::pair<QFontDatabase::WritingSystem, int> Order[] = {
        {QFontDatabase::SimplifiedChinese, 134},
        {QFontDatabase::TraditionalChinese, 136},
        {QFontDatabase::Japanese, 128},
        {QFontDatabase::Korean, 129},
        {QFontDatabase::Latin, 0},
        {QFontDatabase::Symbol, 2},
        {QFontDatabase::Greek, 161},
        {QFontDatabase::Cyrillic, 204},
        {QFontDatabase::Hebrew, 177},
        {QFontDatabase::Arabic, 178},
        {QFontDatabase::Thai, 222},
        {QFontDatabase::Vietnamese, 163},
    };
    // The first entry of Order found among the family's systems wins. For example, a family that
    // declares both Latin and SimplifiedChinese gives 134, because Chinese comes first in the
    // table.
    for (const auto& [system, charset] : Order)
        if (systems.contains(system))
            return charset;
    // A scalable family whose writing systems are all outside Order is treated like a Latin font.
    return 0;
}

// Only width, colour and style decide whether two frame lines match; no other member of TFrameLine
// is compared.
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

// Returns an index into FIEMStyleList, shared with every earlier object of the same look, or -1
// for rectangle shapes, which get no style.
int TIEMatrix::MakeStyleFor(const TView& obj) {
    auto style = std::make_unique<TIEMStyle>();
    // One copy of the four frame lines, used by the text, straight-line and other branches.
    auto copyLines = [&] {
        style->LeftLine = obj.Frame.LeftLine;
        style->TopLine = obj.Frame.TopLine;
        style->RightLine = obj.Frame.RightLine;
        style->BottomLine = obj.Frame.BottomLine;
    };
    if (IsTextObject(obj)) {
        const auto& memo = static_cast<const TCustomMemoView&>(obj);
        // The highlight replaces both font and fill only when it is active and carries its own
        // font; otherwise the memo's normal font and fill colour are used.
        if (memo.Highlight.Active && memo.Highlight.HasFont) {
            style->Font = memo.Highlight.Font;
            style->Color = memo.Highlight.Color;
        } else {
            style->Font = memo.Font;
            style->Color = memo.FillColor;
        }
        // With DotMatrix set, every text size collapses to 9, so styles differing only in size
        // merge.
        if (DotMatrix)
            style->Font.Size = 9;
        style->SetDisplayFormat(memo.DisplayFormat);
        style->HAlign = memo.HAlign;
        style->VAlign = memo.VAlign;
        style->LineSpacing = memo.LineSpacing;
        style->GapX = memo.GapX;
        style->GapY = memo.GapY;
        style->CharSpacing = memo.CharSpacing;
        style->ParagraphGap = memo.ParagraphGap;
        style->WordBreak = memo.WordBreak;
        style->Rotation = memo.Rotation;
        style->WordWrap = memo.WordWrap;
        // The character set comes from the memo's own font, even when the highlight font was taken
        // above. A default set is resolved through the cached measurement in GetFontCharset.
        style->Charset =
            memo.Font.Charset == DEFAULT_CHARSET ? GetFontCharset(memo.Font) : memo.Font.Charset;
        style->FrameTyp = memo.Frame.Typ;
        copyLines();
        style->BrushStyle = memo.BrushStyle;
    } else if (IsStraightLine(obj)) {
        style->Color = obj.FillColor;
        // A line with width 0 (vertical) keeps only its left side, and one with height 0
        // (horizontal) keeps only its top side. For example, Width 0 and Height 50 gives ftLeft; a
        // diagonal line gets no sides.
        style->FrameTyp = obj.Width == 0    ? TFrameTypes(ftLeft)
                          : obj.Height == 0 ? TFrameTypes(ftTop)
                                            : TFrameTypes(0);
        copyLines();
        // Every straight line gets the same fixed font, so two lines match in SameAs whenever
        // their colour, sides and frame lines match.
        style->Font.Name = QStringLiteral("Arial");
        style->Font.Size = 1;
    } else if (IsRectangleShape(obj)) {
        return -1;
    } else {
        style->Font = obj.Font;
        if (DotMatrix)
            style->Font.Size = 9;
        style->Color = obj.FillColor;
        copyLines();
        // Line views are given no sides here, whatever their frame type says.
        style->FrameTyp = dynamic_cast<const TCustomLineView*>(&obj) ? 0 : obj.Frame.Typ;
    }
    return FindOrAddStyle(std::move(style));
}

// A linear search: on a match the new style is freed and the existing index is returned, so the
// list never holds two styles that are equal under SameAs.
int TIEMatrix::FindOrAddStyle(std::unique_ptr<TIEMStyle> style) {
    for (std::size_t i = 0; i < FIEMStyleList.size(); ++i)
        if (FIEMStyleList[i]->SameAs(*style))
            return static_cast<int>(i);
    FIEMStyleList.push_back(std::move(style));
    return GetStylesCount() - 1;
}

// Looks up FFontList by name, ignoring case, before measuring. Only successful measurements are
// stored, so a font that fails and also fails with Arial is measured again on every call, each
// time giving 0.
int TIEMatrix::GetFontCharset(const TFont& font) {
    for (const auto& [name, charset] : FFontList)
        if (name.compare(font.Name, Qt::CaseInsensitive) == 0)
            return charset;
    QString name = font.Name;
    int charset = MeasureCharset(name);
    if (charset < 0) {
        name = QStringLiteral("Arial");
        charset = MeasureCharset(name);
    }
    if (charset < 0)
        return 0;
    // When the fallback was used, the entry is stored under "Arial" rather than the requested
    // name, so a later lookup of that name misses and measures again.
    FFontList.emplace_back(name, charset);
    return charset;
}

} // namespace docx
