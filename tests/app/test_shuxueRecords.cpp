// The window's records, driven as a parent or teacher drives them, in a
// store of the test's own: the 学生 choice and its pupils dialog, recording
// the sheet printed or written for the chosen pupil once, a store that
// cannot be used, and marking a sheet in 批改 down to the score.
#include "support/PdfTools.h"
#include "support/RecordsTest.h"

#include "app/ClassSetDialog.h"
#include "app/MarkingDialog.h"
#include "app/Preview.h"
#include "app/PupilChoice.h"
#include "app/PupilsDialog.h"
#include "records/Store.h"
#include "report/PreparedPages.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using records::TResult;
using testsupport::RecordsTest;
using testsupport::Shown;

QByteArray FileHash(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

TEST_F(RecordsTest, TheChoiceAndMarkingStandBelowTheControlsLeavingARowFree) {
    const QRect defaults = app::TForm1::DesignedPlace("btnDefaults");
    const QRect choice = app::TForm1::DesignedPlace("cbbPupil");
    const QRect mark = app::TForm1::DesignedPlace("btnMark");
    EXPECT_EQ(form->cbbPupil->geometry(), choice);
    EXPECT_EQ(form->btnMark->geometry(), mark);
    EXPECT_EQ(form->lblPupil->text(), QStringLiteral("学生："));
    EXPECT_EQ(form->btnMark->text(), QStringLiteral("批改…"));
    // A row of 40 free under 恢复默认设置; the choice reaches the right
    // column's edge, 批改… in that column's size.
    EXPECT_EQ(choice.top(), defaults.top() + 80 + 1);
    EXPECT_EQ(choice.right(), form->btnClass->geometry().right());
    EXPECT_EQ(mark.size(), form->btnClass->size());
    EXPECT_EQ(mark.left(), form->btnClass->x());
    EXPECT_GT(mark.top(), choice.bottom());
    EXPECT_GE(app::TForm1::NormalSize().height(), mark.bottom());
}

// The store opens only when the list is asked for; then "不记录", the
// pupils (a name in two classes with its class) and "管理学生…".
TEST_F(RecordsTest, TheChoiceListsThePupilsOnceTheListOpens) {
    EXPECT_EQ(ChoiceItems(), (QStringList{"不记录", "管理学生…"}));
    form->btn1->click();
    EXPECT_FALSE(QFile::exists(store));
    AddPupils({{"小明", "一班"}, {"小明", "二班"}, {"小红", "一班"}});
    form->cbbPupil->showPopup();
    form->cbbPupil->hidePopup();
    EXPECT_EQ(ChoiceItems(),
              (QStringList{"不记录", "小明（一班）", "小红", "小明（二班）", "管理学生…"}));
    EXPECT_FALSE(form->cbbPupil->Chosen());
    Pick(QStringLiteral("小红"));
    ASSERT_TRUE(form->cbbPupil->Chosen());
    EXPECT_EQ(form->cbbPupil->Chosen()->Name, QStringLiteral("小红"));
    EXPECT_TRUE(dialogs.shown.empty());
}

// 管理学生… opens the pupils dialog and leaves the choice where it was;
// added pupils are chosen; removing asks first and takes the sheets along.
TEST_F(RecordsTest, ThePupilsDialogAddsRenamesAndRemovesAfterAsking) {
    Pick(QStringLiteral("管理学生…"));
    EXPECT_EQ(form->cbbPupil->currentIndex(), 0);
    auto* dialog = PupilsDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->isVisible());
    dialog->edtName->setText(QStringLiteral("小明"));
    dialog->edtClass->setText(QStringLiteral("一班"));
    dialog->btnAdd->click();
    dialog->btnAdd->click(); // the same again is refused in the dialog's line
    EXPECT_TRUE(dialog->lblProblem->isVisibleTo(dialog));
    EXPECT_TRUE(dialog->lblProblem->text().contains(QStringLiteral("小明")));
    dialog->edtName->setText(QStringLiteral("小刚"));
    dialog->btnRename->click();
    EXPECT_FALSE(dialog->lblProblem->isVisibleTo(dialog));
    ASSERT_EQ(dialog->PupilList->topLevelItemCount(), 1);
    EXPECT_EQ(dialog->PupilList->topLevelItem(0)->text(0), QStringLiteral("小刚"));
    dialog->btnClose->click();
    ASSERT_TRUE(form->cbbPupil->Chosen());
    EXPECT_EQ(form->cbbPupil->Chosen()->Name, QStringLiteral("小刚"));

    // A sheet of theirs, then removing: No keeps everything, Yes takes it all.
    form->btn4->click();
    ASSERT_EQ(Sheets().size(), 1u);
    Pick(QStringLiteral("管理学生…"));
    dialog = PupilsDialog();
    ASSERT_TRUE(dialog);
    dialog->PupilList->setCurrentItem(dialog->PupilList->topLevelItem(0));
    dialog->btnRemove->click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, Shown::Question);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("小刚（一班）")));
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral(" 1 张")));
    EXPECT_EQ(dialog->PupilList->topLevelItemCount(), 1);
    dialogs.answerConfirm = [](const QString&) { return true; };
    dialog->btnRemove->click();
    EXPECT_EQ(dialog->PupilList->topLevelItemCount(), 0);
    dialog->btnClose->click();
    EXPECT_FALSE(form->cbbPupil->Chosen());
    EXPECT_TRUE(Sheets().empty());
}

// Drawing does not record; printing and exporting one drawn sheet records
// it once; a new draw is a new sheet; "不记录" records nothing.
TEST_F(RecordsTest, ASheetIsRecordedOncePerDrawWhenPrintedOrWritten) {
    AddPupils({{"小明", ""}});
    Pick(QStringLiteral("小明"));
    for (int i = 0; i < 3; ++i)
        form->btn1->click();
    EXPECT_TRUE(Sheets().empty());
    const QStringList problems = form->Sheets().Problems();
    dialogs.answerPrint = [this](QPrinter& printer, int) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(QStringLiteral("print.pdf")));
        return true;
    };
    form->btn2->click();
    const auto printed = Sheets();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(form->lbl7->text().contains(printed[0].Code)) << form->lbl7->text().toStdString();
    form->btn4->click();
    form->btn3->click();
    ASSERT_EQ(Sheets().size(), 1u);
    // The pages carry the sheet's code, the same whether printed or saved.
    const QString pdf = folder.filePath(QStringLiteral("sheet.pdf"));
    for (const QString& written : {folder.filePath(QStringLiteral("print.pdf")), pdf}) {
        const QString text = testsupport::Poppler("pdftotext", written);
        EXPECT_TRUE(text.contains(QStringLiteral("卷号")) && text.contains(printed[0].Code))
            << written.toStdString();
    }
    auto opened = Store();
    const auto sheet = opened->Sheet(printed[0].Code);
    ASSERT_TRUE(sheet.Ok());
    ASSERT_EQ(sheet->Items.size(), static_cast<std::size_t>(problems.size()));
    for (qsizetype i = 0; i < problems.size(); ++i)
        EXPECT_EQ(sheet->Items[static_cast<std::size_t>(i)].Problem, problems[i]);

    form->btn1->click();
    form->btn4->click();
    EXPECT_EQ(Sheets().size(), 2u);
    Pick(QStringLiteral("不记录"));
    form->btn1->click();
    form->btn4->click();
    EXPECT_EQ(Sheets().size(), 2u);
    EXPECT_FALSE(testsupport::Poppler("pdftotext", pdf).contains(QStringLiteral("卷号")));
    EXPECT_TRUE(dialogs.shown.empty());
}

// A store that fails after the choice was made (here a trigger of another
// program refuses every sheet, as a full disk would): the PDF is written
// whole, the status line and a box say it was not recorded, and nothing of
// the sheet stays in the store.
TEST_F(RecordsTest, AFailedRecordingLeavesTheFileWrittenAndSaysSo) {
    AddPupils({{"小明", ""}});
    Pick(QStringLiteral("小明"));
    form->btn1->click();
    ASSERT_TRUE(Store()
                    ->Database()
                    .Run("CREATE TRIGGER refuse BEFORE INSERT ON items "
                         "BEGIN SELECT RAISE(FAIL, 'database or disk is full'); END")
                    .Ok());
    form->btn4->click();
    const QString pdf = folder.filePath(QStringLiteral("sheet.pdf"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("没有记入学生档案")));
    EXPECT_TRUE(form->lbl7->text().contains(QStringLiteral("没有记入学生档案")));
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("disk is full")));
    EXPECT_EQ(testsupport::PdfPages(pdf), 1);
    EXPECT_TRUE(Sheets().empty());
    EXPECT_EQ(Store()->Database().Single("SELECT count(*) FROM items")->toInt(), 0);
}

// A damaged store is said with its path, and set aside for a new one when
// the user agrees; a newer one is said and left as it is.
TEST_F(RecordsTest, ADamagedStoreIsOfferedToBeSetAsideAndANewerOneLeftAlone) {
    {
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("这不是数据库，").repeated(200));
    }
    const QByteArray before = FileHash(store);
    form->cbbPupil->showPopup();
    form->cbbPupil->hidePopup();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, Shown::Question);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QDir::toNativeSeparators(store)));
    EXPECT_EQ(FileHash(store), before);

    dialogs.shown.clear();
    dialogs.answerConfirm = [](const QString&) { return true; };
    Pick(QStringLiteral("管理学生…"));
    const QStringList aside = QDir(folder.path()).entryList({"records.sqlite.*.broken"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(FileHash(folder.filePath(aside[0])), before);
    ASSERT_TRUE(Store());
    EXPECT_TRUE(PupilsDialog());

    // Newer: an error box, no question, the file as it was.
    ASSERT_TRUE(Store()->Database().Run("PRAGMA user_version = 99").Ok());
    app::TForm1 other;
    dialogs.shown.clear();
    const QByteArray newer = FileHash(store);
    other.cbbPupil->showPopup();
    other.cbbPupil->hidePopup();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, Shown::Error);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("较新版本")));
    EXPECT_EQ(FileHash(store), newer);
}

// 全班出题… records every pupil of the list in the class the list file is
// named after.
TEST_F(RecordsTest, AClassSetRecordsEveryPupilInTheListsClass) {
    const QString list = folder.filePath(QStringLiteral("三年级二班.txt"));
    {
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("张三\n李四\n");
    }
    Click(form->btnClass);
    form->dlgClass->ChooseListFile = [&](QWidget*) { return list; };
    form->dlgClass->btnLoad->click();
    form->dlgClass->btnSave->click();
    const auto sheets = Sheets();
    ASSERT_EQ(sheets.size(), 2u);
    for (const auto& sheet : sheets)
        EXPECT_EQ(sheet.ClassName, QStringLiteral("三年级二班"));
    QStringList pupils{sheets[0].Pupil, sheets[1].Pupil};
    pupils.sort();
    EXPECT_EQ(pupils, (QStringList{"张三", "李四"}));

    // Not recorded when the teacher says so.
    Click(form->btnClass);
    form->dlgClass->chkRecord->setChecked(false);
    form->dlgClass->btnSave->click();
    EXPECT_EQ(Sheets().size(), 2u);
}

} // namespace

namespace {

using testsupport::MarkingTest;

// Choose a pupil, export a PDF, open 批改 with the code, mark three
// problems, save: the status line shows the score and the store holds it.
TEST_F(MarkingTest, ThreeProblemsMarkedWrongAreSavedAsTheScore) {
    const QString code = RecordAndOpenMarking();
    ASSERT_FALSE(code.isEmpty());
    const int count = static_cast<int>(form->Sheets().Problems().size());
    marking->edtCode->setText(code.toLower() + QStringLiteral(" "));
    marking->btnOpen->click();
    EXPECT_FALSE(marking->lblProblem->isVisibleTo(marking));
    ASSERT_EQ(marking->prvwMarks->PageCount(), form->prvw1->PageCount());
    ASSERT_EQ(static_cast<int>(marking->Results().size()), count);
    for (const int problem : {0, 1, 5})
        ClickProblem(problem);
    marking->btnSave->click();
    EXPECT_FALSE(marking->isVisible());
    EXPECT_EQ(form->lbl7->text(), QStringLiteral("得分：%1 / %2").arg(count - 3).arg(count));

    const auto sheet = Store()->Sheet(code);
    ASSERT_TRUE(sheet.Ok());
    ASSERT_EQ(sheet->Markings.size(), 1u);
    std::vector<TResult> expected(static_cast<std::size_t>(count), TResult::rsRight);
    for (const std::size_t problem : {0u, 1u, 5u})
        expected[problem] = TResult::rsWrong;
    EXPECT_EQ(sheet->Markings[0].Results, expected);
    EXPECT_EQ(sheet->Summary.Score, (records::TTally{count - 3, 3, 0}));
}

// The pages are the stored problems, not a new draw; a click goes wrong ->
// 未做 -> cleared; the keys do the same; 全对 clears all; marking again
// starts from the saved marks and keeps the first as history.
TEST_F(MarkingTest, ClicksAndKeysCycleTheMarksAndMarkingAgainKeepsHistory) {
    const QString code = RecordAndOpenMarking();
    const QStringList printed = form->Sheets().Problems();
    form->btn1->click(); // the window draws anew; the sheet stays as printed
    ASSERT_TRUE(marking->OpenSheet(code));
    // The first grid cell on the page shows the first stored problem.
    const auto pages = marking->prvwMarks->Pages();
    ASSERT_TRUE(pages);
    const auto first = pages->Page(0);
    const report::TView* cell = first->FindObject(QStringLiteral("TableCell1"));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->GetComponentText().trimmed(), printed[0]);
    // As printed: the code in the footer.
    const report::TView* footer = first->FindObject(QStringLiteral("SheetCode"));
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->GetComponentText(), QStringLiteral("卷号 ") + code);

    ClickProblem(2);
    EXPECT_EQ(marking->Results()[2], TResult::rsWrong);
    ClickProblem(2);
    EXPECT_EQ(marking->Results()[2], TResult::rsBlank);
    ClickProblem(2);
    EXPECT_EQ(marking->Results()[2], TResult::rsRight);

    // From problem 3: right to 4, down a row (4 problems a row here), Space.
    ClickProblem(3);
    EXPECT_EQ(marking->Current(), 3);
    QTest::keyClick(marking->prvwMarks, Qt::Key_Right);
    QTest::keyClick(marking->prvwMarks, Qt::Key_Down);
    EXPECT_EQ(marking->Current(), 8);
    QTest::keyClick(marking->prvwMarks, Qt::Key_Space);
    QTest::keyClick(marking->prvwMarks, Qt::Key_Up);
    QTest::keyClick(marking->prvwMarks, Qt::Key_Space);
    QTest::keyClick(marking->prvwMarks, Qt::Key_Space);
    EXPECT_EQ(marking->Results()[3], TResult::rsWrong);
    EXPECT_EQ(marking->Results()[8], TResult::rsWrong);
    EXPECT_EQ(marking->Results()[4], TResult::rsBlank);
    marking->btnSave->click();
    EXPECT_EQ(form->lbl7->text(),
              QStringLiteral("得分：%1 / %2").arg(printed.size() - 3).arg(printed.size()));

    Click(form->btnMark);
    ASSERT_TRUE(marking->OpenSheet(code));
    EXPECT_EQ(marking->Results()[4], TResult::rsBlank); // as saved
    marking->btnAllRight->click();
    marking->btnSave->click();
    const auto sheet = Store()->Sheet(code);
    ASSERT_TRUE(sheet.Ok());
    ASSERT_EQ(sheet->Markings.size(), 2u);
    EXPECT_EQ(sheet->Markings[0].Results[4], TResult::rsBlank);
    EXPECT_EQ(sheet->Summary.Score, (records::TTally{static_cast<int>(printed.size()), 0, 0}));
}

// The chosen pupil's sheets are listed newest first with their score; a
// code the store does not know is said under the code; 取消 stores nothing.
TEST_F(MarkingTest, ThePupilsSheetsAreListedAndAnUnknownCodeIsSaid) {
    const QString older = RecordAndOpenMarking();
    marking->btnCancel->click();
    form->btn1->click();
    form->btn4->click();
    Click(form->btnMark);
    ASSERT_EQ(marking->SheetList->topLevelItemCount(), 2);
    EXPECT_EQ(marking->SheetList->topLevelItem(1)->text(1), older);
    EXPECT_EQ(marking->SheetList->topLevelItem(1)->text(2), QStringLiteral("分解"));
    EXPECT_EQ(marking->SheetList->topLevelItem(1)->text(4), QString());
    marking->SheetList->setCurrentItem(marking->SheetList->topLevelItem(1));
    EXPECT_EQ(marking->edtCode->text(), older);
    marking->btnOpen->click();
    ClickProblem(0);
    marking->btnCancel->click();
    EXPECT_TRUE(Store()->Sheet(older)->Markings.empty());

    Click(form->btnMark);
    marking->edtCode->setText(QStringLiteral("ZZZZZZ"));
    marking->btnOpen->click();
    EXPECT_TRUE(marking->lblProblem->isVisibleTo(marking));
    EXPECT_TRUE(marking->lblProblem->text().contains(QStringLiteral("ZZZZZZ")));
    EXPECT_FALSE(marking->btnSave->isEnabled());
}

} // namespace
