// Entry of tallowick-cli: prints arithmetic problems, one per line, and
// writes worksheet pages as PDF, PNG or DOCX.
#include "cli/CliOptions.h"
#include "cli/CliRun.h"
#include "cli/CliSignals.h"
#include "cli/SystemLocale.h"
#include "report/DocumentTime.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTranslator>

#include <cstdio>
#include <iostream>
#include <istream>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace {

// Standard error carries Tallowick's own messages only: Qt's notes and
// warnings (a missing XDG_RUNTIME_DIR, a platform that cannot open files)
// are dropped; a fatal error still shows.
void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg)
        std::fprintf(stderr, "tallowick-cli: %s\n", message.toLocal8Bit().constData());
}

// The window platform: none is shown, so offscreen, whatever the
// environment names. Only a document to be opened (--open) hands a file to
// the desktop: then the named platform, or the desktop's when there is a
// display, is tried first, offscreen still last.
void ChoosePlatform(const std::vector<std::string>& arguments) {
    QByteArray platforms = "offscreen";
    if (ParseCliOptions(arguments).Options.OpenDocx) {
        const bool display = !qEnvironmentVariableIsEmpty("DISPLAY") ||
                             !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        const QByteArray named = qgetenv("QT_QPA_PLATFORM");
        if (!named.isEmpty())
            platforms = named + ';' + platforms;
        else if (display)
            platforms = "xcb;wayland;" + platforms;
    }
    qputenv("QT_QPA_PLATFORM", platforms);
}

// Without XDG_RUNTIME_DIR, Qt makes the folder runtime-<user> in the
// temporary folder when its platform starts. A run removes it again when it
// made it and left it empty, so that nothing of it stays in TMPDIR.
class TRuntimeFolder {
public:
    TRuntimeFolder() {
        const passwd* user = getpwuid(geteuid());
        if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || !user)
            return;
        FPath =
            QDir::tempPath() + QStringLiteral("/runtime-") + QString::fromLocal8Bit(user->pw_name);
        FMadeHere = !QFileInfo::exists(FPath);
    }
    ~TRuntimeFolder() {
        if (FMadeHere)
            QDir().rmdir(FPath); // only when empty
    }
    TRuntimeFolder(const TRuntimeFolder&) = delete;
    TRuntimeFolder& operator=(const TRuntimeFolder&) = delete;

private:
    QString FPath;
    bool FMadeHere = false;
};

} // namespace

int main(int argc, char** argv) {
    report::MakeHashOrderReproducible();
    std::ios::sync_with_stdio(false);
    CatchInterruptions();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Ctrl-C ends practice while it waits for an answer.
    if (!arguments.empty() && arguments.front() == "practice")
        InterruptReads();
    qInstallMessageHandler(QtMessage);
    ChoosePlatform(arguments);
    const TRuntimeFolder runtimeFolder;
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    // The help and the messages of the command line in the language of the
    // locale, where the program has a translation for it; English otherwise.
    QTranslator translator;
    if (translator.load(QLocale::system(), QStringLiteral("tallowick-cli"), QStringLiteral("_"),
                        QStringLiteral(":/i18n")))
        application.installTranslator(&translator);
    TInterruptibleInput input(STDIN_FILENO);
    std::istream in(&input);
    return RunCli(arguments, std::cout, std::cerr, SystemDecimalSeparator(), QLocale::system(),
                  &in);
}
