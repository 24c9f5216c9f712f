// DOCX packages as other programs see them: the schema validator of the
// format and LibreOffice converting a package as a user would open it.

#include "DocxTestSupport.h"

#include "export/ExportDOCX.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Schemas = QStringLiteral(TALLOWICK_SHARED_DIR "/ooxml-schemas");

// Exports three empty pages (portrait, landscape, square) into `path`.
void ExportThreePages(const QString& path) {
    report::TPreparedPages pages;
    pages.Append(docxtest::MakePage(210, 297));
    pages.Append(docxtest::MakePage(297, 210));
    pages.Append(docxtest::MakePage(200, 200, 11, 10, 12, 13));
    docx::TDOCXExport filter;
    filter.ShowDialog = false;
    filter.FileName = path;
    QStringList errors;
    report::TExportReportInfo info;
    info.Name = QStringLiteral("小学数学 & <test>");
    info.Author = QStringLiteral("Tallowick");
    info.Description = {QStringLiteral("three empty pages")};
    info.EngineOptions.SilentMode = report::TSilentMode::simSilent;
    info.Errors = &errors;
    ASSERT_TRUE(filter.Export(pages, info));
    ASSERT_TRUE(filter.OutputComplete()) << errors.join(QLatin1Char('\n')).toStdString();
}

struct TRun {
    int ExitCode = -1;
    QString Output;
};

TRun Execute(const QString& program, const QStringList& arguments, int timeoutMs = 30000) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    TRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.Output = QStringLiteral("timed out: ") + program;
        return run;
    }
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Output = QString::fromLocal8Bit(process.readAll());
    return run;
}

} // namespace

TEST(DocxReaders, PartsValidateAgainstTheFormatsSchemas) {
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint is installed by scripts/setup";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.docx"));
    ExportThreePages(path);
    const auto package = docxtest::ReadZip(docxtest::ReadFile(path));
    ASSERT_TRUE(package.Opened) << package.Error;

    const std::pair<const char*, QString> parts[] = {
        {"word/document.xml", Schemas + "/microsoft/wml-2010.xsd"},
        {"word/styles.xml", Schemas + "/microsoft/wml-2010.xsd"},
        {"word/fontTable.xml", Schemas + "/microsoft/wml-2010.xsd"},
        {"word/settings.xml", Schemas + "/microsoft/wml-2010.xsd"},
        {"docProps/app.xml",
         Schemas + "/ISO-IEC29500-4_2016/shared-documentPropertiesExtended.xsd"},
    };
    for (const auto& [part, schema] : parts) {
        const auto* entry = package.Find(part);
        ASSERT_NE(entry, nullptr) << part;
        const QString file = dir.filePath(QString::fromLatin1(part).replace('/', '_'));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(entry->Data);
        out.close();
        const TRun run =
            Execute(xmllint, {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, file});
        EXPECT_EQ(run.ExitCode, 0) << part << ":\n" << run.Output.toStdString();
    }
}

TEST(DocxReaders, LibreOfficeConvertsThreeEmptyPagesToThreePages) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.docx"));
    ExportThreePages(path);

    const TRun convert =
        Execute(soffice,
                {QStringLiteral("-env:UserInstallation=") +
                     QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                 QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                 QStringLiteral("pdf"), QStringLiteral("--outdir"), dir.path(), path},
                180000);
    ASSERT_EQ(convert.ExitCode, 0) << convert.Output.toStdString();
    EXPECT_FALSE(convert.Output.contains(QStringLiteral("Error"))) << convert.Output.toStdString();
    const QString pdf = dir.filePath(QStringLiteral("three.pdf"));
    ASSERT_TRUE(QFile::exists(pdf)) << convert.Output.toStdString();

    const TRun info = Execute(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_EQ(info.ExitCode, 0) << info.Output.toStdString();
    EXPECT_TRUE(info.Output.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b"))))
        << info.Output.toStdString();
}
