#include "problems/ProblemSet.h"

#include "problems/Answers.h"
#include "problems/NumberText.h"
#include "problems/ProblemDrawer.h"

#include <algorithm>
#include <stdexcept>

namespace {

TDrawResult Failure(TGenerateError error, std::string message) {
    TDrawResult result;
    result.Error = error;
    result.Message = std::move(message);
    return result;
}

TDrawResult NotAnInteger(const std::string& text) {
    return Failure(TGenerateError::geNotAnInteger, "'" + text + "' is not a valid integer value.");
}

// The range and count of the request, or the first refusal.
struct TCheckedRequest {
    std::int32_t Start = 0, End = 0, Count = 0;
};

std::optional<TDrawResult> Refusal(const TProblemRequest& request, TCheckedRequest& checked) {
    if (request.StartText.empty())
        return Failure(TGenerateError::geEmptyStart, "开始数字不能为空！");
    if (request.EndText.empty())
        return Failure(TGenerateError::geEmptyEnd, "结束数字不能为空！");
    const auto start = ParseWholeNumber(request.StartText);
    if (!start)
        return NotAnInteger(request.StartText);
    const auto end = ParseWholeNumber(request.EndText);
    if (!end)
        return NotAnInteger(request.EndText);
    if (*start >= *end)
        return Failure(TGenerateError::geStartNotBelowEnd, "开始数字不能大于或等于结束数字！");
    const auto count = ParseWholeNumber(request.CountText);
    if (!count)
        return NotAnInteger(request.CountText);
    if (*count > MaxProblemCount)
        return Failure(TGenerateError::geTooManyProblems, "生成算式个数不能超过100000！");
    checked = {*start, *end, *count};
    return std::nullopt;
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

// Draws the problems into `set`; the refusal of the conditions, a stop
// asked for by `stopped`, or nothing.
std::optional<TDrawResult> DrawInto(TProblemSet& set, int count, TRandomSource& random,
                                    std::string_view separator,
                                    const std::function<bool()>& stopped) {
    TProblemDrawer drawer(set.Settings, set.Conditions, separator);
    if (std::string refusal = drawer.Prepare(count, random); !refusal.empty())
        return Failure(TGenerateError::geConditions, std::move(refusal));
    set.DistinctCount = drawer.AdmissibleCount();
    set.Problems.reserve(static_cast<std::size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        if (stopped && stopped())
            return Failure(TGenerateError::geStopped, "stopped");
        Problem problem = drawer.Draw(random);
        TDrawnProblem drawn;
        if (set.Answers)
            drawn.Answer = AnswerText(problem.form, separator);
        drawn.FactKey = FactKey(problem.text, separator);
        drawn.Text = std::move(problem.text);
        drawn.Form = problem.form;
        set.Problems.push_back(std::move(drawn));
    }
    return std::nullopt;
}

} // namespace

TDrawResult DrawProblemSet(const TProblemRequest& request, TRandomSource& random,
                           std::string_view decimalSeparator) {
    TCheckedRequest checked;
    if (std::optional<TDrawResult> refusal = Refusal(request, checked))
        return std::move(*refusal);
    TDrawResult result;
    TProblemSet& set = result.Set;
    set.Settings = SettingsOf(request, checked);
    set.Conditions = request.Conditions;
    set.TopStudent = request.TopStudent;
    set.Answers = request.Answers && HasAnswer(request.Type);
    set.Seed = request.Seed;
    try {
        if (std::optional<TDrawResult> refusal =
                DrawInto(set, checked.Count, random, decimalSeparator, request.Stopped))
            return std::move(*refusal);
    } catch (const std::invalid_argument& error) {
        return Failure(TGenerateError::geGeneratorFailed, error.what());
    } catch (const TDrawRefused& refused) {
        return Failure(TGenerateError::geConditions, refused.what());
    }
    return result;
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
