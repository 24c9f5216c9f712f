// Class sets: a version for every pupil with their name and their own page
// numbers, the answer booklet after all the sheets, and pupils' problems
// that do not change when names are added after them.
#include "support/GenerateRequest.h"
#include "support/PageText.h"
#include "worksheets/ClassSet.h"

#include "worksheets/ClassList.h"

#include "report/MemoView.h"
#include "report/TableObject.h"
#include "support/GuiApplication.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace report;
using namespace worksheets;

namespace {

// The filled cells of a page's grid, row by row.
QStringList Cells(const TReportPage& page) {
    QStringList texts;
    const auto* table =
        dynamic_cast<const TTableObject*>(page.FindObject(QStringLiteral("MyTable")));
    EXPECT_NE(table, nullptr);
    // The table check in the loop condition skips both loops when the grid is missing, after the
    // EXPECT has recorded it.
    for (int row = 0; table && row < table->RowCount(); ++row)
        for (int column = 0; column < table->ColumnCount(); ++column)
            if (const TTableCell* cell = table->Cell(column, row); !cell->Memo.isEmpty())
                texts << cell->Memo.join(QString());
    return texts;
}

QString KeyHeading(const TReportPage& page, int number) {
    // Key headings are numbered from 1, in pupil order.
    return testsupport::Text(page, QStringLiteral("KeyHeading%1").arg(number));
}

const QStringList Class3 = {QStringLiteral("张三"), QStringLiteral("李四"),
                            QStringLiteral("Maximilian Zimmermann")};

TClassSetRequest ClassRequest(const QStringList& names, bool answers) {
    TClassSetRequest request;
    // 12 multiplications: 2 pages of 9 each, one page of answers.
    request.Generate =
        testsupport::Request("1", "100", QStringLiteral("12"), ProblemType::ptMultiply);
    request.Generate.Answers = answers;
    request.Names = names;
    // A fixed seed and a fixed Now make a plan repeat, so requests that differ only in their names
    // can be compared pupil by pupil.
    request.Seed = 2024;
    request.Now = [] { return QDateTime(QDate(2024, 9, 2), QTime(8, 0)); };
    return request;
}

// Each pupil's problems and answers, as the plan draws them.
std::vector<TPupilProblems> Plan(TClassSetPages& pages) {
    std::vector<TPupilProblems> pupils;
    // The callback copies out each pupil it sees and returns true to let the plan go on to the
    // next pupil.
    const TGenerateResult plan = pages.Plan([&](const TPupilProblems& pupil) {
        pupils.push_back(pupil);
        return true;
    });
    EXPECT_TRUE(plan.Ok()) << plan.Error().Message;
    return pupils;
}

TEST(ClassSet, EveryPupilHasTheirOwnProblemsNameAndPageNumbersThenTheBooklet) {
    TClassSetPages pages(ClassRequest(Class3, true));
    const std::vector<TPupilProblems> pupils = Plan(pages);
    // Each pupil gets an index counted from 0 in list order, their name, and 12 problems with 12
    // answers. Their problems differ from those of every earlier pupil.
    ASSERT_EQ(pupils.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(pupils[k].Index, k);
        EXPECT_EQ(pupils[k].Name, Class3[k]);
        EXPECT_EQ(pupils[k].Problems.size(), 12);
        EXPECT_EQ(pupils[k].Answers.size(), 12);
        for (int other = 0; other < k; ++other)
            EXPECT_NE(pupils[k].Problems, pupils[other].Problems) << k << " and " << other;
    }
    // Each pupil's 12 multiplications fill 2 sheet pages, so 3 pupils make 6 pages and the booklet
    // adds 1 more.
    ASSERT_EQ(pages.SheetPages(), 2);
    // The three keys of 4 rows share the booklet's one page.
    ASSERT_EQ(pages.Count(), 3 * 2 + 1);
    EXPECT_EQ(pages.Title(), QStringLiteral("小学数学"));

    // The sheets: pupil after pupil, each numbered on their own, their
    // problems as the plan drew them.
    for (int k = 0; k < 3; ++k) {
        QStringList shown;
        for (int p = 0; p < 2; ++p) {
            // Pupil k's sheets are pages 2k and 2k + 1, and the footer restarts at 1 for each
            // pupil.
            const auto page = pages.Page(k * 2 + p);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(testsupport::Text(*page, QStringLiteral("Memo5")),
                      QStringLiteral("姓名：") + Class3[k]);
            EXPECT_EQ(testsupport::Text(*page, QStringLiteral("Memo7")),
                      QStringLiteral("%1 / 2").arg(p + 1));
            shown << Cells(*page);
        }
        // The cells of both pages, read in order, are exactly the pupil's planned problems.
        EXPECT_EQ(shown, pupils[k].Problems) << k;
    }
    // The booklet: each pupil's answers under their name, numbered on its own.
    const auto booklet = pages.Page(6);
    ASSERT_NE(booklet, nullptr);
    EXPECT_EQ(testsupport::Text(*booklet, QStringLiteral("Title")), QStringLiteral("参考答案"));
    EXPECT_EQ(testsupport::Text(*booklet, QStringLiteral("Subtitle")),
              QStringLiteral("乘法列竖式计算"));
    EXPECT_EQ(testsupport::Text(*booklet, QStringLiteral("Memo7")), QStringLiteral("1 / 1"));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(KeyHeading(*booklet, k + 1), QStringLiteral("姓名：") + Class3[k]);
        const QStringList lines = testsupport::KeyLines(*booklet, k + 1);
        ASSERT_EQ(lines.size(), 12);
        // Each key line starts with its number and the problem less its last character, and ends
        // with "= " and the answer.
        for (int i = 0; i < 12; ++i)
            EXPECT_TRUE(lines[i].endsWith(QStringLiteral("= ") + pupils[k].Answers[i]) &&
                        lines[i].startsWith(QStringLiteral("%1. ").arg(i + 1) +
                                            pupils[k].Problems[i].trimmed().chopped(1)))
                << lines[i].toStdString();
        // Under the heading, above the next pupil's.
        const TView* heading = booklet->FindObject(QStringLiteral("KeyHeading%1").arg(k + 1));
        const TView* key = booklet->FindObject(QStringLiteral("Key%1").arg(k + 1));
        ASSERT_TRUE(heading && key);
        // The key starts where its heading ends, within a small tolerance, and ends no lower than
        // the next pupil's heading.
        EXPECT_NEAR(key->Top, heading->Top + heading->Height, 1e-6);
        if (const TView* next = booklet->FindObject(QStringLiteral("KeyHeading%1").arg(k + 2))) {
            EXPECT_LE(key->Top + key->Height, next->Top + 1e-6);
        }
    }
    // Asking for the page at Count() gives null, not a page.
    EXPECT_EQ(pages.Page(pages.Count()), nullptr);
}

TEST(ClassSet, AddingNamesAfterAPupilChangesNothingOfTheirs) {
    TClassSetPages three(ClassRequest(Class3, true));
    const std::vector<TPupilProblems> before = Plan(three);
    // The fourth pupil is appended at the end, so the first three keep their places in the list.
    TClassSetPages four(ClassRequest(Class3 + QStringList{QStringLiteral("赵六")}, true));
    const std::vector<TPupilProblems> after = Plan(four);
    ASSERT_EQ(after.size(), 4u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(after[k].Problems, before[k].Problems) << k;
        EXPECT_EQ(after[k].Answers, before[k].Answers) << k;
    }
    EXPECT_NE(after[3].Problems, after[0].Problems);
    // The sheets of the three come out the same; the booklet starts later.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Cells(*four.Page(i)), Cells(*three.Page(i))) << i;
    // With four pupils the booklet moves from page 6 to page 8, and the first three keys in it
    // match the keys of the three-pupil set.
    for (int key = 1; key <= 3; ++key)
        EXPECT_EQ(testsupport::KeyLines(*four.Page(8), key),
                  testsupport::KeyLines(*three.Page(6), key));

    // Another seed, another class set.
    TClassSetRequest reseeded = ClassRequest(Class3, true);
    // Only the seed changes, and the first pupil's problems differ.
    reseeded.Seed = 2025;
    TClassSetPages other(reseeded);
    EXPECT_NE(Plan(other)[0].Problems, before[0].Problems);
}

TEST(ClassSet, TheSameNameTwiceIsTwoPupils) {
    const QStringList twins = {QStringLiteral("王芳"), QStringLiteral("王芳")};
    // Two identical names are planned as two pupils with separate problems.
    TClassSetPages pages(ClassRequest(twins, false));
    const std::vector<TPupilProblems> pupils = Plan(pages);
    ASSERT_EQ(pupils.size(), 2u);
    EXPECT_NE(pupils[0].Problems, pupils[1].Problems);
    EXPECT_EQ(pages.Count(), 4); // no booklet without answers
    // Page 3 is the second pupil's last sheet page, numbered against their own total of 2.
    EXPECT_EQ(testsupport::Text(*pages.Page(3), QStringLiteral("Memo7")), QStringLiteral("2 / 2"));
}

TEST(ClassSet, ALongNameStaysOnOneLine) {
    // A name of the greatest allowed length, made of one character repeated.
    const QString longest(MaxNameLength, QChar(0x738B));
    TClassSetPages pages(ClassRequest({longest}, true));
    Plan(pages);
    // A sheet's name field shrinks it; the booklet's heading is wide enough.
    for (const auto& [index, object, shrinks] :
         {std::tuple{0, "Memo5", true}, std::tuple{2, "KeyHeading1", false}}) {
        // Page 0 is the pupil's first sheet, and page 2 is the booklet after their two sheet
        // pages. The sheet's name field must bring its font below 14 to keep the name on one line,
        // while the booklet heading keeps its size.
        const auto page = pages.Page(index);
        const auto* name =
            dynamic_cast<const TCustomMemoView*>(page->FindObject(QLatin1String(object)));
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->Memo.join(QString()).contains(longest));
        EXPECT_TRUE(name->TextFitsOnOneLine()) << index;
        EXPECT_EQ(name->Font.Size < 14, shrinks) << index;
    }
}

TEST(ClassSet, ARefusedOrStoppedPlanMakesNoPages) {
    TClassSetRequest inverted = ClassRequest(Class3, false);
    // A start equal to the end is refused as input before any pupil is planned, and no page is
    // made.
    inverted.Generate.StartText = "100";
    TClassSetPages refused(inverted);
    const TGenerateResult plan = refused.Plan();
    ASSERT_FALSE(plan.Ok());
    EXPECT_EQ(plan.Error().Code, base::TFailureCode::fcInput);
    EXPECT_EQ(refused.Count(), 0);

    TClassSetPages stopped(ClassRequest(Class3, false));
    int seen = 0;
    // The callback returns true for the first pupil and false for the second. The plan stops with
    // fcStopped after two calls and keeps no pages.
    EXPECT_EQ(stopped.Plan([&](const TPupilProblems&) { return ++seen < 2; }).Error().Code,
              base::TFailureCode::fcStopped);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(stopped.Count(), 0);
    EXPECT_EQ(stopped.Page(0), nullptr);
}

} // namespace
