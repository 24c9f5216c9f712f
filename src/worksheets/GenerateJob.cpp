/*
 * Turns a request into a drawn problem set, then writes that set into the shared worksheet
 * reports: the problem list and page count, the numbered answer key, the teacher's copy with
 * answers in red, and the Next chain that decides which reports print together. RunGenerateJob
 * draws first and binds only on success, so a failed draw leaves every report as it was. Within
 * BindProblemSet the layout is set before the capacity is read, the sheet options are applied
 * after, and ChainPages runs last, once every pointer of the binding is known.
 */
#include "worksheets/GenerateJob.h"

#include "problems/Answers.h"
#include "report/MemoView.h"
#include "worksheets/ObjectNames.h"

#include <algorithm>
#include <stdexcept>

namespace worksheets {

namespace {

QString FromUtf8(const std::string& text) {
    // The length is passed explicitly, so every byte of the string is converted, including any NUL
    // inside it.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The answer key's lines: "12. 4 × 55 = 220", or the box filled.
QStringList AnswerLines(const TProblemSet& set) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(set.Problems.size()));
    // The pre-increment numbers the lines from 1 in the set's order, so the key's numbers match
    // the problems on the sheet.
    int number = 0;
    for (const TDrawnProblem& drawn : set.Problems)
        lines << QStringLiteral("%1. ").arg(++number) +
                     FromUtf8(AnsweredText(Problem{drawn.Text, drawn.Form}, drawn.Answer));
    return lines;
}

void SetMemoText(report::TReport& sheet, const char* name, const QString& text) {
    // The dynamic_cast yields null when the template has no object of that name or it is not a
    // memo; the text is then silently skipped.
    if (auto* memo = dynamic_cast<report::TCustomMemoView*>(sheet.FindObject(QLatin1String(name))))
        memo->SetText(text);
}

// The answer of a drawn problem: as drawn with answers, or worked out from
// its form.
QString AnswerOf(const TDrawnProblem& drawn, const std::string& decimalSeparator) {
    // A set drawn with answers already carries them; otherwise the answer is worked out from the
    // form with the set's own decimal separator.
    if (!drawn.Answer.empty())
        return FromUtf8(drawn.Answer);
    try {
        return FromUtf8(AnswerText(drawn.Form, decimalSeparator));
    } catch (const std::invalid_argument&) {
        return {}; // a problem without an answer (never drawn for a sheet)
    }
}

// The teacher's copy of the set's worksheet: the sheet's options, the
// heading 教师用卷, and each problem with its answer in red.
report::TReport& BindTeacherCopy(TWorksheets& sheets, const TProblemSet& set,
                                 const TWorksheetChoice& choice, const TSheetOptions& options) {
    report::TReport& copy = sheets.TeacherCopy(choice.Kind);
    const auto count = static_cast<long long>(set.Problems.size());
    const int capacity = sheets.Capacity(choice.Kind);
    // The same options, capacity and count as the worksheet, so the copy shows the same heading,
    // date, code and numbering.
    ApplySheetOptions(copy, options, capacity, count);
    SetMemoText(copy, HeadingName, QString::fromUtf16(TeacherCopyHeading));
    SetMemoText(copy, TitleName, choice.Title);
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(set.Problems.size()));
    for (const TDrawnProblem& drawn : set.Problems)
        lines << TeacherCopyText(FromUtf8(drawn.Text), AnswerOf(drawn, set.DecimalSeparator));
    // The copy's data is replaced outright, and its range end is set to the same page count as the
    // worksheet.
    sheets.TeacherData.Fields = std::move(lines);
    sheets.TeacherData.RangeEndCount = PageCount(count, capacity);
    return copy;
}

// Chains the pages bound after the worksheet when they are placed after
// it: its answer key, then the teacher's copy; every other chain is undone.
void ChainPages(TWorksheets& sheets, const TBinding& binding, TAnswerPlacement placement) {
    // Every kind's worksheet and teacher's copy, and the answer sheet of every column count from 1
    // to MaxAnswerColumns, are unchained first, so a chain left by an earlier binding of another
    // kind cannot print stale pages.
    for (int kind = 0; kind < WorksheetKindCount; ++kind) {
        sheets.Worksheet(static_cast<TWorksheetKind>(kind)).Next = nullptr;
        sheets.TeacherCopy(static_cast<TWorksheetKind>(kind)).Next = nullptr;
    }
    for (int columns = 1; columns <= MaxAnswerColumns; ++columns)
        sheets.AnswerSheet(columns).Next = nullptr;
    if (placement != TAnswerPlacement::apAfterWorksheet)
        return;
    report::TReport* last = &sheets.Worksheet(binding.Worksheet);
    // The chain is worksheet, then answer key, then teacher's copy; a null entry is skipped, so
    // without a key the copy follows the worksheet directly.
    for (report::TReport* next : {binding.AnswerSheet, binding.TeacherCopy})
        if (next) {
            last->Next = next;
            last = next;
        }
}

} // namespace

QString TeacherCopyText(const QString& problem, const QString& answer) {
    const QString red = QStringLiteral("<font color=\"%1\">%2</font>")
                            .arg(QLatin1String(TeacherAnswerColor), answer.toHtmlEscaped());
    QString text = problem.toHtmlEscaped();
    const QString box = QString::fromUtf8(BoxText.data(), static_cast<qsizetype>(BoxText.size()));
    // Only the first occurrence of the box is replaced.
    const qsizetype at = text.indexOf(box);
    // Without a box the red answer is appended after a space, as in "3 + 4 = 7".
    if (at < 0)
        return text + QLatin1Char(' ') + red;
    // The answer between blanks about as wide as the box's, so that the
    // rest of the problem stays nearly where the sheet has it (a digit is
    // about two blanks wide).
    const qsizetype blanks = std::max<qsizetype>(1, (box.size() - 2 - 2 * answer.size()) / 2);
    const QString pad(blanks, QLatin1Char(' '));
    return text.replace(at, box.size(), QLatin1Char('(') + pad + red + pad + QLatin1Char(')'));
}

TDrawResult DrawRequestedSet(const TGenerateRequest& request, TRandomSource& random,
                             const QString& decimalSeparator) {
    // toStdString converts to UTF-8 for the problems layer.
    return DrawProblemSet(request, random, decimalSeparator.toStdString());
}

TBinding BindProblemSet(TWorksheets& sheets, const TProblemSet& set, TAnswerPlacement placement,
                        const TSheetOptions& options) {
    const TWorksheetChoice choice = ChooseWorksheet(set.Settings.problemType, set.TopStudent);
    const auto count = static_cast<long long>(set.Problems.size());
    QStringList problems, answers;
    problems.reserve(static_cast<qsizetype>(set.Problems.size()));
    for (const TDrawnProblem& drawn : set.Problems) {
        problems << FromUtf8(drawn.Text);
        if (set.Answers)
            answers << FromUtf8(drawn.Answer);
    }
    // The number width is 0 when numbers are off, so the layout leaves no room for them.
    sheets.SetLayout(choice.Kind, SheetLayout(choice.Kind, options.PrintSize, problems,
                                              options.Numbers ? ProblemNumberWidth(count) : 0));
    report::TReport& sheet = sheets.Worksheet(choice.Kind);
    TBinding binding;
    binding.Worksheet = choice.Kind;
    // Capacity is read only after SetLayout, so it reflects the layout for this print size.
    binding.Capacity = sheets.Capacity(choice.Kind);
    ApplySheetOptions(sheet, options, binding.Capacity, count);
    SetMemoText(sheet, TitleName, choice.Title);
    binding.PageCount = PageCount(count, binding.Capacity);
    sheets.srdtst1.RangeEndCount = binding.PageCount;
    sheets.srdtst1.Fields = std::move(problems);
    // Without answers the list is empty, so answers from an earlier set are cleared.
    sheets.Answers = std::move(answers);
    if (set.Answers) {
        binding.AnswerSheet = &sheets.SetAnswerLines(AnswerLines(set), choice.Title);
        // The key's page count comes from the data that SetAnswerLines has just filled.
        binding.AnswerPageCount = sheets.daanData.RangeEndCount;
        ApplySheetCode(*binding.AnswerSheet, options);
    }
    // The copy is bound only for kinds with answers, even when the option is set.
    if (options.TeacherCopy && HasAnswer(set.Settings.problemType))
        binding.TeacherCopy = &BindTeacherCopy(sheets, set, choice, options);
    ChainPages(sheets, binding, placement);
    return binding;
}

TGenerateResult RunGenerateJob(TWorksheets& sheets, const TGenerateRequest& request,
                               TRandomSource& random, const QString& decimalSeparator) {
    const TDrawResult drawn = DrawRequestedSet(request, random, decimalSeparator);
    // Returning before the bind step keeps a failed request from touching the worksheets.
    if (!drawn)
        return drawn.Error();
    return BindProblemSet(sheets, *drawn, TAnswerPlacement::apAfterWorksheet, request.Sheet);
}

} // namespace worksheets
