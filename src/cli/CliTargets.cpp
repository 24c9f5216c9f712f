#include "cli/CliTargets.h"

#include "report/FileErrors.h"
#include "report/OutputFile.h"
#include "report/PageOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

QString FileProblem(const QString& file) {
    if (file.isEmpty())
        return {};
    const QString error = report::OutputCreationError(file);
    return error.isEmpty()
               ? QString()
               : report::FileFaultMessage(report::TFileFault::ffCannotCreate, file, error);
}

// A folder of pages is made when missing: the nearest part of its path
// that exists must be a folder the run may write into.
QString FolderProblem(const QString& folder) {
    if (folder.isEmpty())
        return {};
    const QFileInfo target(folder);
    QFileInfo existing(QDir::cleanPath(target.absoluteFilePath()));
    while (!existing.exists() && !existing.isRoot())
        existing = QFileInfo(existing.absolutePath());
    if (existing.isDir() &&
        ::access(QFile::encodeName(existing.absoluteFilePath()).constData(), W_OK | X_OK) == 0)
        return {};
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    if (!target.isDir()) // to be made, in the way of a file or a folder closed to the run
        return report::FolderFaultMessage(folder);
    return report::FileFaultMessage(report::TFileFault::ffCannotCreate,
                                    QDir(folder).filePath(report::PngFileName(0)), reason);
}

} // namespace

QString UnwritableTarget(const QString& pdf, const QString& png, const QString& docx) {
    for (const QString& problem : {FileProblem(pdf), FolderProblem(png), FileProblem(docx)})
        if (!problem.isEmpty())
            return problem;
    return {};
}
