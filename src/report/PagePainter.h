// Draws a prepared page on any painter (screen, printer, PDF, image) at any
// resolution: every visible object, parents before their children.
#pragma once

#include "report/ReportPage.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace report {

// The paper of a page in page units.
QSizeF PaperSize(const TReportPage& page);

// Draws the objects of `page` with `scaleX`, `scaleY` device pixels per page
// unit; `paperOrigin` is where the paper's top-left corner lies on the
// painter. Objects are placed from the printable area's top-left corner.
// Objects that are not visible, not shown for `target` or (on paper) not
// printable are left out, with their children; so are table cells hidden
// by a merge. A failure of one object's drawing is passed over.
void PaintPage(QPainter& painter, const TReportPage& page, double scaleX, double scaleY,
               QPointF paperOrigin = {}, TVisibilityType target = vsPreview);

// The page drawn on white paper at `dpi` dots per inch.
QImage RenderPage(const TReportPage& page, double dpi, TVisibilityType target = vsExport);

} // namespace report
