#include "report/OutputFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace report {

bool IsDirectTarget(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

std::unique_ptr<QFileDevice> NewOutputDevice(const QString& path) {
    if (IsDirectTarget(path))
        return std::make_unique<QFile>(path);
    return std::make_unique<QSaveFile>(path);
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
