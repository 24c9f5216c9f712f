// The application object: the general error handler, the boxes it shows and
// Qt's own texts in the user's language.
#include "support/FakeDialogs.h"

#include "app/Application.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using testsupport::FakeDialogs;
using testsupport::Shown;

// RunHandler must catch the exception thrown inside the lambda and pass its what() text to
// ShowError exactly once. The flag shows that the lambda stopped at the throw and did not go on.
TEST(Application, GeneralErrorHandlerShowsTheMessageInAStopBox) {
    FakeDialogs& dialogs = testsupport::InstallFakeDialogs();
    bool after = false;
    app::RunHandler([&] {
        throw std::runtime_error("out of memory");
        // This line is never reached, so the flag stays false only because the throw leaves the
        // lambda first.
        after = true;
    });
    EXPECT_FALSE(after);
    // ASSERT rather than EXPECT, so that if no box was recorded the test stops before reading
    // shown[0].
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0], (Shown{Shown::Error, "out of memory"}));
}

// Every failure is shown by its code, one way: the box it calls for, or
// none for a stop the user asked for.
TEST(Application, AFailureIsShownInTheBoxOfItsCode) {
    using base::TFailureCode;
    const struct {
        TFailureCode code;
        std::vector<Shown> shown;
    } cases[] = {
        {TFailureCode::fcInput, {{Shown::Message, "text"}}},
        {TFailureCode::fcConditions, {{Shown::Message, "text"}}},
        {TFailureCode::fcPrinter, {{Shown::Message, "text"}}},
        {TFailureCode::fcNotANumber, {{Shown::Error, "text"}}},
        {TFailureCode::fcWrite, {{Shown::ReportError, "错误: text"}}},
        {TFailureCode::fcStopped, {}},
    };
    // Each case installs a fresh FakeDialogs, so the shown list holds only the boxes of its own
    // failure; for fcStopped it must stay empty.
    for (const auto& c : cases) {
        FakeDialogs& dialogs = testsupport::InstallFakeDialogs();
        // Every case passes the same text, so the cases differ only in the kind of box and in any
        // prefix added to the text.
        app::ShowFailure(nullptr, base::Failure(c.code, "text", "/tmp/x", 5));
        EXPECT_EQ(dialogs.shown, c.shown) << static_cast<int>(c.code);
    }
}

TEST(Application, BoxesCarryTheTitleAndOnlyErrorsTheStopIcon) {
    // Both values of the flag are checked: true must give the Critical icon and false no icon,
    // while the title, the text and the single Ok button stay the same.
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
    // LoadQtTranslations reports whether a Qt translation was loaded for the locale; for Chinese
    // it must succeed before the button texts are read.
    ASSERT_TRUE(application->LoadQtTranslations(QLocale(QLocale::Chinese, QLocale::China)));
    {
        QMessageBox box(QMessageBox::NoIcon, "Tallowick", "?",
                        QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "确定");
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "取消");
    }
    // The C locale has no Qt translation, so the call returns false, and the box built after it
    // must show the English "Cancel".
    EXPECT_FALSE(application->LoadQtTranslations(QLocale::c()));
    QMessageBox box(QMessageBox::NoIcon, "Tallowick", "?", QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Cancel");
}

// Run by ctest under LC_ALL=zh_CN.UTF-8 (see CMakeLists.txt): the program
// starts with Qt's texts in Chinese.
TEST(ChineseLocale, DialogsAndStandardButtonsSpeakChinese) {
    // The test is skipped, not failed, when the process does not start under a Chinese system
    // locale.
    if (QLocale::system().language() != QLocale::Chinese)
        GTEST_SKIP() << "needs LC_ALL=zh_CN.UTF-8";
    QMessageBox box(QMessageBox::NoIcon, "Tallowick", "?",
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "确定");
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "取消");
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "是(&Y)");

    QFileDialog save;
    // Only Qt's own widget dialog has a QDialogButtonBox child that findChild can reach.
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    auto* buttons = save.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Save)->text(), "保存(&S)");
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), "取消");
}

} // namespace
