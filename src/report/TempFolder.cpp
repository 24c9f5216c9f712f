/*
 * Picks the folder for temporary files: the configured path, else TMPDIR, else /tmp, and raises
 * TReportError unless it exists as a folder.
 */
#include "report/TempFolder.h"

#include "report/ReportError.h"

#include <QDir>
#include <QFileInfo>

namespace report {

QString TemporaryFolder(const QString& configured) {
    QString folder = configured;
    QString origin;
    if (folder.isEmpty()) {
        folder = qEnvironmentVariable("TMPDIR");
        // Appended to either error message when the configured path was empty.
        origin = QStringLiteral("（TMPDIR）");
        if (folder.isEmpty())
            folder = QStringLiteral("/tmp");
    }
    const QFileInfo info(folder);
    const QString shown = QDir::toNativeSeparators(folder);
    if (!info.exists())
        throw TReportError(
            QStringLiteral("临时文件夹“%1”不存在。").arg(shown).append(origin).toStdString());
    if (!info.isDir())
        throw TReportError(
            QStringLiteral("临时文件夹“%1”不是文件夹。").arg(shown).append(origin).toStdString());
    // Absolute, so a relative configured path is resolved against the current folder.
    return info.absoluteFilePath();
}

} // namespace report
