/*
 * Chooses and drives the device an output is written through: NewOutputDevice, then OpenOutput,
 * WriteAll and CommitOutput. WriteAll and CommitOutput set errno to 0 first, so WriteFailure,
 * called right after a false result, can tell whether a system call gave the reason.
 */
#include "report/OutputFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace report {

bool IsDirectTarget(const QString& path) {
    const QFileInfo info(path);
    // A path that does not exist yet is not direct, so it gets a QSaveFile.
    return info.exists() && !info.isFile() && !info.isDir();
}

std::unique_ptr<QFileDevice> NewOutputDevice(const QString& path) {
    if (IsDirectTarget(path))
        return std::make_unique<QFile>(path);
    return std::make_unique<QSaveFile>(path);
}

namespace {

bool IsNamedPipe(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

} // namespace

bool OpenOutput(QFileDevice& device, const std::function<bool()>& stopped) {
    auto* file = qobject_cast<QFile*>(&device);
    if (!file || !IsNamedPipe(file->fileName()))
        return device.open(QIODevice::WriteOnly);
    const QByteArray path = QFile::encodeName(file->fileName());
    for (;;) {
        // With O_NONBLOCK, opening a FIFO that has no reader fails at once with ENXIO instead of
        // blocking, which lets the loop ask `stopped`.
        const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            if (file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
                return true;
            ::close(fd);
            return false;
        }
        if (errno != ENXIO) // not for want of a reader: Qt's open says why
            return device.open(QIODevice::WriteOnly);
        if (stopped && stopped())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool CommitOutput(QFileDevice& device) {
    errno = 0;
    // A write that failed, or a flush of the rest that fails, is final:
    // committing would close the device and clear its error.
    if (device.error() != QFileDevice::NoError || !device.flush())
        return false;
    if (auto* save = qobject_cast<QSaveFile*>(&device))
        return save->commit();
    const bool flushed = device.flush();
    device.close();
    return flushed && device.error() == QFileDevice::NoError;
}

bool WriteAll(QIODevice& device, const char* data, qint64 size) {
    errno = 0;
    while (size > 0) {
        const qint64 written = device.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

QString WriteFailure(const QIODevice& device) {
    // A non-zero errno here is only meaningful because WriteAll and CommitOutput cleared it before
    // their calls.
    const int error = errno;
    const bool file = qobject_cast<const QFileDevice*>(&device) != nullptr;
    return file && error != 0 ? qt_error_string(error) : device.errorString();
}

QString OutputCreationError(const QString& path) {
    if (IsDirectTarget(path))
        return {};
    QSaveFile probe(path);
    if (!probe.open(QIODevice::WriteOnly))
        return probe.errorString();
    probe.cancelWriting(); // the probe's temporary file goes with it
    return {};
}

} // namespace report
