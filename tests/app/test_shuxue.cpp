#include "support/FakeDialogs.h"

#include "support/DocxTestSupport.h"

#include "app/Application.h"
#include "app/Preview.h"
#include "app/RadioGroup.h"
#include "app/UpDown.h"
#include "app/shuxue.h"
#include "worksheets/WorksheetRule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::FakeDialogs;
using testsupport::Shown;
using worksheets::TWorksheetKind;

class Form1Test : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<app::TForm1>();
        form->show();
        runs = std::make_unique<QSignalSpy>(form->btn1, &QPushButton::clicked);
    }

    // How often the generate command ran since the last call.
    int Runs() {
        const int count = static_cast<int>(runs->count());
        runs->clear();
        return count;
    }

    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    void SelectType(int index) { Click(form->rg1->Button(index)); }

    // Counts the pages prepared from here on (one grid per page).
    int* CountPreparedPages(TWorksheetKind kind) {
        auto counter = std::make_shared<int>(0);
        report::TReport& sheet = form->Sheets().Worksheet(kind);
        sheet.OnBeforePrint = [counter, fill = sheet.OnBeforePrint](report::TView& object) {
            if (object.Name == "MyTable")
                ++*counter;
            fill(object);
        };
        counters.push_back(counter);
        return counter.get();
    }
    std::vector<std::shared_ptr<int>> counters;

    FakeDialogs& dialogs = testsupport::InstallFakeDialogs();
    std::unique_ptr<app::TForm1> form;
    std::unique_ptr<QSignalSpy> runs;
};

TEST_F(Form1Test, OpensWithTheDesignedControlsAndDefaults) {
    EXPECT_EQ(form->windowTitle(), "Tallowick v2.0");
    EXPECT_EQ(app::ApplicationTitle(), "Tallowick");
    EXPECT_FALSE(form->windowIcon().isNull());
    EXPECT_EQ(form->font().pixelSize(), 11);

    struct Control {
        const char* name;
        QRect place;
        QString text;
    };
    const Control controls[] = {
        {"btn1", {154, 425, 75, 25}, "随机出题"},
        {"btn2", {154, 465, 75, 25}, "打印"},
        {"btn3", {154, 504, 75, 25}, "导出（docx）"},
        {"btn4", {154, 544, 75, 25}, "导出（PDF）"},
        {"rg1", {10, 71, 234, 170}, "类型"},
        {"edt1", {98, 376, 117, 21}, "24"},
        {"ud1", {215, 376, 16, 21}, ""},
        {"rg2", {10, 255, 234, 107}, "小数点"},
        {"cbb1", {50, 302, 40, 21}, "2"},
        {"cbb2", {34, 331, 40, 21}, "2"},
        {"grp1", {10, 16, 234, 49}, "数字范围（计算前数字的范围）"},
        {"lbl2", {8, 24, 24, 13}, "从："},
        {"edt2", {30, 20, 80, 21}, "1"},
        {"lbl3", {123, 24, 24, 13}, "到："},
        {"edt3", {145, 20, 80, 21}, "100"},
        {"chk1", {18, 429, 96, 17}, "学霸模式"},
        {"chk2", {18, 537, 96, 17}, "附答案"},
        {"lbl1", {18, 379, 84, 13}, "生成算式个数："},
        {"lbl6", {18, 471, 120, 13}, "学霸模式请自备草稿纸"},
        {"lbl4", {24, 505, 50, 23}, "捐助"},
        {"img1", {0, 0, 450, 271}, ""},
        {"lbl5", {16, 277, 204, 13}, "捐助是自愿的，表示对本工具的支持。"},
        {"pnl2", {326, 172, 450, 301}, ""},
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(control.name);
        auto* widget = form->findChild<QWidget*>(control.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), control.place);
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            text = edit->text();
        else if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            text = group->title();
        else if (auto* list = qobject_cast<QComboBox*>(widget))
            text = list->currentText();
        EXPECT_EQ(text, control.text);
    }

    const QStringList types{"分解",     "加法",     "减法", "连续加法", "连续减法", "加减混合",
                            "逆向加法", "逆向减法", "乘法", "除法",     "乘除混合", "加减乘除混合"};
    ASSERT_EQ(form->rg1->ItemCount(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(form->rg1->Button(i)->text(), types[i]);
    // Two columns: items 0 to 5 on the left, 6 to 11 on the right.
    EXPECT_EQ(form->rg1->Button(6)->y(), form->rg1->Button(0)->y());
    EXPECT_GT(form->rg1->Button(6)->x(), form->rg1->Button(5)->x());
    EXPECT_EQ(form->rg1->ItemIndex(), 0);

    ASSERT_EQ(form->rg2->ItemCount(), 3);
    EXPECT_EQ(form->rg2->Button(0)->text(), "不加小数点");
    EXPECT_EQ(form->rg2->Button(1)->text(), "加" + QString(16, ' ') + "位小数点");
    EXPECT_EQ(form->rg2->Button(2)->text(), QString(15, ' ') + "位小数点内随机");
    EXPECT_EQ(form->rg2->ItemIndex(), 0);

    // Each list lies over the middle of its item's row, above the group.
    for (auto [list, item] : {std::pair{form->cbb1, 1}, std::pair{form->cbb2, 2}}) {
        const QRect row(form->rg2->mapTo(form->pnl1, form->rg2->Button(item)->pos()),
                        form->rg2->Button(item)->size());
        EXPECT_LE(std::abs(list->geometry().center().y() - row.center().y()), 2);
        EXPECT_GT(form->pnl1->children().indexOf(list), form->pnl1->children().indexOf(form->rg2));
        EXPECT_EQ(list->count(), 15);
        EXPECT_EQ(list->itemText(0), "1");
        EXPECT_EQ(list->itemText(14), "15");
        EXPECT_EQ(list->maxVisibleItems(), 15);
        EXPECT_FALSE(list->isEditable());
    }

    EXPECT_FALSE(form->rg2->isEnabled());
    EXPECT_FALSE(form->cbb1->isEnabled());
    EXPECT_FALSE(form->cbb2->isEnabled());
    EXPECT_FALSE(form->chk1->isChecked());
    EXPECT_FALSE(form->chk2->isChecked());
    EXPECT_FALSE(form->chk2->isEnabled()); // type 0 has no answer key
    EXPECT_FALSE(form->pnl2->isVisible());
    EXPECT_EQ(form->ud1->Min(), 0);
    EXPECT_EQ(form->ud1->Max(), 1000);
    EXPECT_EQ(form->ud1->Position(), 24);

    // The donation label: larger italic sky blue, hand pointer.
    EXPECT_EQ(form->lbl4->font().pixelSize(), 19);
    EXPECT_TRUE(form->lbl4->font().italic());
    EXPECT_EQ(form->lbl4->palette().color(QPalette::WindowText), QColor(166, 202, 240));
    EXPECT_EQ(form->lbl4->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(form->img1->pixmap().isNull());
    EXPECT_EQ(form->img1->pixmap().size(), QSize(450, 271));
}

TEST_F(Form1Test, OpensWithADecompositionWorksheetOf24Numbers) {
    ASSERT_EQ(form->Sheets().Problems().size(), 24);
    for (const QString& problem : form->Sheets().Problems()) {
        bool ok = false;
        const int number = problem.toInt(&ok);
        EXPECT_TRUE(ok && number >= 1 && number <= 100) << problem.toStdString();
    }
    EXPECT_EQ(form->ShownWorksheet(), TWorksheetKind::wkFenjie);
    EXPECT_EQ(form->Sheets().WorksheetTitle(TWorksheetKind::wkFenjie), "数的分解");
    EXPECT_EQ(form->prvw1->Pages(), &form->Sheets().fenjie.PreparedPages());
    EXPECT_EQ(form->prvw1->PageCount(), 1);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Form1Test, SettingsPanelOnTheLeftAndThePreviewBesideIt) {
    form->resize(1000, 700);
    EXPECT_EQ(form->pnl1->geometry(), QRect(0, 0, 260, 700));
    EXPECT_EQ(form->prvw1->geometry(), QRect(260, 0, 740, 700));
}

TEST_F(Form1Test, FirstShowRunsTheGenerateCommandOnce) {
    app::TForm1 fresh;
    QSignalSpy spy(fresh.btn1, &QPushButton::clicked);
    fresh.show();
    EXPECT_EQ(spy.count(), 1);
    fresh.hide();
    fresh.show();
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(Form1Test, TabVisitsTheControlsInTheirDesignedOrder) {
    SelectType(1); // the decimals controls take part only when enabled
    Runs();
    QApplication::setActiveWindow(form.get());
    form->btn1->setFocus();
    QStringList order;
    for (int i = 0; i < 15; ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        const QString name = focus->objectName().isEmpty() ? focus->parentWidget()->objectName()
                                                           : focus->objectName();
        order << name;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(order,
              QStringList({"btn1", "btn2", "rg1", "edt1", "rg2", "cbb1", "cbb2", "edt2", "edt3",
                           "btn3", "btn4", "chk1", "chk2", "btnConditions", "prvw1"}));
}

TEST_F(Form1Test, TypeZeroDisablesTheDecimalsAndValuesSurvive) {
    SelectType(1);
    EXPECT_EQ(Runs(), 1);
    EXPECT_TRUE(form->rg2->isEnabled());
    EXPECT_TRUE(form->cbb1->isEnabled());
    EXPECT_TRUE(form->cbb2->isEnabled());

    Click(form->rg2->Button(2));
    form->cbb1->setCurrentIndex(6);
    form->cbb2->setCurrentIndex(9);
    Runs();

    SelectType(0);
    EXPECT_EQ(Runs(), 1);
    EXPECT_FALSE(form->rg2->isEnabled());
    EXPECT_FALSE(form->cbb1->isEnabled());
    EXPECT_FALSE(form->cbb2->isEnabled());
    EXPECT_EQ(form->rg2->ItemIndex(), 2);
    EXPECT_EQ(form->cbb1->currentText(), "7");
    EXPECT_EQ(form->cbb2->currentText(), "10");

    SelectType(8);
    EXPECT_TRUE(form->rg2->isEnabled());
    EXPECT_EQ(form->rg2->ItemIndex(), 2);
    EXPECT_EQ(form->cbb1->currentText(), "7");
    EXPECT_EQ(form->cbb2->currentText(), "10");

    // Top-student mode stays available for every type.
    SelectType(0);
    EXPECT_TRUE(form->chk1->isEnabled());
}

TEST_F(Form1Test, EveryRunDrawsFreshProblemsAndAListOffItsItemDoesNot) {
    QStringList before = form->Sheets().Problems();
    Click(form->chk1); // no effect on the worksheet of type 0, but new problems
    EXPECT_EQ(form->ShownWorksheet(), TWorksheetKind::wkFenjie);
    EXPECT_NE(form->Sheets().Problems(), before);

    form->edt1->setText("60");
    SelectType(8);
    before = form->Sheets().Problems();
    QTest::keyClick(form->cbb1, Qt::Key_Down); // rg2 is on "no decimals"
    EXPECT_EQ(form->Sheets().Problems(), before);
    Click(form->rg2->Button(1));
    before = form->Sheets().Problems();
    QTest::keyClick(form->cbb1, Qt::Key_Down);
    EXPECT_NE(form->Sheets().Problems(), before);
    EXPECT_EQ(Runs(), 5); // top-student mode, count, type, decimals item, places
}

TEST_F(Form1Test, EachSettingChangeRunsTheCommandOnce) {
    SelectType(3);
    EXPECT_EQ(Runs(), 1);
    SelectType(3); // already selected: nothing changes
    EXPECT_EQ(Runs(), 0);

    Click(form->rg2->Button(1));
    EXPECT_EQ(Runs(), 1);
    // A list runs the command only while its own item is selected.
    QTest::keyClick(form->cbb1, Qt::Key_Down);
    EXPECT_EQ(form->cbb1->currentText(), "3");
    EXPECT_EQ(Runs(), 1);
    QTest::keyClick(form->cbb2, Qt::Key_Down);
    EXPECT_EQ(form->cbb2->currentText(), "3");
    EXPECT_EQ(Runs(), 0);

    Click(form->rg2->Button(0));
    EXPECT_EQ(Runs(), 1);
    QTest::keyClick(form->cbb1, Qt::Key_Down);
    QTest::keyClick(form->cbb2, Qt::Key_Down);
    EXPECT_EQ(Runs(), 0);

    Click(form->rg2->Button(2));
    EXPECT_EQ(Runs(), 1);
    QTest::keyClick(form->cbb2, Qt::Key_Up);
    EXPECT_EQ(Runs(), 1);

    Click(form->chk1);
    EXPECT_EQ(Runs(), 1);
    Click(form->chk1);
    EXPECT_EQ(Runs(), 1);

    // The range edits take effect at the next run only.
    QTest::keyClicks(form->edt3, "5");
    QTest::keyClicks(form->edt2, "0");
    EXPECT_EQ(Runs(), 0);
}

TEST_F(Form1Test, TypingACountRunsTheCommandPerDigit) {
    form->edt1->selectAll();
    QTest::keyClick(form->edt1, Qt::Key_Backspace);
    EXPECT_EQ(form->edt1->text(), "");
    EXPECT_EQ(Runs(), 0);

    QTest::keyClicks(form->edt1, "120");
    EXPECT_EQ(form->edt1->text(), "120");
    EXPECT_EQ(Runs(), 3);

    // Only digits get in.
    QTest::keyClicks(form->edt1, "a-,. ");
    EXPECT_EQ(form->edt1->text(), "120");
    EXPECT_EQ(Runs(), 0);
    for (QLineEdit* edit : {form->edt2, form->edt3}) {
        edit->setText("7");
        QTest::keyClicks(edit, "x-1");
        EXPECT_EQ(edit->text(), "71");
    }
}

TEST_F(Form1Test, RangeMessagesLeaveEverythingAsItWas) {
    SelectType(8);
    form->edt1->setText("20");
    dialogs.shown.clear();
    const QStringList problems = form->Sheets().Problems();
    const int pages = form->Sheets().WorksheetPages();
    const auto* shownPages = form->prvw1->Pages();
    const QString title = form->Sheets().WorksheetTitle(TWorksheetKind::wkChengchu);

    const QString notBelow = "开始数字不能大于或等于结束数字！";
    struct Case {
        QString start, end, count;
        Shown message;
    };
    const Case cases[] = {
        {"", "100", "20", {Shown::Message, "开始数字不能为空！"}},
        {"", "", "20", {Shown::Message, "开始数字不能为空！"}},
        {"1", "", "20", {Shown::Message, "结束数字不能为空！"}},
        {"5", "5", "20", {Shown::Message, notBelow}},
        {"10", "9", "20", {Shown::Message, notBelow}},
        {"010", "9", "20", {Shown::Message, notBelow}}, // compared as numbers
        {"1", "99999999999", "20", {Shown::Error, "'99999999999' is not a valid integer value."}},
        // The count is converted before anything changes, too.
        {"1", "100", "", {Shown::Error, "'' is not a valid integer value."}},
        {"1", "100", "100001", {Shown::Message, "生成算式个数不能超过100000！"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.start + "|" + c.end + "|" + c.count).toStdString());
        form->edt2->setText(c.start);
        form->edt3->setText(c.end);
        QSignalBlocker quiet(form->edt1);
        form->edt1->setText(c.count);
        Click(form->btn1);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0], c.message);
        dialogs.shown.clear();
        EXPECT_EQ(form->Sheets().Problems(), problems);
        EXPECT_EQ(form->Sheets().WorksheetPages(), pages);
        EXPECT_EQ(form->prvw1->Pages(), shownPages);
        EXPECT_EQ(form->prvw1->PageCount(), pages);
        EXPECT_EQ(form->Sheets().WorksheetTitle(TWorksheetKind::wkChengchu), title);
    }

    // The next good run takes the new values.
    form->edt2->setText("0");
    form->edt3->setText("1");
    form->edt1->setText("30");
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(form->Sheets().Problems().size(), 30);
    EXPECT_EQ(form->prvw1->PageCount(), 4);
}

TEST_F(Form1Test, EmptyingTheCountShowsNoBoxAndRunsNothingUntilADigitComes) {
    const QStringList problems = form->Sheets().Problems();
    Runs();
    form->edt1->selectAll();
    QTest::keyClick(form->edt1, Qt::Key_Backspace);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(Runs(), 0);
    EXPECT_EQ(form->Sheets().Problems(), problems);

    // The button still says what is wrong with an empty count.
    Click(form->btn1);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0], (Shown{Shown::Error, "'' is not a valid integer value."}));
    EXPECT_EQ(form->Sheets().Problems(), problems);
    Runs();

    QTest::keyClicks(form->edt1, "120");
    EXPECT_EQ(Runs(), 3);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(form->Sheets().Problems().size(), 120);
    EXPECT_EQ(form->prvw1->PageCount(), 5);
}

// The answer key's check box: enabled for every type but 0; checking it
// redraws once and the preview shows the answer pages after the worksheet;
// type 0 shows no answer pages even with the box still checked.
TEST_F(Form1Test, AnswerKeyCheckBoxAppendsAnswerPages) {
    form->edt1->setText("100");
    SelectType(8);
    EXPECT_TRUE(form->chk2->isEnabled());
    Runs();
    EXPECT_EQ(form->prvw1->PageCount(), 12);

    Click(form->chk2);
    EXPECT_TRUE(form->chk2->isChecked());
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(form->prvw1->PageCount(), 12 + 2);
    EXPECT_EQ(form->Sheets().Answers.size(), 100);

    Click(form->chk1); // top-student: 2 worksheet pages, the same answer pages
    EXPECT_EQ(form->prvw1->PageCount(), 2 + 2);

    SelectType(0);
    EXPECT_FALSE(form->chk2->isEnabled());
    EXPECT_TRUE(form->chk2->isChecked());
    EXPECT_EQ(form->prvw1->PageCount(), 5);
    EXPECT_TRUE(form->Sheets().Answers.isEmpty());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Form1Test, WorksheetAndPageCountFollowTypeAndTopStudentMode) {
    struct Case {
        int type;
        bool top;
        const char* count;
        TWorksheetKind kind;
        QString title;
        int pages;
    };
    const Case cases[] = {
        {0, false, "25", TWorksheetKind::wkFenjie, "数的分解", 2},
        {0, true, "24", TWorksheetKind::wkFenjie, "数的分解", 1},
        {1, false, "100", TWorksheetKind::wkJiajian, "加法列竖式计算", 9},
        {1, true, "100", TWorksheetKind::wkFengkuang, "加法运算", 2},
        {2, false, "12", TWorksheetKind::wkJiajian, "减法列竖式计算", 1},
        {3, false, "10", TWorksheetKind::wkChengchu, "连续加法列竖式计算", 2},
        {4, true, "93", TWorksheetKind::wkFengkuang, "连续减法运算", 1},
        {5, false, "9", TWorksheetKind::wkChengchu, "加减混合列竖式计算", 1},
        {6, false, "13", TWorksheetKind::wkJiajian, "逆向加法计算", 2},
        {7, true, "94", TWorksheetKind::wkFengkuang, "逆向减法运算", 2},
        {8, false, "1000", TWorksheetKind::wkChengchu, "乘法列竖式计算", 112},
        {8, true, "1000", TWorksheetKind::wkFengkuang, "乘法运算", 11},
        {9, false, "0", TWorksheetKind::wkChengchu, "除法列竖式计算", 1},
        {10, true, "50", TWorksheetKind::wkFengkuang, "乘除混合运算", 1},
        {11, false, "50", TWorksheetKind::wkChengchu, "加减乘除混合列竖式计算", 6},
        {11, true, "5000", TWorksheetKind::wkFengkuang, "加减乘除混合运算", 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.top);
        {
            QSignalBlocker quiet(form->edt1);
            form->edt1->setText(c.count); // beyond the arrows' range too
        }
        if (form->chk1->isChecked() != c.top)
            Click(form->chk1);
        if (form->rg1->ItemIndex() == c.type)
            Click(form->btn1);
        else
            SelectType(c.type);
        EXPECT_EQ(form->ShownWorksheet(), c.kind);
        EXPECT_EQ(form->Sheets().WorksheetTitle(c.kind), c.title);
        EXPECT_EQ(form->Sheets().Problems().size(), QString(c.count).toInt());
        EXPECT_EQ(form->Sheets().WorksheetPages(), c.pages);
        EXPECT_EQ(form->prvw1->PageCount(), c.pages);
        EXPECT_EQ(form->prvw1->Pages(), &form->Sheets().Worksheet(c.kind).PreparedPages());
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Form1Test, ArrowsStepTheCountWithinTheirRange) {
    Click(form->ud1->UpButton());
    EXPECT_EQ(form->edt1->text(), "25");
    EXPECT_EQ(Runs(), 1);
    Click(form->ud1->DownButton());
    Click(form->ud1->DownButton());
    EXPECT_EQ(form->edt1->text(), "23");
    EXPECT_EQ(Runs(), 2);

    // The arrow keys in the edit step as well.
    QTest::keyClick(form->edt1, Qt::Key_Up);
    EXPECT_EQ(form->edt1->text(), "24");
    EXPECT_EQ(Runs(), 1);

    form->edt1->setText("999");
    Runs();
    Click(form->ud1->UpButton());
    EXPECT_EQ(form->edt1->text(), "1000"); // no thousands separator
    EXPECT_EQ(form->Sheets().Problems().size(), 1000);
    Click(form->ud1->UpButton());
    EXPECT_EQ(form->edt1->text(), "1000");
    EXPECT_EQ(Runs(), 1); // the step beyond the top changes nothing

    // A count typed beyond the arrows' range stays as typed; the next step
    // brings it back into the range.
    form->edt1->setText("5000");
    EXPECT_EQ(form->edt1->text(), "5000");
    Runs();
    Click(form->ud1->DownButton());
    EXPECT_EQ(form->edt1->text(), "1000");

    form->edt1->setText("1");
    Click(form->ud1->DownButton());
    Click(form->ud1->DownButton());
    EXPECT_EQ(form->edt1->text(), "0");
}

TEST_F(Form1Test, DonationPanelIsCentredRightOfTheSettings) {
    struct Case {
        int width, height;
        QPoint place;
    };
    for (const Case& c : {Case{1001, 700, {405, 199}}, Case{600, 500, {205, 99}},
                          Case{710, 301, {260, 0}}, Case{709, 300, {260, 0}}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(app::TForm1::DonationPanelPlace({c.width, c.height}, 301), c.place);
    }

    // The real window: the rule reads the outer size at the click.
    const QSize frame = form->frameGeometry().size() - form->size();
    form->resize(QSize(1001, 700) - frame);
    Click(form->lbl4);
    EXPECT_TRUE(form->pnl2->isVisible());
    EXPECT_EQ(form->pnl2->pos(), QPoint(405, 199));

    // Resizing does not move it; the next click places it and hides it.
    form->resize(QSize(600, 500) - frame);
    EXPECT_EQ(form->pnl2->pos(), QPoint(405, 199));
    Click(form->lbl4);
    EXPECT_FALSE(form->pnl2->isVisible());
    EXPECT_EQ(form->pnl2->pos(), QPoint(205, 99));
    EXPECT_EQ(Runs(), 0);
}

TEST_F(Form1Test, ClicksOnThePanelOrPictureHideItButNotOnItsText) {
    Click(form->lbl4);
    ASSERT_TRUE(form->pnl2->isVisible());
    Click(form->lbl5);
    EXPECT_TRUE(form->pnl2->isVisible());
    Click(form->img1);
    EXPECT_FALSE(form->pnl2->isVisible());

    Click(form->lbl4);
    ASSERT_TRUE(form->pnl2->isVisible());
    QTest::mouseClick(form->pnl2, Qt::LeftButton, {}, QPoint(400, 290));
    EXPECT_FALSE(form->pnl2->isVisible());

    // Pressed on the picture, released off it: no click.
    Click(form->lbl4);
    QTest::mousePress(form->img1, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(form->img1, Qt::LeftButton, {}, QPoint(600, 10));
    EXPECT_TRUE(form->pnl2->isVisible());
    // The settings stay usable while it is shown.
    SelectType(2);
    EXPECT_EQ(Runs(), 1);
}

// The text and page count of a PDF, as poppler reads it.
QString PdfText(const QString& file) {
    QProcess process;
    process.start("pdftotext", {"-layout", file, "-"});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPages(const QString& file) {
    QProcess process;
    process.start("pdfinfo", {file});
    process.waitForFinished(30000);
    const auto match = QRegularExpression("Pages:\\s+(\\d+)")
                           .match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Every problem in list order in the text of a PDF (the grid read row by
// row). Bare numbers (decompositions) are whole words of the text. Blanks are
// left out of the other problems: poppler may join a short one ("8×7=").
// Whole numbers only: "1×1=" must not be found inside "21×1=".
void ExpectProblemsInOrder(const QString& text, const QStringList& problems) {
    const QRegularExpression blanks("\\s");
    const QStringList words = text.split(blanks, Qt::SkipEmptyParts);
    const QString flat = QString(text).remove(blanks);
    qsizetype word = 0;
    qsizetype at = 0;
    for (const QString& problem : problems) {
        if (!problem.contains(' ')) {
            word = words.indexOf(problem, word);
            ASSERT_GE(word, 0) << problem.toStdString();
            ++word;
            continue;
        }
        const QRegularExpression alone("(?<![\\d.])" +
                                       QRegularExpression::escape(QString(problem).remove(blanks)));
        const QRegularExpressionMatch found = alone.match(flat, at);
        ASSERT_TRUE(found.hasMatch()) << problem.toStdString();
        at = found.capturedEnd();
    }
}

// Printing: the fake dialog plays the user; a PDF printer stands in for paper.
class PrintTest : public Form1Test {
protected:
    // How often the footer "page / pages" of page `page` shows in the text.
    static qsizetype Footers(const QString& text, int page, int pages) {
        return text.count(QRegularExpression(QString("\\b%1 ?/ ?%2\\b").arg(page).arg(pages)));
    }

    void PrintToPdf(const QString& pageRanges = {}, int copies = 1) {
        dialogs.answerPrint = [this, pageRanges, copies](QPrinter& printer, int pageCount) {
            offered = pageCount;
            preselectedSize = printer.pageLayout().pageSize().id();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            if (!pageRanges.isEmpty()) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setPageRanges(QPageRanges::fromString(pageRanges));
            }
            printer.setCopyCount(copies);
            return true;
        };
    }

    QTemporaryDir folder;
    QString pdf = folder.filePath("print.pdf");
    int offered = 0;
    QPageSize::PageSizeId preselectedSize = QPageSize::Custom;
};

TEST_F(PrintTest, PrintsThePagesOnScreenThenShowsTheSameProblemsAgain) {
    form->edt1->setText("27");
    SelectType(8);
    ASSERT_EQ(form->prvw1->PageCount(), 3);
    const QStringList problems = form->Sheets().Problems();
    int* prepared = CountPreparedPages(TWorksheetKind::wkChengchu);
    PrintToPdf();
    Runs();

    Click(form->btn2);
    EXPECT_EQ(dialogs.printDialogs, 1);
    EXPECT_EQ(offered, 3);
    EXPECT_EQ(preselectedSize, QPageSize::A4);
    EXPECT_EQ(PdfPages(pdf), 3);
    const QString text = PdfText(pdf);
    ExpectProblemsInOrder(text, problems);
    EXPECT_TRUE(text.contains("乘法列竖式计算"));
    EXPECT_EQ(Footers(text, 3, 3), 1);

    // Prepared and shown again from the same problems; nothing new drawn.
    EXPECT_EQ(*prepared, 3);
    EXPECT_EQ(form->Sheets().Problems(), problems);
    EXPECT_EQ(form->prvw1->PageCount(), 3);
    EXPECT_EQ(Runs(), 0);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(PrintTest, PrintsTheAnswerPagesWithTheWorksheet) {
    form->edt1->setText("27");
    SelectType(8);
    Click(form->chk2);
    ASSERT_EQ(form->prvw1->PageCount(), 4);
    PrintToPdf();
    Click(form->btn2);
    EXPECT_EQ(offered, 4);
    EXPECT_EQ(PdfPages(pdf), 4);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("参考答案"));
    EXPECT_EQ(Footers(text, 4, 4), 1);
    EXPECT_TRUE(text.contains("27. " + form->Sheets().Problems().last().trimmed() + " " +
                              form->Sheets().Answers.last()));
}

TEST_F(PrintTest, PageRangeAndCopiesAreHonoured) {
    form->edt1->setText("27");
    SelectType(8);
    PrintToPdf("2-3", 2);
    Click(form->btn2);
    EXPECT_EQ(PdfPages(pdf), 4);
    const QString text = PdfText(pdf);
    EXPECT_EQ(Footers(text, 1, 3), 0);
    EXPECT_EQ(Footers(text, 2, 3), 2);
    EXPECT_EQ(Footers(text, 3, 3), 2);
}

TEST_F(PrintTest, TopStudentModeWithDecompositionPrintsTheDecompositionSheet) {
    Click(form->chk1);
    PrintToPdf();
    Click(form->btn2);
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_TRUE(PdfText(pdf).contains("数的分解"));
}

TEST_F(PrintTest, CancelOrNoPrinterPrintsNothingButShowsTheSheetAgain) {
    const QStringList problems = form->Sheets().Problems();
    int* prepared = CountPreparedPages(TWorksheetKind::wkFenjie);
    Runs();

    Click(form->btn2); // the fake dialog cancels
    EXPECT_EQ(dialogs.printDialogs, 1);
    EXPECT_EQ(*prepared, 1);

    dialogs.hasPrinter = false;
    PrintToPdf();
    Click(form->btn2);
    EXPECT_EQ(dialogs.printDialogs, 1); // no dialog without a printer
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0], (Shown{Shown::Message, "系统中没有安装打印机，无法打印。"}));
    EXPECT_EQ(*prepared, 2);

    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(form->Sheets().Problems(), problems);
    EXPECT_EQ(form->prvw1->PageCount(), 1);
    EXPECT_EQ(Runs(), 0);
}

class ExportTest : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        form->OpenUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return opens;
        };
    }
    // The user picks `name` in the save dialog.
    void Choose(const QString& name) {
        dialogs.answerSave = [name](const app::TSaveDialog&) { return std::optional(name); };
    }
    // word/document.xml of an exported file, or nothing when it is no package.
    static QString Document(const QString& file) {
        const auto package = testsupport::ReadZip(testsupport::ReadFile(file));
        const auto* entry = package.Find("word/document.xml");
        return entry ? QString::fromUtf8(entry->Data) : QString();
    }

    QTemporaryDir folder;
    std::vector<QUrl> opened;
    bool opens = true; // whether the desktop can open what is saved
};

TEST(ExportCommand, TheExtensionIsAppendedUnlessTheNameEndsInExactlyIt) {
    struct Case {
        QString (*rule)(const QString&);
        const char* chosen;
        const char* written;
    };
    const auto docx = &app::TForm1::DocxFileName;
    const auto pdf = &app::TForm1::PdfFileName;
    const Case cases[] = {
        {docx, "/home/a/题", "/home/a/题.docx"},
        {docx, "/home/a/题.docx", "/home/a/题.docx"},
        {docx, "/home/a/题.DOCX", "/home/a/题.DOCX.docx"},
        {docx, "/home/a/题.Docx", "/home/a/题.Docx.docx"},
        {docx, "/home/a/题.docx.bak", "/home/a/题.docx.bak.docx"},
        {docx, "/home/a/docx", "/home/a/docx.docx"},
        {docx, "/home/a/.docx", "/home/a/.docx"},
        {pdf, "/home/a/题", "/home/a/题.pdf"},
        {pdf, "/home/a/题.pdf", "/home/a/题.pdf"},
        {pdf, "/home/a/题.PDF", "/home/a/题.PDF.pdf"},
        {pdf, "/home/a/题.docx", "/home/a/题.docx.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rule(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.written)) << c.chosen;
}

TEST(ExportCommand, SaveDialogFilterBecomesNameFilters) {
    app::TSaveDialog dialog;
    dialog.Filter = "|*.docx";
    EXPECT_EQ(dialog.NameFilters(), QStringList{"*.docx"});
    dialog.Filter = "Word (*.docx)|*.docx|All|*.*";
    EXPECT_EQ(dialog.NameFilters(), QStringList({"Word (*.docx) (*.docx)", "All (*.*)"}));
}

TEST_F(ExportTest, FilterAndDialogCarryTheCommandsSettings) {
    EXPECT_EQ(form->dlgSave1.FileName, "小学数学计算题");
    EXPECT_EQ(form->dlgSave1.Filter, "|*.docx");
    EXPECT_FALSE(form->dlgSave1.OverwritePrompt);
    EXPECT_TRUE(form->dcxprt1.UseFileCache);
    EXPECT_TRUE(form->dcxprt1.ShowProgress);
    EXPECT_FALSE(form->dcxprt1.OverwritePrompt);
    EXPECT_FALSE(form->dcxprt1.DataOnly);
    EXPECT_TRUE(form->dcxprt1.OpenAfterExport);
    EXPECT_EQ(form->dcxprt1.PictureType, docx::TPictureType::gpPNG);
}

TEST_F(ExportTest, WritesThePagesOnScreenOpensThemAndShowsTheSameProblemsAgain) {
    form->edt1->setText("27");
    SelectType(8);
    ASSERT_EQ(form->prvw1->PageCount(), 3);
    const QStringList problems = form->Sheets().Problems();
    int* prepared = CountPreparedPages(TWorksheetKind::wkChengchu);
    Runs();
    const QString chosen = folder.filePath("作业");
    Choose(chosen);

    Click(form->btn3);
    ASSERT_EQ(dialogs.proposed, std::vector<QString>{"小学数学计算题"});
    EXPECT_FALSE(form->dcxprt1.ShowDialog);
    const QString file = chosen + ".docx";
    EXPECT_EQ(form->dcxprt1.FileName, file);
    const QString document = Document(file);
    qsizetype at = 0;
    for (const QString& problem : problems) {
        // The leading blanks are kept for readers.
        const qsizetype found =
            document.indexOf("<w:t xml:space=\"preserve\">" + problem + "</w:t>", at);
        ASSERT_GE(found, 0) << problem.toStdString();
        at = found + 1;
    }
    EXPECT_EQ(dialogs.progress, QStringList({"start 3", "page 0", "page 1", "page 2", "end"}));
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(file)});
    EXPECT_TRUE(dialogs.shown.empty());

    // Prepared and shown again from the same problems; nothing new drawn.
    EXPECT_EQ(*prepared, 3);
    EXPECT_EQ(form->Sheets().Problems(), problems);
    EXPECT_EQ(form->prvw1->PageCount(), 3);
    EXPECT_EQ(Runs(), 0);
}

TEST_F(ExportTest, TheChosenNameIsProposedNextTimeAndItsFileReplacedWithoutAQuestion) {
    const QString chosen = folder.filePath("sheet.docx");
    {
        QFile existing(chosen);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("an older file");
    }
    Choose(chosen);
    Click(form->btn3);
    Click(form->btn3);
    EXPECT_EQ(dialogs.proposed, (std::vector<QString>{"小学数学计算题", chosen}));
    EXPECT_EQ(form->dlgSave1.FileName, chosen);
    EXPECT_TRUE(Document(chosen).contains("数的分解"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"sheet.docx"});
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ExportTest, TopStudentModeWithDecompositionExportsTheDecompositionSheet) {
    Click(form->chk1);
    Choose(folder.filePath("top"));
    Click(form->btn3);
    const QString document = Document(folder.filePath("top.docx"));
    EXPECT_TRUE(document.contains("数的分解"));
    EXPECT_EQ(document.count("<w:tbl>"), 1);
}

TEST_F(ExportTest, CancellingTheDialogDoesNothing) {
    const QStringList problems = form->Sheets().Problems();
    int* prepared = CountPreparedPages(TWorksheetKind::wkFenjie);
    Runs();
    Click(form->btn3); // the fake dialog cancels
    EXPECT_EQ(dialogs.proposed.size(), 1u);
    EXPECT_EQ(form->dlgSave1.FileName, "小学数学计算题");
    EXPECT_TRUE(form->dcxprt1.FileName.isEmpty());
    EXPECT_TRUE(dialogs.progress.isEmpty());
    EXPECT_EQ(*prepared, 0);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(form->Sheets().Problems(), problems);
    EXPECT_EQ(Runs(), 0);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(ExportTest, AFailedWriteIsReportedInChineseNamingTheFileAndNothingIsOpened) {
    int* prepared = CountPreparedPages(TWorksheetKind::wkFenjie);
    struct Case {
        QPushButton* app::TForm1::*button;
        QString chosen, written, says;
    };
    const QString missing = folder.filePath("missing/sheet");
    std::vector<Case> cases = {
        {&app::TForm1::btn3, missing, missing + ".docx", "无法创建文件"},
        {&app::TForm1::btn4, missing, missing + ".pdf", "无法创建文件"},
    };
    // A folder where nobody may make files, not even the superuser.
    if (QFileInfo("/sys").isDir()) {
        cases.push_back({&app::TForm1::btn3, "/sys/tallowick-sheet", "/sys/tallowick-sheet.docx",
                         "没有权限写入文件"});
        cases.push_back({&app::TForm1::btn4, "/sys/tallowick-sheet", "/sys/tallowick-sheet.pdf",
                         "没有权限写入文件"});
    }
    int runs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        dialogs.shown.clear();
        Choose(c.chosen);
        Click(form.get()->*c.button);
        ++runs;
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].kind, Shown::ReportError);
        const QString& text = dialogs.shown[0].text;
        EXPECT_TRUE(text.startsWith("错误: " + c.says)) << text.toStdString();
        EXPECT_TRUE(text.contains("“" + c.written + "”")) << text.toStdString();
        EXPECT_TRUE(form->lbl7->text().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(c.written));
        EXPECT_EQ(*prepared, runs); // shown again all the same
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(ExportTest, PdfButtonWritesThePagesOnScreenAsTextOpensThemAndShowsThemAgain) {
    form->edt1->setText("27");
    SelectType(8);
    const QStringList problems = form->Sheets().Problems();
    int* prepared = CountPreparedPages(TWorksheetKind::wkChengchu);
    Runs();
    const QString chosen = folder.filePath("作业");
    Choose(chosen);

    Click(form->btn4);
    ASSERT_EQ(dialogs.proposed, std::vector<QString>{"小学数学计算题"});
    const QString file = chosen + ".pdf";
    EXPECT_EQ(PdfPages(file), form->prvw1->PageCount());
    EXPECT_EQ(PdfPages(file), 3);
    const QString text = PdfText(file);
    ExpectProblemsInOrder(text, problems);
    EXPECT_TRUE(text.contains("乘法列竖式计算"));
    EXPECT_EQ(dialogs.progress, QStringList({"start 3", "page 0", "page 1", "page 2", "end"}));
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(file)});
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(*prepared, 3);
    EXPECT_EQ(form->Sheets().Problems(), problems);
    EXPECT_EQ(Runs(), 0);

    // The next export proposes the name chosen and replaces the file whole.
    Click(form->btn4);
    EXPECT_EQ(dialogs.proposed, (std::vector<QString>{"小学数学计算题", chosen}));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"作业.pdf"});
    EXPECT_EQ(PdfPages(file), 3);
    // The DOCX export keeps its own proposal.
    dialogs.answerSave = [](const app::TSaveDialog&) { return std::optional<QString>(); };
    Click(form->btn3);
    EXPECT_EQ(dialogs.proposed.back(), "小学数学计算题");
}

TEST_F(ExportTest, TheSavedPathShowsUnderTheButtonsAndAFailureToOpenSaysWhereItIs) {
    struct Case {
        QPushButton* app::TForm1::*button;
        const char* extension;
        bool opens;
    };
    const Case cases[] = {{&app::TForm1::btn3, ".docx", true},
                          {&app::TForm1::btn3, ".docx", false},
                          {&app::TForm1::btn4, ".pdf", true},
                          {&app::TForm1::btn4, ".pdf", false}};
    for (const Case& c : cases) {
        const QString path = QDir::toNativeSeparators(folder.filePath("sheet") + c.extension);
        SCOPED_TRACE(path.toStdString() + (c.opens ? " opens" : " does not open"));
        opens = c.opens;
        dialogs.shown.clear();
        form->lbl7->clear();
        Choose(folder.filePath("sheet"));
        Click(form.get()->*c.button);
        EXPECT_TRUE(form->lbl7->isVisible());
        EXPECT_TRUE(form->lbl7->text().startsWith("已保存到："))
            << form->lbl7->text().toStdString();
        EXPECT_TRUE(form->lbl7->text().contains("sheet" + QString(c.extension)));
        EXPECT_EQ(form->lbl7->toolTip(), path);
        if (c.opens) {
            EXPECT_TRUE(dialogs.shown.empty());
        } else {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].kind, Shown::Message);
            EXPECT_TRUE(dialogs.shown[0].text.contains(path))
                << dialogs.shown[0].text.toStdString();
        }
    }
    // The status line lies below the buttons, clear of every control.
    for (QWidget* control : form->pnl1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control != form->lbl7) {
            EXPECT_FALSE(control->geometry().intersects(form->lbl7->geometry()))
                << control->objectName().toStdString();
        }
    }
    EXPECT_GT(form->lbl7->y(), form->btn4->geometry().bottom());
}

TEST_F(ExportTest, AfterAFailedRunPrintAndBothExportsTakeTheWorksheetOnScreen) {
    const QStringList problems = form->Sheets().Problems(); // the 24 decompositions at start
    form->edt2->setText("10");
    form->edt3->setText("9");
    SelectType(8);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "开始数字不能大于或等于结束数字！");
    dialogs.shown.clear();
    ASSERT_EQ(form->ShownWorksheet(), TWorksheetKind::wkFenjie);

    const QString printed = folder.filePath("printed.pdf");
    dialogs.answerPrint = [&printed](QPrinter& printer, int) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    };
    Click(form->btn2);
    Choose(folder.filePath("exported"));
    Click(form->btn3);
    Click(form->btn4);
    EXPECT_TRUE(dialogs.shown.empty());

    // Each holds the pages of the preview: as many, with their title and
    // their problems in order.
    const int pages = form->prvw1->PageCount();
    for (const QString& pdf : {printed, folder.filePath("exported.pdf")}) {
        SCOPED_TRACE(pdf.toStdString());
        EXPECT_EQ(PdfPages(pdf), pages);
        const QString text = PdfText(pdf);
        EXPECT_TRUE(text.contains("数的分解"));
        EXPECT_FALSE(text.contains("乘法"));
        ExpectProblemsInOrder(text, problems);
    }
    const QString document = Document(folder.filePath("exported.docx"));
    EXPECT_TRUE(document.contains("数的分解"));
    EXPECT_EQ(document.count("<w:tbl>"), pages);
    qsizetype at = 0;
    for (const QString& problem : problems) {
        const qsizetype found = document.indexOf("<w:t>" + problem + "</w:t>", at);
        ASSERT_GE(found, 0) << problem.toStdString();
        at = found + 1;
    }
    // And the preview still shows that worksheet with those problems.
    EXPECT_EQ(form->prvw1->Pages(), &form->Sheets().fenjie.PreparedPages());
    EXPECT_EQ(form->Sheets().Problems(), problems);
}

TEST_F(ExportTest, ReturnPressesTheFocusedButton) {
    QApplication::setActiveWindow(form.get());
    Choose(folder.filePath("sheet"));
    const QSignalSpy& generated = *runs;
    struct Case {
        QPushButton* button;
        std::function<qsizetype()> count;
    };
    const Case cases[] = {
        {form->btn1, [&] { return generated.count(); }},
        {form->btn2, [&] { return qsizetype(dialogs.printDialogs); }},
        {form->btn3, [&] { return qsizetype(dialogs.proposed.size()); }},
        {form->btn4, [&] { return qsizetype(dialogs.proposed.size()); }},
    };
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.button->objectName().toStdString());
            c.button->setFocus();
            ASSERT_TRUE(c.button->hasFocus());
            const qsizetype before = c.count();
            QTest::keyClick(c.button, key);
            EXPECT_EQ(c.count(), before + 1);
        }
    }
    // Return with a modifier is not a press.
    form->btn1->setFocus();
    const qsizetype before = generated.count();
    QTest::keyClick(form->btn1, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(generated.count(), before);
}

TEST_F(Form1Test, CaptionsFitTheirButtonsAndTheListsKeepClearOfTheWordsWhateverTheFont) {
    SelectType(1); // the decimals sentences in full colour
    const QRect button3 = form->btn3->geometry();
    const QRect list1 = form->cbb1->geometry();
    struct Font {
        const char* family;
        int pixels;
    };
    for (const Font f : {Font{"Tahoma", 11}, Font{"Noto Sans CJK SC", 11}, Font{"DejaVu Sans", 11},
                         Font{"Liberation Sans", 13}, Font{"Noto Sans CJK SC", 14}}) {
        SCOPED_TRACE(std::string(f.family) + " " + std::to_string(f.pixels));
        QFont font{QString(f.family)};
        font.setPixelSize(f.pixels);
        form->setFont(font);
        for (QPushButton* button : {form->btn1, form->btn2, form->btn3, form->btn4}) {
            const int text = QFontMetrics(button->font()).horizontalAdvance(button->text());
            EXPECT_LE(text + 8, button->width()) << button->text().toStdString();
        }
        // Drawn, the words of each sentence stand clear of the list over
        // its blanks: no ink from just left of the list to just right of it.
        for (auto [item, list] : {std::pair{1, form->cbb1}, std::pair{2, form->cbb2}}) {
            QRadioButton* radio = form->rg2->Button(item);
            const QImage image = radio->grab().toImage();
            const int listLeft = radio->mapFrom(form->pnl1, list->geometry().topLeft()).x();
            const int listRight = listLeft + list->width() - 1;
            QStyleOptionButton option;
            option.initFrom(radio);
            const int textLeft =
                radio->style()
                    ->subElementRect(QStyle::SE_RadioButtonContents, &option, radio)
                    .left();
            auto inked = [&image](int x) {
                for (int y = 0; y < image.height(); ++y)
                    if (qGray(image.pixel(x, y)) < 128)
                        return true;
                return false;
            };
            std::vector<int> ink;
            for (int x = textLeft; x < image.width(); ++x)
                if (inked(x))
                    ink.push_back(x);
            ASSERT_FALSE(ink.empty());
            for (int x : ink)
                EXPECT_TRUE(x < listLeft || x > listRight + 1) << "item " << item << " x " << x;
            EXPECT_GT(ink.back(), listRight + 1); // the words after the list are drawn
        }
    }
    EXPECT_EQ(form->btn3->geometry(), button3);
    EXPECT_EQ(form->cbb1->geometry(), list1);
}

TEST(Application, GeneralErrorHandlerShowsTheMessageInAStopBox) {
    FakeDialogs& dialogs = testsupport::InstallFakeDialogs();
    bool after = false;
    app::RunHandler([&] {
        throw app::EConvertError("'' is not a valid integer value.");
        after = true;
    });
    EXPECT_FALSE(after);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0], (Shown{Shown::Error, "'' is not a valid integer value."}));
}

TEST(Application, BoxesCarryTheTitleAndOnlyErrorsTheStopIcon) {
    for (bool stop : {false, true}) {
        const auto box = app::TQtDialogs::MessageBox(nullptr, "开始数字不能为空！", stop);
        EXPECT_EQ(box->windowTitle(), "Tallowick");
        EXPECT_EQ(box->text(), "开始数字不能为空！");
        EXPECT_EQ(box->icon(), stop ? QMessageBox::Critical : QMessageBox::NoIcon);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    }
}

TEST(Application, QtsOwnTextsFollowTheLocale) {
    auto* application = app::TApplication::Instance();
    ASSERT_TRUE(application->LoadQtTranslations(QLocale(QLocale::Chinese, QLocale::China)));
    {
        QMessageBox box(QMessageBox::NoIcon, "Tallowick", "?",
                        QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "确定");
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "取消");
    }
    EXPECT_FALSE(application->LoadQtTranslations(QLocale::c()));
    QMessageBox box(QMessageBox::NoIcon, "Tallowick", "?", QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Cancel");
}

// Run by ctest under LC_ALL=zh_CN.UTF-8 (see CMakeLists.txt): the program
// starts with Qt's texts in Chinese.
TEST(ChineseLocale, DialogsAndStandardButtonsSpeakChinese) {
    if (QLocale::system().language() != QLocale::Chinese)
        GTEST_SKIP() << "needs LC_ALL=zh_CN.UTF-8";
    QMessageBox box(QMessageBox::NoIcon, "Tallowick", "?",
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "确定");
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "取消");
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "是(&Y)");

    QFileDialog save;
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    auto* buttons = save.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Save)->text(), "保存(&S)");
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), "取消");
}

} // namespace
