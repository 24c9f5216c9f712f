// The window's request of problems, and binding a drawn set to the
// worksheets: the path is draw (DrawRequestedSet, which touches nothing),
// then bind (BindProblemSet, the only writer of the problem list, the answer
// key and Next), then prepare and write.
#pragma once

#include "problems/GenerationSettings.h"
#include "problems/ProblemSet.h"
#include "problems/RandomSource.h"
#include "worksheets/SheetOptions.h"
#include "worksheets/Worksheets.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace worksheets {

// The checks and their failures are the problems layer's.
using ::MaxProblemCount;

// A request of the window, the CLI or a class set: the problems to draw (the
// problems layer's request, of which this is one) and the options of the
// sheet they are bound to.
struct TGenerateRequest : TProblemRequest {
    TSheetOptions Sheet; // the sheet's title, date line, numbers and code
};

// Draws the problem set the request asks for (see ::DrawProblemSet); touches
// nothing.
TDrawResult DrawRequestedSet(const TGenerateRequest& request, TRandomSource& random,
                             const QString& decimalSeparator);

// Where the answer key of a set with answers goes: chained after the
// worksheet as its Next report (one run prints both), or apart, for the
// caller to prepare on its own.
enum class TAnswerPlacement { apAfterWorksheet, apApart };

struct TBinding {
    TWorksheetKind Worksheet = TWorksheetKind::wkFenjie; // to prepare and show
    int PageCount = 0;
    int Capacity = 0;                       // problems a page, under the print size
    int AnswerPageCount = 0;                // pages of the answer key
    report::TReport* AnswerSheet = nullptr; // with answers: the answer key's sheet
    report::TReport* TeacherCopy = nullptr; // with the option: the teacher's copy
};

// The colour of the answers on the teacher's copy.
inline constexpr char TeacherAnswerColor[] = "#FF0000";

// A problem of the teacher's copy: the problem as the sheet shows it with
// its answer in a tag of TeacherAnswerColor, after the "=", or in the box of
// a missing-operand problem between blanks; the rest escaped for the tags.
QString TeacherCopyText(const QString& problem, const QString& answer);

// Binds a drawn set to the worksheets: lays the set's worksheet out for the
// options' print size, replaces the problem list, sets the page count and
// writes the title into the set's worksheet; with answers fills the answer
// key (every worksheet's Next cleared, and the chosen one's
// set to the key when placed after it); applies the sheet options to the
// worksheet, and its code to the answer key; with the option and a kind
// with answers, binds the teacher's copy, chained after the worksheet (and
// after the key placed after it). The only writer of these.
TBinding BindProblemSet(TWorksheets& sheets, const TProblemSet& set,
                        TAnswerPlacement placement = TAnswerPlacement::apAfterWorksheet,
                        const TSheetOptions& options = {});

// The binding of a drawn set, or why none was drawn.
using TGenerateResult = base::TExpected<TBinding>;

// Draws and binds in one step, for callers that show the result at once: a
// request that fails changes nothing.
TGenerateResult RunGenerateJob(TWorksheets& sheets, const TGenerateRequest& request,
                               TRandomSource& random, const QString& decimalSeparator);

} // namespace worksheets
