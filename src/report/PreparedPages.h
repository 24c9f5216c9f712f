// The finished pages of a report, kept compactly. Preparation stores its
// first page in full and, for every further page, only the objects that
// differ from it (mostly new texts), so thousands of pages cost little more
// than their texts. A report prepared after another into the same pages
// starts a base page of its own. Pages can also be appended whole. A page is handed out
// as a fresh tree of page objects, built on demand.
#pragma once

#include "report/ReportPage.h"

#include <QStringList>
#include <cstddef>
#include <memory>
#include <vector>

namespace report {

class TPreparedPages {
public:
    int Count() const { return static_cast<int>(FPages.size()); }
    bool IsEmpty() const { return FPages.empty(); }
    void Clear();

    // Page `index` (from 0) as a fresh tree of page objects, invisible ones
    // included (tables keep their grid). Empty when the index is out of range.
    std::unique_ptr<TPreparedPage> Page(int index) const;

    // Appends a page kept whole.
    void Append(std::unique_ptr<TPreparedPage> page);

    // The storage of preparation. An object is named by its depth-first
    // index in the base page (index 0 is the page itself).
    struct TObjectChange {
        int Index = 0;                  // depth-first index of the object
        QStringList Text;               // the memo's lines, when only they differ
        std::unique_ptr<TView> Object;  // the whole object (no children) otherwise
        bool TotalPagesPending = false; // the text still holds "[TotalPages#]"
    };
    // Appends a base page, which the pages after it are told against;
    // `pending`: the indexes of its memos whose text still holds
    // "[TotalPages#]".
    void AppendBasePage(std::unique_ptr<TPreparedPage> page, std::vector<int> pending);
    // The objects of the last base page in depth-first order.
    const std::vector<TView*>& BasePageObjects() const;
    // Appends a page given by its changes to the last base page, in
    // increasing index order.
    void AppendChangedPage(std::vector<TObjectChange> changes);
    // Fills "[TotalPages#]" on every page that still holds it with `total`.
    void FillTotalPages(int total);

private:
    struct TBasePage {
        std::unique_ptr<TPreparedPage> Page;
        std::vector<TView*> Objects;
        std::vector<int> Parents;
        std::vector<int> Pending;
    };
    struct TPageEntry {
        std::unique_ptr<TPreparedPage> Whole; // a page kept whole, or
        std::size_t Base = 0;                 // the base page and
        std::vector<TObjectChange> Changes;   // the changes to it
    };
    std::vector<TBasePage> FBases;
    std::vector<TPageEntry> FPages;
};

// The objects of a tree in depth-first order, the root first, and the index
// of each object's parent (-1 for the root).
void FlattenTree(TView& root, std::vector<TView*>& objects, std::vector<int>& parents);

} // namespace report
