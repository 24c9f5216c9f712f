// The device an output file is written through. A regular file (or one not
// there yet) is written to a temporary file beside it that replaces it only
// when whole; a target that exists and is not a regular file (a pipe, a
// terminal, a device such as /dev/null) is written to directly and never
// replaced.
#pragma once

#include <QFileDevice>
#include <QString>
#include <functional>
#include <memory>

namespace report {

// True when `path` names something that exists and is neither a regular
// file nor a folder: such a target is written to in place.
bool IsDirectTarget(const QString& path);

// The device for `path`, not yet open: a QSaveFile, or a QFile for a direct
// target.
std::unique_ptr<QFileDevice> NewOutputDevice(const QString& path);

// Opens the device from NewOutputDevice for writing. A named pipe is opened
// without waiting for its reader and tried again every few milliseconds
// until one comes, so that `stopped`, asked between the tries, can end the
// wait (false, the device not open).
bool OpenOutput(QFileDevice& device, const std::function<bool()>& stopped = {});

// Makes an open output permanent: commits a QSaveFile, flushes and closes a
// direct one. False, with the device's error string set, when that fails.
bool CommitOutput(QFileDevice& device);

// Writes every byte. A write that stops short (a full disk, a file size
// limit) is tried again for the rest, so that the failure sets the device's
// error string to the system's reason; false after such a failure.
bool WriteAll(QIODevice& device, const char* data, qint64 size);
inline bool WriteAll(QIODevice& device, const QByteArray& bytes) {
    return WriteAll(device, bytes.constData(), bytes.size());
}

// Why the WriteAll or CommitOutput on `device` that just returned false
// failed: for a file, the system's reason when the failing call set errno
// (the device's own error string may have lost it); else the device's
// error string.
QString WriteFailure(const QIODevice& device);

// Whether an output at `path` could be created now: empty when it could,
// else the reason. A direct target is taken as it is; anything else is
// probed with a temporary file beside it, removed again.
QString OutputCreationError(const QString& path);

} // namespace report
