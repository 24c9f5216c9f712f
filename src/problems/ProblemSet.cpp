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
    if (base::TExpected<void> prepared = drawer.Prepare(count, random); !prepared)
        return prepared;
    set.DistinctCount = drawer.AdmissibleCount();
    set.Problems.reserve(static_cast<std::size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        if (stopped && stopped())
            return base::Failure(TFailureCode::fcStopped, "stopped");
        base::TExpected<Problem> problem = drawer.Draw(random);
        if (!problem)
            return problem.Error();
        TDrawnProblem drawn;
        if (set.Answers)
            drawn.Answer = AnswerText(problem->form, separator);
        drawn.FactKey = FactKey(problem->text, separator);
        drawn.Text = std::move(problem->text);
        drawn.Form = problem->form;
        set.Problems.push_back(std::move(drawn));
    }
    return {};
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
    set.Answers = request.Answers && HasAnswer(request.Type);
    set.Seed = request.Seed;
    set.DecimalSeparator = std::string(decimalSeparator);
    if (base::TExpected<void> drawn =
            DrawInto(set, checked->Count, random, decimalSeparator, request.Stopped);
        !drawn)
        return drawn.Error();
    return set;
}

std::string FactKey(std::string_view text, std::string_view decimalSeparator) {
    std::string key;
    key.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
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
