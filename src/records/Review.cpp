#include "records/Review.h"

#include "problems/FactProblems.h"

namespace records {

std::vector<TDrawnProblem> ReviewProblems(std::span<const TBookEntry> due,
                                          const TProblemRequest& request, int percent,
                                          std::string_view decimalSeparator) {
    const base::TExpected<TRequestedSettings> asked = RequestedSettings(request);
    if (!asked)
        return {};
    const auto most = static_cast<std::size_t>(std::max(0, asked->Count) * percent / 100);
    std::vector<TDrawnProblem> review;
    for (const TBookEntry& entry : due) {
        if (review.size() >= most)
            break;
        const QByteArray key = entry.FactKey.toUtf8();
        std::optional<TDrawnProblem> problem =
            ProblemOfFact(std::string_view(key.constData(), static_cast<std::size_t>(key.size())),
                          asked->Settings, request.Conditions, decimalSeparator);
        if (problem)
            review.push_back(std::move(*problem));
    }
    return review;
}

} // namespace records
