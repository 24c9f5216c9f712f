// 错题重练 in the window: a pupil with a history of missed facts, on a store
// whose clock the test sets; the count beside the check box, the due facts
// on the sheets drawn while it is ticked, recorded as review items, and the
// count after a marking in 批改.
#include "support/RecordsTest.h"

#include "app/WindowRecords.h"
#include "records/SheetRecord.h"

#include <QCheckBox>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using records::TResult;

const QDateTime Morning(QDate(2026, 3, 14), QTime(9, 0), Qt::UTC);

class ReviewTest : public testsupport::MarkingTest {
protected:
    void SetUp() override {
        MarkingTest::SetUp();
        clock.Now = [this] { return now; };
        clock.Zone = QTimeZone::utc();
        ASSERT_TRUE(form->Records().Store());
        form->Records().Store()->SetClock(clock);
    }

    // A sheet of additions over the window's default range, made for 小明
    // this morning and marked with its first `missed` problems wrong; the
    // problems missed, as printed.
    QStringList MissedOnAnEarlierSheet(int missed) {
        TProblemRequest request;
        request.StartText = "1";
        request.EndText = "100";
        request.CountText = "10";
        request.Type = ProblemType::ptAdd;
        request.Seed = 41;
        TRandomSource random(DeterministicClock(41));
        const TDrawResult drawn = DrawProblemSet(request, random, ".");
        EXPECT_TRUE(drawn.Ok());
        if (!drawn)
            return {};
        auto opened = Store();
        const records::TNewSheet sheet =
            records::SheetOfSet(*drawn, ".", {QStringLiteral("小明"), QStringLiteral("一班")},
                                Morning, QStringLiteral("test"));
        const auto codes = opened->Record(std::span(&sheet, 1));
        EXPECT_TRUE(codes.Ok());
        std::vector<TResult> results(10, TResult::rsRight);
        std::fill_n(results.begin(), missed, TResult::rsWrong);
        EXPECT_TRUE(opened->Mark(codes->front(), results, Morning.addSecs(3600)).Ok());
        QStringList problems;
        for (int i = 0; i < missed; ++i)
            problems << QString::fromStdString(drawn->Problems[static_cast<std::size_t>(i)].Text);
        return problems;
    }

    // The items of the newest sheet recorded, as the store keeps them.
    std::vector<records::TItem> NewestItems() {
        const auto sheets = Sheets();
        if (sheets.empty())
            return {};
        const auto sheet = Store()->Sheet(sheets.front().Code);
        EXPECT_TRUE(sheet.Ok());
        return sheet.Ok() ? sheet->Items : std::vector<records::TItem>{};
    }

    static QStringList ReviewProblems(const std::vector<records::TItem>& items) {
        QStringList review;
        for (const records::TItem& item : items)
            if (item.Review)
                review << item.Problem;
        review.sort();
        return review;
    }

    QDateTime now = Morning.addSecs(8 * 3600);
    records::TClock clock;
};

// Chosen, the pupil's three due facts are counted and ticked; the sheet
// drawn then asks them as printed and records them as review items;
// cleared, the next sheet has none; "不记录" disables the box.
TEST_F(ReviewTest, TheDueFactsAreCountedDrawnAndRecordedAsReview) {
    QStringList missed = MissedOnAnEarlierSheet(3);
    missed.sort();
    EXPECT_EQ(form->chkReview->text(), QStringLiteral("错题重练"));
    EXPECT_FALSE(form->chkReview->isEnabled());
    EXPECT_EQ(form->chkReview->geometry(), QRect(18, 788, 130, 17));

    SelectType(1);
    Pick(QStringLiteral("小明"));
    EXPECT_EQ(form->chkReview->text(), QStringLiteral("错题重练（3）"));
    EXPECT_TRUE(form->chkReview->isEnabled());
    EXPECT_TRUE(form->chkReview->isChecked());
    const QStringList shown = form->Sheets().Problems();
    for (const QString& problem : missed)
        EXPECT_TRUE(shown.contains(problem)) << problem.toStdString();

    form->btn4->click();
    EXPECT_EQ(ReviewProblems(NewestItems()), missed);

    Click(form->chkReview);
    EXPECT_FALSE(form->chkReview->isChecked());
    form->btn4->click();
    ASSERT_EQ(Sheets().size(), 3u);
    EXPECT_TRUE(ReviewProblems(NewestItems()).isEmpty());

    Pick(QStringLiteral("不记录"));
    EXPECT_EQ(form->chkReview->text(), QStringLiteral("错题重练"));
    EXPECT_FALSE(form->chkReview->isEnabled());
    EXPECT_FALSE(form->chkReview->isChecked());
    EXPECT_TRUE(dialogs.shown.empty());
}

// A pupil with no facts due: the count says 0 and the box is not ticked.
// Marking the review sheet in 批改 moves the count: all right, the facts
// wait for tomorrow; one wrong again, it is due at once.
TEST_F(ReviewTest, TheCountFollowsTheMarking) {
    AddPupils({{"小红", "一班"}});
    MissedOnAnEarlierSheet(2);
    Pick(QStringLiteral("小红"));
    EXPECT_EQ(form->chkReview->text(), QStringLiteral("错题重练（0）"));
    EXPECT_FALSE(form->chkReview->isChecked());

    SelectType(1);
    Pick(QStringLiteral("小明"));
    EXPECT_EQ(form->chkReview->text(), QStringLiteral("错题重练（2）"));
    form->btn4->click();
    const std::vector<records::TItem> items = NewestItems();
    ASSERT_EQ(ReviewProblems(items).size(), 2);
    const auto first = std::find_if(items.begin(), items.end(),
                                    [](const records::TItem& item) { return item.Review; });

    const QString code = Sheets().front().Code;
    Click(form->btnMark);
    marking = form->dlgMarking;
    ASSERT_TRUE(marking && marking->OpenSheet(code));
    marking->btnSave->click();
    EXPECT_EQ(form->chkReview->text(), QStringLiteral("错题重练（0）"));

    // Marked again, the first review item wrong: due again at once.
    Click(form->btnMark);
    ASSERT_TRUE(marking->OpenSheet(code));
    ClickProblem(static_cast<int>(first - items.begin()));
    marking->btnSave->click();
    EXPECT_EQ(form->chkReview->text(), QStringLiteral("错题重练（1）"));
    EXPECT_TRUE(form->chkReview->isChecked());
}

} // namespace
