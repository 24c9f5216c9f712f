// Text objects: the memo with its lines, alignment, gaps and spacing, and
// the conditional highlight. Table cells are memos too.
#pragma once

#include "report/View.h"

#include <QStringList>

namespace report {

// The conditional highlight of a memo: when active, its font and fill are
// shown instead of the memo's own.
struct THighlight {
    bool Active = false;
    bool HasFont = true;
    TFont Font;
    TColor Color = clNone; // clNone: no brush fill

    bool operator==(const THighlight&) const = default;
};

class TCustomMemoView : public TView {
public:
    QString ClassName() const override { return QStringLiteral("TCustomMemoView"); }

    QStringList Memo;
    bool AllowHTMLTags = false;
    bool AllowExpressions = true;
    bool WordBreak = false;
    bool WordWrap = true;
    bool RTLReading = false;
    bool Clipped = true;
    THAlign HAlign = THAlign::haLeft;
    TVAlign VAlign = TVAlign::vaTop;
    double LineSpacing = 2; // page units between lines
    double GapX = 2;
    double GapY = 1;
    double CharSpacing = 0;
    double ParagraphGap = 0;
    int Rotation = 0; // degrees
    TFormat DisplayFormat;
    THighlight Highlight;
    // Centre the object horizontally on the printable width when the page
    // is prepared; with AutoWidth the object first takes its text's width and
    // a unit to spare.
    bool CenterHorizontally = false;
    bool AutoWidth = false;
    // Points; above 0, a text too wide for the memo is shrunk to fit on one
    // line when the page is prepared (FitFontToText), down to this size, and
    // a clipped memo shows only the lines it holds whole.
    double MinFontSize = 0;

    // Replaces the whole text with one line; an empty text leaves no lines.
    void SetText(const QString& text);
    QString GetComponentText() const override { return Memo.join(QLatin1Char('\n')); }
    bool SameFields(const TView& other, bool withText) const override;

    // The text broken into the lines the memo shows at its width (between
    // its gaps); without `wrapWords` the memo's own lines. HTML-like tags are
    // left in the text.
    QStringList WrapText(bool wrapWords) const;
    // The width of the widest line of text, in page units.
    double TextWidth() const;
    // The font the text shows in: the highlight's while it is active.
    const TFont& ShownFont() const;
    // True when every line of text fits between the gaps and after the
    // paragraph gap on one line, with `slack` page units to spare.
    bool TextFitsOnOneLine(double slack = 0) const;
    // With MinFontSize set and a text that does not fit on one line: the
    // font shrinks one unit of character height at a time, to the largest
    // half-point size of that height, until every line fits with a unit to
    // spare; when none fits
    // down to MinFontSize, the text stays at that size, wraps and starts at
    // the top, so that its first lines show. Texts that fit are left alone.
    // Returns whether the font or alignment changed.
    bool FitFontToText();

    void Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX,
              double offsetY) const override;

protected:
    std::unique_ptr<TView> CloneSelf() const override;
    void CopyMemoFields(TCustomMemoView& to) const;

private:
    // Lays out the text once, shaping each line in the same pass, and
    // draws the shaped lines; clipped to `device` only where it would
    // reach beyond it.
    void DrawText(QPainter& canvas, const QRectF& device, double scaleX, double scaleY,
                  double offsetX, double offsetY) const;
};

class TMemoView : public TCustomMemoView {
public:
    QString ClassName() const override { return QStringLiteral("TMemoView"); }

protected:
    std::unique_ptr<TView> CloneSelf() const override;
};

} // namespace report
