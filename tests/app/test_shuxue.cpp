// The main window: its controls as designed, the settings rules and what
// each change of a setting runs.
#include "support/Form1Test.h"

#include "app/Application.h"
#include "app/Preview.h"
#include "app/UpDown.h"
#include "worksheets/WorksheetRule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

namespace {

using testsupport::Form1Test;
using testsupport::Shown;
using worksheets::TWorksheetKind;

// Title, icon and the 11-pixel base font come first, because the control checks further down
// depend on the form being built with these defaults.
TEST_F(Form1Test, OpensWithTheDesignedControlsAndDefaults) {
    EXPECT_EQ(form->windowTitle(), "Tallowick v2.0");
    EXPECT_EQ(app::ApplicationTitle(), "Tallowick");
    EXPECT_FALSE(form->windowIcon().isNull());
    EXPECT_EQ(form->font().pixelSize(), 11);

    // Each entry pairs an object name with the text the control shows at start. The entries with
    // no text are the arrows, the picture and the panel, which none of the four readers below
    // handle, so their text stays an empty QString.
    struct Control {
        const char* name;
        QString text;
    };
    const Control controls[] = {
        {"btn1", "随机出题"},
        {"btn2", "打印"},
        {"btn3", "导出（docx）"},
        {"btn4", "导出（PDF）"},
        {"rg1", "类型"},
        {"edt1", "24"},
        {"ud1", ""},
        {"rg2", "小数点"},
        {"cbb1", "2"},
        {"cbb2", "2"},
        {"grp1", "数字范围（计算前数字的范围）"},
        {"lbl2", "从："},
        {"edt2", "1"},
        {"lbl3", "到："},
        {"edt3", "100"},
        {"chk1", "学霸模式"},
        {"chk2", "附答案"},
        {"lbl1", "生成算式个数："},
        {"lbl6", "学霸模式请自备草稿纸"},
        {"lbl4", "捐助"},
        {"img1", ""},
        {"lbl5", "捐助是自愿的，表示对本工具的支持。"},
        {"pnl2", ""},
    };
    // SCOPED_TRACE puts the control's name on any failure. ASSERT_NE ends the test at the first
    // missing widget, before it could be used through a null pointer.
    for (const auto& control : controls) {
        SCOPED_TRACE(control.name);
        auto* widget = form->findChild<QWidget*>(control.name);
        ASSERT_NE(widget, nullptr);
        // Each control stands where the window's layout table puts it.
        const QRect place = app::TForm1::DesignedPlace(control.name);
        // A non-empty rectangle is required, so the equality below has to match a real size and
        // position.
        EXPECT_FALSE(place.isEmpty());
        EXPECT_EQ(widget->geometry(), place);
        // The readers are tried in order. QAbstractButton covers push buttons and check boxes, and
        // the group box's title stands in for its text. Any other widget leaves the text empty.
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

    // The item index is the type number that the other tests pass to SelectType. For example, 8 is
    // the multiplication item, and the page table further down pairs it with wkChengchu.
    const QStringList types{"分解",     "加法",     "减法", "连续加法", "连续减法", "加减混合",
                            "逆向加法", "逆向减法", "乘法", "除法",     "乘除混合", "加减乘除混合"};
    ASSERT_EQ(form->rg1->ItemCount(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(form->rg1->Button(i)->text(), types[i]);
    // Two columns: items 0 to 5 on the left, 6 to 11 on the right.
    EXPECT_EQ(form->rg1->Button(6)->y(), form->rg1->Button(0)->y());
    // The same y for items 0 and 6, and a larger x for item 6 than for item 5, show that the
    // twelve items are split into two columns of six.
    EXPECT_GT(form->rg1->Button(6)->x(), form->rg1->Button(5)->x());
    EXPECT_EQ(form->rg1->ItemIndex(), 0);

    ASSERT_EQ(form->rg2->ItemCount(), 3);
    EXPECT_EQ(form->rg2->Button(0)->text(), "不加小数点");
    // The runs of 16 and 15 spaces leave the gaps in these captions where the lists cbb1 and cbb2
    // are laid over them.
    EXPECT_EQ(form->rg2->Button(1)->text(), "加" + QString(16, ' ') + "位小数点");
    EXPECT_EQ(form->rg2->Button(2)->text(), QString(15, ' ') + "位小数点内随机");
    EXPECT_EQ(form->rg2->ItemIndex(), 0);

    // Each list lies over the middle of its item's row, above the group.
    for (auto [list, item] : {std::pair{form->cbb1, 1}, std::pair{form->cbb2, 2}}) {
        // The radio button's position is mapped from rg2 into pnl1 coordinates, because the lists
        // are children of pnl1 and their geometry is measured there.
        const QRect row(form->rg2->mapTo(form->pnl1, form->rg2->Button(item)->pos()),
                        form->rg2->Button(item)->size());
        // The centres may differ by at most 2 pixels, so a list and its row may be off by a pixel
        // or two but no more.
        EXPECT_LE(std::abs(list->geometry().center().y() - row.center().y()), 2);
        // Sibling widgets are stacked in the order of their parent's children list. A higher index
        // therefore puts the list above rg2, where it is painted and takes the clicks over the
        // caption's gap.
        EXPECT_GT(form->pnl1->children().indexOf(list), form->pnl1->children().indexOf(form->rg2));
        // Fifteen entries, "1" to "15", all visible at once in the drop-down. The lists are not
        // editable, so only these values can be picked.
        EXPECT_EQ(list->count(), 15);
        EXPECT_EQ(list->itemText(0), "1");
        EXPECT_EQ(list->itemText(14), "15");
        EXPECT_EQ(list->maxVisibleItems(), 15);
        EXPECT_FALSE(list->isEditable());
    }

    // At start type 0 is selected, and the decimal item and both lists are disabled with it.
    EXPECT_FALSE(form->rg2->isEnabled());
    EXPECT_FALSE(form->cbb1->isEnabled());
    EXPECT_FALSE(form->cbb2->isEnabled());
    EXPECT_FALSE(form->chk1->isChecked());
    EXPECT_FALSE(form->chk2->isChecked());
    EXPECT_FALSE(form->chk2->isEnabled()); // type 0 has no answer key
    EXPECT_FALSE(form->pnl2->isVisible());
    // The arrows' range is 0 to 1000, and their position 24 matches the count edit's "24".
    EXPECT_EQ(form->ud1->Min(), 0);
    EXPECT_EQ(form->ud1->Max(), 1000);
    EXPECT_EQ(form->ud1->Position(), 24);

    // The donation label: larger italic sky blue, hand pointer.
    EXPECT_EQ(form->lbl4->font().pixelSize(), 19);
    EXPECT_TRUE(form->lbl4->font().italic());
    EXPECT_EQ(form->lbl4->palette().color(QPalette::WindowText), QColor(166, 202, 240));
    EXPECT_EQ(form->lbl4->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(form->img1->pixmap().isNull());
    // The donation picture must be loaded, at exactly 450 by 271 pixels.
    EXPECT_EQ(form->img1->pixmap().size(), QSize(450, 271));
}

TEST_F(Form1Test, OpensWithADecompositionWorksheetOf24Numbers) {
    // The start sheet holds 24 problems, from the count edit's default. Each one is a bare whole
    // number inside the default range of 1 to 100.
    ASSERT_EQ(form->Sheets().Problems().size(), 24);
    for (const QString& problem : form->Sheets().Problems()) {
        bool ok = false;
        const int number = problem.toInt(&ok);
        EXPECT_TRUE(ok && number >= 1 && number <= 100) << problem.toStdString();
    }
    EXPECT_EQ(form->ShownWorksheet(), TWorksheetKind::wkFenjie);
    EXPECT_EQ(form->Sheets().WorksheetTitle(TWorksheetKind::wkFenjie), "数的分解");
    // This compares addresses: the preview must point at the fenjie worksheet's own prepared
    // pages.
    EXPECT_EQ(form->prvw1->Pages(), &form->Sheets().fenjie.PreparedPages());
    EXPECT_EQ(form->prvw1->PageCount(), 1);
    // The automatic first run must open no message box.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Form1Test, SettingsPanelOnTheLeftAndThePreviewBesideIt) {
    // At 1000×900 the settings panel takes SettingsWidth pixels at the left edge, over the full
    // height. The preview starts right after it and fills the remaining 1000 − SettingsWidth
    // pixels.
    form->resize(1000, 900);
    constexpr int width = app::TForm1::SettingsWidth;
    EXPECT_EQ(form->pnl1->geometry(), QRect(0, 0, width, 900));
    EXPECT_EQ(form->prvw1->geometry(), QRect(width, 0, 1000 - width, 900));
}

TEST_F(Form1Test, FirstShowRunsTheGenerateCommandOnce) {
    // A separate window is used, because the fixture's form has already been shown. The spy counts
    // clicks on the generate button.
    app::TForm1 fresh;
    QSignalSpy spy(fresh.btn1, &QPushButton::clicked);
    fresh.show();
    EXPECT_EQ(spy.count(), 1);
    fresh.hide();
    // Hiding the window and showing it again must not click the button a second time, so the count
    // stays at 1.
    fresh.show();
    EXPECT_EQ(spy.count(), 1);
}

// Tab follows the settings from top to bottom, then the buttons, then the
// preview's bar and its pages, and comes round again.
TEST_F(Form1Test, TabFollowsThePanelThenTheButtonsThenThePreview) {
    SelectType(1); // the decimals controls take part only when enabled
    Runs();
    // The window must be active, or focus and Tab key events do not move through its controls.
    QApplication::setActiveWindow(form.get());
    form->edt2->setFocus();
    // Round the chain once, back to where it started (bounded, should it
    // never come back).
    QStringList order;
    // The loop stops once at least two names have been recorded and the last one is edt2 again,
    // which means one full round. The limit of 60 keeps the loop from running forever.
    for (int i = 0; i < 60 && (order.size() < 2 || order.back() != "edt2"); ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // Focus can land on a child without an object name, such as a control inside a named
        // widget, and then the parent's name is recorded. The preview bar's tool buttons are
        // recorded by their text instead.
        const QString name = focus->objectName().isEmpty() ? focus->parentWidget()->objectName()
                                                           : focus->objectName();
        order << (name == "previewBar" ? qobject_cast<QToolButton*>(focus)->text() : name);
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(order, QStringList({"edt2",         "edt3",          "rg1",      "rg2",
                                  "cbb1",         "cbb2",          "edt1",     "chk1",
                                  "chk2",         "btn1",          "btn2",     "btn3",
                                  "btn4",         "btnConditions", "btnClass", "btnDefaults",
                                  "btnPageSetup", "cbbPupil",      "btnMark",  "btnPractice",
                                  "btnProgress",  "缩小",          "放大",     "适合宽度",
                                  "整页",         "实际大小",      "prvw1",    "edt2"}));
    // Moving focus around the whole chain must not run the generate command.
    EXPECT_EQ(Runs(), 0);
}

TEST_F(Form1Test, TypeZeroDisablesTheDecimalsAndValuesSurvive) {
    SelectType(1);
    EXPECT_EQ(Runs(), 1);
    EXPECT_TRUE(form->rg2->isEnabled());
    EXPECT_TRUE(form->cbb1->isEnabled());
    EXPECT_TRUE(form->cbb2->isEnabled());

    // Index 6 of cbb1 is "7" and index 9 of cbb2 is "10", because the entries start at "1".
    Click(form->rg2->Button(2));
    form->cbb1->setCurrentIndex(6);
    form->cbb2->setCurrentIndex(9);
    Runs();

    SelectType(0);
    EXPECT_EQ(Runs(), 1);
    EXPECT_FALSE(form->rg2->isEnabled());
    EXPECT_FALSE(form->cbb1->isEnabled());
    EXPECT_FALSE(form->cbb2->isEnabled());
    // The decimal choice and both list values are kept while the controls are disabled, and they
    // come back unchanged with type 8.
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
    // The count becomes 60 and the type becomes 8. From here on, new problems come from a type
    // with decimals.
    Click(form->chk1); // no effect on the worksheet of type 0, but new problems
    EXPECT_EQ(form->ShownWorksheet(), TWorksheetKind::wkFenjie);
    EXPECT_NE(form->Sheets().Problems(), before);

    form->edt1->setText("60");
    SelectType(8);
    before = form->Sheets().Problems();
    // rg2 is still on item 0, so cbb1 changes value but nothing is redrawn.
    QTest::keyClick(form->cbb1, Qt::Key_Down); // rg2 is on "no decimals"
    EXPECT_EQ(form->Sheets().Problems(), before);
    Click(form->rg2->Button(1));
    before = form->Sheets().Problems();
    QTest::keyClick(form->cbb1, Qt::Key_Down);
    // With item 1 selected, the same key on cbb1 now draws new problems.
    EXPECT_NE(form->Sheets().Problems(), before);
    // The five runs come from the chk1 click, the count change, the type change, selecting rg2
    // item 1, and the cbb1 change. The first cbb1 change, made while item 0 was selected, does not
    // count.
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
    // cbb1 started at "2", at index 1, and one Down arrow moves it to "3".
    EXPECT_EQ(form->cbb1->currentText(), "3");
    EXPECT_EQ(Runs(), 1);
    // cbb2 belongs to item 2, and item 1 is selected here, so its change runs nothing.
    QTest::keyClick(form->cbb2, Qt::Key_Down);
    EXPECT_EQ(form->cbb2->currentText(), "3");
    EXPECT_EQ(Runs(), 0);

    Click(form->rg2->Button(0));
    EXPECT_EQ(Runs(), 1);
    // With item 0, which adds no decimals, neither list runs the command.
    QTest::keyClick(form->cbb1, Qt::Key_Down);
    QTest::keyClick(form->cbb2, Qt::Key_Down);
    EXPECT_EQ(Runs(), 0);

    Click(form->rg2->Button(2));
    EXPECT_EQ(Runs(), 1);
    // With item 2 selected, cbb2 moves back from "3" to "2", and that change runs the command
    // once.
    QTest::keyClick(form->cbb2, Qt::Key_Up);
    EXPECT_EQ(Runs(), 1);

    // Each toggle of the top-student box counts as a separate change and a separate run.
    Click(form->chk1);
    EXPECT_EQ(Runs(), 1);
    Click(form->chk1);
    EXPECT_EQ(Runs(), 1);

    // Typing in a range edit runs nothing until the edit is finished.
    QTest::keyClicks(form->edt3, "5");
    QTest::keyClicks(form->edt2, "0");
    // The appended characters change both range edits, but no run follows until an edit is
    // finished.
    EXPECT_EQ(Runs(), 0);
}

TEST_F(Form1Test, TypingACountRunsTheCommandOnceTheTypingPauses) {
    form->edt1->selectAll();
    // An emptied count runs nothing, right away or later, so no message appears while the user is
    // still typing.
    QTest::keyClick(form->edt1, Qt::Key_Backspace);
    EXPECT_EQ(form->edt1->text(), "");
    EXPECT_EQ(Runs(), 0);

    QTest::keyClicks(form->edt1, "120");
    EXPECT_EQ(form->edt1->text(), "120");
    EXPECT_EQ(Runs(), 0);
    // The run comes after a pause. The wait polls the spy for up to 5000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs->count() > 0; }, 5000));
    // Three keystrokes lead to exactly one run, not one run per character.
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(form->Sheets().Problems().size(), 120);

    // Only digits get in.
    QTest::keyClicks(form->edt1, "a-,. ");
    EXPECT_EQ(form->edt1->text(), "120");
    EXPECT_EQ(Runs(), 0);
    for (QLineEdit* edit : {form->edt2, form->edt3}) {
        // The range edits use the same digits-only filter. Starting from "7", typing "x-1" adds
        // only the "1", giving "71".
        edit->setText("7");
        QTest::keyClicks(edit, "x-1");
        EXPECT_EQ(edit->text(), "71");
    }
}

TEST_F(Form1Test, RangeMessagesLeaveEverythingAsItWas) {
    // The state is recorded after type 8 with a count of 20. Every rejected case below must leave
    // this state exactly as it is.
    SelectType(8);
    form->edt1->setText("20");
    dialogs.shown.clear();
    const QStringList problems = form->Sheets().Problems();
    const int pages = form->Sheets().WorksheetPages();
    const auto* shownPages = form->prvw1->Pages();
    const QString title = form->Sheets().WorksheetTitle(TWorksheetKind::wkChengchu);

    const QString notBelow = "开始数字不能大于或等于结束数字！";
    // Each case holds the three texts, plus the single box expected with its kind and wording.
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
        // Blocking edt1's signals for this iteration keeps the count change from running the
        // command on its own, so the btn1 click below is the only run.
        QSignalBlocker quiet(form->edt1);
        form->edt1->setText(c.count);
        Click(form->btn1);
        // There must be exactly one box per failed run, and it is cleared so the next case starts
        // empty.
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0], c.message);
        dialogs.shown.clear();
        // The problems, page count, preview page pointer and title must all be the same as before.
        EXPECT_EQ(form->Sheets().Problems(), problems);
        EXPECT_EQ(form->Sheets().WorksheetPages(), pages);
        EXPECT_EQ(form->prvw1->Pages(), shownPages);
        EXPECT_EQ(form->prvw1->PageCount(), pages);
        EXPECT_EQ(form->Sheets().WorksheetTitle(TWorksheetKind::wkChengchu), title);
    }

    // The next good run takes the new values.
    form->edt2->setText("0");
    form->edt3->setText("1");
    // Here edt1's signals are not blocked, so setting the count runs the command with the range 0
    // to 1 and a count of 30. That gives 30 problems, which fill 4 pages of type 8.
    form->edt1->setText("30");
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(form->Sheets().Problems().size(), 30);
    EXPECT_EQ(form->prvw1->PageCount(), 4);
}

TEST_F(Form1Test, EmptyingTheCountShowsNoBoxAndRunsNothingUntilADigitComes) {
    const QStringList problems = form->Sheets().Problems();
    // Runs() is called here and again below, so that the later counts cover only the steps that
    // follow.
    Runs();
    form->edt1->selectAll();
    QTest::keyClick(form->edt1, Qt::Key_Backspace);
    EXPECT_TRUE(dialogs.shown.empty());
    // Emptying the count opens no box and draws nothing. The old problems stay.
    EXPECT_EQ(Runs(), 0);
    EXPECT_EQ(form->Sheets().Problems(), problems);

    // The button still says what is wrong with an empty count.
    Click(form->btn1);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0], (Shown{Shown::Error, "'' is not a valid integer value."}));
    EXPECT_EQ(form->Sheets().Problems(), problems);
    Runs();

    QTest::keyClicks(form->edt1, "120");
    QTest::keyClick(form->edt1, Qt::Key_Return); // finishing the edit draws at once
    // With type 0, 24 problems fit on one page and 25 need two, going by the page table below. So
    // 120 problems fill 5 pages.
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(form->Sheets().Problems().size(), 120);
    EXPECT_EQ(form->prvw1->PageCount(), 5);
}

// The answer key's check box: enabled for every type but 0; checking it
// redraws once and the preview shows the answer pages after the worksheet;
// type 0 shows no answer pages even with the box still checked.
TEST_F(Form1Test, AnswerKeyCheckBoxAppendsAnswerPages) {
    // Type 8 with 100 problems fills 12 pages. This matches the table below, where 1000 problems
    // fill 112: nine problems to a page.
    form->edt1->setText("100");
    SelectType(8);
    EXPECT_TRUE(form->chk2->isEnabled());
    Runs();
    EXPECT_EQ(form->prvw1->PageCount(), 12);

    Click(form->chk2);
    EXPECT_TRUE(form->chk2->isChecked());
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(form->prvw1->PageCount(), 12 + 2);
    // One answer is kept per problem, and the 100 answers add two pages.
    EXPECT_EQ(form->Sheets().Answers.size(), 100);

    Click(form->chk1); // top-student: 2 worksheet pages, the same answer pages
    // Top-student mode shrinks the worksheet itself to 2 pages. The two answer pages stay as they
    // were.
    EXPECT_EQ(form->prvw1->PageCount(), 2 + 2);

    SelectType(0);
    EXPECT_FALSE(form->chk2->isEnabled());
    EXPECT_TRUE(form->chk2->isChecked());
    // Type 0 with 100 problems needs 5 pages of 24 problems each, and no answers are built for it,
    // even though the box is still checked.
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
        // The trace key combines type and mode, so type 8 in top-student mode shows up as 81.
        SCOPED_TRACE(c.type * 10 + c.top);
        {
            // The blocker applies only inside this block, so the count change here runs nothing.
            // The run happens below, once the mode and type are set.
            QSignalBlocker quiet(form->edt1);
            form->edt1->setText(c.count); // beyond the arrows' range too
        }
        // The check box is clicked only when its state differs from the case, because each click
        // runs the command.
        if (form->chk1->isChecked() != c.top)
            Click(form->chk1);
        // Selecting the type that is already selected runs nothing, as an earlier test shows. In
        // that case the generate button is clicked instead, so every case gets one run.
        if (form->rg1->ItemIndex() == c.type)
            Click(form->btn1);
        else
            SelectType(c.type);
        EXPECT_EQ(form->ShownWorksheet(), c.kind);
        EXPECT_EQ(form->Sheets().WorksheetTitle(c.kind), c.title);
        // A count of "0" gives no problems, yet the type 9 case still expects one page.
        EXPECT_EQ(form->Sheets().Problems().size(), QString(c.count).toInt());
        EXPECT_EQ(form->Sheets().WorksheetPages(), c.pages);
        EXPECT_EQ(form->prvw1->PageCount(), c.pages);
        EXPECT_EQ(form->prvw1->Pages(), &form->Sheets().Worksheet(c.kind).PreparedPages());
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Form1Test, ArrowsStepTheCountWithinTheirRange) {
    // One click on the up arrow takes the count from 24 to 25 and runs once. Two clicks on the
    // down arrow take it to 23 and run twice.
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
    // The count goes from 999 to 1000 and is written without a thousands separator. The 1000
    // problems show the new count was applied.
    EXPECT_EQ(form->edt1->text(), "1000"); // no thousands separator
    EXPECT_EQ(form->Sheets().Problems().size(), 1000);
    Click(form->ud1->UpButton());
    EXPECT_EQ(form->edt1->text(), "1000");
    // This single run is the step from 999 to 1000. The click at the top of the range adds none.
    EXPECT_EQ(Runs(), 1); // the step beyond the top changes nothing

    // A count typed beyond the arrows' range stays as typed; the next step
    // brings it back into the range.
    form->edt1->setText("5000");
    EXPECT_EQ(form->edt1->text(), "5000");
    Runs();
    Click(form->ud1->DownButton());
    // Stepping down from 5000 jumps straight to the top of the range, 1000, not to 4999.
    EXPECT_EQ(form->edt1->text(), "1000");

    form->edt1->setText("1");
    Click(form->ud1->DownButton());
    Click(form->ud1->DownButton());
    // From 1, the first step down reaches 0. The second stays at 0, the bottom of the range.
    EXPECT_EQ(form->edt1->text(), "0");
}

TEST_F(Form1Test, DonationPanelIsCentredRightOfTheSettings) {
    struct Case {
        int width, height;
        QPoint place;
    };
    // The sizes 710×301 and 709×300 differ by one pixel each way, yet both give (260, 0). Below
    // that size the place no longer moves.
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
    // The second click uses the current outer size of 600×500, which gives (205, 99) as in the
    // table, even though that click hides the panel.
    EXPECT_EQ(form->pnl2->pos(), QPoint(205, 99));
    // Showing, hiding and placing the panel never runs the generate command.
    EXPECT_EQ(Runs(), 0);
}

TEST_F(Form1Test, ClicksOnThePanelOrPictureHideItButNotOnItsText) {
    Click(form->lbl4);
    ASSERT_TRUE(form->pnl2->isVisible());
    Click(form->lbl5);
    // A click on the donation text leaves the panel open.
    EXPECT_TRUE(form->pnl2->isVisible());
    Click(form->img1);
    EXPECT_FALSE(form->pnl2->isVisible());

    Click(form->lbl4);
    ASSERT_TRUE(form->pnl2->isVisible());
    // A click on a bare point of the panel itself, at (400, 290), hides it.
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

TEST_F(Form1Test, CaptionsFitTheirButtonsAndTheListsKeepClearOfTheWordsWhateverTheFont) {
    SelectType(1); // the decimals sentences in full colour
    // The geometries are recorded now and checked after all the fonts, because a font change must
    // not resize the buttons or move the lists.
    const QRect button3 = form->btn3->geometry();
    const QRect list1 = form->cbb1->geometry();
    struct Font {
        const char* family;
        int pixels;
    };
    // Five families and sizes are tried, up to 14 pixels. Each is set on the form, and the form's
    // font reaches the child controls.
    for (const Font f : {Font{"Tahoma", 11}, Font{"Noto Sans CJK SC", 11}, Font{"DejaVu Sans", 11},
                         Font{"Liberation Sans", 13}, Font{"Noto Sans CJK SC", 14}}) {
        SCOPED_TRACE(std::string(f.family) + " " + std::to_string(f.pixels));
        QFont font{QString(f.family)};
        font.setPixelSize(f.pixels);
        form->setFont(font);
        for (QPushButton* button : {form->btn1, form->btn2, form->btn3, form->btn4}) {
            const int text = QFontMetrics(button->font()).horizontalAdvance(button->text());
            // Each caption must leave at least 8 pixels of the button's width free.
            EXPECT_LE(text + 8, button->width()) << button->text().toStdString();
        }
        // Drawn, the words of each sentence stand clear of the list over
        // its blanks: no ink from just left of the list to just right of it.
        for (auto [item, list] : {std::pair{1, form->cbb1}, std::pair{2, form->cbb2}}) {
            QRadioButton* radio = form->rg2->Button(item);
            // The radio button is drawn into an image, and the list's left edge is mapped from
            // pnl1 coordinates into the radio's own coordinates.
            const QImage image = radio->grab().toImage();
            const int listLeft = radio->mapFrom(form->pnl1, list->geometry().topLeft()).x();
            const int listRight = listLeft + list->width() - 1;
            QStyleOptionButton option;
            option.initFrom(radio);
            // The scan starts at the style's contents rectangle, so the round indicator is never
            // counted as ink.
            const int textLeft =
                radio->style()
                    ->subElementRect(QStyle::SE_RadioButtonContents, &option, radio)
                    .left();
            // A column counts as inked if any of its pixels is darker than grey level 128.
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

} // namespace
