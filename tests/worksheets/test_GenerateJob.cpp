/*
 * Tests the job that turns a request's texts into problems and binds them to a worksheet, an
 * answer sheet and a teacher copy. A request is either run whole by RunGenerateJob, or split into
 * DrawRequestedSet, which touches no worksheet, and BindProblemSet, which writes the problem list,
 * the answers and the sheet data into the TWorksheets. BindProblemSet then chains the answer sheet
 * and the teacher copy after the worksheet as the placement asks. A refused request, whether from
 * bad texts or from settings a generator rejects, leaves the problems, page counts and titles as
 * the last good run left them. A later binding undoes what an earlier one set when its own request
 * or options leave it out.
 */
#include "worksheets/GenerateJob.h"

#include "problems/Answers.h"
#include "report/MemoView.h"
#include "support/GenerateRequest.h"
#include "worksheets/ObjectNames.h"

#include <gtest/gtest.h>

using namespace worksheets;

namespace {

class GenerateJob : public testing::Test {
protected:
    // The type is passed as a plain number and cast to ProblemType. Here 0 draws the decomposition
    // sheet, 8 multiplication and 9 division on the multiply sheet, and 1 and 7 use the
    // add-subtract sheet.
    TGenerateResult Run(const char* start, const char* end, const char* count, int type = 0,
                        bool topStudent = false) {
        TGenerateRequest request = testsupport::Request(start, end, QString::fromUtf8(count),
                                                        static_cast<ProblemType>(type));
        request.TopStudent = topStudent;
        return RunGenerateJob(sheets, request, random, QStringLiteral("."));
    }

    TWorksheets sheets;
    // One random source serves every run in a test, so each run draws from where the last one left
    // off.
    TRandomSource random{DeterministicClock(7)};
};

TEST_F(GenerateJob, RefusesBadTextsAndChangesNothing) {
    // A good run comes first, 30 multiplications at 9 a page giving 4 pages, so the refusals below
    // have something to leave unchanged.
    ASSERT_TRUE(Run("1", "100", "30", 8).Ok());
    const QStringList problems = sheets.Problems();
    const int pages = sheets.WorksheetPages();
    const QString chengchuTitle = sheets.WorksheetTitle(TWorksheetKind::wkChengchu);
    const QString fenjieTitle = sheets.WorksheetTitle(TWorksheetKind::wkFenjie);
    ASSERT_EQ(problems.size(), 30);
    ASSERT_EQ(pages, 4);

    // An empty start is reported before an empty end. A start not below the end is reported before
    // anything wrong with the count; the texts are compared as numbers, so "010" counts as 10.
    // Non-integer texts, including an empty count, and counts over 100000 are refused too, and the
    // not-a-number message quotes the text as it was typed.
    const struct {
        const char *start, *end, *count;
        base::TFailureCode error;
        const char* message;
    } cases[] = {
        {"", "100", "5", base::TFailureCode::fcInput, "开始数字不能为空！"},
        {"", "", "", base::TFailureCode::fcInput, "开始数字不能为空！"},
        {"1", "", "5", base::TFailureCode::fcInput, "结束数字不能为空！"},
        {"5", "5", "5", base::TFailureCode::fcInput, "开始数字不能大于或等于结束数字！"},
        {"10", "9", "5", base::TFailureCode::fcInput, "开始数字不能大于或等于结束数字！"},
        {"010", "9", "5", base::TFailureCode::fcInput, "开始数字不能大于或等于结束数字！"},
        {"x1", "9", "5", base::TFailureCode::fcNotANumber, "'x1' is not a valid integer value."},
        {"1", "99999999999", "5", base::TFailureCode::fcNotANumber,
         "'99999999999' is not a valid integer value."},
        // A count box emptied while typing: the old problems stay.
        {"1", "100", "", base::TFailureCode::fcNotANumber, "'' is not a valid integer value."},
        {"1", "100", "100001", base::TFailureCode::fcInput, "生成算式个数不能超过100000！"},
        {"1", "100", "2147483647", base::TFailureCode::fcInput, "生成算式个数不能超过100000！"},
        {"1", "100", "1e3", base::TFailureCode::fcNotANumber,
         "'1e3' is not a valid integer value."},
        {"abc", "x", "5", base::TFailureCode::fcNotANumber, "'abc' is not a valid integer value."},
        // The range is checked before the count.
        {"9", "1", "100001", base::TFailureCode::fcInput, "开始数字不能大于或等于结束数字！"},
        {"5", "5", "x", base::TFailureCode::fcInput, "开始数字不能大于或等于结束数字！"},
    };
    for (const auto& c : cases) {
        // Each case is tried with the decomposition, add and multiply types, so the refusal does
        // not depend on the worksheet.
        for (const int type : {0, 1, 8}) {
            const TGenerateResult result = Run(c.start, c.end, c.count, type);
            EXPECT_EQ(result.Error().Code, c.error) << c.start << '|' << c.end << '|' << c.count;
            EXPECT_EQ(QString::fromStdString(result.Error().Message), QString::fromUtf8(c.message));
            // After every refusal the earlier run's problems, page count and both titles are still
            // in place.
            EXPECT_EQ(sheets.Problems(), problems);
            EXPECT_EQ(sheets.WorksheetPages(), pages);
            EXPECT_EQ(sheets.WorksheetTitle(TWorksheetKind::wkChengchu), chengchuTitle);
            EXPECT_EQ(sheets.WorksheetTitle(TWorksheetKind::wkFenjie), fenjieTitle);
        }
    }
}

TEST_F(GenerateJob, PicksWorksheetTitleAndPageCount) {
    // Page counts follow the problems per page: 9 on the multiply sheet, where 1000 need 112, and
    // 93 on the top-student sheet, where 94 need 2. Decomposition holds 24, where 25 need 2, and
    // the add-subtract sheet holds 12, where 13 need 2. Type 0 keeps the decomposition sheet even
    // with topStudent set. A count of 0 or below draws nothing but still keeps one page.
    const struct {
        int type;
        bool topStudent;
        const char* count;
        TWorksheetKind kind;
        const char* title;
        int pages;
    } cases[] = {
        {8, false, "1000", TWorksheetKind::wkChengchu, "乘法列竖式计算", 112},
        {8, true, "1000", TWorksheetKind::wkFengkuang, "乘法运算", 11},
        {0, true, "25", TWorksheetKind::wkFenjie, "数的分解", 2},
        {0, false, "24", TWorksheetKind::wkFenjie, "数的分解", 1},
        {1, false, "12", TWorksheetKind::wkJiajian, "加法列竖式计算", 1},
        {7, false, "13", TWorksheetKind::wkJiajian, "逆向减法计算", 2},
        {1, true, "94", TWorksheetKind::wkFengkuang, "加法运算", 2},
        {9, false, "0", TWorksheetKind::wkChengchu, "除法列竖式计算", 1},
        {9, false, "-3", TWorksheetKind::wkChengchu, "除法列竖式计算", 1},
    };
    for (const auto& c : cases) {
        const TGenerateResult result = Run("1", "100", c.count, c.type, c.topStudent);
        ASSERT_TRUE(result.Ok()) << result.Error().Message;
        EXPECT_EQ(result->Worksheet, c.kind) << c.type << ' ' << c.count;
        EXPECT_EQ(result->PageCount, c.pages) << c.type << ' ' << c.count;
        EXPECT_EQ(sheets.WorksheetPages(), c.pages);
        // A negative count is expected to give no problems, hence the clamp at 0.
        EXPECT_EQ(sheets.Problems().size(), std::max(0, std::atoi(c.count)));
        EXPECT_EQ(sheets.WorksheetTitle(c.kind), QString::fromUtf8(c.title));
    }
}

TEST_F(GenerateJob, DrawsProblemsOfTheType) {
    // Two hundred decompositions over a range of 1 to 2 are expected to draw both values and
    // nothing else.
    ASSERT_TRUE(Run("1", "2", "200", 0).Ok());
    for (const QString& problem : sheets.Problems())
        EXPECT_TRUE(problem == QLatin1String("1") || problem == QLatin1String("2"))
            << problem.toStdString();
    EXPECT_TRUE(sheets.Problems().contains(QStringLiteral("1")));
    EXPECT_TRUE(sheets.Problems().contains(QStringLiteral("2")));

    // A multiplication reads as two leading blanks, the operands around " × ", and a trailing "
    // =".
    ASSERT_TRUE(Run("1", "100", "50", 8).Ok());
    for (const QString& problem : sheets.Problems()) {
        EXPECT_TRUE(problem.startsWith(QStringLiteral("  "))) << problem.toStdString();
        EXPECT_TRUE(problem.contains(QString::fromUtf8(" × "))) << problem.toStdString();
        EXPECT_TRUE(problem.endsWith(QStringLiteral(" ="))) << problem.toStdString();
    }
}

TEST_F(GenerateJob, ReadsSignedAndZeroPaddedNumbers) {
    // Signs and leading zeros are accepted in all three texts: the count "0500" gives 500 values
    // from -5 to 10.
    ASSERT_TRUE(Run("-5", "010", "0500", 0).Ok());
    EXPECT_EQ(sheets.Problems().size(), 500);
    for (const QString& problem : sheets.Problems()) {
        const int value = problem.toInt();
        EXPECT_GE(value, -5);
        EXPECT_LE(value, 10);
    }
}

TEST_F(GenerateJob, DrawsTheLargestCountInFull) {
    const TGenerateResult result = Run("1", "100", "100000", 0);
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(sheets.Problems().size(), 100000);
    // 100000 decompositions at 24 a page: 4166 full pages hold 99984, so the other 16 need page
    // 4167.
    EXPECT_EQ(result->PageCount, 4167);
}

TEST_F(GenerateJob, AGeneratorThatRefusesItsSettingsChangesNothing) {
    ASSERT_TRUE(Run("1", "100", "5", 8).Ok());
    const QStringList before = sheets.Problems();
    // Same worksheet, another title.
    TGenerateRequest request =
        testsupport::Request("1", "100", QStringLiteral("5"), ProblemType::ptMulDivMix);
    // The mixed multiply-divide type uses the same worksheet as multiply. Its 99 fixed places are
    // refused as input, and the title stays the multiply title instead of taking the refused
    // request's title.
    request.Decimals = DecimalMode::Fixed;
    request.FixedPlaces = 99;
    const TGenerateResult result = RunGenerateJob(sheets, request, random, QStringLiteral("."));
    EXPECT_EQ(result.Error().Code, base::TFailureCode::fcInput);
    EXPECT_FALSE(result.Error().Message.empty());
    EXPECT_EQ(sheets.Problems(), before);
    EXPECT_EQ(sheets.WorksheetTitle(TWorksheetKind::wkChengchu),
              QString::fromUtf8("乘法列竖式计算"));
}

// Draw, then bind: the draw touches no worksheet; binding writes the problem
// list and the answer key, and chains the key after the worksheet only when
// asked to.
TEST_F(GenerateJob, BindingWritesTheListAndPlacesTheAnswerKey) {
    TGenerateRequest request =
        testsupport::Request("1", "100", QStringLiteral("20"), ProblemType::ptMultiply);
    request.Answers = true;
    // Drawing alone leaves the fresh TWorksheets empty.
    const TDrawResult withAnswers = DrawRequestedSet(request, random, QStringLiteral("."));
    ASSERT_TRUE(withAnswers.Ok()) << withAnswers.Error().Message;
    EXPECT_TRUE(sheets.Problems().isEmpty());
    EXPECT_TRUE(sheets.Answers.isEmpty());

    // apApart makes an answer sheet but does not chain it after the worksheet. 20 problems at 9 a
    // page give 3 pages, and the answer data holds one field per problem.
    const TBinding apart = BindProblemSet(sheets, *withAnswers, TAnswerPlacement::apApart);
    ASSERT_NE(apart.AnswerSheet, nullptr);
    EXPECT_EQ(sheets.Worksheet(apart.Worksheet).Next, nullptr);
    EXPECT_EQ(sheets.Problems().size(), 20);
    EXPECT_EQ(sheets.Answers.size(), 20);
    EXPECT_EQ(sheets.daanData.Fields.size(), 20);
    EXPECT_EQ(apart.PageCount, 3);

    // The default placement chains the answer sheet as the worksheet's Next.
    const TBinding after = BindProblemSet(sheets, *withAnswers);
    EXPECT_EQ(sheets.Worksheet(after.Worksheet).Next, after.AnswerSheet);

    request.Answers = false;
    const TDrawResult plain = DrawRequestedSet(request, random, QStringLiteral("."));
    ASSERT_TRUE(plain.Ok());
    // Binding a set without answers unlinks the earlier answer sheet and clears the answers, and
    // the problem list takes the drawn texts in order.
    const TBinding bound = BindProblemSet(sheets, *plain);
    EXPECT_EQ(bound.AnswerSheet, nullptr);
    EXPECT_EQ(sheets.Worksheet(bound.Worksheet).Next, nullptr);
    EXPECT_TRUE(sheets.Answers.isEmpty());
    for (qsizetype i = 0; i < sheets.Problems().size(); ++i)
        EXPECT_EQ(sheets.Problems()[i].toStdString(), plain->Problems[i].Text);
}

// The texts and flags a binding leaves on a report's object.
const report::TCustomMemoView* MemoIn(const report::TView& parent, const QString& name) {
    // Gives null when the object is missing or is not a memo.
    return dynamic_cast<const report::TCustomMemoView*>(parent.FindObject(name));
}

TEST_F(GenerateJob, BindingShowsNumbersAndCodeAndTheNextBindingWithoutThemHidesThem) {
    TGenerateRequest request =
        testsupport::Request("1", "100", QStringLiteral("20"), ProblemType::ptMultiply);
    request.Answers = true;
    const TDrawResult drawn = DrawRequestedSet(request, random, QStringLiteral("."));
    ASSERT_TRUE(drawn.Ok());
    // The order true, false, true checks that a binding without numbers and code hides what the
    // one before it showed, and that the next binding shows them again.
    for (const bool marked : {true, false, true}) {
        SCOPED_TRACE(marked);
        TSheetOptions options;
        options.Numbers = marked;
        options.Code = marked ? QStringLiteral("K7M2QX") : QString();
        const TBinding bound =
            BindProblemSet(sheets, *drawn, TAnswerPlacement::apAfterWorksheet, options);
        report::TReport& sheet = sheets.Worksheet(bound.Worksheet);
        for (const report::TReport* page : {&sheet, bound.AnswerSheet}) {
            // The sheet code memo is on both the worksheet and its answer sheet. It is shown, with
            // its text, only when a code is given.
            const auto* code = MemoIn(page->Page, QLatin1String(SheetCodeName));
            ASSERT_NE(code, nullptr);
            EXPECT_EQ(code->Visible, marked);
            EXPECT_EQ(code->GetComponentText(), marked ? QStringLiteral("卷号 K7M2QX") : QString());
        }
        // Each of the first page's 9 cells holds a number memo; while numbers are shown, the
        // cell's paragraph gap equals the number's width to leave room for it.
        for (int k = 1; k <= 9; ++k) {
            const auto* cell = MemoIn(sheet.Page, TableCellName(k));
            const auto* number = MemoIn(*cell, ProblemNumberName(k));
            ASSERT_NE(number, nullptr) << k;
            EXPECT_EQ(number->Visible, marked);
            EXPECT_EQ(cell->ParagraphGap, marked ? number->Width : 0) << k;
        }
        // The last page numbers its two problems and leaves the other cells
        // without a number.
        sheet.PrepareReport();
        // 20 problems at 9 a page put 19 and 20 on the third page, at index 2; its third cell has
        // no problem and so no number.
        const std::unique_ptr<report::TPreparedPage> last = sheet.PreparedPages().Page(2);
        const QString expected[] = {QStringLiteral("19"), QStringLiteral("20"), QString()};
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(MemoIn(*last, ProblemNumberName(k))->GetComponentText(),
                      marked ? expected[k - 1] : QString())
                << k;
    }
}

TEST(TeacherCopyText, PutsTheAnswerInRedAfterTheEqualsSignOrInTheBox) {
    // Answers go inside a red font tag.
    const QString red = QStringLiteral("<font color=\"#FF0000\">%1</font>");
    const struct {
        const char* Problem;
        const char* Answer;
        QString Text;
    } cases[] = {
        {"  12 × 4 =", "48", QStringLiteral("  12 × 4 = ") + red.arg("48")},
        {"  7 ÷ 2 =", "3……1", QStringLiteral("  7 ÷ 2 = ") + red.arg("3……1")},
        // The box keeps about its width: a digit is two blanks wide.
        {"  (          ) + 5 = 12", "7",
         QStringLiteral("  (    ") + red.arg("7") + QStringLiteral("    ) + 5 = 12")},
        {"  30 - (          ) = 4", "26",
         QStringLiteral("  30 - (   ") + red.arg("26") + QStringLiteral("   ) = 4")},
        {"  (          ) + 1 = 100001", "100000",
         QStringLiteral("  ( ") + red.arg("100000") + QStringLiteral(" ) + 1 = 100001")},
        // Text that would read as a tag is escaped.
        {"  1 < 2 =", "&", QStringLiteral("  1 &lt; 2 = ") + red.arg("&amp;")},
    };
    // In a box, the answer replaces the 10 blanks at 2 blanks per character, and what is left is
    // split between the two sides. So "7" leaves 4 and 4, "26" leaves 3 and 3, and "100000", wider
    // than the box, still keeps one blank on each side.
    for (const auto& c : cases)
        EXPECT_EQ(TeacherCopyText(QString::fromUtf8(c.Problem), QString::fromUtf8(c.Answer)),
                  c.Text)
            << c.Problem;
}

TEST_F(GenerateJob, TheTeacherCopyFollowsTheSheetAndItsKeyAndIsUndoneWithoutTheOption) {
    TGenerateRequest request =
        testsupport::Request("1", "100", QStringLiteral("10"), ProblemType::ptSubtract);
    // The two draws share the random source, so the sets differ, and only the second has answers.
    const TDrawResult plain = DrawRequestedSet(request, random, QStringLiteral("."));
    request.Answers = true;
    const TDrawResult withAnswers = DrawRequestedSet(request, random, QStringLiteral("."));
    ASSERT_TRUE(plain.Ok() && withAnswers.Ok());
    TSheetOptions options;
    options.TeacherCopy = true;

    // Without answers drawn, the copy works them out from the problems.
    TBinding bound = BindProblemSet(sheets, *plain, TAnswerPlacement::apAfterWorksheet, options);
    ASSERT_NE(bound.TeacherCopy, nullptr);
    EXPECT_EQ(sheets.Worksheet(bound.Worksheet).Next, bound.TeacherCopy);
    EXPECT_EQ(MemoIn(bound.TeacherCopy->Page, QStringLiteral("Memo1"))->GetComponentText(),
              QStringLiteral("教师用卷"));
    // There is one teacher-copy field per problem. Each is the copy text built from the problem
    // and the answer AnswerText works out from its form, given the same "." argument the draws
    // got.
    ASSERT_EQ(sheets.TeacherData.Fields.size(), 10);
    EXPECT_EQ(sheets.TeacherData.RangeEndCount, 1);
    for (int i = 0; i < 10; ++i) {
        const TDrawnProblem& drawn = plain->Problems[static_cast<std::size_t>(i)];
        EXPECT_EQ(sheets.TeacherData.Fields[i],
                  TeacherCopyText(QString::fromStdString(drawn.Text),
                                  QString::fromStdString(AnswerText(drawn.Form, "."))));
    }

    bound = BindProblemSet(sheets, *withAnswers, TAnswerPlacement::apAfterWorksheet, options);
    EXPECT_EQ(sheets.Worksheet(bound.Worksheet).Next, bound.AnswerSheet);
    // With answers, the chain runs worksheet, answer sheet, teacher copy, so preparing the
    // worksheet gives the 1 page for 10 subtractions plus one page for each of the other two.
    EXPECT_EQ(bound.AnswerSheet->Next, bound.TeacherCopy);
    report::TReport& sheet = sheets.Worksheet(bound.Worksheet);
    sheet.PrepareReport();
    EXPECT_EQ(sheet.PreparedPages().Count(), 1 + 1 + 1);

    // A class set's sheets are prepared apart: no copy chained to them.
    bound = BindProblemSet(sheets, *withAnswers, TAnswerPlacement::apApart, options);
    EXPECT_EQ(sheets.Worksheet(bound.Worksheet).Next, nullptr);
    EXPECT_EQ(bound.AnswerSheet->Next, nullptr);

    // Binding without the option drops the copy and unlinks it from the answer sheet, so preparing
    // gives only the worksheet page and the key.
    bound = BindProblemSet(sheets, *withAnswers);
    EXPECT_EQ(bound.TeacherCopy, nullptr);
    EXPECT_EQ(bound.AnswerSheet->Next, nullptr);
    sheet.PrepareReport();
    EXPECT_EQ(sheet.PreparedPages().Count(), 1 + 1);

    // Decomposition has no answers: no copy.
    request.Type = ProblemType::ptDecompose;
    request.Answers = false;
    const TDrawResult numbers = DrawRequestedSet(request, random, QStringLiteral("."));
    ASSERT_TRUE(numbers.Ok());
    // Decomposition gives no teacher copy, even with the option set.
    EXPECT_EQ(
        BindProblemSet(sheets, *numbers, TAnswerPlacement::apAfterWorksheet, options).TeacherCopy,
        nullptr);
}

} // namespace
