#include "report/MemoView.h"

#include "report/Colors.h"
#include "report/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace report {

void TCustomMemoView::SetText(const QString& text) {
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
}

QStringList TCustomMemoView::WrapText(bool wrapWords) const {
    if (!wrapWords)
        return Memo;
    QFontMetricsF metrics(ToQFont(Font, 1));
    const double available = Width - 2 * GapX;
    QStringList lines;
    for (const QString& paragraph : Memo) {
        if (paragraph.isEmpty() || available <= 0) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, ToQFont(Font, 1));
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(available);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

void TCustomMemoView::Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX,
                           double offsetY) const {
    const QRectF rect = DeviceRect(scaleX, scaleY, offsetX, offsetY);
    DrawBackgroundAndFrame(canvas, rect, scaleX, scaleY);
    if (Memo.isEmpty())
        return;
    const QFont font = ToQFont(Font, scaleY);
    const QFontMetricsF metrics(font);
    const QStringList lines = WrapText(WordWrap);
    const double lineHeight = metrics.height() + LineSpacing * scaleY;
    const double textHeight = lines.size() * lineHeight - LineSpacing * scaleY;
    const QRectF inner =
        rect.adjusted(GapX * scaleX, GapY * scaleY, -GapX * scaleX, -GapY * scaleY);
    double y = inner.top();
    if (VAlign == TVAlign::vaCenter)
        y = inner.top() + (inner.height() - textHeight) / 2;
    else if (VAlign == TVAlign::vaBottom)
        y = inner.bottom() - textHeight;

    canvas.save();
    if (Clipped)
        canvas.setClipRect(rect, Qt::IntersectClip);
    canvas.setFont(font);
    canvas.setPen(ToQColor(Font.Color));
    for (const QString& line : lines) {
        const double width = metrics.horizontalAdvance(line);
        double x = inner.left();
        if (HAlign == THAlign::haRight)
            x = inner.right() - width;
        else if (HAlign == THAlign::haCenter)
            x = inner.left() + (inner.width() - width) / 2;
        canvas.drawText(QPointF(x, y + metrics.ascent()), line);
        y += lineHeight;
    }
    canvas.restore();
}

} // namespace report
