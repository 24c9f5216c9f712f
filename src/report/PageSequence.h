// Pages handed to a writer one at a time, in order, their number known
// before the first: the prepared pages of one report, or pages made only
// when they are asked for, so that a long document is written without its
// pages being held all at once.
#pragma once

#include "report/PreparedPages.h"

#include <memory>
#include <vector>

namespace report {

class TPageSequence {
public:
    virtual ~TPageSequence() = default;
    // The number of pages, known before the first is asked for.
    virtual int Count() const = 0;
    // Page `index` (from 0) as a fresh tree of page objects. A writer asks
    // for the pages in increasing order, each once; the next writer of the
    // same run starts again from the first.
    virtual std::unique_ptr<TPreparedPage> Page(int index) = 0;
};

// The pages prepared for a report, as a sequence; they must outlive it.
class TPreparedPagesSequence final : public TPageSequence {
public:
    explicit TPreparedPagesSequence(const TPreparedPages& pages) : FPages(pages) {}
    int Count() const override { return FPages.Count(); }
    std::unique_ptr<TPreparedPage> Page(int index) override { return FPages.Page(index); }

private:
    const TPreparedPages& FPages;
};

// Some of the prepared pages of a report, in an order of their own, a page
// as often as it stands in it: the pages a printer is to print.
class TPagePick final : public TPageSequence {
public:
    TPagePick(const TPreparedPages& pages, std::vector<int> order)
        : FPages(pages), FOrder(std::move(order)) {}
    int Count() const override { return static_cast<int>(FOrder.size()); }
    std::unique_ptr<TPreparedPage> Page(int index) override {
        return FPages.Page(FOrder[static_cast<std::size_t>(index)]);
    }

private:
    const TPreparedPages& FPages;
    std::vector<int> FOrder;
};

} // namespace report
