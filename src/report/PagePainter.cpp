/*
 * Paints a page's object tree, each shown object before its children. PaintPage places the
 * printable area on the painter and passes that one origin to every level. RenderPage sizes a
 * white image for a dpi and paints on it.
 */
#include "report/PagePainter.h"

#include "report/TableObject.h"

#include <QPainter>
#include <cmath>
#include <exception>

namespace report {

namespace {

bool Shown(const TView& object, TVisibilityType target) {
    // Visibility is a bit mask that must hold the target's bit. Printable matters only for
    // vsPrint.
    if (!object.Visible || !(object.Visibility & target))
        return false;
    if (target == vsPrint && !object.Printable)
        return false;
    const auto* cell = dynamic_cast<const TTableCell*>(&object);
    return !cell || !cell->Hidden;
}

void PaintTree(QPainter& painter, const TView& object, double scaleX, double scaleY, QPointF origin,
               TVisibilityType target) {
    for (const auto& child : object.Objects()) {
        // Skipping here also skips the object's children, since the recursion comes after this
        // check.
        if (!Shown(*child, target))
            continue;
        try {
            child->Draw(painter, scaleX, scaleY, origin.x(), origin.y());
        } catch (const std::exception&) {
            // One object that cannot draw itself does not spoil the page.
        }
        // Children get the same origin as their parent, not one offset by it.
        PaintTree(painter, *child, scaleX, scaleY, origin, target);
    }
}

} // namespace

QSizeF PaperSize(const TReportPage& page) {
    return {page.PaperWidth * UnitsPerMm, page.PaperHeight * UnitsPerMm};
}

void PaintPage(QPainter& painter, const TReportPage& page, double scaleX, double scaleY,
               QPointF paperOrigin, TVisibilityType target) {
    // Page objects count from the printable area; the page itself is at 0.
    const QPointF origin =
        paperOrigin + QPointF((page.LeftMargin * UnitsPerMm - page.Left) * scaleX,
                              (page.TopMargin * UnitsPerMm - page.Top) * scaleY);
    painter.save();
    PaintTree(painter, page, scaleX, scaleY, origin, target);
    painter.restore();
}

QImage RenderPage(const TReportPage& page, double dpi, TVisibilityType target) {
    const double scale = dpi / UnitsPerInch;
    const QSizeF paper = PaperSize(page) * scale;
    QImage image(static_cast<int>(std::lround(paper.width())),
                 static_cast<int>(std::lround(paper.height())), QImage::Format_RGB32);
    // 0.0254 m per inch: 96 dpi gives lround(3779.5…) = 3780.
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    PaintPage(painter, page, scale, scale, {}, target);
    painter.end();
    return image;
}

} // namespace report
