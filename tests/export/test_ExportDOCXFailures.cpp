// The DOCX filter's failures and ends: targets that cannot be made or
// written, errors while packing, silent modes, cancelling, a target that is
// not a regular file, and staging that never stays behind.

#include "support/CancelAfter.h"
#include "support/DocxExportTestSupport.h"
#include "support/FifoReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace testsupport;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testsupport::TCancelAfter;

TEST_F(DocxExport, AnUncreatableTargetIsReportedAndLeavesNothingBehind) {
    Filter.FileName = Output.filePath(QStringLiteral("no/such/folder/worksheet.docx"));
    Filter.OpenAfterExport = true;
    AddPages(2);
    ASSERT_TRUE(Run());
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_THAT(Errors[0].toStdString(), HasSubstr("worksheet.docx"));
    EXPECT_FALSE(Filter.OutputComplete());
    EXPECT_TRUE(Opened.empty());
    EXPECT_TRUE(StagingEmpty());
    EXPECT_TRUE(QDir(Output.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(DocxExport, AnUnwritableTargetLeavesTheExistingFileUntouched) {
    WriteExistingTarget();
    // Make the target impossible to replace: a folder without write access,
    // or for a privileged user (who ignores permissions) an immutable file.
    const bool privileged = geteuid() == 0;
    if (privileged) {
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), OutputPath()}) != 0)
            GTEST_SKIP() << "cannot make a file immutable here";
    } else {
        QFile::setPermissions(Output.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    Filter.OpenAfterExport = true;
    AddPages(1);
    const bool ran = Run();
    if (privileged)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), OutputPath()});
    else
        QFile::setPermissions(Output.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
    ASSERT_TRUE(ran);
    ExpectFailureLeftTheTargetAlone();
}

TEST_F(DocxExport, AFailureWhilePackingLeavesTheExistingFileUntouched) {
    WriteExistingTarget();
    // A staged part vanishes before the parts are read back.
    Filter.AfterPage = [this] {
        QFile::remove(Filter.DocFolder() + QStringLiteral("/word/settings.xml"));
    };
    Filter.OpenAfterExport = true;
    AddPages(1);
    ASSERT_TRUE(Run());
    ExpectFailureLeftTheTargetAlone();
    ASSERT_FALSE(Errors.isEmpty());
    EXPECT_THAT(Errors[0].toStdString(), HasSubstr("settings.xml"));
}

TEST_F(DocxExport, AFailedStartIsReportedOnceAndWritesNoPackage) {
    Info.EngineOptions.TempDir = Output.filePath(QStringLiteral("missing/staging"));
    Filter.OpenAfterExport = true;
    AddPages(1);
    Pages.Append(MakePage(297, 210));
    EXPECT_TRUE(Run()); // Start still returns true after reporting
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_THAT(Errors[0].toStdString(), HasSubstr("临时文件夹"));
    EXPECT_EQ(Filter.LastPage().Width, 16838); // the pages were still offered
    EXPECT_FALSE(QFile::exists(OutputPath()));
    EXPECT_TRUE(Opened.empty());
}

TEST_F(DocxExport, AMissingOutputFolderIsReportedBeforeAnyPageIsWritten) {
    Filter.FileName = Output.filePath(QStringLiteral("no/such/folder/worksheet.docx"));
    int pagesWritten = 0;
    Filter.AfterPage = [&] { ++pagesWritten; };
    AddPages(3);
    Info.EngineOptions.SilentMode = report::TSilentMode::simReThrow;
    try {
        Run();
        ADD_FAILURE() << "no error";
    } catch (const report::TReportError& error) {
        EXPECT_THAT(error.what(), HasSubstr("no/such/folder/worksheet.docx"));
    }
    EXPECT_EQ(pagesWritten, 0);
    EXPECT_TRUE(StagingEmpty());
    // Reported once, in silent mode too, though the pages are still offered.
    Info.EngineOptions.SilentMode = report::TSilentMode::simSilent;
    EXPECT_TRUE(Run());
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_EQ(pagesWritten, 0);
}

TEST_F(DocxExport, TheDocumentIsDeflatedWithoutBeingStagedWhole) {
    QList<qint64> stagedSizes;
    Filter.AfterPage = [&] {
        stagedSizes << QFileInfo(Filter.DocFolder() + QStringLiteral("/word/document.xml")).size();
    };
    AddPages(40);
    ASSERT_TRUE(Run());
    const auto package = Package();
    ASSERT_TRUE(package.Opened) << package.Error;
    // The staged file only ever holds deflate data, never more than the
    // entry stores.
    const auto* entry = package.Find("word/document.xml");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Method, 8);
    ASSERT_EQ(stagedSizes.size(), 40);
    for (qint64 size : stagedSizes)
        EXPECT_LE(size, static_cast<qint64>(entry->CompressedSize));
    const QByteArray document = entry->Data;
    EXPECT_EQ(document.count("<w:sectPr>"), 40);
    EXPECT_EQ(testsupport::XmlError(document), QString());
}

TEST_F(DocxExport, ATargetThatIsNotARegularFileIsWrittenInPlace) {
    testsupport::TFifoReader pipe(OutputPath());
    ASSERT_TRUE(pipe.Ready());
    AddPages(2);
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    const auto package = testsupport::ReadZip(pipe.Finish());
    EXPECT_TRUE(pipe.StillAPipe());
    ASSERT_TRUE(package.Opened) << package.Error;
    EXPECT_THAT(package.Names(), ElementsAreArray(SkeletonEntries));
    EXPECT_TRUE(StagingEmpty());
}

TEST_F(DocxExport, EveryEndReleasesTheCompressorAndLeavesTheTargetAndNoStaging) {
    AddPages(4);
    ASSERT_TRUE(Run()); // the threads a first export starts for good
    const int threads = ThreadCount();
    WriteExistingTarget();
    Filter.OpenAfterExport = true;

    // Cancelled after two pages.
    TCancelAfter cancel(2);
    Filter.Progress = &cancel;
    EXPECT_FALSE(Run());
    EXPECT_TRUE(Filter.Cancelled());
    EXPECT_EQ(ThreadCount(), threads);
    Errors.append(QStringLiteral("none expected")); // the helper wants one
    ExpectFailureLeftTheTargetAlone();
    Errors.clear();
    Filter.Progress = nullptr;

    // Failing in Finish, before the document is complete.
    Filter.AfterPage = [this] { Filter.BreakRelationships(); };
    EXPECT_TRUE(Run());
    EXPECT_EQ(ThreadCount(), threads);
    ExpectFailureLeftTheTargetAlone();
}
