// The temporary folder of exports: the one configured or the system's, and
// a missing folder or a file in its place reported instead of used.

#include "report/ReportError.h"
#include "report/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

// Sets TMPDIR while it lives.
class TTmpDir {
public:
    explicit TTmpDir(const QString& value)
        : FOld(qgetenv("TMPDIR")), FHad(qEnvironmentVariableIsSet("TMPDIR")) {
        qputenv("TMPDIR", value.toLocal8Bit());
    }
    ~TTmpDir() {
        if (FHad)
            qputenv("TMPDIR", FOld);
        else
            qunsetenv("TMPDIR");
    }

private:
    QByteArray FOld;
    bool FHad;
};

} // namespace

TEST(TempFolder, TheConfiguredFolderOrTmpdirOrTmp) {
    QTemporaryDir configured, system;
    const TTmpDir tmpdir(system.path());
    EXPECT_EQ(report::TemporaryFolder(configured.path()), configured.path());
    EXPECT_EQ(report::TemporaryFolder({}), system.path());
    const TTmpDir unset(QString{});
    EXPECT_EQ(report::TemporaryFolder({}), QStringLiteral("/tmp"));
}

TEST(TempFolder, AMissingFolderOrAFileIsReportedByName) {
    QTemporaryDir parent;
    const QString missing = parent.filePath(QStringLiteral("missing"));
    const QString file = parent.filePath(QStringLiteral("file"));
    QFile(file).open(QIODevice::WriteOnly);
    struct Case {
        QString configured;
        QString tmpdir;
        std::string message;
    } cases[] = {
        {missing, parent.path(), "临时文件夹“" + missing.toStdString() + "”不存在。"},
        {file, parent.path(), "临时文件夹“" + file.toStdString() + "”不是文件夹。"},
        {{}, missing, "临时文件夹“" + missing.toStdString() + "”不存在。（TMPDIR）"},
        {{}, file, "临时文件夹“" + file.toStdString() + "”不是文件夹。（TMPDIR）"},
    };
    for (const Case& c : cases) {
        const TTmpDir tmpdir(c.tmpdir);
        try {
            report::TemporaryFolder(c.configured);
            ADD_FAILURE() << c.message;
        } catch (const report::TReportError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}
