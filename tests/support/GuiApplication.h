// Gives a test program the QGuiApplication that fonts and painting need,
// on the offscreen platform. Include it from any test file of the program.
#pragma once

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <memory>

namespace tallowick_test {

class GuiApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QGuiApplication::instance())
            FApplication = std::make_unique<QGuiApplication>(FArgc, FArgv);
    }
    void TearDown() override { FApplication.reset(); }

private:
    int FArgc = 1;
    char FName[16] = "tallowick-test";
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<QGuiApplication> FApplication;
};

// Registered once per program, however many files include this header.
inline const bool GuiApplicationRegistered =
    (testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment), true);

} // namespace tallowick_test
