// The application object every window test runs in: one TApplication on the
// offscreen platform for the whole test program.
#include "support/FakeDialogs.h"

#include "app/Application.h"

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
    }
    void TearDown() override { FApplication.reset(); }

private:
    int FArgc = 1;
    char FName[16] = "test_app";
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<app::TApplication> FApplication;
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
