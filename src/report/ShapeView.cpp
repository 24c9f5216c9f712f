/*
 * Copies, compares and paints shape objects: the shape kind is the one field added to the base
 * view's copy and comparison, and Draw paints the chosen outline into the object's device
 * rectangle.
 */
#include "report/ShapeView.h"

#include "report/Colors.h"

#include <QPainter>
#include <QPolygonF>

namespace report {

std::unique_ptr<TView> TShapeView::CloneSelf() const {
    auto copy = std::make_unique<TShapeView>();
    CopyViewFields(*copy);
    copy->Shape = Shape;
    return copy;
}

bool TShapeView::SameFields(const TView& other, bool withText) const {
    return TView::SameFields(other, withText) &&
           Shape == static_cast<const TShapeView&>(other).Shape;
}

void TShapeView::Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX,
                      double offsetY) const {
    const QRectF r = DeviceRect(scaleX, scaleY, offsetX, offsetY);
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing);
    // The outline takes its colour from the top frame line alone and its width from the frame's
    // width scaled by the smaller axis scale; a top-line colour of clNone leaves the shape without
    // an outline.
    canvas.setPen(Frame.TopLine.Color == clNone ? QPen(Qt::NoPen)
                                                : QPen(ToQColor(Frame.TopLine.Color),
                                                       Frame.Width * std::min(scaleX, scaleY)));
    // Any brush style other than bsClear fills solid; hatch styles are not applied here.
    canvas.setBrush(FillColor == clNone || BrushStyle == TBrushStyle::bsClear
                        ? QBrush(Qt::NoBrush)
                        : QBrush(ToQColor(FillColor)));
    switch (Shape) {
    case TShapeKind::skRectangle:
        canvas.drawRect(r);
        break;
    case TShapeKind::skRoundRectangle: {
        // The corner radius is an eighth of the shorter side, e.g. 8 units for an 80 by 64
        // rectangle.
        const double radius = std::min(r.width(), r.height()) / 8;
        canvas.drawRoundedRect(r, radius, radius);
        break;
    }
    case TShapeKind::skEllipse:
        canvas.drawEllipse(r);
        break;
    case TShapeKind::skTriangle:
        // Apex at the top centre, base along the bottom edge.
        canvas.drawPolygon(QPolygonF{{r.center().x(), r.top()}, r.bottomRight(), r.bottomLeft()});
        break;
    case TShapeKind::skDiamond:
        canvas.drawPolygon(QPolygonF{{r.center().x(), r.top()},
                                     {r.right(), r.center().y()},
                                     {r.center().x(), r.bottom()},
                                     {r.left(), r.center().y()}});
        break;
    case TShapeKind::skDiagonal1:
        canvas.drawLine(r.bottomLeft(), r.topRight());
        break;
    case TShapeKind::skDiagonal2:
        canvas.drawLine(r.topLeft(), r.bottomRight());
        break;
    }
    canvas.restore();
}

} // namespace report
