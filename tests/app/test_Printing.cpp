/*
 * Tests app::PrintOrder, which turns a QPrinter's print range, page ranges, copy count, collation
 * and page order into the zero-based page indices to send for a four-page document whose current
 * page is index 2, and app::SetPaper, which sets a printer's paper from a size in millimetres with
 * no margins.
 */
#include "app/Printing.h"

#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct OrderCase {
    const char* name;
    QPrinter::PrintRange range;
    QString pages; // page ranges as typed in the dialog
    int copies;
    bool collate;
    bool lastFirst;
    std::vector<int> order;
};

// Lets gtest name a failing case by its `name` field.
void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.name;
}

class PrintOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PrintOrderTest, FollowsThePrintersSettings) {
    const OrderCase& c = GetParam();
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat); // makes no copies itself
    printer.setPrintRange(c.range);
    if (!c.pages.isEmpty()) {
        // QPageRanges counts pages from 1; ranges reaching past the four pages are cut, so "1,3-9"
        // gives 0, 2, 3 and "7-9" gives nothing.
        printer.setPageRanges(QPageRanges::fromString(c.pages));
    }
    printer.setCopyCount(c.copies);
    printer.setCollateCopies(c.collate);
    printer.setPageOrder(c.lastFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    // Arguments: four pages, with index 2 as the current page.
    EXPECT_EQ(app::PrintOrder(printer, 4, 2), c.order);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintOrderTest,
    ::testing::Values(
        OrderCase{"all", QPrinter::AllPages, "", 1, true, false, {0, 1, 2, 3}},
        OrderCase{"range", QPrinter::PageRange, "2-3", 1, true, false, {1, 2}},
        OrderCase{"ranges", QPrinter::PageRange, "1,3-9", 1, true, false, {0, 2, 3}},
        OrderCase{"beyond", QPrinter::PageRange, "7-9", 1, true, false, {}},
        OrderCase{"current", QPrinter::CurrentPage, "", 1, true, false, {2}},
        OrderCase{"collated", QPrinter::PageRange, "1-2", 2, true, false, {0, 1, 0, 1}},
        OrderCase{"uncollated", QPrinter::PageRange, "1-2", 2, false, false, {0, 0, 1, 1}},
        OrderCase{"reversed", QPrinter::AllPages, "", 1, true, true, {3, 2, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SetPaper, PrintsEdgeToEdgeOnThePagesPaper) {
    QPrinter printer(QPrinter::HighResolution);
    // 210 × 297 mm is matched to QPageSize::A4, and the margins are zero so the page prints edge
    // to edge.
    app::SetPaper(printer, QSizeF(210, 297));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.pageLayout().margins(), QMarginsF());
}

} // namespace
