// Messages for files that cannot be made or written: each names the file and
// the cause the user can act on.
#include "report/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

using report::FileFaultCause;
using report::FileFaultMessage;
using report::TFileCause;
using report::TFileFault;

// FileFaultCause sorts the system's error text into a cause. FileFaultMessage builds the Chinese
// message from the fault kind, the file and that cause.
TEST(FileErrors, MessagesNameTheFileAndTheCauseTheUserCanActOn) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A file name with a non-Latin character, which must reach the message unchanged.
    const QString file = folder.filePath("题.pdf");
    const QString missing = folder.filePath("missing");
    // An empty regular file standing where a folder is expected, so a path below it fails with
    // ENOTDIR.
    const QString blocker = folder.filePath("plain");
    {
        QFile plain(blocker);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    // Messages show the path with native separators inside curly quotes.
    auto quoted = [](const QString& path) { return "“" + QDir::toNativeSeparators(path) + "”"; };
    struct Case {
        TFileFault fault;
        QString fileName;
        QString systemText;
        TFileCause cause;
        QString message;
    };
    // ENOENT and ENOTDIR both name the folder that is missing, that is the parent of the file.
    // ENOSPC and EDQUOT both mean a full disk. EACCES and EROFS both mean no permission, whichever
    // fault occurred. With no system text the message ends without brackets.
    const Case cases[] = {
        {TFileFault::ffCannotCreate, missing + "/题.pdf", qt_error_string(ENOENT),
         TFileCause::fcNoFolder,
         "无法创建文件" + quoted(missing + "/题.pdf") + "：文件夹" + quoted(missing) + "不存在。"},
        // A plain file where the folder should be.
        {TFileFault::ffCannotCreate, blocker + "/题.pdf", qt_error_string(ENOTDIR),
         TFileCause::fcNoFolder,
         "无法创建文件" + quoted(blocker + "/题.pdf") + "：文件夹" + quoted(blocker) + "不存在。"},
        {TFileFault::ffCannotWrite, file, qt_error_string(ENOSPC), TFileCause::fcDiskFull,
         "磁盘已满，无法写入文件" + quoted(file) + "。"},
        {TFileFault::ffCannotWrite, file, qt_error_string(EDQUOT), TFileCause::fcDiskFull,
         "磁盘已满，无法写入文件" + quoted(file) + "。"},
        {TFileFault::ffCannotCreate, file, qt_error_string(EACCES), TFileCause::fcNoPermission,
         "没有权限写入文件" + quoted(file) + "。"},
        {TFileFault::ffCannotWrite, file, qt_error_string(EROFS), TFileCause::fcNoPermission,
         "没有权限写入文件" + quoted(file) + "。"},
        // Any other cause: the system's words in brackets.
        {TFileFault::ffCannotWrite, file, qt_error_string(EIO), TFileCause::fcOther,
         "无法写入文件" + quoted(file) + "（" + qt_error_string(EIO) + "）。"},
        {TFileFault::ffCannotCreate, file, QString(), TFileCause::fcOther,
         "无法创建文件" + quoted(file) + "。"},
    };
    for (const Case& c : cases) {
        // Traces the expected message, so a failure shows which case it came from.
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(FileFaultCause(c.fileName, c.systemText), c.cause);
        EXPECT_EQ(FileFaultMessage(c.fault, c.fileName, c.systemText), c.message);
    }
}

} // namespace
