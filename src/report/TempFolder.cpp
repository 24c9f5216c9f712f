#include "report/TempFolder.h"

#include "report/Report.h"

#include <QDir>
#include <QFileInfo>

namespace report {

QString TemporaryFolder(const QString& configured) {
    QString folder = configured;
    QString origin;
    if (folder.isEmpty()) {
        folder = qEnvironmentVariable("TMPDIR");
        origin = QStringLiteral(" (TMPDIR)");
        if (folder.isEmpty())
            folder = QStringLiteral("/tmp");
    }
    const QFileInfo info(folder);
    const QString shown = QDir::toNativeSeparators(folder) + origin;
    if (!info.exists())
        throw ReportError(
            QStringLiteral("The temporary folder %1 does not exist").arg(shown).toStdString());
    if (!info.isDir())
        throw ReportError(
            QStringLiteral("The temporary folder %1 is not a folder").arg(shown).toStdString());
    return info.absoluteFilePath();
}

} // namespace report
