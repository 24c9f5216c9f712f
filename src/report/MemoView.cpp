#include "report/MemoView.h"

#include "report/Colors.h"
#include "report/Fonts.h"
#include "report/HTMLTags.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace report {

void TCustomMemoView::SetText(const QString& text) {
    if (text.isEmpty())
        Memo.clear();
    else
        Memo = QStringList{text};
}

std::unique_ptr<TView> TCustomMemoView::CloneSelf() const {
    auto copy = std::make_unique<TCustomMemoView>();
    CopyMemoFields(*copy);
    return copy;
}

std::unique_ptr<TView> TMemoView::CloneSelf() const {
    auto copy = std::make_unique<TMemoView>();
    CopyMemoFields(*copy);
    return copy;
}

void TCustomMemoView::CopyMemoFields(TCustomMemoView& to) const {
    CopyViewFields(to);
    to.Memo = Memo;
    to.AllowHTMLTags = AllowHTMLTags;
    to.AllowExpressions = AllowExpressions;
    to.WordBreak = WordBreak;
    to.WordWrap = WordWrap;
    to.RTLReading = RTLReading;
    to.Clipped = Clipped;
    to.HAlign = HAlign;
    to.VAlign = VAlign;
    to.LineSpacing = LineSpacing;
    to.GapX = GapX;
    to.GapY = GapY;
    to.CharSpacing = CharSpacing;
    to.ParagraphGap = ParagraphGap;
    to.Rotation = Rotation;
    to.DisplayFormat = DisplayFormat;
    to.Highlight = Highlight;
    to.CenterHorizontally = CenterHorizontally;
    to.AutoWidth = AutoWidth;
    to.MinFontSize = MinFontSize;
}

bool TCustomMemoView::SameFields(const TView& other, bool withText) const {
    if (!TView::SameFields(other, withText))
        return false;
    const auto& o = static_cast<const TCustomMemoView&>(other);
    return (!withText || Memo == o.Memo) && AllowHTMLTags == o.AllowHTMLTags &&
           AllowExpressions == o.AllowExpressions && WordBreak == o.WordBreak &&
           WordWrap == o.WordWrap && RTLReading == o.RTLReading && Clipped == o.Clipped &&
           HAlign == o.HAlign && VAlign == o.VAlign && LineSpacing == o.LineSpacing &&
           GapX == o.GapX && GapY == o.GapY && CharSpacing == o.CharSpacing &&
           ParagraphGap == o.ParagraphGap && Rotation == o.Rotation &&
           DisplayFormat == o.DisplayFormat && Highlight == o.Highlight &&
           CenterHorizontally == o.CenterHorizontally && AutoWidth == o.AutoWidth &&
           MinFontSize == o.MinFontSize;
}

namespace {

// One line of laid-out text.
struct TTextLine {
    QString Text;
    bool ParagraphStart = false; // indented by the paragraph gap
    bool ParagraphEnd = false;   // never stretched by block alignment
};

// The memo's text as shown: HTML-like tags removed when the memo allows
// them (the text keeps the memo's own font; the tags' styles are not drawn).
QString ShownText(const QString& line, bool htmlTags) {
    if (!htmlTags || (!line.contains(QLatin1Char('<')) && !line.contains(QLatin1Char('&'))))
        return line;
    QString text = line;
    THTMLTagsList tags;
    tags.ExpandHTMLTags(text);
    return text;
}

QFont MemoFont(const TFont& font, double charSpacing) {
    QFont result = ToQFont(font, 1);
    if (charSpacing != 0)
        result.setLetterSpacing(QFont::AbsoluteSpacing, charSpacing);
    return result;
}

// Breaks the paragraphs into lines of at most `width` page units (the first
// line of each paragraph `indent` narrower), at word boundaries, and inside
// words too when `breakWords` is set.
std::vector<TTextLine> LayOut(const QStringList& paragraphs, const QFont& font, double width,
                              double indent, bool wrap, bool breakWords) {
    std::vector<TTextLine> lines;
    QTextOption option;
    option.setWrapMode(breakWords ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                  : QTextOption::WordWrap);
    for (const QString& paragraph : paragraphs) {
        if (!wrap || paragraph.isEmpty() || width <= 0) {
            lines.push_back({paragraph, true, true});
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        bool first = true;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1.0, width - (first ? indent : 0)));
            QString text = paragraph.mid(line.textStart(), line.textLength());
            const bool last = line.textStart() + line.textLength() >= paragraph.size();
            if (!last)
                while (text.endsWith(QLatin1Char(' ')))
                    text.chop(1);
            lines.push_back({text, first, last});
            first = false;
        }
        layout.endLayout();
    }
    return lines;
}

// Draws one laid-out line between `left` and `right` on `baseline`, a
// block-aligned line (not the last of its paragraph) with its blanks
// stretched to fill the width.
void DrawTextLine(QPainter& canvas, const QFontMetricsF& metrics, const TTextLine& line,
                  THAlign align, double left, double right, double baseline) {
    const double width = metrics.horizontalAdvance(line.Text);
    const QStringList words = line.Text.split(QLatin1Char(' '));
    if (align == THAlign::haBlock && !line.ParagraphEnd && words.size() > 1) {
        const double extra = (right - left - width) / static_cast<double>(words.size() - 1);
        const double blank = metrics.horizontalAdvance(QLatin1Char(' ')) + extra;
        double x = left;
        for (const QString& word : words) {
            canvas.drawText(QPointF(x, baseline), word);
            x += metrics.horizontalAdvance(word) + blank;
        }
        return;
    }
    double x = left;
    if (align == THAlign::haRight)
        x = right - width;
    else if (align == THAlign::haCenter)
        x = left + (right - left - width) / 2;
    canvas.drawText(QPointF(x, baseline), line.Text);
}

} // namespace

const TFont& TCustomMemoView::ShownFont() const {
    return Highlight.Active && Highlight.HasFont ? Highlight.Font : Font;
}

QStringList TCustomMemoView::WrapText(bool wrapWords) const {
    if (!wrapWords)
        return Memo;
    QStringList result;
    for (const TTextLine& line : LayOut(Memo, MemoFont(ShownFont(), CharSpacing), Width - 2 * GapX,
                                        ParagraphGap, true, WordBreak))
        result << line.Text;
    return result;
}

namespace {

// Room a shrunk text leaves free, in page units, so that a reader laying it
// out with its own rounding keeps it on one line too.
constexpr double ShrunkTextSlack = 1;

} // namespace

bool TCustomMemoView::TextFitsOnOneLine(double slack) const {
    const QFontMetricsF metrics(MemoFont(ShownFont(), CharSpacing));
    const double room = Width - 2 * GapX - slack;
    return std::all_of(Memo.begin(), Memo.end(), [&](const QString& line) {
        return metrics.horizontalAdvance(ShownText(line, AllowHTMLTags)) <= room;
    });
}

bool TCustomMemoView::FitFontToText() {
    if (MinFontSize <= 0 || Memo.isEmpty() || Highlight.Active || TextFitsOnOneLine())
        return false;
    const double original = Font.Size;
    const double floor = CharacterHeight(TFont{Font.Name, MinFontSize});
    for (double height = CharacterHeight(Font) - 1; height >= floor; --height) {
        // The largest size in half points whose characters are `height`
        // units high, so that every output shows the same size.
        Font.Size = std::floor(height * 72.0 / 96.0 * 2) / 2;
        if (TextFitsOnOneLine(ShrunkTextSlack))
            return true;
    }
    Font.Size = std::min(original, MinFontSize);
    VAlign = TVAlign::vaTop;
    return true;
}

double TCustomMemoView::TextWidth() const {
    const QFontMetricsF metrics(MemoFont(ShownFont(), CharSpacing));
    double width = 0;
    for (const QString& line : Memo)
        width = std::max(width, metrics.horizontalAdvance(ShownText(line, AllowHTMLTags)));
    return width;
}

void TCustomMemoView::Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX,
                           double offsetY) const {
    const QRectF device = DeviceRect(scaleX, scaleY, offsetX, offsetY);
    DrawBackground(canvas, device,
                   Highlight.Active && Highlight.Color != clNone ? Highlight.Color : FillColor);
    if (!Memo.isEmpty()) {
        canvas.save();
        if (Clipped)
            canvas.setClipRect(device, Qt::IntersectClip);
        // Lay out and draw in page units, so that the text takes the same
        // room at every resolution.
        canvas.translate(offsetX, offsetY);
        canvas.scale(scaleX, scaleY);
        QRectF box(GetAbsLeft(), GetAbsTop(), Width, Height);
        if (Rotation % 360 != 0) {
            const QPointF centre = box.center();
            canvas.translate(centre);
            canvas.rotate(-Rotation);
            if (Rotation % 180 != 0)
                box.setSize(box.size().transposed());
            box.moveCenter(QPointF(0, 0));
        }
        const QRectF inner = box.adjusted(GapX, GapY, -GapX, -GapY);
        const QFont font = MemoFont(ShownFont(), CharSpacing);
        const QFontMetricsF metrics(font);
        QStringList shown;
        for (const QString& line : Memo)
            shown << ShownText(line, AllowHTMLTags);
        std::vector<TTextLine> lines =
            LayOut(shown, font, inner.width(), ParagraphGap, WordWrap, WordBreak);
        // A memo that fits its font to its text shows whole lines only, as
        // many as it holds (at least one).
        if (MinFontSize > 0 && Clipped && lines.size() > 1) {
            const double held = (inner.height() + LineSpacing) / (metrics.height() + LineSpacing);
            lines.resize(std::clamp<std::size_t>(static_cast<std::size_t>(std::max(0.0, held)), 1,
                                                 lines.size()));
        }

        const double lineHeight = metrics.height() + LineSpacing;
        const double textHeight = static_cast<double>(lines.size()) * lineHeight - LineSpacing;
        double y = inner.top();
        if (VAlign == TVAlign::vaCenter)
            y += (inner.height() - textHeight) / 2;
        else if (VAlign == TVAlign::vaBottom)
            y = inner.bottom() - textHeight;
        // Right-to-left reading mirrors left and right alignment.
        THAlign align = HAlign;
        if (RTLReading && align == THAlign::haLeft)
            align = THAlign::haRight;
        else if (RTLReading && align == THAlign::haRight)
            align = THAlign::haLeft;

        canvas.setFont(font);
        canvas.setPen(ToQColor(ShownFont().Color));
        canvas.setLayoutDirection(RTLReading ? Qt::RightToLeft : Qt::LeftToRight);
        for (const TTextLine& line : lines) {
            const double indent = line.ParagraphStart ? ParagraphGap : 0;
            DrawTextLine(canvas, metrics, line, align, inner.left() + (RTLReading ? 0 : indent),
                         inner.right() - (RTLReading ? indent : 0), y + metrics.ascent());
            y += lineHeight;
        }
        canvas.restore();
    }
    DrawFrame(canvas, device, scaleX, scaleY);
}

} // namespace report
