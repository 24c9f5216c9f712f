#include "support/Form1Test.h"

#include "app/ConditionsDialog.h"
#include "app/RadioGroup.h"
#include "app/shuxue.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::Shown;

class ConditionsTest : public testsupport::Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        dialog = form->dlgConditions;
    }

    app::TConditionsDialog* dialog = nullptr;
};

TEST_F(ConditionsTest, TheButtonBelowTheRightColumnOpensTheDialog) {
    EXPECT_EQ(form->btnConditions->text(), QStringLiteral("更多设置…"));
    EXPECT_EQ(form->btnConditions->geometry().left(), form->btn3->geometry().left());
    EXPECT_EQ(form->btnConditions->size(), form->btn3->size());
    EXPECT_GT(form->btnConditions->geometry().top(), form->btn3->geometry().bottom());
    EXPECT_FALSE(dialog->isVisible());
    QTest::mouseClick(form->btnConditions, Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Runs(), 0);
}

// Each change redraws once; the drawn problems meet the condition.
TEST_F(ConditionsTest, EachChangeRedrawsWithTheCondition) {
    SelectType(1);
    form->edt3->setText(QStringLiteral("20"));
    Runs();
    dialog->cbbRegroup->setCurrentIndex(1); // no carrying
    EXPECT_EQ(Runs(), 1);
    ASSERT_EQ(form->Sheets().Problems().size(), 24);
    for (const QString& problem : form->Sheets().Problems()) {
        const QStringList parts = problem.trimmed().split(' ');
        const int a = parts[0].toInt(), b = parts[2].toInt();
        EXPECT_LT(a % 10 + b % 10, 10) << problem.toStdString();
    }
    dialog->chkMaxResult->setChecked(true);
    EXPECT_EQ(Runs(), 1);
    dialog->edtMaxResult->setText(QStringLiteral("15"));
    EXPECT_EQ(Runs(), 0); // taken when the edit is finished
    QTest::keyClick(dialog->edtMaxResult, Qt::Key_Return);
    EXPECT_EQ(Runs(), 1);
    for (const QString& problem : form->Sheets().Problems()) {
        const QStringList parts = problem.trimmed().split(' ');
        EXPECT_LE(parts[0].toInt() + parts[2].toInt(), 15) << problem.toStdString();
    }
    dialog->chkUnique->setChecked(true);
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(
        QSet<QString>(form->Sheets().Problems().begin(), form->Sheets().Problems().end()).size(),
        form->Sheets().Problems().size());
}

// Controls that do not apply are disabled, keep their values and set no
// condition; they apply again with their values.
TEST_F(ConditionsTest, ControlsThatDoNotApplyAreDisabledKeepingTheirValues) {
    EXPECT_FALSE(dialog->cbbRegroup->isEnabled()); // type 0 at start
    EXPECT_FALSE(dialog->chkMaxResult->isEnabled());
    EXPECT_FALSE(dialog->cbbDivision->isEnabled());
    EXPECT_TRUE(dialog->chkUnique->isEnabled());

    SelectType(9);
    EXPECT_FALSE(dialog->cbbRegroup->isEnabled());
    EXPECT_TRUE(dialog->cbbDivision->isEnabled());
    dialog->cbbDivision->setCurrentIndex(1);
    for (const QString& problem : form->Sheets().Problems()) {
        const QStringList parts = problem.trimmed().split(' ');
        EXPECT_EQ(parts[0].toInt() % parts[2].toInt(), 0) << problem.toStdString();
    }
    // Decimals: no division condition, the choice kept.
    QTest::mouseClick(form->rg2->Button(1), Qt::LeftButton);
    EXPECT_FALSE(dialog->cbbDivision->isEnabled());
    EXPECT_EQ(dialog->cbbDivision->currentIndex(), 1);
    EXPECT_EQ(dialog->Conditions().division, DivisionRule::Any);
    EXPECT_TRUE(dialogs.shown.empty());
    QTest::mouseClick(form->rg2->Button(0), Qt::LeftButton);
    EXPECT_TRUE(dialog->cbbDivision->isEnabled());
    EXPECT_EQ(dialog->Conditions().division, DivisionRule::Exact);

    SelectType(2);
    EXPECT_TRUE(dialog->cbbRegroup->isEnabled());
    EXPECT_FALSE(dialog->cbbDivision->isEnabled());
    EXPECT_EQ(dialog->cbbDivision->currentIndex(), 1);
}

// A request that cannot be met shows its message and changes nothing.
TEST_F(ConditionsTest, ARefusalShowsTheMessageAndKeepsTheProblems) {
    SelectType(1);
    form->edt2->setText(QStringLiteral("1"));
    form->edt3->setText(QStringLiteral("5"));
    form->edt1->setText(QStringLiteral("20"));
    const QStringList before = form->Sheets().Problems();
    dialog->chkUnique->setChecked(true);
    ASSERT_EQ(dialogs.shown.size(), 0u); // 25 distinct problems exist
    const QStringList unique = form->Sheets().Problems();
    form->edt1->setText(QStringLiteral("30"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(
        dialogs.shown[0],
        (Shown{Shown::Message, QStringLiteral("在这个范围内符合条件的不同题目只有25道，不够"
                                              "30道：请减少题目数量、放宽条件或扩大数的范围！")}));
    EXPECT_EQ(form->Sheets().Problems(), unique);
    EXPECT_NE(unique, before);
}

// Each step of every carry over 10–99: ticking the bound (20) cannot be
// met, and typing 100 checks nothing until the edit is finished. What is
// wrong shows in a line under the field, never in a box; the focus stays
// in the dialog and the last good sheet stays until the bound is good.
TEST_F(ConditionsTest, ABoundIsCheckedWhenFinishedAndItsProblemShownInTheDialog) {
    SelectType(1);
    form->edt2->setText(QStringLiteral("10"));
    form->edt3->setText(QStringLiteral("99"));
    dialog->cbbRegroup->setCurrentIndex(2);
    QTest::mouseClick(form->btnConditions, Qt::LeftButton);
    QApplication::setActiveWindow(dialog);
    const QStringList good = form->Sheets().Problems();
    Runs();

    QTest::mouseClick(dialog->chkMaxResult, Qt::LeftButton);
    EXPECT_EQ(Runs(), 1);
    EXPECT_TRUE(dialogs.shown.empty());
    ASSERT_NE(dialog->ProblemLine(), nullptr);
    EXPECT_TRUE(dialog->ProblemLine()->isVisible());
    EXPECT_FALSE(dialog->ProblemLine()->text().isEmpty());
    EXPECT_EQ(form->Sheets().Problems(), good);

    dialog->edtMaxResult->setFocus();
    dialog->edtMaxResult->selectAll();
    QTest::keyClicks(dialog->edtMaxResult, "100");
    EXPECT_EQ(dialog->edtMaxResult->text(), QStringLiteral("100"));
    EXPECT_EQ(Runs(), 0);
    QTest::keyClick(dialog->edtMaxResult, Qt::Key_Tab);
    EXPECT_EQ(Runs(), 1);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(dialog->ProblemLine(), nullptr);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && dialog->isAncestorOf(focus));
    ASSERT_EQ(form->Sheets().Problems().size(), 24);
    for (const QString& problem : form->Sheets().Problems()) {
        const QStringList parts = problem.trimmed().split(' ');
        const int a = parts[0].toInt(), b = parts[2].toInt();
        EXPECT_LE(a + b, 100) << problem.toStdString();
    }

    // A bound that is no number is shown, not drawn.
    dialog->edtMaxResult->setFocus();
    dialog->edtMaxResult->selectAll();
    QTest::keyClicks(dialog->edtMaxResult, "-");
    QTest::keyClick(dialog->edtMaxResult, Qt::Key_Return);
    EXPECT_EQ(Runs(), 0);
    ASSERT_NE(dialog->ProblemLine(), nullptr);
    EXPECT_TRUE(dialogs.shown.empty());
}

} // namespace
