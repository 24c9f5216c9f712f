// The real tallowick-cli program against hostile inputs and limits: endless
// class lists, a file-size limit, a platform that does not exist. Each run
// must end on its own with a status and leave the user's files as they were.
#include "support/DocxTestSupport.h"
#include "support/ProgramRun.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <map>
#include <string>
#include <thread>

#include <sys/stat.h>

namespace {

using namespace testsupport;

// The program with its memory bounded: the sanitizer's limit where the
// program is built with one (it cannot run under an address-space limit),
// the shell's otherwise.
TProgramRun RunWithin1GiB(const QStringList& arguments, const QString& folder) {
    QProcessEnvironment environment = ProgramEnvironment();
#if defined(__SANITIZE_ADDRESS__)
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") +
                                           QStringLiteral(":hard_rss_limit_mb=1024"));
    return Launch(TALLOWICK_CLI_PATH, arguments, environment, folder);
#else
    return Launch("/bin/sh",
                  QStringList{"-c", "ulimit -v 1048576; exec \"$0\" \"$@\"", TALLOWICK_CLI_PATH} +
                      arguments,
                  environment, folder);
#endif
}

// Every file of a folder with the hash of its bytes.
std::map<QString, QByteArray> Hashes(const QString& folder) {
    std::map<QString, QByteArray> hashes;
    for (const QString& name : Entries(folder))
        hashes[name] = QCryptographicHash::hash(ReadFile(QDir(folder).filePath(name)),
                                                QCryptographicHash::Sha256);
    return hashes;
}

TEST(CliFailSafe, AnEndlessClassListIsRefusedWithoutExhaustingMemory) {
    for (const char* endless : {"/dev/zero", "/dev/urandom"}) {
        SCOPED_TRACE(endless);
        QTemporaryDir folder;
        const TProgramRun run =
            RunWithin1GiB({"--class", QLatin1String(endless), "--pdf", "x.pdf"}, folder.path());
        EXPECT_EQ(run.exit, QProcess::NormalExit);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "名单文件“" + std::string(endless) +
                               "”超过64 KB：一个班最多200个姓名，每个姓名最多20个字！\n");
        EXPECT_TRUE(Entries(folder.path()).isEmpty());
    }
}

// Under a file-size limit the write that passes it fails (the signal the
// system sends is ignored): one line with the reason, status 1, the user's
// files as they were and nothing staged left behind.
TEST(CliFailSafe, AFileSizeLimitFailsTheWriteAndTheRunCleansUp) {
    const struct {
        const char* option;
        const char* target; // in the user's folder
        const char* kept;   // the folder of the user's file
    } cases[] = {{"--docx", "target", ""}, {"--pdf", "target", ""}, {"--png", "pages", "pages"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        QTemporaryDir temporary, output;
        const QString kept = output.filePath(QLatin1String(c.kept));
        ASSERT_TRUE(QDir().mkpath(kept));
        WriteText(QDir(kept).filePath(c.kept[0] ? "page-001.png" : c.target), "the user's file");
        const auto before = Hashes(output.path());
        const auto keptBefore = Hashes(kept);
        QProcessEnvironment environment = ProgramEnvironment();
        environment.insert("TMPDIR", temporary.path());
        const TProgramRun run =
            Launch("/bin/sh",
                   {"-c", "ulimit -f 64; exec \"$0\" \"$@\"", TALLOWICK_CLI_PATH, "--type", "0",
                    "--count", "3000", "--dpi", "300", QLatin1String(c.option),
                    output.filePath(QLatin1String(c.target))},
                   environment, {}, QProcess::nullDevice());
        EXPECT_EQ(run.exit, QProcess::NormalExit);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_TRUE(run.err.starts_with("tallowick-cli: ")) << run.err;
        EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(Entries(temporary.path()).isEmpty())
            << Entries(temporary.path()).join(' ').toStdString();
        EXPECT_EQ(Hashes(output.path()), before);
        EXPECT_EQ(Hashes(kept), keptBefore);
    }
}

// The program draws offscreen whatever platform the environment names; only
// --open tries the named one first and still falls back.
TEST(CliFailSafe, APlatformThatDoesNotExistIsNoHindrance) {
    QTemporaryDir folder;
    QProcessEnvironment environment = ProgramEnvironment();
    environment.insert("QT_QPA_PLATFORM", "bogus");
    const TProgramRun plain =
        RunCliProgram({"--count", "3", "--pdf", "x.pdf"}, environment, folder.path());
    EXPECT_EQ(plain.exit, QProcess::NormalExit);
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, "");
    EXPECT_TRUE(ReadFile(folder.filePath("x.pdf")).startsWith("%PDF"));

    const TProgramRun open =
        RunCliProgram({"--count", "3", "--docx", "x.docx", "--open"}, environment, folder.path());
    EXPECT_EQ(open.exit, QProcess::NormalExit);
    EXPECT_EQ(open.status, 0);
    EXPECT_EQ(open.err, "tallowick-cli: x.docx was written but could not be opened: no program "
                        "to open it was found\n");
    EXPECT_TRUE(ReadZip(ReadFile(folder.filePath("x.docx"))).Opened);
}

// Signals once `ready` holds, `count` times; false when it never did.
bool SignalWhen(QProcess& process, const std::function<bool()>& ready, int count = 1) {
    if (!WaitWhileRunning(process, ready))
        return false;
    for (int i = 0; i < count; ++i) {
        kill(static_cast<pid_t>(process.processId()), SIGINT);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// An interrupted PNG run keeps the folder's old pages byte for byte, adds
// nothing, and a second Ctrl-C does not cut its cleanup short.
TEST(CliFailSafe, AnInterruptedPngRunLeavesTheFolderAsItWas) {
    for (int signalCount : {1, 2}) {
        SCOPED_TRACE(signalCount);
        QTemporaryDir folder;
        const QString pages = folder.filePath("pages");
        ASSERT_TRUE(QDir().mkpath(pages));
        for (const char* name : {"page-001.png", "page-002.png", "page-003.png", "notes.txt"})
            WriteText(QDir(pages).filePath(name), QByteArray("old ") + name);
        const auto before = Hashes(pages);
        bool signalled = false;
        const TProgramRun run = Launch(
            TALLOWICK_CLI_PATH, {"--type", "8", "--count", "9000", "--dpi", "30", "--png", pages},
            ProgramEnvironment(), {}, QProcess::nullDevice(), [&](QProcess& process) {
                // Mid-run: some pages are staged.
                signalled = SignalWhen(
                    process,
                    [&] {
                        const QStringList staging =
                            QDir(pages).entryList({".tallowick-*"}, QDir::Dirs | QDir::Hidden);
                        return !staging.isEmpty() &&
                               Entries(QDir(pages).filePath(staging[0])).size() >= 3;
                    },
                    signalCount);
            });
        ASSERT_TRUE(signalled);
        EXPECT_EQ(run.exit, QProcess::NormalExit);
        EXPECT_EQ(run.status, 130) << run.err;
        EXPECT_EQ(run.err, "tallowick-cli: interrupted; nothing more was written\n");
        EXPECT_EQ(Hashes(pages), before);
    }
}

// A Ctrl-C anywhere near the end of a run: either the run stopped and the
// target is the user's old file (130), or it is the new one and the run
// says so (0); never the new file with a report of failure.
TEST(CliFailSafe, ASignalNearTheEndReportsWhatHappened) {
    for (const char* option : {"--pdf", "--docx"}) {
        SCOPED_TRACE(option);
        QTemporaryDir folder;
        const QString target = folder.filePath("target");
        const QStringList arguments{"--type", "8", "--count", "300", QLatin1String(option), target};
        QElapsedTimer clock;
        clock.start();
        ASSERT_EQ(RunCliProgram(arguments).status, 0);
        const qint64 whole = clock.elapsed();
        for (int step = 0; step < 12; ++step) {
            SCOPED_TRACE(step);
            WriteText(target, "the user's file");
            const auto delay = std::chrono::milliseconds(whole * (40 + 6 * step) / 100);
            const TProgramRun run = Launch(
                TALLOWICK_CLI_PATH, arguments, ProgramEnvironment(), {}, QProcess::nullDevice(),
                [&](QProcess& process) {
                    // Counted from the program's own start, not the
                    // loader's, which may take long on a busy machine.
                    WaitWhileRunning(process, [&] { return CatchesSignal(process, SIGINT); });
                    std::this_thread::sleep_for(delay);
                    kill(static_cast<pid_t>(process.processId()), SIGINT);
                });
            EXPECT_EQ(run.exit, QProcess::NormalExit);
            const QByteArray written = ReadFile(target);
            if (run.status == 0) {
                EXPECT_EQ(run.err, "");
                EXPECT_NE(written, QByteArray("the user's file"));
            } else {
                EXPECT_EQ(run.status, 130);
                EXPECT_EQ(run.err, "tallowick-cli: interrupted; nothing more was written\n");
                EXPECT_EQ(written, QByteArray("the user's file"));
            }
            EXPECT_EQ(Entries(folder.path()), QStringList{"target"});
        }
    }
}

// Ctrl-C ends a run at once wherever it waits: drawing problems that are
// slow to find, a pipe target with no reader, a class list pipe with no
// writer. Nothing is left behind and the pipes stay pipes.
TEST(CliFailSafe, ASignalEndsADrawOrAWaitForAPipeAtOnce) {
    QTemporaryDir folder;
    const QString pipe = folder.filePath("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QStringList cases[] = {
        {"--type", "subtract", "--max-result", "5", "--decimals", "fixed", "--count", "100000"},
        {"--count", "3", "--pdf", pipe},
        {"--count", "3", "--docx", pipe},
        {"--class", pipe, "--pdf", folder.filePath("x.pdf")},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        bool ended = false;
        const TProgramRun run = Launch(TALLOWICK_CLI_PATH, arguments, ProgramEnvironment(), {},
                                       QProcess::nullDevice(), [&](QProcess& process) {
                                           std::this_thread::sleep_for(std::chrono::seconds(1));
                                           kill(static_cast<pid_t>(process.processId()), SIGINT);
                                           ended = process.waitForFinished(5000);
                                           if (!ended)
                                               process.kill();
                                       });
        EXPECT_TRUE(ended);
        EXPECT_EQ(run.exit, QProcess::NormalExit);
        EXPECT_EQ(run.status, 130);
        EXPECT_EQ(run.err, "tallowick-cli: interrupted; nothing more was written\n");
        EXPECT_EQ(Entries(folder.path()), QStringList{"pipe"});
        struct stat info {};
        EXPECT_TRUE(lstat(QFile::encodeName(pipe).constData(), &info) == 0 &&
                    S_ISFIFO(info.st_mode));
    }
}

} // namespace
