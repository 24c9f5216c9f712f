/*
 * Keeps the facts a pupil has missed, keyed by fact key, and moves each one along the review
 * schedule as marks are applied in day order. A miss puts a fact back at step 0. A right answer
 * moves a fact one step on, and a right answer at the last step removes it. Entries and Due read
 * the map without changing it, sorted by due day.
 */
#include "records/MistakesBook.h"

#include <algorithm>

namespace records {

// A right mark for a fact that is not in the book changes nothing. For example, a right mark at
// step 1 on day D moves the fact to step 2, due on D + 3.
void TMistakesBook::Apply(const TFactMark& mark) {
    const auto found = FEntries.find(mark.FactKey);
    if (mark.Right) {
        // Right, due or not: one step up, or learnt after the last.
        if (found == FEntries.end())
            return;
        TBookEntry& entry = found->second;
        if (entry.Step == LastReviewStep) {
            FEntries.erase(found);
            return;
        }
        ++entry.Step;
        entry.Due = mark.Day.addDays(ReviewIntervalDays[static_cast<std::size_t>(entry.Step)]);
        return;
    }
    // operator[] adds the fact when it is missing. A miss always resets the step and makes the
    // fact due on the mark's own day, since the interval at step 0 is 0. The printed form is
    // replaced by the latest one.
    TBookEntry& entry = FEntries[mark.FactKey];
    entry.FactKey = mark.FactKey;
    entry.Step = 0;
    entry.Due = mark.Day.addDays(ReviewIntervalDays[0]);
    ++entry.Misses;
    entry.Kind = mark.Kind;
    entry.Problem = mark.Problem;
    entry.Answer = mark.Answer;
}

// Because the map is ordered by key, the stable sort leaves entries with the same due day in
// fact-key order.
std::vector<TBookEntry> TMistakesBook::Entries() const {
    std::vector<TBookEntry> entries;
    entries.reserve(FEntries.size());
    for (const auto& [key, entry] : FEntries)
        entries.push_back(entry);
    // Stable: entries due on one day stay in the order of their facts.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TBookEntry& a, const TBookEntry& b) { return a.Due < b.Due; });
    return entries;
}

// The list is sorted by due day, so the first entry after today begins a tail of entries that are
// all later, and cutting there keeps exactly the due ones.
std::vector<TBookEntry> TMistakesBook::Due(const QDate& today) const {
    std::vector<TBookEntry> due = Entries();
    due.erase(std::find_if(due.begin(), due.end(),
                           [&](const TBookEntry& entry) { return entry.Due > today; }),
              due.end());
    return due;
}

} // namespace records
