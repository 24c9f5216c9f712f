// What a QPrinter's settings ask to print: the page range or the current
// page, copies (collated or not) where the printer does not make them
// itself, and the page order; the pages then go to the printer through the
// one writer of outputs.
#pragma once

#include <QSizeF>
#include <vector>

class QPrinter;

namespace app {

// The pages (from 0) to print, in print order, each copy included.
std::vector<int> PrintOrder(const QPrinter& printer, int pageCount, int currentPage);

// Paper of this size in millimetres, printed on edge to edge: the pages
// carry their own margins. The print dialog may change it afterwards.
void SetPaper(QPrinter& printer, QSizeF paperMm);

} // namespace app
