/*
 * Stores pages either whole or as changes against the last base page, and rebuilds a page by
 * cloning the base's objects in depth-first order, replacing those a change names. A base page is
 * flattened once when appended, and its object pointers and parent indexes are kept beside it. A
 * changed page refers to its base by position in FBases. FillTotalPages writes the count into the
 * pending base memos and into the changes that still hold the placeholder.
 */
#include "report/PreparedPages.h"

#include "report/Expressions.h"
#include "report/MemoView.h"

namespace report {

void FlattenTree(TView& root, std::vector<TView*>& objects, std::vector<int>& parents) {
    objects.clear();
    parents.clear();
    // Explicit stack of (object, parent index); children pushed in reverse
    // so that they come out in order.
    std::vector<std::pair<TView*, int>> stack{{&root, -1}};
    while (!stack.empty()) {
        // Example: a root with children A and B, where A has child C, gives objects root, A, C, B
        // and parents -1, 0, 1, 0.
        auto [object, parent] = stack.back();
        stack.pop_back();
        const int index = static_cast<int>(objects.size());
        objects.push_back(object);
        parents.push_back(parent);
        const auto& children = object->Objects();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.emplace_back(it->get(), index);
    }
}

void TPreparedPages::Clear() {
    FPages.clear();
    FBases.clear();
}

void TPreparedPages::Append(std::unique_ptr<TPreparedPage> page) {
    FPages.push_back({std::move(page), 0, {}});
}

void TPreparedPages::AppendBasePage(std::unique_ptr<TPreparedPage> page, std::vector<int> pending) {
    TBasePage& base = FBases.emplace_back();
    base.Page = std::move(page);
    base.Pending = std::move(pending);
    // The pointers point into objects that the base page owns, so they stay valid when FBases
    // grows and moves its unique_ptrs.
    FlattenTree(*base.Page, base.Objects, base.Parents);
    FPages.push_back({nullptr, FBases.size() - 1, {}});
}

const std::vector<TView*>& TPreparedPages::BasePageObjects() const {
    static const std::vector<TView*> None;
    return FBases.empty() ? None : FBases.back().Objects;
}

void TPreparedPages::AppendChangedPage(std::vector<TObjectChange> changes) {
    FPages.push_back({nullptr, FBases.empty() ? 0 : FBases.size() - 1, std::move(changes)});
}

void TPreparedPages::FillTotalPages(int total) {
    for (TBasePage& base : FBases) {
        // Pending indexes name memos, hence the cast; the list is cleared so that a later call
        // leaves the filled text as it is.
        for (const int index : base.Pending)
            for (QString& line : static_cast<TCustomMemoView*>(base.Objects[index])->Memo)
                line = report::FillTotalPages(line, total);
        base.Pending.clear();
    }
    for (TPageEntry& page : FPages)
        for (TObjectChange& change : page.Changes) {
            if (!change.TotalPagesPending)
                continue;
            QStringList* text = &change.Text;
            // A whole object has its own text filled; a text-only change fills its stored lines.
            if (change.Object)
                text = &static_cast<TCustomMemoView&>(*change.Object).Memo;
            for (QString& line : *text)
                line = report::FillTotalPages(line, total);
            change.TotalPagesPending = false;
        }
}

std::unique_ptr<TPreparedPage> TPreparedPages::Page(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    const TPageEntry& entry = FPages[static_cast<std::size_t>(index)];
    if (!entry.Whole && entry.Base >= FBases.size())
        return nullptr; // a changed page without a base: never appended so
    const TBasePage* base = entry.Whole ? nullptr : &FBases[entry.Base];
    const TReportPage& source = entry.Whole ? *entry.Whole : *base->Page;
    std::vector<TView*> objects;
    std::vector<int> parents;
    if (entry.Whole)
        FlattenTree(*entry.Whole, objects, parents);
    const std::vector<TView*>& from = entry.Whole ? objects : base->Objects;
    const std::vector<int>& parentOf = entry.Whole ? parents : base->Parents;

    // Changes are walked alongside k, so they must be sorted by index; each is used when its index
    // comes up.
    auto change = entry.Changes.begin();
    std::vector<TView*> built(from.size(), nullptr);
    auto root = source.CloneWithoutChildren();
    built[0] = root.get();
    for (std::size_t k = 1; k < from.size(); ++k) {
        const TView* object = from[k];
        const QStringList* text = nullptr;
        if (change != entry.Changes.end() && change->Index == static_cast<int>(k)) {
            if (change->Object)
                object = change->Object.get();
            else
                text = &change->Text;
            ++change;
        }
        // Depth-first order puts every parent before its children, so the parent's copy is already
        // built by now.
        TView* parent = built[static_cast<std::size_t>(parentOf[k])];
        auto copy = object->CloneWithoutChildren();
        // A text-only change copies the base object and swaps in the new lines.
        if (text)
            static_cast<TCustomMemoView&>(*copy).Memo = *text;
        built[k] = parent->AddChild(std::move(copy));
    }
    return std::unique_ptr<TPreparedPage>(static_cast<TPreparedPage*>(root.release()));
}

} // namespace report
