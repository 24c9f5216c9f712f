// 全班出题…: the button below the other controls, and its dialog driven as a
// teacher drives it: a list pasted or loaded, PDF or Word, the booklet, and
// nothing written when the list is refused or the run cancelled.
#include "support/FakeDialogs.h"

#include "app/ClassSetDialog.h"
#include "app/ConditionsDialog.h"
#include "app/RadioGroup.h"
#include "app/shuxue.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::Shown;

class ClassSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<app::TForm1>();
        form->show();
        form->OpenUrl = [this](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        };
        dialog = form->dlgClass;
        dialogs.answerSave = [this](const app::TSaveDialog& save) {
            filters << save.Filter;
            return std::optional(folder.filePath(QStringLiteral("三年级二班")));
        };
    }

    void OpenDialog(int type) {
        QTest::mouseClick(form->rg1->Button(type), Qt::LeftButton);
        QTest::mouseClick(form->btnClass, Qt::LeftButton);
        ASSERT_TRUE(dialog->isVisible());
    }
    QStringList Files() const {
        return QDir(folder.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    testsupport::FakeDialogs& dialogs = testsupport::InstallFakeDialogs();
    std::unique_ptr<app::TForm1> form;
    QStringList filters; // of the save dialogs shown
    app::TClassSetDialog* dialog = nullptr;
    QTemporaryDir folder;
    QStringList opened;
};

TEST_F(ClassSetTest, TheButtonStandsBelowTheOthersInTheirColumnAndSize) {
    EXPECT_EQ(form->btnClass->text(), QStringLiteral("全班出题…"));
    EXPECT_EQ(form->btnClass->geometry(), app::TForm1::DesignedPlace("btnClass"));
    EXPECT_EQ(form->btnClass->size(), form->btnConditions->size());
    EXPECT_EQ(form->btnClass->x(), form->btnConditions->x());
    EXPECT_GT(form->btnClass->y(), form->btnConditions->geometry().bottom());
    EXPECT_EQ(form->btnConditions->geometry(), app::TForm1::DesignedPlace("btnConditions"));
}

TEST_F(ClassSetTest, APastedClassIsSavedAsOnePdfWithProgressOverEveryPupil) {
    OpenDialog(8); // multiplication
    EXPECT_TRUE(dialog->chkAnswers->isEnabled());
    EXPECT_FALSE(dialog->chkAnswers->isChecked()); // as 附答案 was
    dialog->chkAnswers->click();
    dialog->edtNames->setPlainText(QStringLiteral("  张三\n\n李四\n王五\n"));
    dialog->btnSave->click();

    const QString pdf = folder.filePath(QStringLiteral("三年级二班.pdf"));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("三年级二班.pdf")});
    EXPECT_EQ(filters, QStringList{QStringLiteral("PDF 文件|*.pdf")}); // as the window's
    EXPECT_TRUE(dialogs.shown.empty());
    // Progress over the three pupils, then over their 3 × 3 sheets and the
    // booklet's page (24 problems: 3 pages of 9; the three keys on one page).
    ASSERT_GE(dialogs.progress.size(), 5);
    EXPECT_EQ(dialogs.progress.mid(0, 5),
              (QStringList{"start 3", "page 0", "page 1", "page 2", "end"}));
    EXPECT_EQ(dialogs.progress[5], QStringLiteral("start 10"));
    EXPECT_EQ(dialogs.progress.last(), QStringLiteral("end"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(opened, QStringList{pdf});
    EXPECT_TRUE(form->lbl7->text().startsWith(QStringLiteral("已保存到：")));

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    const qsizetype first = shown.indexOf(QStringLiteral("姓名：张三"));
    const qsizetype third = shown.indexOf(QStringLiteral("姓名：王五"));
    const qsizetype booklet = shown.indexOf(QStringLiteral("参考答案"));
    EXPECT_GE(first, 0);
    EXPECT_GT(third, first);
    EXPECT_GT(booklet, third);
}

TEST_F(ClassSetTest, ALoadedListIsSavedAsAWordDocument) {
    OpenDialog(1);
    const QString list = folder.filePath(QStringLiteral("名单.txt"));
    {
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBF赵六\r\n钱七\r\n");
    }
    dialog->ChooseListFile = [&](QWidget*) { return list; };
    QTest::mouseClick(dialog->btnLoad, Qt::LeftButton);
    EXPECT_EQ(dialog->edtNames->toPlainText(), QStringLiteral("赵六\n钱七"));

    QTest::mouseClick(dialog->rbDocx, Qt::LeftButton);
    dialog->btnSave->click();
    const QString docx = folder.filePath(QStringLiteral("三年级二班.docx"));
    QFile written(docx);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(2) == "PK");
    EXPECT_EQ(opened, QStringList{docx});
}

TEST_F(ClassSetTest, ARefusedListACancelledRunOrABadRangeWriteNothing) {
    OpenDialog(0);
    EXPECT_FALSE(dialog->chkAnswers->isEnabled()); // decompositions have no answers

    // A refused list: its message under the list, no box, no save dialog.
    dialog->edtNames->setPlainText(QStringLiteral("张三\n李\t四\n"));
    dialog->btnSave->click();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(dialog->lblProblem->isVisible());
    EXPECT_EQ(dialog->lblProblem->text(),
              QStringLiteral("名单第2行有控制字符（U+0009）：姓名里不能有控制字符！"));
    EXPECT_TRUE(dialogs.proposed.empty());

    // A list file that is refused leaves the box as it was.
    const QString bad = folder.filePath(QStringLiteral("bad.txt"));
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xD5\xC5\xC8\xFD\n");
    }
    dialog->ChooseListFile = [&](QWidget*) { return bad; };
    dialog->btnLoad->click();
    EXPECT_EQ(dialog->lblProblem->text(),
              QStringLiteral("名单第1行不是UTF-8编码的文字：请把名单存成UTF-8文本！"));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(dialog->edtNames->toPlainText(), QStringLiteral("张三\n李\t四\n"));
    QFile::remove(bad);

    // Cancelled while drawing the pupils, and while writing the pages; a
    // new list clears the line.
    dialog->edtNames->setPlainText(QStringLiteral("张三\n李四\n"));
    EXPECT_FALSE(dialog->lblProblem->isVisible());
    for (const int atStep : {2, 6}) {
        dialogs.progress.clear();
        dialogs.cancelProgress = [atStep](const QStringList& steps) {
            return steps.size() >= atStep;
        };
        dialog->btnSave->click();
        EXPECT_GE(dialogs.progress.size(), atStep);
        EXPECT_EQ(Files(), QStringList()) << atStep;
        EXPECT_TRUE(opened.isEmpty());
    }
    dialogs.cancelProgress = nullptr;

    // A range the generate command refuses is shown with its message.
    dialogs.shown.clear();
    form->edt2->setText(QStringLiteral("100"));
    dialog->btnSave->click();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(dialog->lblProblem->text(), QStringLiteral("开始数字不能大于或等于结束数字！"));
    EXPECT_EQ(Files(), QStringList());
}

} // namespace
