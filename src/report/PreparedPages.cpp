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
    FObjects.clear();
    FParents.clear();
    FFirstPending.clear();
    FFirst.reset();
}

void TPreparedPages::SetFirstPage(std::unique_ptr<TPreparedPage> page, std::vector<int> pending) {
    Clear();
    FFirst = std::move(page);
    FFirstPending = std::move(pending);
    FlattenTree(*FFirst, FObjects, FParents);
    FPages.emplace_back();
}

void TPreparedPages::AppendPage(std::vector<TObjectChange> changes) {
    FPages.push_back(std::move(changes));
}

void TPreparedPages::FillTotalPages() {
    const int total = Count();
    for (int index : FFirstPending)
        for (QString& line : static_cast<TCustomMemoView*>(FObjects[index])->Memo)
            line = report::FillTotalPages(line, total);
    FFirstPending.clear();
    for (auto& page : FPages)
        for (TObjectChange& change : page) {
            if (!change.TotalPagesPending)
                continue;
            QStringList* text = &change.Text;
            if (change.Object)
                if (auto* memo = dynamic_cast<TCustomMemoView*>(change.Object.get()))
                    text = &memo->Memo;
            for (QString& line : *text)
                line = report::FillTotalPages(line, total);
            change.TotalPagesPending = false;
        }
}

std::unique_ptr<TPreparedPage> TPreparedPages::Page(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    const auto& changes = FPages[static_cast<std::size_t>(index)];
    auto change = changes.begin();
    std::vector<TView*> built(FObjects.size(), nullptr);
    auto root = FFirst->CloneWithoutChildren();
    built[0] = root.get();
    for (std::size_t k = 1; k < FObjects.size(); ++k) {
        const TView* source = FObjects[k];
        const QStringList* text = nullptr;
        if (change != changes.end() && change->Index == static_cast<int>(k)) {
            if (change->Object)
                source = change->Object.get();
            else
                text = &change->Text;
            ++change;
        }
        TView* parent = built[static_cast<std::size_t>(FParents[k])];
        if (!parent || !source->Visible)
            continue; // an invisible object hides its children too
        auto copy = source->CloneWithoutChildren();
        if (text)
            static_cast<TCustomMemoView&>(*copy).Memo = *text;
        built[k] = parent->AddChild(std::move(copy));
    }
    return std::unique_ptr<TPreparedPage>(static_cast<TPreparedPage*>(root.release()));
}

} // namespace report
