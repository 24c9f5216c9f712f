#include "worksheets/GenerateJob.h"

#include "problems/Answers.h"
#include "problems/Generators.h"
#include "problems/NumberText.h"
#include "problems/ProblemDrawer.h"
#include "report/MemoView.h"
#include "worksheets/ObjectNames.h"

#include <optional>
#include <stdexcept>

namespace worksheets {

namespace {

TGenerateResult Failure(TGenerateError error, const QString& message) {
    TGenerateResult result;
    result.Error = error;
    result.Message = message;
    return result;
}

std::optional<std::int32_t> WholeNumber(const QString& text) {
    return ParseWholeNumber(text.toStdString());
}

TGenerateResult NotAnInteger(const QString& text) {
    return Failure(TGenerateError::geNotAnInteger,
                   QStringLiteral("'%1' is not a valid integer value.").arg(text));
}

} // namespace

TGenerateResult RunGenerateJob(TWorksheets& sheets, const TGenerateRequest& request,
                               TRandomSource& random, const QString& decimalSeparator) {
    if (request.StartText.isEmpty())
        return Failure(TGenerateError::geEmptyStart, QStringLiteral("开始数字不能为空！"));
    if (request.EndText.isEmpty())
        return Failure(TGenerateError::geEmptyEnd, QStringLiteral("结束数字不能为空！"));
    const auto start = WholeNumber(request.StartText);
    if (!start)
        return NotAnInteger(request.StartText);
    const auto end = WholeNumber(request.EndText);
    if (!end)
        return NotAnInteger(request.EndText);
    if (*start >= *end)
        return Failure(TGenerateError::geStartNotBelowEnd,
                       QStringLiteral("开始数字不能大于或等于结束数字！"));
    const auto count = WholeNumber(request.CountText);
    if (!count)
        return NotAnInteger(request.CountText);
    if (*count > MaxProblemCount)
        return Failure(TGenerateError::geTooManyProblems,
                       QStringLiteral("生成算式个数不能超过100000！"));

    const TWorksheetChoice choice = ChooseWorksheet(request.Type, request.TopStudent);
    GenerationSettings settings;
    settings.problemType = request.Type;
    settings.rangeFrom = *start;
    settings.rangeTo = *end;
    settings.decimalMode = request.Decimals;
    settings.fixedPlaces = request.FixedPlaces;
    settings.maxPlaces = request.MaxPlaces;
    const std::string separator = decimalSeparator.toStdString();

    const bool answers = request.Answers && HasAnswer(request.Type);
    QStringList problems, answerTexts, answerLines;
    problems.reserve(std::max(0, *count));
    if (answers) {
        answerTexts.reserve(problems.capacity());
        answerLines.reserve(problems.capacity());
    }
    try {
        TProblemDrawer drawer(settings, request.Conditions, separator);
        if (const std::string refusal = drawer.Prepare(*count, random); !refusal.empty())
            return Failure(TGenerateError::geConditions, QString::fromStdString(refusal));
        for (std::int32_t i = 0; i < *count; ++i) {
            if (request.Stopped && request.Stopped())
                return Failure(TGenerateError::geStopped, QStringLiteral("stopped"));
            const Problem problem = drawer.Draw(random);
            if (!answers) {
                problems << QString::fromStdString(problem.text);
                continue;
            }
            const std::string answer = AnswerText(problem.form, separator);
            problems << QString::fromStdString(problem.text);
            answerTexts << QString::fromStdString(answer);
            answerLines << QStringLiteral("%1. ").arg(i + 1) +
                               QString::fromStdString(AnsweredText(problem, answer));
        }
    } catch (const std::invalid_argument& error) {
        return Failure(TGenerateError::geGeneratorFailed, QString::fromUtf8(error.what()));
    } catch (const TDrawRefused& refused) {
        return Failure(TGenerateError::geConditions, QString::fromUtf8(refused.what()));
    }

    // Everything is drawn: only now does the visible state change.
    report::TReport& sheet = sheets.Worksheet(choice.Kind);
    if (auto* title =
            dynamic_cast<report::TCustomMemoView*>(sheet.FindObject(QLatin1String(TitleName))))
        title->SetText(choice.Title);
    TGenerateResult result;
    result.Worksheet = choice.Kind;
    result.PageCount = PageCount(*count, choice.Capacity);
    sheets.srdtst1.RangeEndCount = result.PageCount;
    sheets.srdtst1.Fields = std::move(problems);
    for (int kind = 0; kind < WorksheetKindCount; ++kind)
        sheets.Worksheet(static_cast<TWorksheetKind>(kind)).Next = nullptr;
    sheets.Answers = std::move(answerTexts);
    if (answers) {
        sheet.Next = &sheets.SetAnswerLines(std::move(answerLines), choice.Title);
        result.AnswerPageCount = sheets.daanData.RangeEndCount;
    }
    return result;
}

} // namespace worksheets
