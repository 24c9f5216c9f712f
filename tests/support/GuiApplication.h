// Makes the headless application that fonts and painting need before the
// first test of the program runs. Include it from any test file.
#pragma once

#include "support/GuiTestApp.h"

#include <gtest/gtest.h>

namespace testsupport {

class GuiApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override { testsupport::EnsureGuiApplication(); }
};

// Registered once per program, however many files include this header.
inline const bool GuiApplicationRegistered =
    (testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment), true);

} // namespace testsupport
