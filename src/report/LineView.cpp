/*
 * Clones line objects and draws them: Draw maps the object's absolute left-top point and its
 * signed width and height through the scale and offset, then strokes one line in the frame's
 * top-line colour, scaled by the smaller scale factor.
 */
#include "report/LineView.h"

#include "report/Colors.h"

#include <QPainter>

namespace report {

std::unique_ptr<TView> TCustomLineView::CloneSelf() const {
    auto copy = std::make_unique<TCustomLineView>();
    CopyViewFields(*copy);
    return copy;
}

std::unique_ptr<TView> TLineView::CloneSelf() const {
    auto copy = std::make_unique<TLineView>();
    CopyViewFields(*copy);
    return copy;
}

// Normalized because width or height may be negative; a line from left 50 with Width -10 gives a
// box from 40, 10 wide.
QRectF TCustomLineView::GetRealBounds() const {
    return QRectF(GetAbsLeft(), GetAbsTop(), Width, Height).normalized();
}

void TCustomLineView::Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX,
                           double offsetY) const {
    const TFrameLine& line = Frame.TopLine;
    if (line.Color == clNone || Frame.Width <= 0)
        return;
    const double x = GetAbsLeft() * scaleX + offsetX, y = GetAbsTop() * scaleY + offsetY;
    canvas.save();
    // Only a slanted line (width and height both nonzero) is antialiased.
    canvas.setRenderHint(QPainter::Antialiasing, Width != 0 && Height != 0);
    canvas.setPen(QPen(ToQColor(line.Color), Frame.Width * std::min(scaleX, scaleY), Qt::SolidLine,
                       Qt::FlatCap));
    canvas.drawLine(QPointF(x, y), QPointF(x + Width * scaleX, y + Height * scaleY));
    // Restores the pen and render hint set above, so later drawing is unaffected.
    canvas.restore();
}

} // namespace report
