// A named pipe made in a folder and read on a second thread, standing in
// for a target that is not a regular file (a pipe, a device): what the
// program writes to it arrives here, and the pipe must still be a pipe after.
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

class TFifoReader {
public:
    // Makes the pipe at `path` and starts reading it.
    explicit TFifoReader(const QString& path) : FPath(path.toLocal8Bit()) {
        FMade = mkfifo(FPath.constData(), 0600) == 0;
        // Opened without waiting for a writer, so that the writer's open
        // does not wait either.
        FFd = FMade ? ::open(FPath.constData(), O_RDONLY | O_NONBLOCK) : -1;
        if (FFd >= 0)
            FThread = std::thread([this] { Read(); });
    }
    ~TFifoReader() { Finish(); }
    TFifoReader(const TFifoReader&) = delete;
    TFifoReader& operator=(const TFifoReader&) = delete;

    bool Ready() const { return FFd >= 0; }

    // Everything written to the pipe, once its writer has closed it; call
    // after the writer is done.
    QByteArray Finish() {
        FWriterDone = true;
        if (FThread.joinable())
            FThread.join();
        if (FFd >= 0) {
            ::close(FFd);
            FFd = -1;
        }
        return FData;
    }

    // True when the path is still a named pipe.
    bool StillAPipe() const {
        struct stat info {};
        return ::lstat(FPath.constData(), &info) == 0 && S_ISFIFO(info.st_mode);
    }

private:
    void Read() {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(FFd, buffer, sizeof buffer);
            if (n > 0) {
                FData.append(buffer, n);
                continue;
            }
            // Nothing now: the writer has not come yet, is busy, or is gone.
            if (n == 0 && FWriterDone)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    QByteArray FPath;
    bool FMade = false;
    int FFd = -1;
    std::atomic<bool> FWriterDone{false};
    QByteArray FData;
    std::thread FThread;
};

} // namespace testsupport
