// Runs of the real tallowick-cli program for the CLI tests: its environment,
// its status and streams, a hook while it runs, and the files a folder holds.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace testsupport {

// A run of the real program.
struct TProgramRun {
    QProcess::ExitStatus exit = QProcess::CrashExit;
    int status = -1;
    std::string out;
    std::string err;
};

inline QProcessEnvironment ProgramEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
}

// Starts the program; `running` (may be empty) is called once it has started.
inline TProgramRun Launch(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& environment, const QString& folder = {},
                          const QString& outputFile = {},
                          const std::function<void(QProcess&)>& running = {}) {
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(program, arguments);
    TProgramRun run;
    if (!process.waitForStarted(30000))
        return run;
    if (running)
        running(process);
    // (`running` may have waited for the end already.)
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exit = process.exitStatus();
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

#ifdef TALLOWICK_CLI_PATH
inline TProgramRun RunCliProgram(const QStringList& arguments,
                                 const QProcessEnvironment& environment = ProgramEnvironment(),
                                 const QString& folder = {}, const QString& outputFile = {}) {
    return Launch(TALLOWICK_CLI_PATH, arguments, environment, folder, outputFile);
}
#endif

// Waits up to `seconds` for `done` while the process runs; true once it holds.
inline bool WaitWhileRunning(QProcess& process, const std::function<bool()>& done,
                             int seconds = 60) {
    for (int i = 0; i < seconds * 100 && process.state() == QProcess::Running; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Whether the process has set a handler for `signal` (the kernel's mask of
// caught signals in /proc): a signal sent before then ends it by the
// default action, before the program could see it.
inline bool CatchesSignal(const QProcess& process, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1) & 1) != 0;
    return false;
}

inline QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                  QDir::NoDotAndDotDot);
}

inline void WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace testsupport
