// The finished pages of one preparation, kept compactly: the first page in
// full, and for every further page only the objects that differ from it
// (mostly new texts). A page is built as a tree of page objects on demand,
// so thousands of pages cost little more than their texts.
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

    // Page `index` (from 0) as a fresh tree of page objects, with objects
    // that are not visible left out. Empty when the index is out of range.
    std::unique_ptr<TPreparedPage> Page(int index) const;

    // Storage of preparation: the objects of the first page in depth-first
    // order (index 0 is the page itself) with the index of each one's parent.
    struct TObjectChange {
        int Index = 0;                  // depth-first index of the object
        QStringList Text;               // the memo's lines, when only they differ
        std::unique_ptr<TView> Object;  // the whole object (no children) otherwise
        bool TotalPagesPending = false; // the text still holds "[TotalPages#]"
    };
    // `pending`: depth-first indexes of the memos whose text still holds
    // "[TotalPages#]".
    void SetFirstPage(std::unique_ptr<TPreparedPage> page, std::vector<int> pending);
    const std::vector<TView*>& FirstPageObjects() const { return FObjects; }
    // Appends a page given by its changes, in increasing index order.
    void AppendPage(std::vector<TObjectChange> changes);
    // Fills "[TotalPages#]" on every page with the number of pages.
    void FillTotalPages();

private:
    std::unique_ptr<TPreparedPage> FFirst;
    std::vector<TView*> FObjects;
    std::vector<int> FParents;
    std::vector<int> FFirstPending;
    std::vector<std::vector<TObjectChange>> FPages; // empty for the first page
};

// The objects of a tree in depth-first order, the root first, and the index
// of each object's parent (-1 for the root).
void FlattenTree(TView& root, std::vector<TView*>& objects, std::vector<int>& parents);

} // namespace report
