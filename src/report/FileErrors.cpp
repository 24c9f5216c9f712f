/*
 * Turns a failed file operation into a message for the user in Chinese. FileFaultCause classifies
 * the failure by checking the file's folder and by matching the system's error text against the
 * texts of a few errno values. FileFaultMessage chooses its wording from that cause, and
 * WriteFaultMessage and the I/O transport pass it the device's file name and failure text.
 */
#include "report/FileErrors.h"

#include "report/OutputFile.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <cerrno>
#include <initializer_list>

namespace report {

namespace {

// True when `text` is the system's text for one of these error numbers; the
// device texts come from the same function, whatever the locale.
bool IsErrorText(const QString& text, std::initializer_list<int> codes) {
    // The text must match exactly, so a system text with extra wording falls through to fcOther.
    for (int code : codes)
        if (text == qt_error_string(code))
            return true;
    return false;
}

QString Quoted(const QString& path) {
    // Curly quotes around the path in native separators.
    return QStringLiteral("“%1”").arg(QDir::toNativeSeparators(path));
}

} // namespace

TFileCause FileFaultCause(const QString& fileName, const QString& systemText) {
    const QFileInfo folder(QFileInfo(fileName).absolutePath());
    // The folder is checked first, so a missing folder wins over any system text.
    if (!folder.isDir())
        return TFileCause::fcNoFolder;
    if (IsErrorText(systemText, {ENOSPC, EDQUOT}))
        return TFileCause::fcDiskFull;
    if (IsErrorText(systemText, {EACCES, EPERM, EROFS}))
        return TFileCause::fcNoPermission;
    return TFileCause::fcOther;
}

QString FileFaultMessage(TFileFault fault, const QString& fileName, const QString& systemText) {
    const QString file = Quoted(fileName);
    switch (FileFaultCause(fileName, systemText)) {
    case TFileCause::fcNoFolder:
        return QStringLiteral("无法创建文件%1：文件夹%2不存在。")
            .arg(file, Quoted(QFileInfo(fileName).absolutePath()));
    case TFileCause::fcNoPermission:
        return QStringLiteral("没有权限写入文件%1。").arg(file);
    case TFileCause::fcDiskFull:
        return QStringLiteral("磁盘已满，无法写入文件%1。").arg(file);
    case TFileCause::fcOther:
        break;
    }
    // The system text is used only in this fallback, in full-width parentheses; an empty text adds
    // nothing.
    const QString reason =
        systemText.isEmpty() ? QString() : QStringLiteral("（%1）").arg(systemText);
    return (fault == TFileFault::ffCannotCreate ? QStringLiteral("无法创建文件%1%2。")
                                                : QStringLiteral("无法写入文件%1%2。"))
        .arg(file, reason);
}

QString WriteFaultMessage(const QIODevice& device, const QString& name) {
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    if (!file) // no folder or disk to speak of: the device's own reason
        return QStringLiteral("无法写入%1（%2）。").arg(Quoted(name), WriteFailure(device));
    return FileFaultMessage(TFileFault::ffCannotWrite, file->fileName(), WriteFailure(device));
}

QString FolderFaultMessage(const QString& folder) {
    return QStringLiteral("无法建立文件夹%1。").arg(Quoted(folder));
}

} // namespace report
