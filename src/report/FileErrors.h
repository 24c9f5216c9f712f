// The messages for a file the user chose that cannot be made or written, in
// the language of the user interface: each names the file and says why when
// the reason is one the user can act on (a missing folder, no permission, a
// full disk).
#pragma once

#include <QIODevice>
#include <QString>

namespace report {

enum class TFileFault { ffCannotCreate, ffCannotWrite };

enum class TFileCause { fcOther, fcNoFolder, fcNoPermission, fcDiskFull };

// Why an operation on `fileName` failed, from the device's error text (as
// the system reported it) and the state of the file's folder.
TFileCause FileFaultCause(const QString& fileName, const QString& systemText);

// The message for the user; the system's text is added only when the cause
// is none of the known ones.
QString FileFaultMessage(TFileFault fault, const QString& fileName, const QString& systemText);

// The message for a write to `device` that failed: the name of its file
// (`name` when it is no file) and the system's reason.
QString WriteFaultMessage(const QIODevice& device, const QString& name = {});

// The message for a folder of pages that cannot be made.
QString FolderFaultMessage(const QString& folder);

} // namespace report
