/*
 * Turns a printer's range, page-order and copy settings into a flat list of page indices, and sets
 * a printer's paper. PrintOrder picks the pages first, then reverses them for last-page-first,
 * then repeats them for the copies the printer does not make itself, either as whole runs
 * (collated) or each page repeated in place.
 */
#include "app/Printing.h"

#include <QPageLayout>
#include <QPrinter>
#include <algorithm>

namespace app {

std::vector<int> PrintOrder(const QPrinter& printer, int pageCount, int currentPage) {
    std::vector<int> pages;
    switch (printer.printRange()) {
    case QPrinter::PageRange: {
        const QPageRanges ranges = printer.pageRanges();
        for (int page = 0; page < pageCount; ++page) {
            // Printer ranges count from 1 and pages from 0, so page 2 is kept when the ranges hold
            // 3. An empty range list keeps every page.
            if (ranges.isEmpty() || ranges.contains(page + 1)) {
                pages.push_back(page);
            }
        }
        break;
    }
    case QPrinter::CurrentPage:
        // A current page outside 0..pageCount-1 (such as -1 for none) prints nothing.
        if (currentPage >= 0 && currentPage < pageCount) {
            pages.push_back(currentPage);
        }
        break;
    case QPrinter::AllPages:
    case QPrinter::Selection:
        for (int page = 0; page < pageCount; ++page) {
            pages.push_back(page);
        }
        break;
    }
    if (printer.pageOrder() == QPrinter::LastPageFirst) {
        std::reverse(pages.begin(), pages.end());
    }

    // When the printer makes copies itself, each page is listed once; otherwise copyCount times,
    // at least once. With pages {0, 1} and 2 copies, collated gives 0, 1, 0, 1 and uncollated
    // gives 0, 0, 1, 1.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    std::vector<int> order;
    order.reserve(pages.size() * static_cast<std::size_t>(copies));
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy) {
            order.insert(order.end(), pages.begin(), pages.end());
        }
    } else {
        for (int page : pages) {
            order.insert(order.end(), static_cast<std::size_t>(copies), page);
        }
    }
    return order;
}

void SetPaper(QPrinter& printer, QSizeF paperMm) {
    // Full-page mode with zero margins puts the painter's origin at the paper's edge.
    printer.setFullPage(true);
    printer.setPageLayout(
        QPageLayout(QPageSize(paperMm, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
}

} // namespace app
