// The fixture of the window's records tests: the main window over a store
// in a temporary folder of the test's own (TALLOWICK_RECORDS), the pupils
// chosen as the user chooses them, and the store as another program sees it.
#pragma once

#include "support/Form1Test.h"

#include "app/MarkingDialog.h"
#include "app/Preview.h"
#include "app/PupilChoice.h"
#include "app/PupilsDialog.h"
#include "records/Store.h"

#include <QTemporaryDir>

namespace testsupport {

// The window over a store in a temporary folder (TALLOWICK_RECORDS), as
// every program of the user would find it.
class RecordsTest : public Form1Test {
protected:
    void SetUp() override {
        FKept = qgetenv("TALLOWICK_RECORDS");
        qputenv("TALLOWICK_RECORDS", store.toLocal8Bit());
        Form1Test::SetUp();
        form->OpenUrl = [](const QUrl&) { return true; };
        dialogs.answerSave = [this](const app::TSaveDialog&) {
            return std::optional(folder.filePath(QStringLiteral("sheet.pdf")));
        };
    }
    void TearDown() override {
        Form1Test::TearDown();
        qputenv("TALLOWICK_RECORDS", FKept);
    }

    // The store as another program opens it.
    std::unique_ptr<records::TStore> Store() {
        auto opened = records::TStore::Open(store);
        EXPECT_TRUE(opened.Ok()) << (opened.Ok() ? "" : opened.Error().Message);
        return opened.Ok() ? std::move(*opened) : nullptr;
    }
    void AddPupils(std::initializer_list<std::pair<const char*, const char*>> pupils) {
        auto opened = Store();
        ASSERT_TRUE(opened);
        for (const auto& [name, className] : pupils)
            ASSERT_TRUE(opened->AddPupil(QString::fromUtf8(name), QString::fromUtf8(className)));
    }
    QStringList ChoiceItems() {
        QStringList items;
        for (int i = 0; i < form->cbbPupil->count(); ++i)
            items << form->cbbPupil->itemText(i);
        return items;
    }
    // Picks an item of the 学生 list as the user does: the list opened, an
    // item taken.
    void Pick(const QString& text) {
        form->cbbPupil->showPopup();
        form->cbbPupil->hidePopup();
        const int index = form->cbbPupil->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        form->cbbPupil->setCurrentIndex(index);
        emit form->cbbPupil->activated(index);
    }
    // The pupils dialog open now (one closed before is gone).
    app::TPupilsDialog* PupilsDialog() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return form->findChild<app::TPupilsDialog*>();
    }
    std::vector<records::TSheetSummary> Sheets() {
        auto opened = Store();
        auto sheets =
            opened ? opened->Sheets() : base::TExpected<std::vector<records::TSheetSummary>>{};
        EXPECT_TRUE(sheets.Ok());
        return sheets.Ok() ? *sheets : std::vector<records::TSheetSummary>{};
    }

    QTemporaryDir folder;
    QString store = folder.filePath(QStringLiteral("records.sqlite"));

private:
    QByteArray FKept;
};

// 批改 as a parent uses it after the child worked on the printout.
class MarkingTest : public RecordsTest {
protected:
    // Chooses a pupil, exports the sheet on screen as PDF, and opens 批改.
    QString RecordAndOpenMarking() {
        AddPupils({{"小明", "一班"}});
        Pick(QStringLiteral("小明"));
        form->btn1->click();
        form->btn4->click();
        const auto sheets = Sheets();
        EXPECT_EQ(sheets.size(), 1u);
        Click(form->btnMark);
        marking = form->dlgMarking;
        EXPECT_TRUE(marking && marking->isVisible());
        return sheets.empty() ? QString() : sheets[0].Code;
    }
    // A click in the middle of problem `index`'s cell.
    void ClickProblem(int index) {
        const auto [page, cell] = marking->CellOf(index);
        ASSERT_GE(page, 0);
        marking->prvwMarks->ScrollToPage(page);
        const QPoint at = marking->prvwMarks->ViewportPointOf(page, cell.center());
        ASSERT_TRUE(marking->prvwMarks->viewport()->rect().contains(at)) << index;
        QTest::mouseClick(marking->prvwMarks->viewport(), Qt::LeftButton, {}, at);
    }

    app::TMarkingDialog* marking = nullptr;
};

} // namespace testsupport
