// The fixture of the window tests: a shown main window over the fake
// dialogs, with the generate runs counted and clicks played by Qt Test.
#pragma once

#include "support/FakeDialogs.h"

#include "app/RadioGroup.h"
#include "app/shuxue.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace testsupport {

class Form1Test : public ::testing::Test {
protected:
    // Every test starts from the defaults, whatever one before it kept.
    void SetUp() override {
        app::TForm1::Settings()->clear();
        form = std::make_unique<app::TForm1>();
        form->show();
        runs = std::make_unique<QSignalSpy>(form->btn1, &QPushButton::clicked);
    }

    void TearDown() override { app::TForm1::Settings()->clear(); }

    // How often the generate command ran since the last call.
    int Runs() {
        const int count = static_cast<int>(runs->count());
        runs->clear();
        return count;
    }

    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    void SelectType(int index) { Click(form->rg1->Button(index)); }

    // Counts the pages prepared from here on (one grid per page).
    int* CountPreparedPages(worksheets::TWorksheetKind kind) {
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

} // namespace testsupport
