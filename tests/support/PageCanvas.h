// Reads a rendered page in page units: counts dark pixels in rectangles of
// the printable area, so that painting tests say where ink must be.
#pragma once

#include "report/ReportTypes.h"

#include <QImage>
#include <QPointF>
#include <QRect>

#include <algorithm>

namespace testsupport {

// An image rendered at `scale` pixels per page unit whose top-left corner
// lies at `origin` (page units from the paper's corner), read through
// rectangles in page units of the printable area inside the margins.
class Canvas {
public:
    Canvas(const QImage& image, double scale, QPointF origin = {}, double leftMarginMm = 10,
           double topMarginMm = 10)
        : FImage(image), FScale(scale),
          FOrigin(origin - QPointF(leftMarginMm, topMarginMm) * report::UnitsPerMm) {}

    // The dark pixels in the rectangle.
    int DarkIn(double left, double top, double width, double height) const {
        const QRect r = Pixels(left, top, width, height);
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                dark += Dark(x, y);
        return dark;
    }
    // The first and last pixel rows of the rectangle that hold a dark pixel,
    // in page units of the printable area; both -1 when there is none.
    std::pair<double, double> DarkRows(double left, double top, double width, double height) const {
        const QRect r = Pixels(left, top, width, height);
        int first = -1, last = -1;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (Dark(x, y)) {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
        if (first < 0)
            return {-1, -1};
        return {first / FScale + FOrigin.y(), last / FScale + FOrigin.y()};
    }
    // The height of the ink in the rectangle, in page units.
    double DarkHeight(double left, double top, double width, double height) const {
        const auto [first, last] = DarkRows(left, top, width, height);
        return first < 0 ? 0 : last - first + 1 / FScale;
    }

private:
    bool Dark(int x, int y) const { return qGray(FImage.pixel(x, y)) < 128; }
    QRect Pixels(double left, double top, double width, double height) const {
        const int x0 = std::max(0, qRound((left - FOrigin.x()) * FScale));
        const int y0 = std::max(0, qRound((top - FOrigin.y()) * FScale));
        const int x1 = std::min(FImage.width(), qRound((left + width - FOrigin.x()) * FScale));
        const int y1 = std::min(FImage.height(), qRound((top + height - FOrigin.y()) * FScale));
        return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
    }

    QImage FImage;
    double FScale;
    QPointF FOrigin; // page units of the printable area at the image's corner
};

} // namespace testsupport
