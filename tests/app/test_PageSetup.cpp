// 页面设置…: the dialog's options reach the preview's pages without a new
// draw, the controls that do not apply are disabled, a class set takes the
// options a class set can have, and the settings come back in the next
// window.
#include "support/Form1Test.h"

#include "app/ClassSetDialog.h"
#include "app/PageSetupDialog.h"
#include "app/Preview.h"
#include "report/MemoView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::Form1Test;

// The text and font size of a named memo of page `index` on screen.
struct TShownMemo {
    bool Found = false, Visible = false;
    QString Text;
    double FontSize = 0;
};

TShownMemo ShownMemo(const app::TForm1& form, int index, const QString& name) {
    const std::unique_ptr<report::TPreparedPage> page = form.prvw1->Pages()->Page(index);
    const auto* memo =
        page ? dynamic_cast<const report::TCustomMemoView*>(page->FindObject(name)) : nullptr;
    if (!memo)
        return {};
    return {true, memo->Visible, memo->Memo.join(QLatin1Char('\n')), memo->Font.Size};
}

// A title written in and finished with Return (keyClicks types ASCII only).
void TypeTitle(QLineEdit* edit, const QString& title) {
    edit->setFocus();
    edit->setText(title);
    QTest::keyClick(edit, Qt::Key_Return);
}

TEST_F(Form1Test, TheDialogsOptionsReachThePreviewWithoutANewDraw) {
    SelectType(1);
    form->edt1->setText(QStringLiteral("20"));
    form->btn1->click();
    const QStringList problems = form->Sheets().Problems();
    ASSERT_EQ(form->prvw1->PageCount(), 2);
    Runs();
    form->btnPageSetup->click();
    app::TPageSetupDialog* dialog = form->dlgPageSetup;
    ASSERT_TRUE(dialog->isVisible());

    Click(dialog->chkNumbers);
    EXPECT_TRUE(ShownMemo(*form, 0, QStringLiteral("Number1")).Visible);
    EXPECT_EQ(ShownMemo(*form, 1, QStringLiteral("Number1")).Text, QStringLiteral("13"));
    TypeTitle(dialog->edtTitle, QStringLiteral("第三周口算"));
    EXPECT_EQ(ShownMemo(*form, 0, QStringLiteral("Memo1")).Text, QStringLiteral("第三周口算"));
    dialog->cbbDate->setCurrentIndex(1);
    EXPECT_EQ(ShownMemo(*form, 1, QStringLiteral("Memo4")).Text, QStringLiteral("日期：________"));
    // Larger print: 9 a page in larger cells, the pages follow.
    dialog->cbbPrintSize->setCurrentIndex(1);
    EXPECT_EQ(form->prvw1->PageCount(), 3);
    EXPECT_DOUBLE_EQ(ShownMemo(*form, 0, QStringLiteral("TableCell1")).FontSize, 14 * 1.3);
    // The teacher's copy after the sheet.
    Click(dialog->chkTeacherCopy);
    ASSERT_EQ(form->prvw1->PageCount(), 6);
    EXPECT_EQ(ShownMemo(*form, 3, QStringLiteral("Memo1")).Text, QStringLiteral("教师用卷"));
    EXPECT_EQ(form->Sheets().Problems(), problems);
    EXPECT_EQ(Runs(), 0);
    EXPECT_TRUE(dialogs.shown.empty());

    // A class set takes the options, but not the teacher's copy.
    const worksheets::TSheetOptions forClass = form->dlgClass->Settings().Sheet;
    EXPECT_EQ(forClass.Title, QStringLiteral("第三周口算"));
    EXPECT_TRUE(forClass.Numbers && forClass.BlankDate);
    EXPECT_EQ(forClass.PrintSize, worksheets::TPrintSize::psLarge);
    EXPECT_FALSE(forClass.TeacherCopy);
}

TEST_F(Form1Test, TheTeacherCopyAndLargerPrintAreDisabledWhereTheyDoNotApply) {
    app::TPageSetupDialog* dialog = form->dlgPageSetup;
    dialog->chkTeacherCopy->setChecked(true);
    dialog->cbbPrintSize->setCurrentIndex(2);
    const struct {
        int Type;
        bool TopStudent;
        bool TeacherCopy, PrintSize;
    } cases[] = {
        {0, false, false, true}, // a decomposition has no single answer
        {0, true, false, true},  // and no top-student sheet
        {8, false, true, true},
        {8, true, true, false}, // the top-student sheet keeps its density
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Type * 10 + c.TopStudent);
        SelectType(c.Type);
        if (form->chk1->isChecked() != c.TopStudent)
            Click(form->chk1);
        EXPECT_EQ(dialog->chkTeacherCopy->isEnabled(), c.TeacherCopy);
        EXPECT_EQ(dialog->cbbPrintSize->isEnabled(), c.PrintSize);
        const worksheets::TSheetOptions options = dialog->Options();
        EXPECT_EQ(options.TeacherCopy, c.TeacherCopy);
        EXPECT_EQ(options.PrintSize, c.PrintSize ? worksheets::TPrintSize::psExtraLarge
                                                 : worksheets::TPrintSize::psNormal);
    }
    // The top-student sheet on screen keeps its 93 a page.
    EXPECT_DOUBLE_EQ(ShownMemo(*form, 0, QStringLiteral("TableCell1")).FontSize, 14);
}

TEST_F(Form1Test, ThePageSettingsComeBackInTheNextWindow) {
    app::TPageSetupDialog* dialog = form->dlgPageSetup;
    Click(dialog->chkNumbers);
    dialog->cbbPrintSize->setCurrentIndex(2);
    TypeTitle(dialog->edtTitle, QStringLiteral("一二三四五六七八九十一二三四五六七八九十"));
    dialog->cbbDate->setCurrentIndex(1);
    form->close();

    app::TForm1 next;
    next.show();
    const app::TPageSetupDialog& kept = *next.dlgPageSetup;
    EXPECT_TRUE(kept.chkNumbers->isChecked());
    EXPECT_EQ(kept.cbbPrintSize->currentIndex(), 2);
    EXPECT_EQ(kept.edtTitle->text(), QStringLiteral("一二三四五六七八九十一二三四五六七八九十"));
    EXPECT_EQ(kept.cbbDate->currentIndex(), 1);
    // Its first run shows them: 24 decompositions, 6 a page in extra large.
    EXPECT_EQ(next.prvw1->PageCount(), 4);
    EXPECT_EQ(ShownMemo(next, 0, QStringLiteral("Memo1")).Text,
              QStringLiteral("一二三四五六七八九十一二三四五六七八九十"));
    EXPECT_EQ(ShownMemo(next, 0, QStringLiteral("Memo4")).Text, QStringLiteral("日期：________"));
}

} // namespace
