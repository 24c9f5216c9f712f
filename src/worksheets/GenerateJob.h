// The generate job that the window and the command line share: checks the
// range and count texts, picks worksheet, title and capacity, draws the
// problems, and only then writes the problem list, the page count and the
// title. A request that fails changes nothing.
#pragma once

#include "problems/GenerationSettings.h"
#include "problems/RandomSource.h"
#include "worksheets/Worksheets.h"

#include <QString>

#include <functional>

namespace worksheets {

// The most problems one run draws.
inline constexpr int MaxProblemCount = 100000;

enum class TGenerateError {
    geNone,
    geEmptyStart,       // "开始数字不能为空！"
    geEmptyEnd,         // "结束数字不能为空！"
    geNotAnInteger,     // "'x' is not a valid integer value."
    geStartNotBelowEnd, // "开始数字不能大于或等于结束数字！"
    geTooManyProblems,  // "生成算式个数不能超过100000！"
    geGeneratorFailed,  // the generator refused its settings
    geConditions,       // the difficulty conditions cannot be met; the message says why
    geStopped,          // the request's Stopped asked the draw to stop
};

// What the window's settings hold at the moment of the request.
struct TGenerateRequest {
    QString StartText; // range start
    QString EndText;   // range end
    QString CountText; // number of problems
    ProblemType Type = ProblemType::ptDecompose;
    bool TopStudent = false;
    DecimalMode Decimals = DecimalMode::None;
    int FixedPlaces = 2;
    int MaxPlaces = 2;
    bool Answers = false;  // append the answer key; no key for type 0
    Difficulty Conditions; // carrying, bound on results, division, no repeats
    // Asked before each problem is drawn; true stops the draw (geStopped),
    // which then changes nothing. Empty: the draw runs to its end.
    std::function<bool()> Stopped;
};

struct TGenerateResult {
    TGenerateError Error = TGenerateError::geNone;
    QString Message; // the text to show; empty on success
    // On success: the worksheet to prepare and show, and its page count.
    TWorksheetKind Worksheet = TWorksheetKind::wkFenjie;
    int PageCount = 0;
    int AnswerPageCount = 0; // pages of the answer key, prepared after them

    bool Ok() const { return Error == TGenerateError::geNone; }
};

// Checks, in order: start not empty, end not empty, start, end and count
// whole numbers, start below end, count at most MaxProblemCount (a count
// below 0 draws nothing, as 0 does), then whether the difficulty conditions
// can be met for that many problems. Then draws the problems with the
// generator of the type and, when all are drawn, replaces the problem list
// of `sheets`, sets the page count and writes the title into the chosen
// worksheet. With Answers (and a type other than 0) it also works out every
// answer, fills the answer key and makes it the chosen worksheet's Next
// report; otherwise no worksheet has a Next. The caller prepares and shows
// that worksheet.
TGenerateResult RunGenerateJob(TWorksheets& sheets, const TGenerateRequest& request,
                               TRandomSource& random, const QString& decimalSeparator);

} // namespace worksheets
