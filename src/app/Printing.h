// Printing prepared pages on a QPrinter as its settings ask: the page range
// or the current page, copies (collated or not) where the printer does not
// make them itself, and the page order.
#pragma once

#include <QSizeF>
#include <functional>
#include <vector>

class QPainter;
class QPrinter;

namespace app {

// The pages (from 0) to print, in print order, each copy included.
std::vector<int> PrintOrder(const QPrinter& printer, int pageCount, int currentPage);

// Draws page `index` with `scale` device pixels to the page unit, the
// paper's top-left corner at the painter's origin.
using TPrintPage = std::function<void(QPainter& painter, int index, double scale)>;

// Paper of this size in millimetres, printed on edge to edge: the pages
// carry their own margins. The print dialog may change it afterwards.
void SetPaper(QPrinter& printer, QSizeF paperMm);

// Prints the pages of `order`; false when the printer cannot be started.
bool PrintPages(QPrinter& printer, const std::vector<int>& order, const TPrintPage& paint);

} // namespace app
