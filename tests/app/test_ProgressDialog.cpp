// 学习情况… over a small history with a clock the test sets: a pupil's
// sheets, weekly chart, facts missed most and mistakes book; a class's
// table coloured and sortable; the gradebook and the report written.
#include "support/PdfTools.h"
#include "support/RecordsTest.h"

#include "app/ProgressDialog.h"
#include "app/WindowRecords.h"
#include "records/SheetRecord.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using records::TResult;

const QDateTime Monday(QDate(2026, 3, 9), QTime(9, 0), Qt::UTC);

class ProgressTest : public testsupport::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        records::TClock clock;
        clock.Now = [] { return Monday.addDays(10); };
        clock.Zone = QTimeZone::utc();
        ASSERT_TRUE(form->Records().Store());
        form->Records().Store()->SetClock(clock);
        // 小明: additions with two wrong, a week later subtractions with
        // one; 小红: additions all right; 小刚 in another class.
        Record("小明", "一班", ProblemType::ptAdd, Monday, 2);
        Record("小明", "一班", ProblemType::ptSubtract, Monday.addDays(7), 1);
        Record("小红", "一班", ProblemType::ptAdd, Monday.addDays(1), 0);
        Record("小刚", "二班", ProblemType::ptAdd, Monday.addDays(1), 5);
    }

    // A sheet of ten problems made at `made` and marked with its first
    // `missed` wrong.
    void Record(const char* pupil, const char* className, ProblemType type, const QDateTime& made,
                int missed) {
        TProblemRequest request;
        request.StartText = "1";
        request.EndText = "20";
        request.CountText = "10";
        request.Type = type;
        TRandomSource random(DeterministicClock(5));
        const TDrawResult drawn = DrawProblemSet(request, random, ".");
        ASSERT_TRUE(drawn.Ok());
        const records::TNewSheet sheet = records::SheetOfSet(
            *drawn, ".", {QString::fromUtf8(pupil), QString::fromUtf8(className)}, made,
            QStringLiteral("test"));
        auto opened = Store();
        const auto codes = opened->Record(std::span(&sheet, 1));
        ASSERT_TRUE(codes.Ok());
        std::vector<TResult> results(10, TResult::rsRight);
        std::fill_n(results.begin(), missed, TResult::rsWrong);
        ASSERT_TRUE(opened->Mark(codes->front(), results, made.addSecs(600)).Ok());
    }

    app::TProgressDialog* OpenFor(const char* pupil) {
        Pick(QString::fromUtf8(pupil));
        Click(form->btnProgress);
        EXPECT_TRUE(form->dlgProgress && form->dlgProgress->isVisible());
        return form->dlgProgress;
    }

    static QStringList Column(QTreeWidget* list, int column) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(column);
        return texts;
    }
};

TEST_F(ProgressTest, TheButtonStandsUnderTheMarkingButton) {
    EXPECT_EQ(form->btnProgress->geometry(), QRect(154, 823, 75, 25));
    EXPECT_EQ(form->btnProgress->text(), QStringLiteral("学习情况…"));
    EXPECT_GE(app::TForm1::NormalSize().height(), form->btnProgress->geometry().bottom());
}

// The chosen pupil's sheets, a line per kind with a point per week, the
// facts missed and the book; another pupil's figures when chosen there.
TEST_F(ProgressTest, APupilsSheetsChartAndBook) {
    app::TProgressDialog* dialog = OpenFor("小明");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->cbbPupil->currentText(), QStringLiteral("小明"));
    EXPECT_TRUE(dialog->lblSheets->text().startsWith(QStringLiteral("练习 2 张，已批改 2 张")))
        << dialog->lblSheets->text().toStdString();
    const QList<QAbstractSeries*> series = dialog->SharesChartView->chart()->series();
    ASSERT_EQ(series.size(), 2);
    const std::pair<const char*, qreal> lines[] = {{"加法", 80}, {"减法", 90}};
    for (int i = 0; i < 2; ++i) {
        const auto* line = qobject_cast<QLineSeries*>(series[i]);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->name(), QString::fromUtf8(lines[i].first));
        ASSERT_EQ(line->count(), 1);
        EXPECT_EQ(line->at(0).y(), lines[i].second);
    }
    // The first week's point stands on its Monday; the second a week on.
    EXPECT_EQ(qobject_cast<QLineSeries*>(series[1])->at(0).x() -
                  qobject_cast<QLineSeries*>(series[0])->at(0).x(),
              7.0 * 24 * 3600 * 1000);
    EXPECT_EQ(dialog->MissedList->topLevelItemCount(), 3);
    EXPECT_EQ(Column(dialog->MissedList, 1), (QStringList{"1", "1", "1"}));
    // Each missed fact at step 0, due on the day its sheet was made.
    ASSERT_EQ(dialog->BookList->topLevelItemCount(), 3);
    EXPECT_EQ(Column(dialog->BookList, 1), (QStringList{"0", "0", "0"}));
    EXPECT_TRUE(dialog->btnReviewSheet->isEnabled());

    dialog->cbbPupil->setCurrentIndex(dialog->cbbPupil->findText(QStringLiteral("小红")));
    EXPECT_TRUE(dialog->lblSheets->text().startsWith(QStringLiteral("练习 1 张，已批改 1 张")));
    EXPECT_EQ(dialog->MissedList->topLevelItemCount(), 0);
    EXPECT_EQ(dialog->BookList->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog->btnReviewSheet->isEnabled());
    EXPECT_TRUE(dialogs.shown.empty());
}

// The class's pupils × kinds, each share right in a cell coloured by it,
// sorted by any column; a pupil without a kind has an empty cell.
TEST_F(ProgressTest, AClassTableColouredAndSortable) {
    app::TProgressDialog* dialog = OpenFor("小红");
    ASSERT_TRUE(dialog);
    dialog->Pages->setCurrentIndex(1);
    EXPECT_EQ(dialog->cbbClass->currentText(), QStringLiteral("一班"));
    QTableWidget* table = dialog->ClassTable;
    ASSERT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("加法（%）"));
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), QStringLiteral("减法（%）"));
    ASSERT_EQ(table->rowCount(), 2);
    table->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("小明"));
    EXPECT_EQ(table->item(0, 1)->data(Qt::DisplayRole).toInt(), 80);
    EXPECT_EQ(table->item(0, 1)->background().color(), app::ShareColour(80));
    EXPECT_EQ(table->item(1, 1)->data(Qt::DisplayRole).toInt(), 100);
    EXPECT_TRUE(table->item(1, 2)->text().isEmpty());
    table->sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("小红"));
    table->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(table->item(0, 1)->data(Qt::DisplayRole).toInt(),
              table->item(0, 0)->text() == QStringLiteral("小明") ? 80 : 100);

    dialog->cbbClass->setCurrentIndex(dialog->cbbClass->findText(QStringLiteral("二班")));
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("小刚"));
    EXPECT_EQ(table->item(0, 1)->data(Qt::DisplayRole).toInt(), 50);
    EXPECT_EQ(table->item(0, 1)->background().color(), app::ShareColour(50));
}

// 导出 CSV writes the gradebook of the pupil or the class shown; 导出 PDF
// the report, a page per pupil.
TEST_F(ProgressTest, TheGradebookAndTheReportAreWritten) {
    app::TProgressDialog* dialog = OpenFor("小明");
    ASSERT_TRUE(dialog);
    QString chosen;
    dialogs.answerSave = [&](const app::TSaveDialog& save) {
        chosen = save.FileName;
        return std::optional(folder.filePath(save.Filter.contains(QStringLiteral("csv"))
                                                 ? QStringLiteral("成绩")
                                                 : QStringLiteral("报告")));
    };
    dialog->btnCsv->click();
    EXPECT_EQ(chosen, QStringLiteral("小明成绩"));
    QFile csv(folder.filePath(QStringLiteral("成绩.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")); // the byte-order mark
    const QStringList rows = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    ASSERT_EQ(rows.size(), 4); // the header, two sheets, after the last line break
    EXPECT_EQ(rows[0], QStringLiteral("学生,班级,日期,卷号,题型,题数,对,错,未做,得分（%）"));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("小明,一班,2026-03-09,")));
    EXPECT_TRUE(rows[2].endsWith(QStringLiteral(",2,10,9,1,0,90")));

    dialog->btnPdf->click();
    const QString pdf = folder.filePath(QStringLiteral("报告.pdf"));
    ASSERT_EQ(testsupport::PdfPages(pdf), 1);
    EXPECT_TRUE(testsupport::Poppler("pdftotext", pdf).contains(QStringLiteral("小明")));

    dialog->Pages->setCurrentIndex(1);
    dialog->btnPdf->click();
    EXPECT_EQ(chosen, QStringLiteral("一班学习情况"));
    EXPECT_EQ(testsupport::PdfPages(pdf), 2);
    EXPECT_TRUE(dialogs.shown.empty());
}

// 错题重练卷 puts the pupil's due facts of the first kind on screen (the
// other kind waits), written and recorded as a review sheet.
TEST_F(ProgressTest, TheReviewSheetGoesToTheWindow) {
    app::TProgressDialog* dialog = OpenFor("小明");
    ASSERT_TRUE(dialog);
    QStringList due;
    for (const records::TBookEntry& entry : dialog->Shown()->Due)
        if (entry.Kind == static_cast<int>(ProblemType::ptAdd))
            due << entry.Problem;
    ASSERT_EQ(due.size(), 2);
    Pick(QStringLiteral("不记录"));
    dialog->btnReviewSheet->click();
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_TRUE(form->cbbPupil->Chosen());
    EXPECT_EQ(form->cbbPupil->Chosen()->Name, QStringLiteral("小明"));
    EXPECT_EQ(form->Sheets().Problems(), due);
    EXPECT_TRUE(form->lbl7->text().contains(QStringLiteral("另有 1 种")))
        << form->lbl7->text().toStdString();

    form->btn4->click();
    const auto sheets = Sheets();
    ASSERT_EQ(sheets.size(), 5u);
    const auto sheet = Store()->Sheet(sheets.front().Code);
    ASSERT_TRUE(sheet.Ok());
    EXPECT_TRUE(sheet->Settings.value(QStringLiteral("review")).toBool());
    ASSERT_EQ(sheet->Items.size(), 2u);
    for (const records::TItem& item : sheet->Items)
        EXPECT_TRUE(item.Review) << item.Problem.toStdString();
    const QString text =
        testsupport::Poppler("pdftotext", folder.filePath(QStringLiteral("sheet.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("错题重练")));
    EXPECT_TRUE(dialogs.shown.empty());
}

} // namespace
