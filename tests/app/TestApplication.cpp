// The application object every window test runs in: one TApplication on the
// offscreen platform for the whole test program.
#include "support/FakeDialogs.h"

#include "app/Application.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

namespace {

class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        FApplication = std::make_unique<app::TApplication>(FArgc, FArgv);
        // The windows keep their settings in a folder of the test's own,
        // never in the user's.
        FSettings = std::make_unique<QTemporaryDir>();
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, FSettings->path());
    }
    void TearDown() override { FApplication.reset(); }

private:
    int FArgc = 1;
    char FName[16] = "test_app";
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<app::TApplication> FApplication;
    std::unique_ptr<QTemporaryDir> FSettings;
};

[[maybe_unused]] auto* const Environment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace

FakeDialogs& InstallFakeDialogs() {
    auto dialogs = std::make_unique<FakeDialogs>();
    FakeDialogs& result = *dialogs;
    app::TApplication::Instance()->SetDialogs(std::move(dialogs));
    return result;
}

} // namespace testsupport
