#include "problems/FactProblems.h"

#include "problems/CandidateAdmission.h"
#include "problems/Generators.h"
#include "problems/Operand.h"
#include "problems/ProblemKinds.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {

// A "-" is a sign at the start of a key or after an operator or "=" (the
// last bytes of "×" and "÷" included), else the operator.
bool SignAt(std::string_view key, std::size_t at) {
    if (at == 0)
        return true;
    const char before = key[at - 1];
    return before == '+' || before == '-' || before == '=' || before == '\x97' || before == '\xB7';
}

// The numbers of a fact key in the order written.
std::vector<std::string_view> NumbersOf(std::string_view key) {
    std::vector<std::string_view> numbers;
    for (std::size_t i = 0; i < key.size();) {
        const bool digit = key[i] >= '0' && key[i] <= '9';
        if (!digit && !(key[i] == '-' && SignAt(key, i))) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < key.size() && ((key[end] >= '0' && key[end] <= '9') || key[end] == '.'))
            ++end;
        numbers.push_back(key.substr(i, end - i));
        i = end;
    }
    return numbers;
}

struct TFactProblem {
    Problem Made;
    std::array<Operand, 3> Operands; // a, b, c as ComposeProblem took them
    int Variant = 0;
};

// The kind's problem whose key is `factKey`: its numbers tried in every
// order as a, b, c with every variant.
std::optional<TFactProblem> Compose(std::string_view factKey, ProblemType type,
                                    std::string_view separator) {
    const std::vector<std::string_view> numbers = NumbersOf(factKey);
    if (numbers.empty() || numbers.size() != static_cast<std::size_t>(KindOf(type).Operands))
        return std::nullopt;
    std::vector<Operand> operands;
    for (const std::string_view number : numbers) {
        std::optional<Operand> operand = OperandOfKey(number, separator);
        if (!operand)
            return std::nullopt;
        operands.push_back(std::move(*operand));
    }
    std::vector<std::size_t> order(operands.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    do {
        TFactProblem found;
        for (std::size_t i = 0; i < order.size(); ++i)
            found.Operands[i] = operands[order[i]];
        for (found.Variant = 0; found.Variant <= (VariantFirst | VariantMultiplicative);
             ++found.Variant) {
            found.Made = ComposeProblem(type, found.Variant, found.Operands[0], found.Operands[1],
                                        found.Operands[2]);
            if (FactKey(found.Made.text, separator) == factKey)
                return found;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    return std::nullopt;
}

TDrawnProblem DrawnOf(Problem problem, std::string_view factKey) {
    TDrawnProblem drawn;
    drawn.Text = std::move(problem.text);
    drawn.Form = problem.form;
    drawn.FactKey = std::string(factKey);
    return drawn;
}

bool PlacesFit(const ExactDecimal& number, const GenerationSettings& settings, bool whole) {
    if (whole)
        return number.places == 0;
    if (settings.decimalMode == DecimalMode::Fixed)
        return number.places == settings.fixedPlaces;
    return number.places <= settings.maxPlaces;
}

// The range and decimals of the drawn operands: each whole part in the
// range, but the third of a chain of differences, which may be drawn from 0
// up to what is left.
bool OperandsFit(const TFactProblem& problem, const GenerationSettings& settings) {
    const TProblemKind& kind = KindOf(settings.problemType);
    const bool whole = settings.decimalMode == DecimalMode::None || !kind.Decimals;
    for (int i = 0; i < kind.Operands; ++i) {
        const ExactDecimal& number = problem.Operands[static_cast<std::size_t>(i)].exact;
        const bool inRange = number.whole >= settings.rangeFrom && number.whole <= settings.rangeTo;
        const bool leftOver = i == 2 && kind.Order == TOperandOrder::ooChainDifference &&
                              number.whole >= 0 &&
                              number.whole <= std::numeric_limits<std::int32_t>::max();
        if (!(inRange || leftOver) || !PlacesFit(number, settings, whole))
            return false;
    }
    return true;
}

// The kind's orders on the whole parts, as the generators draw them, and on
// the numbers as shown.
bool OrdersHold(const TFactProblem& problem, const TProblemKind& kind) {
    const auto& [a, b, c] = problem.Operands;
    const auto whole = [](const Operand& operand) {
        return static_cast<std::int32_t>(operand.exact.whole);
    };
    return WholeOrderHolds(kind, {whole(a), whole(b), whole(c), problem.Variant}) &&
           ShownOrderHolds(kind.Order, a, b, c);
}

} // namespace

std::optional<TDrawnProblem> ProblemOfFact(std::string_view factKey, ProblemType type,
                                           std::string_view decimalSeparator) {
    std::optional<TFactProblem> found = Compose(factKey, type, decimalSeparator);
    if (!found)
        return std::nullopt;
    return DrawnOf(std::move(found->Made), factKey);
}

std::optional<TDrawnProblem> ProblemOfFact(std::string_view factKey,
                                           const GenerationSettings& settings,
                                           const Difficulty& conditions,
                                           std::string_view decimalSeparator) {
    std::optional<TFactProblem> found = Compose(factKey, settings.problemType, decimalSeparator);
    if (!found || !OperandsFit(*found, settings) ||
        !OrdersHold(*found, KindOf(settings.problemType)) ||
        !MeetsDifficulty(found->Made.form, EffectiveDifficulty(settings, conditions)))
        return std::nullopt;
    return DrawnOf(std::move(found->Made), factKey);
}
