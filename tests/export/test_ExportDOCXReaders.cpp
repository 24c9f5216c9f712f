// DOCX packages as other programs see them: the schema validator of the
// format and LibreOffice converting a package as a user would open it.

#include "support/DocxTestSupport.h"

#include "export/ExportDOCX.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Exports three empty pages (portrait, landscape, square) into `path`.
void ExportThreePages(const QString& path) {
    // Each of the three pages has its own size, so the package holds three differently sized
    // sections for both readers to check; the square page also passes four further numbers to
    // MakePage.
    report::TPreparedPages pages;
    pages.Append(testsupport::MakePage(210, 297));
    pages.Append(testsupport::MakePage(297, 210));
    pages.Append(testsupport::MakePage(200, 200, 11, 10, 12, 13));
    docx::TDOCXExport filter;
    filter.ShowDialog = false;
    filter.FileName = path;
    QStringList errors;
    report::TExportReportInfo info;
    // The title mixes CJK text with & and <, so the document properties must be escaped and
    // encoded correctly for the package to validate.
    info.Name = QStringLiteral("小学数学 & <test>");
    info.Author = QStringLiteral("Tallowick");
    info.Description = {QStringLiteral("three empty pages")};
    info.EngineOptions.SilentMode = report::TSilentMode::simSilent;
    info.Errors = &errors;
    // An ASSERT inside this void helper returns only from the helper, so after a failed export the
    // calling test still goes on and then fails on the missing or incomplete package.
    ASSERT_TRUE(filter.Export(pages, info));
    ASSERT_TRUE(filter.OutputComplete()) << errors.join(QLatin1Char('\n')).toStdString();
}

using testsupport::Execute;
using testsupport::TRun;

} // namespace

TEST(DocxReaders, PartsValidateAgainstTheFormatsSchemas) {
    // Unlike LibreOffice below, a missing xmllint fails the test instead of skipping it.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint is installed by scripts/setup";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.docx"));
    ExportThreePages(path);
    const auto package = testsupport::ReadZip(testsupport::ReadFile(path));
    ASSERT_TRUE(package.Opened) << package.Error;
    EXPECT_EQ(testsupport::WordSchemaErrors(package, dir.path()), QString());

    // docProps/app.xml is written out on its own because xmllint validates files by path, here
    // against the extended-properties schema.
    const auto* app = package.Find("docProps/app.xml");
    ASSERT_NE(app, nullptr);
    const QString file = dir.filePath(QStringLiteral("app.xml"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(app->Data);
    out.close();
    const TRun run =
        Execute(xmllint, {QStringLiteral("--noout"), QStringLiteral("--schema"),
                          testsupport::SchemaFolder() +
                              "/ISO-IEC29500-4_2016/shared-documentPropertiesExtended.xsd",
                          file});
    EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
}

TEST(DocxReaders, LibreOfficeConvertsThreeEmptyPagesToThreePages) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.docx"));
    ExportThreePages(path);
    const auto convert = testsupport::ConvertToPdf({path}, dir.path());
    // ConvertToPdf yields nothing when LibreOffice cannot be run, and only then is the test
    // skipped.
    if (!convert)
        GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_EQ(convert->ExitCode, 0) << convert->Output.toStdString();
    // A zero exit code is not trusted alone; any "Error" in the converter's output also fails the
    // test.
    EXPECT_FALSE(convert->Output.contains(QStringLiteral("Error")))
        << convert->Output.toStdString();
    const QString pdf = dir.filePath(QStringLiteral("three.pdf"));
    ASSERT_TRUE(QFile::exists(pdf)) << convert->Output.toStdString();

    const TRun info = Execute(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_EQ(info.ExitCode, 0) << info.Output.toStdString();
    // The \b keeps a count such as 30 from matching; three empty pages must still be three pages
    // after conversion.
    EXPECT_TRUE(info.Output.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b"))))
        << info.Output.toStdString();
}
