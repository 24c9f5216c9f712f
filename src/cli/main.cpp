// Entry of tallowick-cli: prints arithmetic problems, one per line, and
// writes worksheet pages as PDF or PNG.
#include "cli/CliRun.h"
#include "cli/SystemLocale.h"

#include <QGuiApplication>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Fonts and painting need an application; the tool never shows a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    return RunCli(arguments, std::cout, std::cerr, SystemDecimalSeparator(), QLocale::system());
}
