#include "worksheets/GenerateJob.h"

#include "problems/Answers.h"
#include "report/MemoView.h"
#include "worksheets/ObjectNames.h"

namespace worksheets {

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The answer key's lines: "12. 4 × 55 = 220", or the box filled.
QStringList AnswerLines(const TProblemSet& set) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(set.Problems.size()));
    int number = 0;
    for (const TDrawnProblem& drawn : set.Problems)
        lines << QStringLiteral("%1. ").arg(++number) +
                     FromUtf8(AnsweredText(Problem{drawn.Text, drawn.Form}, drawn.Answer));
    return lines;
}

} // namespace

TDrawResult DrawRequestedSet(const TGenerateRequest& request, TRandomSource& random,
                             const QString& decimalSeparator) {
    return DrawProblemSet(request, random, decimalSeparator.toStdString());
}

TBinding BindProblemSet(TWorksheets& sheets, const TProblemSet& set, TAnswerPlacement placement,
                        const TSheetOptions& options) {
    const TWorksheetChoice choice = ChooseWorksheet(set.Settings.problemType, set.TopStudent);
    report::TReport& sheet = sheets.Worksheet(choice.Kind);
    ApplySheetOptions(sheet, options, choice.Capacity, static_cast<long long>(set.Problems.size()));
    if (auto* title =
            dynamic_cast<report::TCustomMemoView*>(sheet.FindObject(QLatin1String(TitleName))))
        title->SetText(choice.Title);
    TBinding binding;
    binding.Worksheet = choice.Kind;
    binding.PageCount = PageCount(static_cast<long long>(set.Problems.size()), choice.Capacity);
    sheets.srdtst1.RangeEndCount = binding.PageCount;
    QStringList problems, answers;
    problems.reserve(static_cast<qsizetype>(set.Problems.size()));
    for (const TDrawnProblem& drawn : set.Problems) {
        problems << FromUtf8(drawn.Text);
        if (set.Answers)
            answers << FromUtf8(drawn.Answer);
    }
    sheets.srdtst1.Fields = std::move(problems);
    for (int kind = 0; kind < WorksheetKindCount; ++kind)
        sheets.Worksheet(static_cast<TWorksheetKind>(kind)).Next = nullptr;
    sheets.Answers = std::move(answers);
    if (set.Answers) {
        binding.AnswerSheet = &sheets.SetAnswerLines(AnswerLines(set), choice.Title);
        ApplySheetCode(*binding.AnswerSheet, options);
        binding.AnswerPageCount = sheets.daanData.RangeEndCount;
        if (placement == TAnswerPlacement::apAfterWorksheet)
            sheet.Next = binding.AnswerSheet;
    }
    return binding;
}

TGenerateResult RunGenerateJob(TWorksheets& sheets, const TGenerateRequest& request,
                               TRandomSource& random, const QString& decimalSeparator) {
    const TDrawResult drawn = DrawRequestedSet(request, random, decimalSeparator);
    if (!drawn)
        return drawn.Error();
    return BindProblemSet(sheets, *drawn, TAnswerPlacement::apAfterWorksheet, request.Sheet);
}

} // namespace worksheets
