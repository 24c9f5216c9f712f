/*
 * Builds the parents' progress page out of page objects positioned by hand: a heading, one bar per
 * kind of problem, and a grid of facts to practise. Each section function takes the top at which
 * it starts and returns, or is handed, the top of what follows, so the sections stack downward in
 * call order. The footer sits at the bottom of the page whatever precedes it. ProgressPages builds
 * one such page per report.
 */
#include "worksheets/ProgressReport.h"

#include "problems/ProblemKinds.h"
#include "report/MemoView.h"
#include "report/ShapeView.h"
#include "worksheets/WorksheetTemplates.h"

#include <algorithm>
#include <array>

namespace worksheets {

namespace {

using report::TColor;
using report::THAlign;
using report::TReportPage;

// The same margin is set on all four sides of the page.
constexpr double Margin = 15; // millimetres, every side
constexpr double RowHeight = 30;
constexpr double BarLeft = 140;
constexpr double BarWidth = 380;
constexpr double BarHeight = 18;
constexpr double FactWidth = 170;
constexpr double FactHeight = 24;

// A bar's colour by the share right: green from 90 %, amber from 70 %, red
// below (colours as 0x00BBGGRR).
struct TShareColour {
    int From; // percent
    TColor Colour;
};
// The rows go from the highest From down, and ColourOf takes the first row whose From the percent
// reaches, so the order matters: 75 skips 90 and matches 70.
constexpr std::array<TShareColour, 3> ShareColours = {{
    {90, 0x50AF4C},
    {70, 0x07C1FF},
    {0, 0x3643F4},
}};

TColor ColourOf(int percent) {
    for (const TShareColour& colour : ShareColours)
        if (percent >= colour.From)
            return colour.Colour;
    // Reached only for a percent below 0, which gets the last row's colour.
    return ShareColours.back().Colour;
}

report::TMemoView& AddText(TReportPage& page, const QString& name, const QString& text,
                           const TTextPlacement& place, bool bold = false) {
    AddTextObject(page, name, text, place);
    // AddTextObject appends the new memo last, so the page's back object is the one just added.
    auto& memo = static_cast<report::TMemoView&>(*page.Objects().back());
    if (bold)
        memo.Font.Style = report::fsBold;
    return memo;
}

void AddRectangle(TReportPage& page, const QRectF& place, TColor fill, TColor line) {
    auto* shape = page.Add<report::TShapeView>();
    shape->Left = place.left();
    shape->Top = place.top();
    shape->Width = place.width();
    shape->Height = place.height();
    shape->FillColor = fill;
    shape->Frame.Typ = report::ftAll;
    // A line of clNone gives a frame of width 0, so the filled bar has no outline.
    shape->Frame.SetWidth(line == report::clNone ? 0 : 1);
    shape->Frame.TopLine.Color = shape->Frame.LeftLine.Color = shape->Frame.RightLine.Color =
        shape->Frame.BottomLine.Color = line;
}

QString KindName(int kind) {
    // A kind outside the known types is shown as its number instead of a skill name.
    if (kind < 0 || kind >= ProblemTypeCount)
        return QString::number(kind);
    const std::string_view skill = KindOf(static_cast<ProblemType>(kind)).Skill;
    return QString::fromUtf8(skill.data(), static_cast<qsizetype>(skill.size()));
}

// The heading: title, pupil, period and sheets; the height it takes.
double AddHeading(TReportPage& page, const TProgressReport& progress, const QLocale& locale) {
    const double width = page.PrintableWidth();
    AddText(page, QStringLiteral("Title"), QStringLiteral("学习情况报告"),
            {0, 0, width, 40, 22, THAlign::haCenter}, true);
    const QString pupil = progress.ClassName.isEmpty()
                              ? progress.Pupil
                              : QStringLiteral("%1（%2）").arg(progress.Pupil, progress.ClassName);
    // An invalid First date stands for a pupil without sheets and gets that message in place of a
    // date range.
    const QString period = progress.First.isValid()
                               ? QStringLiteral("%1 至 %2")
                                     .arg(locale.toString(progress.First, QLocale::LongFormat),
                                          locale.toString(progress.Last, QLocale::LongFormat))
                               : QStringLiteral("还没有练习");
    const std::array<std::pair<const char*, QString>, 3> lines = {{
        {"Pupil", QStringLiteral("学生：%1").arg(pupil)},
        {"Period", QStringLiteral("时间：%1").arg(period)},
        {"Sheets",
         QStringLiteral("完成练习：%1 张，已批改 %2 张").arg(progress.Sheets).arg(progress.Marked)},
    }};
    // The lines start below the 40-high title and are 28 apart; after three of them the next
    // section starts at 56 + 84 + 16 = 156.
    double top = 56;
    for (const auto& [name, text] : lines) {
        AddText(page, QLatin1String(name), text, {0, top, width, 24, 13});
        top += 28;
    }
    return top + 16;
}

// The share right by kind, a bar each; the top of what follows.
double AddShares(TReportPage& page, const TProgressReport& progress, double top) {
    const double width = page.PrintableWidth();
    AddText(page, QStringLiteral("SharesHeading"), QStringLiteral("各类题目的正确率"),
            {0, top, width, 26, 14}, true);
    top += 34;
    if (progress.Kinds.empty()) {
        AddText(page, QStringLiteral("NoShares"), QStringLiteral("还没有批改过的练习。"),
                {0, top, width, 24, 12});
        // An empty list still reserves one row and the gap, so the facts section starts at the
        // same offset as after a single kind.
        return top + RowHeight + 16;
    }
    for (std::size_t i = 0; i < progress.Kinds.size(); ++i) {
        const TKindShare& kind = progress.Kinds[i];
        // The percent is rounded half up in integers: 2 right of 3 gives (400 + 3) / 6 = 67; no
        // marked problems gives 0.
        const int percent = kind.Count > 0 ? (kind.Right * 200 + kind.Count) / (2 * kind.Count) : 0;
        const QString row = QString::number(i + 1);
        AddText(page, QStringLiteral("Kind") + row, KindName(kind.Kind),
                {0, top, BarLeft - 10, 24, 12, THAlign::haRight});
        // The grey track is drawn first and the coloured part over it, so the bar shows the share
        // against the whole.
        AddRectangle(page, {BarLeft, top + 3, BarWidth, BarHeight}, 0xEEEEEE, 0xBBBBBB);
        // The fill's width is the track's width times Right / Count; max(Count, 1) keeps the
        // divisor from being zero.
        if (kind.Right > 0)
            AddRectangle(
                page,
                {BarLeft, top + 3, BarWidth * kind.Right / std::max(kind.Count, 1), BarHeight},
                ColourOf(percent), report::clNone);
        // The text takes the width left to the right of the bar.
        AddText(page, QStringLiteral("Share") + row,
                QStringLiteral("%1%（%2 / %3 题）").arg(percent).arg(kind.Right).arg(kind.Count),
                {BarLeft + BarWidth + 8, top, width - BarLeft - BarWidth - 8, 24, 12});
        top += RowHeight;
    }
    return top + 16;
}

// The facts to practise in columns, and how many more there are.
void AddFacts(TReportPage& page, const TProgressReport& progress, double top) {
    const double width = page.PrintableWidth();
    const auto count = static_cast<int>(progress.Facts.size());
    AddText(page, QStringLiteral("FactsHeading"),
            count > 0 ? QStringLiteral("需要多练的题目（%1 道）").arg(count)
                      : QStringLiteral("需要多练的题目"),
            {0, top, width, 26, 14}, true);
    top += 34;
    if (count == 0) {
        AddText(page, QStringLiteral("NoFacts"), QStringLiteral("没有要重练的题目。"),
                {0, top, width, 24, 12});
        return;
    }
    // At most 12 × 4 = 48 facts are drawn, filled column by column: fact 14 (i = 13) goes to
    // column 1, row 1.
    const int shown = std::min(count, ReportFactRows * ReportFactColumns);
    for (int i = 0; i < shown; ++i) {
        const int column = i / ReportFactRows;
        const int row = i % ReportFactRows;
        AddText(page, QStringLiteral("Fact%1").arg(i + 1), progress.Facts[i],
                {FactWidth * column, top + FactHeight * row, FactWidth, FactHeight, 12});
    }
    // The line counting the remaining facts goes just below the full height of the rows.
    if (shown < count)
        AddText(page, QStringLiteral("MoreFacts"),
                QStringLiteral("……另有 %1 道").arg(count - shown),
                {0, top + FactHeight * ReportFactRows + 4, width, 24, 12});
}

} // namespace

std::unique_ptr<report::TPreparedPage> ProgressPage(const TProgressReport& progress,
                                                    const QLocale& locale) {
    auto page = std::make_unique<TReportPage>();
    page->Name = QStringLiteral("Progress");
    page->LeftMargin = page->TopMargin = page->RightMargin = page->BottomMargin = Margin;
    // The page's Width and Height are taken from the printable size after the margins have been
    // set.
    page->Width = page->PrintableWidth();
    page->Height = page->PrintableHeight();
    const double top = AddHeading(*page, progress, locale);
    // The shares are added before the facts, since their returned height is where the facts begin.
    AddFacts(*page, progress, AddShares(*page, progress, top));
    // The footer is pinned 20 above the bottom of the printable area, with the report's date in
    // the locale's long format.
    AddText(*page, QStringLiteral("Footer"),
            QStringLiteral("Tallowick 制作于 %1")
                .arg(locale.toString(progress.Made, QLocale::LongFormat)),
            {0, page->PrintableHeight() - 20, page->PrintableWidth(), 20, 9, THAlign::haRight});
    return page;
}

report::TPreparedPages ProgressPages(const std::vector<TProgressReport>& reports,
                                     const QLocale& locale) {
    report::TPreparedPages pages;
    // One page per report, in the order of the list.
    for (const TProgressReport& progress : reports)
        pages.Append(ProgressPage(progress, locale));
    return pages;
}

} // namespace worksheets
