#include "report/PageOutput.h"

#include "../support/GuiApplication.h"
#include "report/MemoView.h"
#include "report/Report.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

void WriteFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// A report of `pages` pages, each showing its number as "Page n of m".
class Output : public testing::Test {
protected:
    void Prepare(int pages) {
        data.RangeEndCount = pages;
        report.DataSet = &data;
        if (report.Page.Objects().empty()) {
            auto* memo = report.Page.Add<TMemoView>();
            memo->Width = 400;
            memo->Height = 30;
            memo->Font.Size = 14;
            memo->SetText(QStringLiteral("Page [Page#] of [TotalPages#]"));
        }
        report.PrepareReport();
    }

    QTemporaryDir folder;
    TUserDataSet data;
    TReport report;
};

TEST_F(Output, WritesAllPagesToOnePdfWithText) {
    Prepare(3);
    const QString file = folder.filePath(QStringLiteral("out.pdf"));
    const TOutputResult result = WritePdf(report.PreparedPages(), file, QStringLiteral("Sums"));
    ASSERT_TRUE(result.Ok()) << result.Message.toStdString();
    EXPECT_EQ(result.FilesWritten, 1);
    const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Sums"))))
        << info.toStdString();
    const QString text = RunTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    const qsizetype first = text.indexOf(QStringLiteral("Page 1 of 3"));
    const qsizetype second = text.indexOf(QStringLiteral("Page 2 of 3"));
    const qsizetype third = text.indexOf(QStringLiteral("Page 3 of 3"));
    EXPECT_GE(first, 0) << text.toStdString();
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    // Nothing but the target is left in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.pdf")});
}

TEST_F(Output, WritesOnePngPerPageAtTheGivenResolution) {
    Prepare(2);
    const QString target = folder.filePath(QStringLiteral("pages/sub"));
    const TOutputResult result = WritePngs(report.PreparedPages(), target, 150);
    ASSERT_TRUE(result.Ok()) << result.Message.toStdString();
    EXPECT_EQ(result.FilesWritten, 2);
    EXPECT_EQ(QDir(target).entryList(QDir::Files),
              QStringList({QStringLiteral("page-001.png"), QStringLiteral("page-002.png")}));
    const QImage image(QDir(target).filePath(QStringLiteral("page-002.png")));
    EXPECT_EQ(image.size(), QSize(1240, 1754)); // A4 at 150 dpi
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 150, 0.05);
    EXPECT_EQ(PngFileName(11), QStringLiteral("page-012.png"));
    EXPECT_EQ(PngFileName(999), QStringLiteral("page-1000.png"));
}

TEST_F(Output, AnUnwritableTargetIsReportedAndLeavesNoFile) {
    Prepare(1);
    // A regular file where a folder is expected.
    const QString blocker = folder.filePath(QStringLiteral("blocker"));
    WriteFile(blocker, "keep");
    const TOutputResult pdf =
        WritePdf(report.PreparedPages(), blocker + QStringLiteral("/out.pdf"), QString());
    EXPECT_EQ(pdf.Error, TOutputError::oeCannotWrite);
    EXPECT_TRUE(pdf.Message.contains(QStringLiteral("out.pdf"))) << pdf.Message.toStdString();
    const TOutputResult png = WritePngs(report.PreparedPages(), blocker, 96);
    EXPECT_EQ(png.Error, TOutputError::oeCannotCreateFolder);
    EXPECT_EQ(png.FilesWritten, 0);
    // A folder where the PDF should go: it stays a folder.
    const QString taken = folder.filePath(QStringLiteral("taken.pdf"));
    ASSERT_TRUE(QDir().mkpath(taken));
    EXPECT_FALSE(WritePdf(report.PreparedPages(), taken, QString()).Ok());
    EXPECT_TRUE(QFileInfo(taken).isDir());
    QFile kept(blocker);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("blocker")});
}

TEST_F(Output, ReplacesAnExistingFileWhole) {
    Prepare(1);
    const QString file = folder.filePath(QStringLiteral("out.pdf"));
    WriteFile(file, "old contents");
    ASSERT_TRUE(WritePdf(report.PreparedPages(), file, QString()).Ok());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("%PDF-"));
}

} // namespace
