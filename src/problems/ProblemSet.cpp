/*
 * Turns a problem request into a problem set. CheckRequest parses and checks the range and count
 * texts, and SettingsOf builds the generation settings from them. DrawInto then prepares a
 * TProblemDrawer and draws each problem with its answer and fact key. After the draw,
 * PlaceIncluded writes the request's included problems over some drawn ones, matched by fact key.
 * RequestedSettings runs the same checks without drawing.
 */
#include "problems/ProblemSet.h"

#include "problems/Answers.h"
#include "problems/NumberText.h"
#include "problems/ProblemDrawer.h"

#include <algorithm>

namespace {

using base::TFailureCode;

base::TFailure Refused(std::string message) {
    return base::Failure(TFailureCode::fcInput, std::move(message));
}

base::TFailure NotAnInteger(const std::string& text) {
    return base::Failure(TFailureCode::fcNotANumber,
                         "'" + text + "' is not a valid integer value.");
}

// The range and count of the request, or the first refusal.
struct TCheckedRequest {
    std::int32_t Start = 0, End = 0, Count = 0;
};

// The checks run in this order and the first failure is returned: empty range texts, texts that do
// not parse, a start not below its end, then the count bound.
base::TExpected<TCheckedRequest> CheckRequest(const TProblemRequest& request) {
    if (request.StartText.empty())
        return Refused("开始数字不能为空！");
    if (request.EndText.empty())
        return Refused("结束数字不能为空！");
    const auto start = ParseWholeNumber(request.StartText);
    if (!start)
        return NotAnInteger(request.StartText);
    const auto end = ParseWholeNumber(request.EndText);
    if (!end)
        return NotAnInteger(request.EndText);
    // The start must be strictly below the end, so a range of 5 to 5 is refused.
    if (*start >= *end)
        return Refused("开始数字不能大于或等于结束数字！");
    const auto count = ParseWholeNumber(request.CountText);
    if (!count)
        return NotAnInteger(request.CountText);
    if (*count > MaxProblemCount)
        return Refused("生成算式个数不能超过100000！");
    return TCheckedRequest{*start, *end, *count};
}

GenerationSettings SettingsOf(const TProblemRequest& request, const TCheckedRequest& checked) {
    GenerationSettings settings;
    settings.problemType = request.Type;
    settings.rangeFrom = checked.Start;
    settings.rangeTo = checked.End;
    settings.decimalMode = request.Decimals;
    settings.fixedPlaces = request.FixedPlaces;
    settings.maxPlaces = request.MaxPlaces;
    return settings;
}

// Draws the problems into `set`: nothing, or the refusal of the settings
// or the conditions, or the stop asked for by `stopped`.
base::TExpected<void> DrawInto(TProblemSet& set, int count, TRandomSource& random,
                               std::string_view separator, const std::function<bool()>& stopped) {
    TProblemDrawer drawer(set.Settings, set.Conditions, separator);
    // On a refusal no problem is drawn and the failure goes up unchanged.
    if (base::TExpected<void> prepared = drawer.Prepare(count, random); !prepared)
        return prepared;
    // This is -1 when Prepare did not count the admissible problems.
    set.DistinctCount = drawer.AdmissibleCount();
    // A negative count reserves nothing, and the loop below draws no problem.
    set.Problems.reserve(static_cast<std::size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        // The stop is checked before each problem; DrawProblemSet then returns only the failure,
        // not the problems drawn so far.
        if (stopped && stopped())
            return base::Failure(TFailureCode::fcStopped, "stopped");
        base::TExpected<Problem> problem = drawer.Draw(random);
        if (!problem)
            return problem.Error();
        TDrawnProblem drawn;
        if (set.Answers)
            drawn.Answer = AnswerText(problem->form, separator);
        // The key is made before the next line moves the text out of the problem.
        drawn.FactKey = FactKey(problem->text, separator);
        drawn.Text = std::move(problem->text);
        drawn.Form = problem->form;
        set.Problems.push_back(std::move(drawn));
    }
    return {};
}

// The positions of the included problems: first those of drawn problems
// that are one of them, then drawn at random among the others.
std::vector<std::size_t> IncludedPositions(const std::vector<TDrawnProblem>& drawn,
                                           const std::vector<TDrawnProblem>& included,
                                           TRandomSource& random) {
    std::vector<std::size_t> positions;
    std::vector<std::size_t> others;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // A drawn problem whose key matches an included one keeps its position for an included
        // problem, up to included.size() such positions. With 2 included and 3 matches, the third
        // match joins the others.
        const bool repeated = std::any_of(included.begin(), included.end(), [&](const auto& p) {
            return p.FactKey == drawn[i].FactKey;
        });
        (repeated && positions.size() < included.size() ? positions : others).push_back(i);
    }
    // The remaining positions are picked at random among the others without repeats. The loop
    // stops early only when no other position is left.
    while (positions.size() < included.size() && !others.empty()) {
        random.Reseed();
        const auto at =
            static_cast<std::size_t>(random.RandomBelow(static_cast<std::int32_t>(others.size())));
        positions.push_back(others[at]);
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return positions;
}

// Puts the request's included problems in place of drawn ones, after the
// draw, with their answers when the set has answers.
void PlaceIncluded(TProblemSet& set, std::vector<TDrawnProblem> included, TRandomSource& random,
                   std::string_view separator) {
    // Extra included problems are cut, so each drawn slot takes at most one. This also means the
    // positions always cover every included problem.
    if (included.size() > set.Problems.size())
        included.resize(set.Problems.size());
    const std::vector<std::size_t> positions = IncludedPositions(set.Problems, included, random);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        TDrawnProblem& problem = set.Problems[positions[i]];
        // The i-th position gets the i-th included problem, in the order of the included list.
        problem = std::move(included[i]);
        problem.Included = true;
        // The answer is made again from the included problem's form with this set's separator, or
        // cleared when the set has no answers.
        problem.Answer = set.Answers ? AnswerText(problem.Form, separator) : std::string();
    }
}

} // namespace

TDrawResult DrawProblemSet(const TProblemRequest& request, TRandomSource& random,
                           std::string_view decimalSeparator) {
    const base::TExpected<TCheckedRequest> checked = CheckRequest(request);
    if (!checked)
        return checked.Error();
    TProblemSet set;
    set.Settings = SettingsOf(request, *checked);
    set.Conditions = request.Conditions;
    set.TopStudent = request.TopStudent;
    // A set has answers only when they are asked for and the kind has an answer.
    set.Answers = request.Answers && HasAnswer(request.Type);
    set.Seed = request.Seed;
    set.DecimalSeparator = std::string(decimalSeparator);
    if (base::TExpected<void> drawn =
            DrawInto(set, checked->Count, random, decimalSeparator, request.Stopped);
        !drawn)
        return drawn.Error();
    // Included problems are placed only after every problem is drawn, so they do not change the
    // draw itself.
    if (!request.Included.empty())
        PlaceIncluded(set, request.Included, random, decimalSeparator);
    return set;
}

base::TExpected<TRequestedSettings> RequestedSettings(const TProblemRequest& request) {
    const base::TExpected<TCheckedRequest> checked = CheckRequest(request);
    if (!checked)
        return checked.Error();
    return TRequestedSettings{SettingsOf(request, *checked), checked->Count};
}

std::string FactKey(std::string_view text, std::string_view decimalSeparator) {
    std::string key;
    key.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // The box becomes one □ and spaces are dropped. A separator other than "." becomes ".".
        // With separator ",", the text "3,5 + (          ) = 7" gives the key "3.5+□=7".
        if (text.substr(i).starts_with(BoxText)) {
            key += "\xE2\x96\xA1"; // U+25A1, the box
            i += BoxText.size();
        } else if (text[i] == ' ') {
            ++i;
        } else if (!decimalSeparator.empty() && decimalSeparator != "." &&
                   text.substr(i).starts_with(decimalSeparator)) {
            key += '.';
            i += decimalSeparator.size();
        } else {
            key += text[i++];
        }
    }
    return key;
}
