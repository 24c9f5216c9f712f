// What the window keeps between runs: settings, files and size come back in
// a second window over the same settings file; values that no longer make
// sense fall back to the defaults; 恢复默认设置 brings the defaults back.
#include "support/Form1Test.h"

#include "app/ClassSetDialog.h"
#include "app/ConditionsDialog.h"
#include "app/Preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::Form1Test;

// What a window shows of the kept settings, in one comparable list.
QStringList Shown(const app::TForm1& form) {
    const app::TConditionsDialog& conditions = *form.dlgConditions;
    return {QString::number(form.rg1->ItemIndex()),
            form.edt2->text(),
            form.edt3->text(),
            form.edt1->text(),
            QString::number(form.rg2->ItemIndex()),
            form.cbb1->currentText(),
            form.cbb2->currentText(),
            QString::number(form.chk1->isChecked()),
            QString::number(form.chk2->isChecked()),
            QString::number(conditions.cbbRegroup->currentIndex()),
            QString::number(conditions.chkMaxResult->isChecked()),
            conditions.edtMaxResult->text(),
            QString::number(conditions.cbbDivision->currentIndex()),
            QString::number(conditions.chkUnique->isChecked())};
}

TEST_F(Form1Test, SettingsFilesAndSizeComeBackInTheNextWindow) {
    const QStringList defaults = Shown(*form);
    QTemporaryDir folder;
    SelectType(9);
    form->edt2->setText("10");
    form->edt3->setText("81");
    form->edt1->setText("30");
    Click(form->rg2->Button(1));
    form->cbb1->setCurrentIndex(4);
    form->cbb2->setCurrentIndex(6);
    Click(form->chk1);
    Click(form->chk2);
    form->dlgConditions->cbbRegroup->setCurrentIndex(1);
    form->dlgConditions->chkMaxResult->setChecked(true);
    form->dlgConditions->edtMaxResult->setText("500");
    form->dlgConditions->cbbDivision->setCurrentIndex(2);
    form->dlgConditions->chkUnique->setChecked(true);
    form->dlgSave1.FileName = folder.filePath("周一.docx");
    form->dlgSave2.FileName = folder.filePath("周一.pdf");
    form->dlgClass->ListFile = folder.filePath("gone.txt"); // no such file
    form->resize(700, 520);                                 // within the offscreen screen
    const QStringList chosen = Shown(*form);
    ASSERT_NE(chosen, defaults);
    form->close();

    app::TForm1 next;
    EXPECT_EQ(Shown(next), chosen);
    EXPECT_TRUE(next.rg2->isEnabled()); // the rules of type 9 hold
    EXPECT_TRUE(next.chk2->isEnabled());
    EXPECT_EQ(next.dlgSave1.FileName, folder.filePath("周一.docx"));
    EXPECT_EQ(next.dlgSave2.FileName, folder.filePath("周一.pdf"));
    EXPECT_EQ(next.dlgClass->ListFile, QString());
    next.ShowAsLeft();
    EXPECT_EQ(next.size(), QSize(700, 520));
    // Its first run draws with them: 30 top-student divisions.
    EXPECT_EQ(next.Sheets().Problems().size(), 30);
    EXPECT_EQ(next.ShownWorksheet(), worksheets::TWorksheetKind::wkFengkuang);

    // 恢复默认设置: the defaults, drawn once; the files chosen stay.
    QSignalSpy nextRuns(next.btn1, &QPushButton::clicked);
    next.btnDefaults->click();
    EXPECT_EQ(Shown(next), defaults);
    EXPECT_EQ(nextRuns.count(), 1);
    EXPECT_FALSE(next.rg2->isEnabled());
    EXPECT_EQ(next.Sheets().Problems().size(), 24);
    EXPECT_EQ(next.ShownWorksheet(), worksheets::TWorksheetKind::wkFenjie);
    EXPECT_EQ(next.dlgSave2.FileName, folder.filePath("周一.pdf"));
    EXPECT_TRUE(dialogs.shown.empty());
}

// Kept values out of range or of the wrong form leave the defaults; a range
// whose start is not below its end, or a count past the limit, too.
TEST_F(Form1Test, KeptValuesThatMakeNoSenseFallBackToTheDefaults) {
    const QStringList defaults = Shown(*form);
    const struct {
        const char* key;
        const char* value;
    } bad[] = {
        {"type", "12"},
        {"decimals", "-1"},
        {"fixedPlaces", "x"},
        {"maxPlaces", "15"},
        {"topStudent", "maybe"},
        {"from", "abc"},
        {"to", ""},
        {"conditions/bound", "1.5"},
        {"conditions/regroup", "3"},
        {"files/pdf", "/no/such/folder/x.pdf"},
        {"files/docx", "周一"}, // not chosen in a dialog
    };
    {
        const auto settings = app::TForm1::Settings();
        for (const auto& value : bad)
            settings->setValue(value.key, value.value);
    }
    {
        app::TForm1 next;
        EXPECT_EQ(Shown(next), defaults);
        EXPECT_EQ(next.dlgSave2.FileName, QStringLiteral("小学数学计算题"));
        EXPECT_EQ(next.dlgSave1.FileName, QStringLiteral("小学数学计算题"));
    }
    for (const auto& [from, to, count] :
         {std::tuple{"50", "50", "24"}, {"60", "9", "24"}, {"1", "100", "100001"}}) {
        {
            const auto settings = app::TForm1::Settings();
            settings->setValue("from", from);
            settings->setValue("to", to);
            settings->setValue("count", count);
            settings->setValue("type", "3");
        }
        app::TForm1 next;
        EXPECT_EQ(next.edt2->text(), "1");
        EXPECT_EQ(next.edt3->text(), "100");
        EXPECT_EQ(next.edt1->text(), "24");
        EXPECT_EQ(next.rg1->ItemIndex(), 3);
    }
}

} // namespace
