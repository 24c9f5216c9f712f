// Practice on screen, driven as a child drives it in a store of the test's
// own: 练习 with a pupil chosen, answers typed and Enter, a miss shown and
// asked again a few problems later, the summary, the round in the store
// with its marks; Esc that asks first; the sheet on screen untouched.
#include "support/Form1Test.h"

#include "app/PracticeDialog.h"
#include "app/PupilChoice.h"
#include "records/Store.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using records::TResult;
using testsupport::Form1Test;
using testsupport::Shown;

// The sum a problem "a + b =" asks for, worked out from its text.
QString Sum(const QString& problem) {
    // The pattern is anchored at both ends with single spaces, so it matches the problem as the
    // label shows it, trimmed. For example, "7 + 12 =" gives "19". If there is no match, the check
    // fails but the function still returns: the empty captures read as 0, so it yields "0".
    static const QRegularExpression sum(QStringLiteral(R"(^(\d+) \+ (\d+) =$)"));
    const QRegularExpressionMatch match = sum.match(problem);
    EXPECT_TRUE(match.hasMatch()) << problem.toStdString();
    return QString::number(match.captured(1).toInt() + match.captured(2).toInt());
}

// Before the base SetUp runs, TALLOWICK_RECORDS is pointed at a store file in the test's temporary
// folder, so the form that setup builds can already find that store. The pupil 小明 and five sums
// from 1 to 20 are then prepared.
class PracticeTest : public Form1Test {
protected:
    void SetUp() override {
        // This keeps the value the environment had, so TearDown can put it back after the base
        // teardown.
        FKept = qgetenv("TALLOWICK_RECORDS");
        qputenv("TALLOWICK_RECORDS", store.toLocal8Bit());
        Form1Test::SetUp();
        // A failed assertion here stops SetUp, and with it the test, before any practice starts.
        auto opened = records::TStore::Open(store);
        ASSERT_TRUE(opened.Ok());
        ASSERT_TRUE((*opened)->AddPupil(QStringLiteral("小明"), QString()).Ok());
        // Five sums from 1 to 20.
        SelectType(1);
        form->edt2->setText(QStringLiteral("1"));
        form->edt3->setText(QStringLiteral("20"));
        form->edt1->setText(QStringLiteral("5"));
        // This discards the draws that the settings above caused, so a later Runs() in a test
        // counts only that test's own draws.
        Runs();
    }
    void TearDown() override {
        Form1Test::TearDown();
        qputenv("TALLOWICK_RECORDS", FKept);
    }
    // Showing and hiding the popup makes the choice read the store and list its pupils.
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as a user's
    // pick would.
    void PickPupil() {
        form->cbbPupil->showPopup();
        form->cbbPupil->hidePopup();
        const int index = form->cbbPupil->findText(QStringLiteral("小明"));
        ASSERT_GE(index, 0);
        form->cbbPupil->setCurrentIndex(index);
        emit form->cbbPupil->activated(index);
    }
    // Returns null when the button opened no dialog, as happens when no pupil is chosen.
    app::TPracticeDialog* Practice() {
        // A dialog closed before is gone first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Click(form->btnPractice);
        return form->findChild<app::TPracticeDialog*>();
    }
    static void Type(app::TPracticeDialog* dialog, const QString& answer) {
        // Clearing first keeps a rejected entry such as "abc" from joining the next answer.
        dialog->edtAnswer->clear();
        QTest::keyClicks(dialog->edtAnswer, answer);
        QTest::keyClick(dialog->edtAnswer, Qt::Key_Return);
    }
    // The store is reopened on each call, so the result shows what was saved. If the store cannot
    // be opened, the test fails and the list is empty; otherwise each summary's Code loads the
    // full sheet.
    std::vector<records::TStoredSheet> Sheets() {
        auto opened = records::TStore::Open(store);
        EXPECT_TRUE(opened.Ok());
        std::vector<records::TStoredSheet> sheets;
        if (!opened)
            return sheets;
        const auto summaries = (*opened)->Sheets();
        EXPECT_TRUE(summaries.Ok());
        for (const records::TSheetSummary& summary : *summaries)
            sheets.push_back(*(*opened)->Sheet(summary.Code));
        return sheets;
    }

    // folder is declared before store, so it already exists when store's initializer asks it for a
    // path.
    QTemporaryDir folder;
    QString store = folder.filePath(QStringLiteral("records.sqlite"));

private:
    QByteArray FKept;
};

TEST_F(PracticeTest, TheButtonStandsInTheLeftColumnBelowThePupil) {
    const QRect place = app::TForm1::DesignedPlace("btnPractice");
    EXPECT_EQ(place, QRect(18, 823, 96, 25));
    EXPECT_EQ(form->btnPractice->geometry(), place);
    EXPECT_EQ(form->btnPractice->text(), QStringLiteral("练习"));
    EXPECT_GE(app::TForm1::NormalSize().height(), place.bottom());
}

TEST_F(PracticeTest, APupilMustBeChosenFirst) {
    EXPECT_EQ(Practice(), nullptr);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, Shown::Message);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("请先在“学生：”里选一个学生")));
}

TEST_F(PracticeTest, AMissComesBackAndTheRoundIsRecordedWithItsMarks) {
    PickPupil();
    const QStringList onScreen = form->Sheets().Problems();
    app::TPracticeDialog* dialog = Practice();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_GE(dialog->lblProblem->font().pointSize(), 28);
    EXPECT_FALSE(dialog->lblTime->isVisible()) << "no timer unless 计时 is ticked";
    EXPECT_EQ(dialog->lblProgress->text(), QStringLiteral("第 1 题 / 共 5 题"));

    const QString first = dialog->lblProblem->text();
    // Text that is not a number only brings a prompt. It is not a miss: the stored marks below
    // hold one wrong answer, not two.
    Type(dialog, QStringLiteral("abc"));
    EXPECT_EQ(dialog->lblVerdict->text(), QStringLiteral("请填一个数"));
    EXPECT_EQ(dialog->lblProblem->text(), first);
    // Appending a digit makes the answer surely wrong. For example, a sum of 19 becomes "191".
    Type(dialog, Sum(first) + QStringLiteral("1"));
    EXPECT_EQ(dialog->lblVerdict->text(),
              QStringLiteral("错。正确答案：%1（按回车继续）").arg(Sum(first)));
    EXPECT_EQ(dialog->lblProblem->text(), first) << "the answer stays until Enter";
    QTest::keyClick(dialog->edtAnswer, Qt::Key_Return);
    // The missed problem is added to the round again, so the total goes from 5 to 6.
    EXPECT_EQ(dialog->lblProgress->text(), QStringLiteral("第 2 题 / 共 6 题"));

    QStringList asked;
    // The last right answer shows the summary instead of 对, so the verdict is checked only while
    // the round goes on.
    while (!dialog->ShowsSummary()) {
        asked << dialog->lblProblem->text();
        Type(dialog, Sum(asked.back()));
        if (!dialog->ShowsSummary()) {
            EXPECT_EQ(dialog->lblVerdict->text(), QStringLiteral("对"));
        }
    }
    ASSERT_EQ(asked.size(), 5);
    // asked starts at the second problem. Index 1 means two problems came between the miss and its
    // return; index 3 means four.
    const qsizetype back = asked.indexOf(first);
    EXPECT_GE(back, 1) << "asked again two to four problems after the miss";
    EXPECT_LE(back, 3);
    const QString summary = dialog->lblSummary->text();
    EXPECT_TRUE(summary.contains(QStringLiteral("第一次就答对：4 题"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("改正后答对：1 题")));
    EXPECT_TRUE(summary.contains(QStringLiteral("还要多练的题：\n    %1").arg(first)));
    EXPECT_FALSE(summary.contains(QStringLiteral("用时")));

    const std::vector<records::TStoredSheet> sheets = Sheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].Summary.Pupil, QStringLiteral("小明"));
    ASSERT_EQ(sheets[0].Items.size(), 5u);
    EXPECT_EQ(sheets[0].Items[0].Problem.trimmed(), first);
    ASSERT_EQ(sheets[0].Markings.size(), 1u);
    // There is one mark for each of the five problems, taken from its first answer. The first
    // stays wrong even though it was later corrected.
    EXPECT_EQ(sheets[0].Markings[0].Results,
              (std::vector<TResult>{TResult::rsWrong, TResult::rsRight, TResult::rsRight,
                                    TResult::rsRight, TResult::rsRight}));
    EXPECT_TRUE(summary.contains(sheets[0].Summary.Code));
    EXPECT_TRUE(form->lbl7->text().contains(sheets[0].Summary.Code));

    // Again: only the missed one.
    Click(dialog->btnAgain);
    EXPECT_EQ(dialog->lblProgress->text(), QStringLiteral("第 1 题 / 共 1 题"));
    EXPECT_EQ(dialog->lblProblem->text(), first);

    EXPECT_EQ(form->Sheets().Problems(), onScreen) << "the sheet on screen stays";
    // Practice neither redrew the sheet nor changed the problems on screen.
    EXPECT_EQ(Runs(), 0);
}

TEST_F(PracticeTest, TimedRoundsSayTheTimeTaken) {
    PickPupil();
    app::TPracticeDialog* dialog = Practice();
    ASSERT_NE(dialog, nullptr);
    dialog->chkTimed->setChecked(true);
    EXPECT_TRUE(dialog->lblTime->isVisible());
    while (!dialog->ShowsSummary())
        Type(dialog, Sum(dialog->lblProblem->text()));
    EXPECT_TRUE(dialog->lblSummary->text().contains(QStringLiteral("用时：")));
    // With every answer right, there is nothing for btnAgain to repeat.
    EXPECT_FALSE(dialog->btnAgain->isEnabled()) << "nothing missed";
}

TEST_F(PracticeTest, EscAsksAndRecordsOnlyWhatWasAnswered) {
    PickPupil();
    app::TPracticeDialog* dialog = Practice();
    ASSERT_NE(dialog, nullptr);
    // No: the round goes on.
    QTest::keyClick(dialog->edtAnswer, Qt::Key_Escape);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, Shown::Question);
    EXPECT_TRUE(dialog->isVisible());
    // Yes before any answer: nothing recorded.
    dialogs.answerConfirm = [](const QString&) { return true; };
    QTest::keyClick(dialog->edtAnswer, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(Sheets().empty());

    dialog = Practice();
    ASSERT_NE(dialog, nullptr);
    const QString first = dialog->lblProblem->text();
    Type(dialog, Sum(first));
    // The smallest sum of two numbers from 1 to 20 is 2, so "0" is always wrong.
    Type(dialog, QStringLiteral("0"));
    // answerConfirm still answers yes, so Esc ends the round and records only the two problems
    // answered.
    QTest::keyClick(dialog->edtAnswer, Qt::Key_Escape);
    const std::vector<records::TStoredSheet> sheets = Sheets();
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0].Items.size(), 2u);
    EXPECT_EQ(sheets[0].Items[0].Problem.trimmed(), first);
    EXPECT_EQ(sheets[0].Markings.at(0).Results,
              (std::vector<TResult>{TResult::rsRight, TResult::rsWrong}));
}

} // namespace
