#include "report/Report.h"

#include "report/Expressions.h"
#include "report/MemoView.h"

#include <algorithm>
#include <optional>

namespace report {

namespace {

// What preparation does to the copy of an object beyond copying it: memo
// expressions, horizontal centring and a font shrunk to fit the text.
bool NeedsPreparing(const TView& object) {
    const auto* memo = dynamic_cast<const TCustomMemoView*>(&object);
    if (!memo)
        return false;
    if (memo->CenterHorizontally)
        return true;
    if (memo->MinFontSize > 0 && !memo->Memo.isEmpty() && !memo->TextFitsOnOneLine())
        return true;
    if (memo->AllowExpressions)
        for (const QString& line : memo->Memo)
            if (line.contains(QLatin1Char('[')))
                return true;
    return false;
}

// Evaluates the copy's expressions and centres it within `parentWidth`.
// Returns whether the text still waits for the number of pages.
bool PrepareCopy(TView& copy, double parentWidth, const TExpressionContext& context,
                 QStringList& errors) {
    auto* memo = dynamic_cast<TCustomMemoView*>(&copy);
    if (!memo)
        return false;
    bool pending = false;
    if (memo->AllowExpressions)
        for (QString& line : memo->Memo)
            line = EvaluateExpressions(line, context, pending, errors);
    // Decided here, on the page, so that every output shows the same size.
    memo->FitFontToText();
    if (memo->CenterHorizontally) {
        // A unit more than the text needs, so that a reader that rounds the
        // width (a Word document's twips) keeps the text on one line.
        if (memo->AutoWidth)
            memo->Width = memo->TextWidth() + 2 * memo->GapX + 1;
        memo->Left = (parentWidth - memo->Width) / 2;
    }
    return pending;
}

// What an object of a later page differs in from the first page's copy:
// nothing, its text alone, or the whole object. `copy` is the object as
// prepared for this page, or none when it needs no preparing.
std::optional<TPreparedPages::TObjectChange> ChangeFrom(const TView& firstCopy, const TView& object,
                                                        std::unique_ptr<TView> copy, bool pending) {
    const TView& prepared = copy ? *copy : object;
    if (prepared.SameFields(firstCopy, true))
        return std::nullopt;
    TPreparedPages::TObjectChange change;
    change.TotalPagesPending = pending;
    if (prepared.SameFields(firstCopy, false))
        change.Text = static_cast<const TCustomMemoView&>(prepared).Memo;
    else
        change.Object = copy ? std::move(copy) : object.CloneWithoutChildren();
    return change;
}

// The first page whole, in the template's shape: each prepared copy under
// the copy of its parent (`parents`, as FlattenTree gives them).
std::unique_ptr<TPreparedPage> AssembleFirstPage(const TReportPage& page,
                                                 const std::vector<int>& parents,
                                                 std::vector<std::unique_ptr<TView>>& copies) {
    std::vector<TView*> built(parents.size(), nullptr);
    auto root = page.CloneWithoutChildren();
    built[0] = root.get();
    for (std::size_t k = 1; k < parents.size(); ++k)
        built[k] = built[static_cast<std::size_t>(parents[k])]->AddChild(std::move(copies[k - 1]));
    return std::unique_ptr<TPreparedPage>(static_cast<TPreparedPage*>(root.release()));
}

} // namespace

TReport::TReport() = default;

void TReport::PrepareReport() {
    FPreparedPages.Clear();
    TExpressionContext context{0, Now ? Now() : QDateTime::currentDateTime(), Locale};
    TPreparedPages pages;
    PrepareInto(pages, context, Errors);
    pages.FillTotalPages(pages.Count());
    // Each report of the chain once: a report met again ends it.
    std::vector<const TReport*> done{this};
    for (TReport* next = Next; next && std::find(done.begin(), done.end(), next) == done.end();
         next = next->Next) {
        done.push_back(next);
        const int before = pages.Count();
        next->PrepareInto(pages, context, Errors);
        pages.FillTotalPages(pages.Count() - before);
    }
    FPreparedPages = std::move(pages);
}

void TReport::PrepareInto(TPreparedPages& pages, TExpressionContext& context, QStringList& errors) {
    const int records = DataSet ? std::max(0, DataSet->RangeEndCount) : 1;
    if (records == 0)
        return;

    std::vector<TView*> objects;
    std::vector<int> parents;
    FlattenTree(Page, objects, parents);
    const std::uint64_t shape = Page.ChildrenAdded();
    const auto parentWidth = [&](std::size_t k) {
        const int parent = parents[k];
        return parent == 0 ? Page.PrintableWidth()
                           : objects[static_cast<std::size_t>(parent)]->Width;
    };
    for (int record = 0; record < records; ++record) {
        if (DataSet)
            DataSet->RecNo = record;
        context.Page = record + 1;
        // The first page is kept whole; the others keep what differs from it.
        std::vector<std::unique_ptr<TView>> first;
        std::vector<int> firstPending;
        std::vector<TPreparedPages::TObjectChange> changes;
        const std::vector<TView*>& firstObjects = pages.BasePageObjects();
        for (std::size_t k = 1; k < objects.size(); ++k) {
            TView& object = *objects[k];
            if (OnBeforePrint)
                OnBeforePrint(object);
            if (Page.ChildrenAdded() != shape)
                throw TReportError("The before-print event must not add objects to the page");
            std::unique_ptr<TView> copy;
            bool pending = false;
            if (record == 0 || NeedsPreparing(object)) {
                copy = object.CloneWithoutChildren();
                pending = PrepareCopy(*copy, parentWidth(k), context, errors);
            }
            if (record == 0) {
                if (pending)
                    firstPending.push_back(static_cast<int>(k));
                first.push_back(std::move(copy));
                continue;
            }
            if (auto change = ChangeFrom(*firstObjects[k], object, std::move(copy), pending)) {
                change->Index = static_cast<int>(k);
                changes.push_back(std::move(*change));
            }
        }
        if (record == 0)
            pages.AppendBasePage(AssembleFirstPage(Page, parents, first), std::move(firstPending));
        else
            pages.AppendChangedPage(std::move(changes));
    }
}

} // namespace report
