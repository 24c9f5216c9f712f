/*
 * Tests how TReport prepares pages from a template page and a data set. The fixture builds a
 * heading, a footer with page-number expressions, and a 2 × 1 table with named cells and a nested
 * line. Its OnBeforePrint handler records each object's name and fills the cells from the current
 * record. PrepareReport runs the handler for every object on every record and keeps a copy of the
 * page each time. The tests then read the copies through PreparedPages, along with chained reports
 * through Next, expression errors, centring, and lookup by name.
 */
#include "report/Report.h"

#include "report/LineView.h"
#include "report/MemoView.h"
#include "report/TableObject.h"
#include "support/GuiApplication.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// A name that is not found records a non-fatal failure and falls back to one shared static memo,
// so the calling test carries on without dereferencing null.
TCustomMemoView& MemoOn(const TReportPage& page, const char* name) {
    auto* memo = dynamic_cast<TCustomMemoView*>(page.FindObject(QString::fromUtf8(name)));
    EXPECT_NE(memo, nullptr) << name;
    static TMemoView none;
    return memo ? *memo : none;
}

QString TextOn(const TReportPage& page, const char* name) {
    // Joins the memo's lines with line feeds into one string for comparison.
    return MemoOn(page, name).Memo.join(QLatin1Char('\n'));
}

// A report over `records` records: a heading, a footer with the page
// number, and a 2 × 1 table whose cells the event fills from the record.
class Preparation : public testing::Test {
protected:
    void SetUp() override {
        report.DataSet = &data;
        // A fixed locale and clock make date expressions give the same text on every machine.
        report.Locale = QLocale(QLocale::English, QLocale::UnitedStates);
        report.Now = [] { return QDateTime(QDate(2024, 3, 4), QTime(12, 0)); };
        auto* heading = report.Page.Add<TMemoView>();
        heading->Name = QStringLiteral("Heading");
        heading->SetText(QStringLiteral("Sums"));
        auto* footer = report.Page.Add<TMemoView>();
        footer->Name = QStringLiteral("Footer");
        footer->SetText(QStringLiteral("[Page#] / [TotalPages#]"));
        auto* table = report.Page.Add<TTableObject>();
        table->Name = QStringLiteral("Grid");
        table->SetSize(2, 1, 100, 30);
        table->Cell(0, 0)->Name = QStringLiteral("A");
        table->Cell(1, 0)->Name = QStringLiteral("B");
        auto* line = table->Cell(0, 0)->Add<TLineView>();
        line->Name = QStringLiteral("Tick");
        line->Width = 10;
        report.OnBeforePrint = [this](TView& sender) {
            seen << sender.Name;
            // The table is raised before its cells, so the texts set here are in place when the
            // cells themselves are visited. The lowercase names work because lookup ignores ASCII
            // case.
            if (sender.Name == QLatin1String("Grid")) {
                // RecNo counts from 0, so the first page shows "a0".
                const QString record = QString::number(data.RecNo);
                static_cast<TCustomMemoView*>(report.FindObject(QStringLiteral("a")))
                    ->SetText(QStringLiteral("a") + record);
                static_cast<TCustomMemoView*>(report.FindObject(QStringLiteral("b")))
                    ->SetText(QStringLiteral("b") + record);
            }
        };
    }

    // Declared before report, so the report, which points at it, is destroyed first.
    TUserDataSet data;
    TReport report;
    QStringList seen;
};

TEST_F(Preparation, MakesOnePagePerRecordWithTheEventsChanges) {
    data.RangeEndCount = 3;
    report.PrepareReport();
    const TPreparedPages& pages = report.PreparedPages();
    // Three records give three pages, and the footer shows each page's number out of 3.
    ASSERT_EQ(pages.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto page = pages.Page(i);
        const QString record = QString::number(i);
        EXPECT_EQ(TextOn(*page, "A"), QStringLiteral("a") + record);
        EXPECT_EQ(TextOn(*page, "B"), QStringLiteral("b") + record);
        EXPECT_EQ(TextOn(*page, "Footer"), QStringLiteral("%1 / 3").arg(i + 1));
        EXPECT_EQ(TextOn(*page, "Heading"), QStringLiteral("Sums"));
        // Nested objects keep their place in the tree.
        const TView* tick = page->FindObject(QStringLiteral("Tick"));
        ASSERT_NE(tick, nullptr);
        EXPECT_EQ(tick->Parent()->Name, QStringLiteral("A"));
    }
    // The template keeps the last page's texts, and its expressions.
    EXPECT_EQ(TextOn(report.Page, "A"), QStringLiteral("a2"));
    EXPECT_EQ(TextOn(report.Page, "Footer"), QStringLiteral("[Page#] / [TotalPages#]"));
    // Asking past the last page gives nullptr.
    EXPECT_EQ(pages.Page(3), nullptr);
}

TEST_F(Preparation, RaisesTheEventForEveryObjectInTreeOrderOncePerPage) {
    data.RangeEndCount = 2;
    report.PrepareReport();
    // Objects are visited depth-first, in order: the table before its cells, and cell A before its
    // nested line.
    const QStringList onePage = {"Heading", "Footer", "Grid", "A", "Tick", "B"};
    EXPECT_EQ(seen, onePage + onePage);
}

TEST_F(Preparation, ChangesOfAnyFieldShowOnlyOnTheirPage) {
    data.RangeEndCount = 3;
    report.OnBeforePrint = [this](TView& sender) {
        if (sender.Name == QLatin1String("Heading")) {
            // Only the second page, with RecNo 1, gets a white fill. The other pages keep clNone,
            // so each page holds its own copy of the field.
            sender.FillColor = data.RecNo == 1 ? clWhite : clNone;
            static_cast<TCustomMemoView&>(sender).SetText(QString::number(data.RecNo * 10));
        }
    };
    report.PrepareReport();
    for (int i = 0; i < 3; ++i) {
        const auto page = report.PreparedPages().Page(i);
        EXPECT_EQ(MemoOn(*page, "Heading").FillColor, i == 1 ? clWhite : clNone);
        EXPECT_EQ(TextOn(*page, "Heading"), QString::number(i * 10));
    }
}

TEST_F(Preparation, VisibilitySetByTheEventShowsOnItsPage) {
    data.RangeEndCount = 2;
    report.OnBeforePrint = [this](TView& sender) {
        if (sender.Name == QLatin1String("A"))
            sender.Visible = data.RecNo == 0;
    };
    report.PrepareReport();
    const auto first = report.PreparedPages().Page(0);
    const auto second = report.PreparedPages().Page(1);
    EXPECT_TRUE(first->FindObject(QStringLiteral("A"))->Visible);
    EXPECT_FALSE(second->FindObject(QStringLiteral("A"))->Visible);
    // The table keeps its grid of cells.
    const auto& table =
        dynamic_cast<const TTableObject&>(*second->FindObject(QStringLiteral("Grid")));
    EXPECT_EQ(table.Cell(1, 0)->Name, QStringLiteral("B"));
}

TEST_F(Preparation, NoDataSetGivesOnePageAndNoRecordsNone) {
    data.RangeEndCount = 0;
    report.PrepareReport();
    // Zero records give no pages at all.
    EXPECT_TRUE(report.PreparedPages().IsEmpty());
    report.DataSet = nullptr;
    report.OnBeforePrint = nullptr;
    // With no data set, a single page is prepared, and its footer reads "1 / 1".
    report.PrepareReport();
    ASSERT_EQ(report.PreparedPages().Count(), 1);
    EXPECT_EQ(TextOn(*report.PreparedPages().Page(0), "Footer"), QStringLiteral("1 / 1"));
}

TEST_F(Preparation, ARepeatedPreparationReplacesThePages) {
    data.RangeEndCount = 4;
    report.PrepareReport();
    data.RangeEndCount = 2;
    report.PrepareReport();
    // The second run replaces the four earlier pages rather than adding to them.
    ASSERT_EQ(report.PreparedPages().Count(), 2);
    EXPECT_EQ(TextOn(*report.PreparedPages().Page(1), "Footer"), QStringLiteral("2 / 2"));
}

TEST_F(Preparation, AnEventThatAddsObjectsIsRefusedAndLeavesNoPages) {
    data.RangeEndCount = 2;
    report.PrepareReport();
    report.OnBeforePrint = [](TView& sender) {
        if (sender.Name == QLatin1String("Heading"))
            sender.Add<TMemoView>();
    };
    // The earlier pages are dropped as well as refused.
    EXPECT_THROW(report.PrepareReport(), TReportError);
    EXPECT_TRUE(report.PreparedPages().IsEmpty());
}

TEST_F(Preparation, AnErrorInTheEventPassesOnAndLeavesNoPages) {
    data.RangeEndCount = 3;
    report.OnBeforePrint = [this](TView& sender) {
        if (data.RecNo == 2 && sender.Name == QLatin1String("B"))
            throw std::runtime_error("handler failed");
    };
    // Two full pages were prepared before the failure on the third record, yet none are kept.
    EXPECT_THROW(report.PrepareReport(), std::runtime_error);
    EXPECT_TRUE(report.PreparedPages().IsEmpty());
}

// A second report prepared after the first: its pages follow with their
// own objects and their own page numbers and total, with the first
// report's clock.
TEST_F(Preparation, TheNextReportsPagesFollowNumberedByThemselves) {
    TUserDataSet nextData;
    nextData.RangeEndCount = 2;
    TReport next;
    next.DataSet = &nextData;
    next.Now = [] { return QDateTime(QDate(1999, 1, 1), QTime(0, 0)); };
    auto* footer = next.Page.Add<TMemoView>();
    footer->Name = QStringLiteral("Footer");
    footer->SetText(QStringLiteral("[Page#] of [TotalPages#] [(FormatDateTime('yyyy',now))]"));
    auto* key = next.Page.Add<TMemoView>();
    key->Name = QStringLiteral("Key");
    next.OnBeforePrint = [&](TView& sender) {
        if (sender.Name == QLatin1String("Key"))
            static_cast<TCustomMemoView&>(sender).SetText(
                QStringLiteral("key%1").arg(nextData.RecNo));
    };
    data.RangeEndCount = 3;
    report.Next = &next;
    // The next report's pages follow the three of this one, for five in all.
    report.PrepareReport();

    const TPreparedPages& pages = report.PreparedPages();
    ASSERT_EQ(pages.Count(), 5);
    EXPECT_EQ(TextOn(*pages.Page(2), "A"), QStringLiteral("a2"));
    // Each report numbers its own pages.
    EXPECT_EQ(TextOn(*pages.Page(2), "Footer"), QStringLiteral("3 / 3"));
    for (int i = 3; i < 5; ++i) {
        const auto page = pages.Page(i);
        EXPECT_EQ(page->FindObject(QStringLiteral("A")), nullptr);
        EXPECT_EQ(TextOn(*page, "Key"), QStringLiteral("key%1").arg(i - 3));
        // The next report counts its own pages, 1 and 2 of 2. The year comes from the first
        // report's clock, not from next.Now.
        EXPECT_EQ(TextOn(*page, "Footer"), QStringLiteral("%1 of 2 2024").arg(i - 2));
    }

    report.Next = nullptr;
    // Without Next, only this report's three pages are prepared.
    report.PrepareReport();
    EXPECT_EQ(report.PreparedPages().Count(), 3);
    EXPECT_EQ(TextOn(*report.PreparedPages().Page(2), "Footer"), QStringLiteral("3 / 3"));
}

// A chain of reports: each follows the one before, numbered by itself; a
// report met again ends the chain instead of repeating it.
TEST_F(Preparation, AChainOfReportsIsPreparedOnceEach) {
    TUserDataSet secondData, thirdData;
    secondData.RangeEndCount = 1;
    thirdData.RangeEndCount = 2;
    TReport second, third;
    second.DataSet = &secondData;
    third.DataSet = &thirdData;
    for (TReport* next : {&second, &third}) {
        auto* footer = next->Page.Add<TMemoView>();
        footer->Name = QStringLiteral("Footer");
        footer->SetText(QStringLiteral("[Page#] of [TotalPages#]"));
    }
    data.RangeEndCount = 3;
    report.Next = &second;
    second.Next = &third;
    third.Next = &second; // back into the chain
    report.PrepareReport();
    const TPreparedPages& pages = report.PreparedPages();
    // Second is met again after third and ends the chain there, so the count is 3 + 1 + 2 rather
    // than growing.
    ASSERT_EQ(pages.Count(), 3 + 1 + 2);
    EXPECT_EQ(TextOn(*pages.Page(3), "Footer"), QStringLiteral("1 of 1"));
    EXPECT_EQ(TextOn(*pages.Page(4), "Footer"), QStringLiteral("1 of 2"));
    EXPECT_EQ(TextOn(*pages.Page(5), "Footer"), QStringLiteral("2 of 2"));

    third.Next = &report;
    // Looping back to the first report also ends the chain, and the count stays at 6.
    report.PrepareReport();
    EXPECT_EQ(report.PreparedPages().Count(), 6);
}

TEST_F(Preparation, EvaluatesTheDateWithTheReportsLocaleAndClock) {
    MemoOn(report.Page, "Heading").SetText(QStringLiteral("[(FormatDateTime('dddddd',now))]"));
    report.Locale = QLocale(QLocale::Chinese, QLocale::China);
    report.PrepareReport();
    EXPECT_EQ(TextOn(*report.PreparedPages().Page(0), "Heading"),
              QString::fromUtf8("2024年3月4日星期一"));
    // The date formats without errors in the chosen locale.
    EXPECT_TRUE(report.Errors.isEmpty());
}

TEST_F(Preparation, UnknownExpressionsStayAndAreListedAsErrors) {
    MemoOn(report.Page, "Heading").SetText(QStringLiteral("[Nonsense]"));
    report.PrepareReport();
    // An unknown expression is kept as written and noted in Errors, rather than failing the
    // preparation.
    EXPECT_EQ(TextOn(*report.PreparedPages().Page(0), "Heading"), QStringLiteral("[Nonsense]"));
    EXPECT_FALSE(report.Errors.isEmpty());
}

TEST_F(Preparation, TextIsLeftAloneWhereExpressionsAreOff) {
    TCustomMemoView& heading = MemoOn(report.Page, "Heading");
    heading.SetText(QStringLiteral("[Page#]"));
    heading.AllowExpressions = false;
    report.PrepareReport();
    EXPECT_EQ(TextOn(*report.PreparedPages().Page(0), "Heading"), QStringLiteral("[Page#]"));
}

TEST_F(Preparation, CentresObjectsOnThePrintableWidth) {
    report.Page.LeftMargin = report.Page.RightMargin = 11;
    TCustomMemoView& heading = MemoOn(report.Page, "Heading");
    heading.Font.Size = 18;
    heading.SetText(QString::fromUtf8("数学作业练习"));
    heading.CenterHorizontally = true;
    heading.AutoWidth = true;
    heading.Width = 10;
    TCustomMemoView& footer = MemoOn(report.Page, "Footer");
    footer.CenterHorizontally = true;
    // Centring places the left edge at half the printable width minus half the object's width. 188
    // mm is about 710.55 units, half of that is 355.28, and 355.28 − 47.24 gives 308.03.
    footer.Width = 94.48825;
    report.PrepareReport();
    const auto page = report.PreparedPages().Page(0);
    const double printable = 188 * UnitsPerMm;
    // AutoWidth replaces the stored width of 10 with the text's width before centring.
    const TCustomMemoView& h = MemoOn(*page, "Heading");
    // Six characters of 24 units and the two gaps: about 39 mm.
    EXPECT_NEAR(h.Width, 148, 1.5);
    EXPECT_NEAR(h.Left + h.Width / 2, printable / 2, 1e-9);
    const TCustomMemoView& f = MemoOn(*page, "Footer");
    EXPECT_DOUBLE_EQ(f.Width, 94.48825);
    EXPECT_NEAR(f.Left, 308.031695, 1e-3);
    // The template itself keeps its stored place.
    EXPECT_EQ(heading.Width, 10);
}

TEST(ReportLookup, FindsObjectsIgnoringAsciiCaseOnly) {
    TReport report;
    auto* table = report.Page.Add<TTableObject>();
    table->Name = QStringLiteral("MyTable");
    table->SetSize(1, 1, 10, 10);
    table->Cell(0, 0)->Name = QStringLiteral("TableCell7");
    EXPECT_EQ(report.FindObject(QStringLiteral("tablecell7")), table->Cell(0, 0));
    EXPECT_EQ(report.FindObject(QStringLiteral("MYTABLE")), table);
    // A name must match whole, not as a prefix.
    EXPECT_EQ(report.FindObject(QStringLiteral("TableCell")), nullptr);
    table->Name = QString::fromUtf8("Ä");
    // Only ASCII letters fold case, so "Ä" and "ä" do not match.
    EXPECT_EQ(report.FindObject(QString::fromUtf8("ä")), nullptr);
}

} // namespace
