// The parents' report page: what it says when there is little to say, the
// facts it cannot hold counted, and a full page that stays on the paper.
#include "report/MemoView.h"
#include "worksheets/ProgressReport.h"

#include <gtest/gtest.h>

namespace {

using worksheets::TProgressReport;

QString TextOf(const report::TPreparedPage& page, const char* name) {
    const report::TView* object = page.FindObject(QLatin1String(name));
    return object ? object->GetComponentText() : QStringLiteral("<none>");
}

// With kinds at zero, no period or sheet count is set, so the empty-page texts show. Kind i is
// given 20 and 17 - i, so kind 1 yields the 80% (16 of 20) shown in Share2, and fact i reads "i +
// 7 =".
TProgressReport Report(int kinds, int facts) {
    TProgressReport report;
    report.Pupil = QStringLiteral("小明");
    report.Made = QDate(2026, 12, 16);
    if (kinds > 0) {
        report.First = QDate(2026, 9, 1);
        report.Last = QDate(2026, 12, 15);
        report.Sheets = report.Marked = kinds;
    }
    for (int kind = 0; kind < kinds; ++kind)
        report.Kinds.push_back({kind, 20, 17 - kind});
    for (int fact = 0; fact < facts; ++fact)
        report.Facts << QStringLiteral("%1 + 7 =").arg(fact);
    return report;
}

TEST(ProgressReport, APageSaysWhatItHolds) {
    // A fixed English locale fixes the long date format that the Period text expects.
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    struct TCase {
        int Kinds, Facts;
        const char* Name;
        const char* Text;
    };
    // Object names count from 1 while facts count from 0, so Fact3 shows "2 + 7 =". Of 50 facts,
    // the page lists 48 and MoreFacts counts the other 2.
    const TCase cases[] = {
        {0, 0, "Period", "时间：还没有练习"},
        {0, 0, "NoShares", "还没有批改过的练习。"},
        {0, 0, "NoFacts", "没有要重练的题目。"},
        {0, 0, "Pupil", "学生：小明"},
        {2, 3, "Period", "时间：Tuesday, September 1, 2026 至 Tuesday, December 15, 2026"},
        {2, 3, "Sheets", "完成练习：2 张，已批改 2 张"},
        {2, 3, "Kind1", "分解"},
        {2, 3, "Share2", "80%（16 / 20 题）"},
        {2, 3, "FactsHeading", "需要多练的题目（3 道）"},
        {2, 3, "Fact3", "2 + 7 ="},
        {2, 3, "MoreFacts", "<none>"},
        {1, 50, "Fact48", "47 + 7 ="},
        {1, 50, "Fact49", "<none>"},
        {1, 50, "MoreFacts", "……另有 2 道"},
    };
    for (const TCase& c : cases) {
        const auto page = worksheets::ProgressPage(Report(c.Kinds, c.Facts), locale);
        EXPECT_EQ(TextOf(*page, c.Name), QString::fromUtf8(c.Text))
            << c.Kinds << " kinds, " << c.Facts << " facts: " << c.Name;
    }
}

// Every kind of problem and more facts than a page holds: every object
// stays inside the printable area.
TEST(ProgressReport, AFullPageStaysOnThePaper) {
    // Twelve kinds and 100 facts fill the page; the width check allows 0.01 for rounding.
    const auto page = worksheets::ProgressPage(Report(12, 100), QLocale::c());
    for (const auto& object : page->Objects()) {
        EXPECT_GE(object->Top, 0) << object->Name.toStdString();
        EXPECT_LE(object->Top + object->Height, page->PrintableHeight())
            << object->Name.toStdString();
        EXPECT_LE(object->Left + object->Width, page->PrintableWidth() + 0.01)
            << object->Name.toStdString();
    }
    // Each report becomes its own page.
    const report::TPreparedPages pages =
        worksheets::ProgressPages({Report(1, 1), Report(2, 2)}, QLocale::c());
    EXPECT_EQ(pages.Count(), 2);
}

} // namespace
