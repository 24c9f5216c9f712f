#include "report/OutputFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    if (auto* save = qobject_cast<QSaveFile*>(&device))
        return save->commit();
    const bool flushed = device.flush();
    device.close();
    return flushed && device.error() == QFileDevice::NoError;
}

bool WriteAll(QIODevice& device, const char* data, qint64 size) {
    while (size > 0) {
        const qint64 written = device.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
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
