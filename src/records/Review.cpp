/*
 * Turns a pupil's due mistakes-book entries into problems. ReviewProblems draws them under the
 * settings of one requested sheet and caps them at a share of its count. ReviewSheetSets builds
 * sheets of review alone, one problem set per kind, with settings that SettingsOfProblems derives
 * from the problems themselves.
 */
#include "records/Review.h"

#include "problems/FactProblems.h"

#include <algorithm>
#include <map>

namespace records {

std::vector<TDrawnProblem> ReviewProblems(std::span<const TBookEntry> due,
                                          const TProblemRequest& request, int percent,
                                          std::string_view decimalSeparator) {
    const base::TExpected<TRequestedSettings> asked = RequestedSettings(request);
    if (!asked)
        return {};
    // The share is rounded down: a count of 20 at 25 percent allows 5, a count of 7 allows 175 /
    // 100 = 1, and a negative count allows none.
    const auto most = static_cast<std::size_t>(std::max(0, asked->Count) * percent / 100);
    std::vector<TDrawnProblem> review;
    for (const TBookEntry& entry : due) {
        if (review.size() >= most)
            break;
        // key holds the UTF-8 bytes that the string_view points into, so it must live until
        // ProblemOfFact returns.
        const QByteArray key = entry.FactKey.toUtf8();
        std::optional<TDrawnProblem> problem =
            ProblemOfFact(std::string_view(key.constData(), static_cast<std::size_t>(key.size())),
                          asked->Settings, request.Conditions, decimalSeparator);
        // Facts the sheet cannot draw are passed over without using up the cap, so later due facts
        // may still fill it.
        if (problem)
            review.push_back(std::move(*problem));
    }
    return review;
}

namespace {

// The settings a set of these problems could have been drawn with.
GenerationSettings SettingsOfProblems(ProblemType type, const std::vector<TDrawnProblem>& drawn) {
    GenerationSettings settings;
    settings.problemType = type;
    std::int64_t low = 0;
    std::int64_t high = 1;
    int places = 0;
    bool first = true;
    for (const TDrawnProblem& problem : drawn)
        for (int i = 0; i < problem.Form.operandCount; ++i) {
            const ExactDecimal& number = problem.Form.operands[static_cast<std::size_t>(i)];
            // The first operand sets both bounds; with no operands at all they stay 0 and 1.
            low = first ? number.whole : std::min(low, number.whole);
            high = first ? number.whole : std::max(high, number.whole);
            places = std::max(places, number.places);
            first = false;
        }
    settings.rangeFrom = static_cast<std::int32_t>(low);
    // Keeps the range at least one wide: operands that are all 7 give a range from 7 to 8.
    settings.rangeTo = static_cast<std::int32_t>(std::max(high, low + 1));
    settings.decimalMode = places > 0 ? DecimalMode::UpTo : DecimalMode::None;
    settings.maxPlaces = std::max(places, 1);
    settings.fixedPlaces = settings.maxPlaces;
    return settings;
}

} // namespace

std::vector<TProblemSet> ReviewSheetSets(std::span<const TBookEntry> due,
                                         std::string_view decimalSeparator) {
    std::map<int, std::vector<TDrawnProblem>> byKind;
    for (const TBookEntry& entry : due) {
        // Kinds outside the problem types are left out before the cast.
        if (entry.Kind < 0 || entry.Kind >= ProblemTypeCount)
            continue;
        const QByteArray key = entry.FactKey.toUtf8();
        std::optional<TDrawnProblem> problem =
            ProblemOfFact(std::string_view(key.constData(), static_cast<std::size_t>(key.size())),
                          static_cast<ProblemType>(entry.Kind), decimalSeparator);
        if (problem) {
            // Marks the problem as a review item, which SheetOfSet stores as the item's review
            // flag.
            problem->Included = true;
            byKind[entry.Kind].push_back(std::move(*problem));
        }
    }
    std::vector<TProblemSet> sets;
    for (auto& [kind, problems] : byKind) {
        TProblemSet set;
        set.Settings = SettingsOfProblems(static_cast<ProblemType>(kind), problems);
        set.Problems = std::move(problems);
        sets.push_back(std::move(set));
    }
    return sets;
}

} // namespace records
