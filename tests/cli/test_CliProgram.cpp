// The real tallowick-cli program: its locale, its standard streams, signals,
// the temporary folder and failing writes.
#include "cli/CliRun.h"

#include "support/CliTestSupport.h"
#include "support/ProgramRun.h"
#include "support/DocxTestSupport.h"
#include "support/GuiApplication.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace testsupport;

// The program itself takes the separator from the locale in its environment.
std::string RunProgram(const QString& variable, const QString& locale) {
    // All locale variables are cleared, so `variable` alone decides the separator.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG", "LANGUAGE"})
        environment.remove(name);
    environment.insert(variable, locale);
    process.setProcessEnvironment(environment);
    process.start(TALLOWICK_CLI_PATH,
                  {"--type", "multiply", "--decimals", "fixed", "--count", "3", "--seed", "5"});
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    return process.readAllStandardOutput().toStdString();
}

TEST(CliProgram, DecimalSeparatorFollowsTheLocale) {
    const std::string german = RunProgram("LC_ALL", "de_DE.UTF-8");
    EXPECT_NE(german.find(','), std::string::npos) << german;
    EXPECT_EQ(german.find('.'), std::string::npos) << german;
    const std::string french = RunProgram("LANG", "fr_FR.UTF-8");
    // With the same seed, French and German output must match byte for byte, separator included.
    EXPECT_EQ(french, german);
    const std::string c = RunProgram("LANG", "C");
    EXPECT_EQ(c.find(','), std::string::npos) << c;
    EXPECT_NE(c.find('.'), std::string::npos) << c;
    // LC_NUMERIC alone is enough to switch the separator.
    EXPECT_EQ(RunProgram("LC_NUMERIC", "de_DE.UTF-8"), german);
}

TEST(CliProgram, AStandardOutputThatIsFullIsReportedWithTheSystemsReason) {
    // Writes to /dev/full fail with ENOSPC. The program reports that with status 1 and the
    // system's message.
    const TProgramRun run =
        RunCliProgram({"--count", "3"}, ProgramEnvironment(), {}, QStringLiteral("/dev/full"));
    EXPECT_EQ(run.exit, QProcess::NormalExit);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tallowick-cli: cannot write standard output: No space left on device\n");
}

TEST(CliProgram, StandardErrorCarriesNoQtWarnings) {
    QTemporaryDir folder;
    QProcessEnvironment environment = ProgramEnvironment();
    // Without XDG_RUNTIME_DIR, Qt can warn on standard error; the exports must still print nothing
    // there.
    environment.remove("XDG_RUNTIME_DIR");
    const TProgramRun run =
        RunCliProgram({"--count", "30", "--pdf", "x.pdf", "--docx", "x.docx", "--png", "pages"},
                      environment, folder.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

// Every interruption mid-export leaves the target as it was and nothing in
// the temporary folder or beside the target, and ends with 128 + signal.
TEST(CliProgram, SignalsStopAnExportAndItsCleanupRuns) {
    // Three signals interrupt a DOCX export, and SIGINT also interrupts a PDF export.
    struct Case {
        int signal;
        const char* option;
        const char* target;
    } cases[] = {
        {SIGINT, "--docx", "x.docx"},
        {SIGTERM, "--docx", "x.docx"},
        {SIGHUP, "--docx", "x.docx"},
        {SIGINT, "--pdf", "x.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        SCOPED_TRACE(c.option);
        QTemporaryDir temporary, output;
        const QString target = output.filePath(QLatin1String(c.target));
        // The target is filled beforehand, so the check below shows it was left as it was.
        WriteText(target, "the user's file");
        QProcessEnvironment environment = ProgramEnvironment();
        // A private TMPDIR makes anything left by the export visible to the test.
        environment.insert("TMPDIR", temporary.path());
        bool midExport = false;
        const TProgramRun run = Launch(
            TALLOWICK_CLI_PATH,
            {"--type", "0", "--count", "20000", "--seed", "1", QLatin1String(c.option), target},
            environment, {}, QProcess::nullDevice(), [&](QProcess& process) {
                // Mid-export: the staging folder exists (DOCX), or the
                // program holds a file open in the output folder (PDF: its
                // temporary file, which may have no name yet).
                const QString descriptors = QStringLiteral("/proc/%1/fd").arg(process.processId());
                // Tells whether the export has begun, by the staging folder for DOCX or by an open
                // descriptor that resolves into the output folder for PDF.
                const auto started = [&] {
                    if (QLatin1String(c.option) == QLatin1String("--docx"))
                        return !QDir(temporary.path())
                                    .entryList({QStringLiteral("tallowick-export-*")}, QDir::Dirs)
                                    .isEmpty();
                    for (const QFileInfo& fd :
                         QDir(descriptors).entryInfoList(QDir::AllEntries | QDir::System))
                        if (fd.symLinkTarget().startsWith(output.path()))
                            return true;
                    return false;
                };
                // Polls every 10 ms for up to 60 seconds, stopping early if the program exits.
                for (int i = 0; i < 6000 && !started() && process.state() == QProcess::Running; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                midExport = started();
                // The signal is sent even if the export never began; the assertion below then
                // fails.
                kill(static_cast<pid_t>(process.processId()), c.signal);
            });
        ASSERT_TRUE(midExport);
        EXPECT_EQ(run.exit, QProcess::NormalExit);
        EXPECT_EQ(run.status, 128 + c.signal) << run.err;
        EXPECT_EQ(run.err, "tallowick-cli: interrupted; nothing more was written\n");
        EXPECT_TRUE(Entries(temporary.path()).isEmpty())
            << Entries(temporary.path()).join(' ').toStdString();
        // Only the user's original file is left in the output folder.
        EXPECT_EQ(Entries(output.path()), QStringList{QLatin1String(c.target)});
        EXPECT_EQ(testsupport::ReadFile(target), QByteArray("the user's file"));
    }
}

// Three unusable temporary folders: a regular file, a missing path and /proc.
TEST(CliProgram, AnUnusableTemporaryFolderIsReportedAndLeavesNothing) {
    QTemporaryDir folder;
    const QString file = folder.filePath("file");
    WriteText(file, "x");
    // A snapshot of the root folder shows whether a staging folder was made there instead.
    const QStringList rootBefore = QDir("/").entryList({"tallowick-export-*"}, QDir::AllEntries);
    for (const QString& tmpdir : {file, folder.filePath("missing"), QStringLiteral("/proc")}) {
        SCOPED_TRACE(tmpdir.toStdString());
        QTemporaryDir current;
        QProcessEnvironment environment = ProgramEnvironment();
        environment.insert("TMPDIR", tmpdir);
        const TProgramRun run =
            RunCliProgram({"--count", "30", "--docx", "x.docx"}, environment, current.path());
        EXPECT_EQ(run.exit, QProcess::NormalExit);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.starts_with("tallowick-cli: ")) << run.err;
        EXPECT_NE(run.err.find(tmpdir.toStdString()), std::string::npos) << run.err;
        // The failure is reported in exactly one line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // No partial document appears in the working folder.
        EXPECT_TRUE(Entries(current.path()).isEmpty());
    }
    EXPECT_EQ(QDir("/").entryList({"tallowick-export-*"}, QDir::AllEntries), rootBefore);
}

TEST(CliProgram, AWriteThatFailsStopsTheExportWithOneLineAndTheSystemsReason) {
    // Every file may grow to 512 KiB only; the package is larger.
    QTemporaryDir temporary, output;
    const QString target = output.filePath("x.docx");
    WriteText(target, "the user's file");
    QProcessEnvironment environment = ProgramEnvironment();
    environment.insert("TMPDIR", temporary.path());
    const TProgramRun run =
        Launch("/bin/sh",
               {"-c", "trap '' XFSZ; ulimit -f 1024; exec \"$0\" \"$@\"", TALLOWICK_CLI_PATH,
                "--type", "0", "--count", "5000", "--docx", target},
               environment, {}, QProcess::nullDevice());
    EXPECT_EQ(run.exit, QProcess::NormalExit);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
    EXPECT_TRUE(Entries(temporary.path()).isEmpty());
    EXPECT_EQ(Entries(output.path()), QStringList{"x.docx"});
    EXPECT_EQ(testsupport::ReadFile(target), QByteArray("the user's file"));
}

TEST(CliProgram, OpenReportsADocumentItCouldNotOpen) {
    // The offscreen platform opens nothing: the document stays written.
    QTemporaryDir folder;
    // The document is written first and the failed opening is reported after it, with status 0.
    const TProgramRun run = RunCliProgram({"--count", "3", "--docx", "x.docx", "--open"},
                                          ProgramEnvironment(), folder.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "tallowick-cli: x.docx was written but could not be opened: no program to "
                       "open it was found\n");
    // The written document is still a complete zip package.
    EXPECT_TRUE(testsupport::ReadZip(testsupport::ReadFile(folder.filePath("x.docx"))).Opened);
}

TEST(CliProgram, OpenHandsTheDesktopAnAbsoluteFileUrl) {
    const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
    if (xvfb.isEmpty())
        GTEST_SKIP() << "xvfb-run is installed by scripts/setup";
    // The desktop's opener, standing in: it notes what it was given.
    QTemporaryDir folder, bin;
    const QString opener = bin.filePath("xdg-open");
    WriteText(
        opener,
        "#!/bin/sh\nprintf '%s' \"$1\" > \"$OPENED.part\" && mv \"$OPENED.part\" \"$OPENED\"\n");
    QFile::setPermissions(opener, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString opened = bin.filePath("opened");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Display and desktop settings are cleared so that xvfb-run supplies the display.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP",
                             "DESKTOP_SESSION", "KDE_FULL_SESSION"})
        environment.remove(name);
    environment.insert("PATH", bin.path() + ':' + environment.value("PATH"));
    environment.insert("OPENED", opened);
    const TProgramRun run =
        Launch(xvfb, {"-a", TALLOWICK_CLI_PATH, "--count", "3", "--docx", "rel.docx", "--open"},
               environment, folder.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The opener may finish after the program has exited, so the test polls for up to 10 seconds.
    for (int i = 0; i < 500 && !QFile::exists(opened); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(testsupport::ReadFile(opened),
              QUrl::fromLocalFile(folder.filePath("rel.docx")).toEncoded());
}

} // namespace
