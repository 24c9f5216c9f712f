// A headless application object for tests that use fonts, painting or
// images; created once, only when none exists yet.
#pragma once

#include <QGuiApplication>

namespace testsupport {

inline void EnsureGuiApplication() {
    if (QCoreApplication::instance())
        return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tallowick-tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

} // namespace testsupport
