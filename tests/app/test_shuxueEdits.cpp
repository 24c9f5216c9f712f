// The window's edits as a user types in them: a range is drawn when its
// edit is finished, a typed count once the typing pauses, the arrows and
// the wheel at once.
#include "support/Form1Test.h"

#include "app/ConditionsDialog.h"
#include "app/Preview.h"
#include "app/UpDown.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

using testsupport::Form1Test;
using testsupport::Shown;

// The operands of an addition problem "  a + b =".
std::pair<int, int> Operands(const QString& problem) {
    const QStringList parts = problem.trimmed().split(' ');
    return {parts[0].toInt(), parts[2].toInt()};
}

class EditsTest : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        QApplication::setActiveWindow(form.get());
    }

    // Replaces the text of a focused edit by typing, as a user does.
    void Retype(QLineEdit* edit, const char* text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    bool AllWithin(int low, int high) {
        for (const QString& problem : form->Sheets().Problems()) {
            const auto [a, b] = Operands(problem);
            if (a < low || a > high || b < low || b > high)
                return false;
        }
        return true;
    }
};

// Adding, count 50: a new end of the range is drawn when the edit is
// finished, by Tab or by Return, and what is saved is what is on screen.
TEST_F(EditsTest, AFinishedRangeEditDrawsAgain) {
    SelectType(1);
    form->edt1->setText("50");
    form->edt3->setText("99");
    Click(form->btn1);
    ASSERT_FALSE(AllWithin(1, 20));
    Runs();

    for (Qt::Key finish : {Qt::Key_Tab, Qt::Key_Return}) {
        SCOPED_TRACE(finish);
        Retype(form->edt3, "20");
        EXPECT_EQ(Runs(), 0); // not while typing
        QTest::keyClick(form->edt3, finish);
        EXPECT_EQ(Runs(), 1);
        EXPECT_EQ(form->Sheets().Problems().size(), 50);
        EXPECT_TRUE(AllWithin(1, 20));
        form->edt3->setText("99");
        Click(form->btn1);
        Runs();
    }

    // Leaving an edit whose range was drawn already draws nothing new.
    const QStringList drawn = form->Sheets().Problems();
    form->edt2->setFocus();
    QTest::keyClick(form->edt2, Qt::Key_Tab);
    QTest::keyClick(form->edt3, Qt::Key_Tab);
    EXPECT_EQ(Runs(), 0);
    EXPECT_EQ(form->Sheets().Problems(), drawn);
    EXPECT_TRUE(dialogs.shown.empty());
}

// A finished range edit runs the command with its messages, once: leaving
// the edit again after the box says nothing more until the range changes.
TEST_F(EditsTest, AFinishedRangeEditShowsTheCommandsMessagesOnce) {
    const QStringList drawn = form->Sheets().Problems();
    Retype(form->edt2, "100");
    QTest::keyClick(form->edt2, Qt::Key_Return);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0], (Shown{Shown::Message, "开始数字不能大于或等于结束数字！"}));
    QTest::keyClick(form->edt2, Qt::Key_Tab);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(form->Sheets().Problems(), drawn);

    Retype(form->edt2, "99");
    QTest::keyClick(form->edt2, Qt::Key_Tab);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    for (const QString& problem : form->Sheets().Problems())
        EXPECT_TRUE(problem == "99" || problem == "100") << problem.toStdString();
}

// Typing 100001 draws nothing on the way (no sheet of 10,000 problems at
// "10000"); the pause draws once and its refusal leaves the 24 on screen.
TEST_F(EditsTest, ATypedCountDrawsOnceWhenTheTypingPauses) {
    const QStringList drawn = form->Sheets().Problems();
    Runs();
    Retype(form->edt1, "100001");
    EXPECT_EQ(Runs(), 0);
    EXPECT_EQ(form->Sheets().Problems(), drawn);
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs->count() > 0; }, 5000));
    EXPECT_EQ(Runs(), 1);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0], (Shown{Shown::Message, "生成算式个数不能超过100000！"}));
    EXPECT_EQ(form->Sheets().Problems(), drawn);
    EXPECT_EQ(form->prvw1->PageCount(), 1);

    // Nothing more comes after the pause.
    QTest::qWait(2 * app::TForm1::CountTypingDelay);
    EXPECT_EQ(Runs(), 0);
}

// The arrows, the Up key and the wheel draw at once, one run a step; a
// count still waiting for its pause is drawn when the edit is left.
TEST_F(EditsTest, ArrowsAndWheelDrawAtOnceAndLeavingDrawsAWaitingCount) {
    Runs();
    Click(form->ud1->UpButton());
    EXPECT_EQ(form->edt1->text(), "25");
    EXPECT_EQ(Runs(), 1);
    QTest::keyClick(form->edt1, Qt::Key_Up);
    EXPECT_EQ(Runs(), 1);

    const QPoint centre = form->edt1->rect().center();
    QWheelEvent wheel(centre, form->edt1->mapToGlobal(centre), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form->edt1, &wheel);
    EXPECT_EQ(form->edt1->text(), "27");
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(form->Sheets().Problems().size(), 27);

    Retype(form->edt1, "30");
    EXPECT_EQ(Runs(), 0);
    QTest::keyClick(form->edt1, Qt::Key_Tab);
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(form->Sheets().Problems().size(), 30);
    QTest::qWait(2 * app::TForm1::CountTypingDelay);
    EXPECT_EQ(Runs(), 0);
}

// Count 0 with the answer key checked: the empty worksheet alone, no answer
// page; the next count brings the answer pages back.
TEST_F(EditsTest, NoAnswerPagesForNoProblems) {
    SelectType(8);
    Click(form->chk2);
    form->edt1->setText("0");
    EXPECT_TRUE(form->Sheets().Problems().isEmpty());
    EXPECT_TRUE(form->Sheets().Answers.isEmpty());
    EXPECT_EQ(form->prvw1->PageCount(), 1);
    form->edt1->setText("9");
    EXPECT_EQ(form->prvw1->PageCount(), 2);
    EXPECT_TRUE(dialogs.shown.empty());
}

// Adding 0–5 with every step carrying leaves one problem: drawn twenty
// times, with a note in the status line and no refusal; settings that meet
// the count draw without the note, and the line of an export stays.
TEST_F(EditsTest, TheStatusLineSaysWhenFewerProblemsMeetTheSettingsThanTheCount) {
    SelectType(1);
    form->edt2->setText("0");
    form->edt3->setText("5");
    form->edt1->setText("20");
    form->dlgConditions->cbbRegroup->setCurrentIndex(2);
    EXPECT_TRUE(dialogs.shown.empty());
    ASSERT_EQ(form->Sheets().Problems().size(), 20);
    EXPECT_EQ(QSet<QString>(form->Sheets().Problems().begin(), form->Sheets().Problems().end()),
              QSet<QString>({"  5 + 5 ="}));
    EXPECT_EQ(form->lbl7->text(), "符合条件的题目只有 1 种，题目会重复");

    form->edt1->setText("1");
    EXPECT_EQ(form->lbl7->text(), "");
    form->edt1->setText("2");
    EXPECT_EQ(form->lbl7->text(), "符合条件的题目只有 1 种，题目会重复");
    form->dlgConditions->cbbRegroup->setCurrentIndex(1); // 21 without carrying
    EXPECT_EQ(form->lbl7->text(), "");

    form->lbl7->setText("已保存到：\nx.pdf");
    form->dlgConditions->cbbRegroup->setCurrentIndex(0);
    EXPECT_EQ(form->lbl7->text(), "已保存到：\nx.pdf");
}

} // namespace
