#include "report/MemoView.h"

#include "report/Colors.h"
#include "report/Fonts.h"
#include "report/HTMLTags.h"
#include "report/RecentList.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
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

// One line of laid-out text, shaped once: its glyphs placed from the
// line's start (x 0) with the baseline at the line's ascent, and its width.
struct TTextLine {
    QString Text;
    bool ParagraphStart = false; // indented by the paragraph gap
    bool ParagraphEnd = false;   // never stretched by block alignment
    QList<QGlyphRun> Runs;
    double Ascent = 0;
    double Descent = 0;
    double Width = 0;    // without the blanks a line broken after them drops
    int Paragraph = 0;   // the paragraph the line belongs to
    qsizetype Start = 0; // where in its paragraph the line starts
};

// The memo's text as shown: HTML-like tags removed when the memo allows
// them (the text keeps the memo's own font; of the tags' styles only the
// colour is drawn, see ShownColors).
QString ShownText(const QString& line, bool htmlTags) {
    if (!htmlTags || (!line.contains(QLatin1Char('<')) && !line.contains(QLatin1Char('&'))))
        return line;
    QString text = line;
    THTMLTagsList tags;
    tags.ExpandHTMLTags(text);
    return text;
}

// The colour of each shown character of a line whose tags colour some of
// it differently from `color`; empty when the whole line shows in it.
std::vector<TColor> ShownColors(const QString& line, bool htmlTags, TColor color) {
    if (!htmlTags || !line.contains(QLatin1Char('<')))
        return {};
    QString text = line;
    THTMLTagsList tags;
    tags.SetDefaults(0, color);
    tags.ExpandHTMLTags(text);
    if (tags.Count() == 0)
        return {};
    std::vector<TColor> colors;
    colors.reserve(tags[0].size());
    for (const THTMLTag& tag : tags[0])
        colors.push_back(tag.Color);
    if (std::all_of(colors.begin(), colors.end(), [&](TColor c) { return c == color; }))
        return {};
    return colors;
}

// The painting font of a memo's text and its metrics.
struct TMemoFont {
    QFont Font;
    QFontMetricsF Metrics;
};

// The memo font of `font` with `charSpacing`, made once for the last few:
// making a painting font and finding its font engine costs more than the
// measuring and drawing done with it. The fonts are let go before the
// application that owns their engines.
std::shared_ptr<const TMemoFont> MemoFont(const TFont& font, double charSpacing) {
    struct TMade {
        TFont Font;
        double CharSpacing;
        std::shared_ptr<const TMemoFont> Made;
    };
    static std::mutex lock;
    static TRecentList<TMade, 8> made;
    static bool cleared = [] {
        qAddPostRoutine([] {
            const std::lock_guard guard(lock);
            made.Clear();
        });
        return true;
    }();
    (void)cleared;
    const std::lock_guard guard(lock);
    if (const TMade* known = made.Use(
            [&](const TMade& m) { return m.CharSpacing == charSpacing && m.Font == font; }))
        return known->Made;
    QFont result = ToQFont(font, 1);
    if (charSpacing != 0)
        result.setLetterSpacing(QFont::AbsoluteSpacing, charSpacing);
    auto memoFont = std::make_shared<const TMemoFont>(TMemoFont{result, QFontMetricsF(result)});
    made.Add({font, charSpacing, memoFont});
    return memoFont;
}

// Takes the glyphs and width of a laid-out line into `line`.
void KeepShape(const QTextLine& laidOut, TTextLine& line) {
    line.Runs = laidOut.glyphRuns();
    line.Ascent = laidOut.ascent();
    line.Descent = laidOut.descent();
    line.Width = line.ParagraphEnd ? laidOut.horizontalAdvance() : laidOut.naturalTextWidth();
}

// Breaks the paragraphs into lines of at most `width` page units (the first
// line of each paragraph `indent` narrower), at word boundaries, and inside
// words too when `breakWords` is set; without `wrap` each paragraph is one
// line. With `shape`, each line keeps its glyphs and width, shaped in the
// same pass that broke it.
std::vector<TTextLine> LayOut(const QStringList& paragraphs, const QFont& font, double width,
                              double indent, bool wrap, bool breakWords, bool shape = false,
                              Qt::LayoutDirection direction = Qt::LeftToRight) {
    std::vector<TTextLine> lines;
    // The glyphs start at the line's left end whatever the direction; the
    // line is placed where its alignment puts it when drawn.
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(direction);
    option.setWrapMode(breakWords ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                  : QTextOption::WordWrap);
    QTextOption single = option;
    single.setWrapMode(QTextOption::NoWrap);
    for (int p = 0; p < static_cast<int>(paragraphs.size()); ++p) {
        const QString& paragraph = paragraphs[p];
        const bool breaks = wrap && !paragraph.isEmpty() && width > 0;
        if (!breaks && (!shape || paragraph.isEmpty())) {
            lines.push_back({paragraph, true, true, {}, 0, 0, 0, p, 0});
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.setTextOption(breaks ? option : single);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        bool first = true;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            if (breaks)
                line.setLineWidth(std::max(1.0, width - (first ? indent : 0)));
            line.setPosition(QPointF(0, 0));
            QString text = paragraph.mid(line.textStart(), line.textLength());
            const bool last = line.textStart() + line.textLength() >= paragraph.size();
            if (!last)
                while (text.endsWith(QLatin1Char(' ')))
                    text.chop(1);
            lines.push_back({text, first, last, {}, 0, 0, 0, p, line.textStart()});
            first = false;
        }
        layout.endLayout();
        if (shape)
            for (int i = 0; i < layout.lineCount(); ++i)
                KeepShape(layout.lineAt(i),
                          lines[lines.size() - static_cast<std::size_t>(layout.lineCount() - i)]);
    }
    return lines;
}

// Where a line that is not stretched starts between `left` and `right`.
double LineStart(const TTextLine& line, THAlign align, double left, double right) {
    if (align == THAlign::haRight)
        return right - line.Width;
    if (align == THAlign::haCenter)
        return left + (right - left - line.Width) / 2;
    return left;
}

// Draws one laid-out line between `left` and `right` on `baseline`, a
// block-aligned line (not the last of its paragraph) with its blanks
// stretched to fill the width, word by word; any other line where its
// width puts it.
void DrawTextLine(QPainter& canvas, const QFontMetricsF& metrics, const TTextLine& line,
                  THAlign align, double left, double right, double baseline) {
    const QStringList words = line.Text.split(QLatin1Char(' '));
    if (align == THAlign::haBlock && !line.ParagraphEnd && words.size() > 1) {
        const double width = metrics.horizontalAdvance(line.Text);
        const double extra = (right - left - width) / static_cast<double>(words.size() - 1);
        const double blank = metrics.horizontalAdvance(QLatin1Char(' ')) + extra;
        double x = left;
        for (const QString& word : words) {
            canvas.drawText(QPointF(x, baseline), word);
            x += metrics.horizontalAdvance(word) + blank;
        }
        return;
    }
    const double x = LineStart(line, align, left, right);
    // A PDF takes the glyphs as they were shaped. A raster device places
    // glyphs on its own subpixel grid, which rounds positions given as
    // glyph runs apart from those of a text: there the text is drawn as
    // such, so that the pixels stay those of every earlier version.
    if (canvas.paintEngine() && canvas.paintEngine()->type() == QPaintEngine::Pdf) {
        for (const QGlyphRun& run : line.Runs)
            canvas.drawGlyphRun(QPointF(x, baseline - line.Ascent), run);
        return;
    }
    canvas.drawText(QPointF(x, baseline), line.Text);
}

// Draws a line whose characters show in the colours given for its
// paragraph (`colors`, from the line's start), run by run of one colour;
// a character beyond them in `color`.
void DrawColouredLine(QPainter& canvas, const QFontMetricsF& metrics, const TTextLine& line,
                      const std::vector<TColor>& colors, TColor color, double x, double baseline) {
    const auto colorAt = [&](qsizetype i) {
        const auto at = static_cast<std::size_t>(line.Start + i);
        return at < colors.size() ? colors[at] : color;
    };
    const QPen pen = canvas.pen();
    for (qsizetype from = 0, to = 0; from < line.Text.size(); from = to) {
        for (to = from + 1; to < line.Text.size() && colorAt(to) == colorAt(from);)
            ++to;
        canvas.setPen(ToQColor(colorAt(from)));
        canvas.drawText(QPointF(x + metrics.horizontalAdvance(line.Text.left(from)), baseline),
                        line.Text.mid(from, to - from));
    }
    canvas.setPen(pen);
}

} // namespace

const TFont& TCustomMemoView::ShownFont() const {
    return Highlight.Active && Highlight.HasFont ? Highlight.Font : Font;
}

QStringList TCustomMemoView::WrapText(bool wrapWords) const {
    if (!wrapWords)
        return Memo;
    QStringList result;
    for (const TTextLine& line : LayOut(Memo, MemoFont(ShownFont(), CharSpacing)->Font,
                                        Width - 2 * GapX, ParagraphGap, true, WordBreak))
        result << line.Text;
    return result;
}

namespace {

// Room a shrunk text leaves free, in page units, so that a reader laying it
// out with its own rounding keeps it on one line too.
constexpr double ShrunkTextSlack = 1;

} // namespace

bool TCustomMemoView::TextFitsOnOneLine(double slack) const {
    const auto font = MemoFont(ShownFont(), CharSpacing);
    const QFontMetricsF& metrics = font->Metrics;
    // Every line that fits is the first of its paragraph, indented.
    const double room = Width - 2 * GapX - ParagraphGap - slack;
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
    const auto font = MemoFont(ShownFont(), CharSpacing);
    const QFontMetricsF& metrics = font->Metrics;
    double width = 0;
    for (const QString& line : Memo)
        width = std::max(width, metrics.horizontalAdvance(ShownText(line, AllowHTMLTags)));
    return width;
}

namespace {

// Where a laid-out line goes: its start, end and baseline.
struct TPlacedLine {
    double Left, Right, Baseline;
};

// A memo's text laid out in its box (page units; centred on 0 when
// rotated), each line placed, and whether all of it stays inside the box.
struct TPlacedText {
    std::shared_ptr<const TMemoFont> Font;
    std::vector<TTextLine> Lines;
    std::vector<TPlacedLine> Places;
    // Per paragraph, the colours its tags give its characters; empty for a
    // paragraph in the memo's colour alone.
    std::vector<std::vector<TColor>> Colors;
    THAlign Align = THAlign::haLeft;
    bool Inside = true;
};

THAlign ShownAlignment(const TCustomMemoView& memo) {
    // Right-to-left reading mirrors left and right alignment.
    if (memo.RTLReading && memo.HAlign == THAlign::haLeft)
        return THAlign::haRight;
    if (memo.RTLReading && memo.HAlign == THAlign::haRight)
        return THAlign::haLeft;
    return memo.HAlign;
}

TPlacedText PlaceText(const TCustomMemoView& memo, const QRectF& box) {
    TPlacedText text;
    const QRectF inner = box.adjusted(memo.GapX, memo.GapY, -memo.GapX, -memo.GapY);
    text.Font = MemoFont(memo.ShownFont(), memo.CharSpacing);
    const QFontMetricsF& metrics = text.Font->Metrics;
    QStringList shown;
    for (const QString& line : memo.Memo) {
        shown << ShownText(line, memo.AllowHTMLTags);
        text.Colors.push_back(ShownColors(line, memo.AllowHTMLTags, memo.ShownFont().Color));
    }
    text.Lines = LayOut(shown, text.Font->Font, inner.width(), memo.ParagraphGap, memo.WordWrap,
                        memo.WordBreak, true, memo.RTLReading ? Qt::RightToLeft : Qt::LeftToRight);
    // A memo that fits its font to its text shows whole lines only, as
    // many as it holds (at least one).
    if (memo.MinFontSize > 0 && memo.Clipped && text.Lines.size() > 1) {
        const double held =
            (inner.height() + memo.LineSpacing) / (metrics.height() + memo.LineSpacing);
        text.Lines.resize(std::clamp<std::size_t>(static_cast<std::size_t>(std::max(0.0, held)), 1,
                                                  text.Lines.size()));
    }
    const double lineHeight = metrics.height() + memo.LineSpacing;
    const double textHeight =
        static_cast<double>(text.Lines.size()) * lineHeight - memo.LineSpacing;
    double y = inner.top();
    if (memo.VAlign == TVAlign::vaCenter)
        y += (inner.height() - textHeight) / 2;
    else if (memo.VAlign == TVAlign::vaBottom)
        y = inner.bottom() - textHeight;
    text.Align = ShownAlignment(memo);
    for (const TTextLine& line : text.Lines) {
        const double indent = line.ParagraphStart ? memo.ParagraphGap : 0;
        const TPlacedLine at{inner.left() + (memo.RTLReading ? 0 : indent),
                             inner.right() - (memo.RTLReading ? indent : 0), y + metrics.ascent()};
        text.Places.push_back(at);
        const double start = LineStart(line, text.Align, at.Left, at.Right);
        text.Inside = text.Inside && start >= box.left() && start + line.Width <= box.right() &&
                      at.Baseline - std::max(line.Ascent, metrics.ascent()) >= box.top() &&
                      at.Baseline + std::max(line.Descent, metrics.descent()) <= box.bottom();
        y += lineHeight;
    }
    return text;
}

} // namespace

void TCustomMemoView::Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX,
                           double offsetY) const {
    const QRectF device = DeviceRect(scaleX, scaleY, offsetX, offsetY);
    DrawBackground(canvas, device,
                   Highlight.Active && Highlight.Color != clNone ? Highlight.Color : FillColor);
    if (!Memo.isEmpty())
        DrawText(canvas, device, scaleX, scaleY, offsetX, offsetY);
    DrawFrame(canvas, device, scaleX, scaleY);
}

void TCustomMemoView::DrawText(QPainter& canvas, const QRectF& device, double scaleX, double scaleY,
                               double offsetX, double offsetY) const {
    // Laid out and drawn in page units, so that the text takes the same room
    // at every resolution; a rotated text about the box's centre.
    const QRectF page(GetAbsLeft(), GetAbsTop(), Width, Height);
    const bool rotated = Rotation % 360 != 0;
    QRectF box = page;
    if (rotated) {
        if (Rotation % 180 != 0)
            box.setSize(box.size().transposed());
        box.moveCenter(QPointF(0, 0));
    }
    const TPlacedText text = PlaceText(*this, box);
    canvas.save();
    // A text that stays inside its box needs no clip.
    if (Clipped && (rotated || !text.Inside))
        canvas.setClipRect(device, Qt::IntersectClip);
    canvas.translate(offsetX, offsetY);
    canvas.scale(scaleX, scaleY);
    if (rotated) {
        canvas.translate(page.center());
        canvas.rotate(-Rotation);
    }
    canvas.setFont(text.Font->Font);
    canvas.setPen(ToQColor(ShownFont().Color));
    canvas.setLayoutDirection(RTLReading ? Qt::RightToLeft : Qt::LeftToRight);
    for (std::size_t i = 0; i < text.Lines.size(); ++i) {
        const TTextLine& line = text.Lines[i];
        const TPlacedLine& at = text.Places[i];
        const std::vector<TColor>& colors = text.Colors[static_cast<std::size_t>(line.Paragraph)];
        if (colors.empty() || text.Align == THAlign::haBlock)
            DrawTextLine(canvas, text.Font->Metrics, line, text.Align, at.Left, at.Right,
                         at.Baseline);
        else
            DrawColouredLine(canvas, text.Font->Metrics, line, colors, ShownFont().Color,
                             LineStart(line, text.Align, at.Left, at.Right), at.Baseline);
    }
    canvas.restore();
}

} // namespace report
