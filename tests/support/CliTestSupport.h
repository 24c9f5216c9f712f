// What the CLI tests share: a run of RunCli in this process, its output
// lines, a fixture with a folder for the files a run writes, the four
// worksheets as Word documents, and readers of the PDF text.
#pragma once

#include "cli/CliRun.h"
#include "support/PdfTools.h"

#include "report/Report.h"
#include "worksheets/WorksheetRule.h"
#include "worksheets/WorksheetTemplates.h"
#include "worksheets/Worksheets.h"

#include <QLocale>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

inline Outcome RunWith(const std::vector<std::string>& arguments,
                       std::string_view separator = ".") {
    std::ostringstream out, err;
    const int status =
        RunCli(arguments, out, err, separator, QLocale(QLocale::English, QLocale::UnitedStates));
    return {status, out.str(), err.str()};
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

class CliPages : public testing::Test {
protected:
    std::string Path(const char* name) const {
        return folder.filePath(QLatin1String(name)).toStdString();
    }
    QTemporaryDir folder;
};

// The answer lines as the answer pages show them: "n. problem answer", or
// the box filled in a reverse problem.
inline QStringList AnswerLines(const std::string& out) {
    QStringList lines;
    int n = 0;
    for (const std::string& line : Lines(out)) {
        const QString problem = QString::fromStdString(line.substr(0, line.find('\t'))).trimmed();
        const QString answer = QString::fromStdString(line.substr(line.find('\t') + 1));
        QString shown =
            problem.contains(QLatin1Char('('))
                ? QString(problem).replace(QRegularExpression(QStringLiteral("\\( +\\)")),
                                           QLatin1Char('(') + answer + QLatin1Char(')'))
                : problem + QLatin1Char(' ') + answer;
        lines << QStringLiteral("%1. ").arg(++n) + shown;
    }
    return lines;
}

// The four worksheets saved as Word documents, each over three pages.
struct TDocxSheet {
    const char* Name;
    std::vector<std::string> Arguments;
    int Pages;
    const char* Title;
};

inline const TDocxSheet DocxSheets[] = {
    {"fenjie", {"--type", "0", "--count", "50"}, 3, "数的分解"},
    {"jiajian", {"--type", "1", "--count", "30"}, 3, "加法列竖式计算"},
    {"chengchu", {"--type", "8", "--count", "20"}, 3, "乘法列竖式计算"},
    {"fengkuang", {"--type", "8", "--count", "200", "--top-student"}, 3, "乘法运算"},
};

// The text with no blanks around operators and "=" and one blank for every
// other run of whitespace, as a reader may set blanks differently (poppler
// joins a short problem into "8×7=").
inline QString Squeezed(const QString& text) {
    static const QRegularExpression aroundSigns(QStringLiteral("\\s*([-+×÷=()])\\s*"));
    return QString(text).replace(aroundSigns, QStringLiteral("\\1")).simplified();
}

// Words as pdftotext -bbox reads them: text and box in points, per page.
struct TWord {
    int Page = 0; // from 1
    QString Text;
    QRectF Box;
};

inline std::vector<TWord> Words(const QString& pdf) {
    const QString html = Poppler("pdftotext", pdf, {QStringLiteral("-bbox")});
    std::vector<TWord> words;
    int page = 0;
    static const QRegularExpression item(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (const auto& match : item.globalMatch(html)) {
        if (match.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        words.push_back({page, match.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}

inline std::vector<TWord> WordsOnPage(const std::vector<TWord>& words, int page) {
    std::vector<TWord> on;
    std::copy_if(words.begin(), words.end(), std::back_inserter(on),
                 [&](const TWord& word) { return word.Page == page; });
    return on;
}

// The first word whose text is `text`; none: an empty word.
inline TWord FirstWord(const std::vector<TWord>& words, const QString& text) {
    for (const TWord& word : words)
        if (word.Text == text)
            return word;
    return {};
}

// The problem cells 1 to `capacity` of a worksheet's page, in points from
// the paper's corner.
inline std::vector<QRectF> ProblemCells(const report::TReport& sheet, int capacity) {
    const double toPoints = 72.0 / report::UnitsPerInch;
    const QPointF origin(sheet.Page.LeftMargin * report::UnitsPerMm,
                         sheet.Page.TopMargin * report::UnitsPerMm);
    std::vector<QRectF> cells;
    for (int k = 1; k <= capacity; ++k) {
        const report::TView* cell = sheet.FindObject(QStringLiteral("TableCell%1").arg(k));
        EXPECT_NE(cell, nullptr) << k;
        if (cell)
            cells.emplace_back((QPointF(cell->GetAbsLeft(), cell->GetAbsTop()) + origin) * toPoints,
                               QSizeF(cell->Width, cell->Height) * toPoints);
    }
    return cells;
}

inline std::vector<QRectF> ProblemCells(worksheets::TWorksheetKind kind) {
    worksheets::TWorksheets sheets;
    return ProblemCells(sheets.Worksheet(kind), worksheets::WorksheetCapacity(kind));
}

// The words of one problem cell on a page: the number in its corner (an
// empty word when there is none) and the others, left to right.
struct TCellWords {
    TWord Number;
    std::vector<TWord> Rest;
};

inline TCellWords CellWords(const std::vector<TWord>& page, const QRectF& cell) {
    // A number starts at the cell's left, within the height of its box; a
    // problem starts after it, or in the middle of a decomposition cell.
    const double numberBottom =
        cell.top() + worksheets::ProblemNumberHeight * 72.0 / report::UnitsPerInch;
    TCellWords found;
    for (const TWord& word : page) {
        if (!cell.contains(word.Box.center()))
            continue;
        if (word.Box.left() < cell.left() + 4 && word.Box.center().y() < numberBottom)
            found.Number = word;
        else
            found.Rest.push_back(word);
    }
    return found;
}

} // namespace testsupport
