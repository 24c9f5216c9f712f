// The DOCX export as a result, the way the command-line program calls it:
// written, refused and cancelled, each leaving the target as it says.
#include "export/DocxOutput.h"

#include "report/MemoView.h"
#include "support/CancelAfter.h"
#include "support/DocxTestSupport.h"
#include "support/MatrixTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a new fixture. Its report holds one prepared memo page, targets go under Output,
// and Staging is the engine's temporary folder, which must be left empty whatever the export's
// outcome.
class DocxOutput : public testing::Test {
protected:
    // The application object is made once for the whole suite, before any fixture constructor
    // builds a report.
    static void SetUpTestSuite() { testsupport::EnsureGuiApplication(); }
    DocxOutput() {
        Sheet.Name = QStringLiteral("Worksheet");
        Sheet.Page.Add<report::TMemoView>()->SetText(QStringLiteral("1 + 2 ="));
        // Pointing the engine's temporary folder at Staging is what lets StagingEmpty see
        // leftovers of a written, refused or cancelled export.
        Sheet.EngineOptions.TempDir = Staging.path();
        // The report is prepared here, so every test exports already-prepared pages.
        Sheet.PrepareReport();
    }
    // Names are joined onto Output as given, so "missing/sheet.docx" points into a subfolder that
    // was never created.
    QString Target(const char* name) const { return Output.filePath(QString::fromLatin1(name)); }
    bool StagingEmpty() const {
        // Everything but "." and ".." counts, so a leftover subfolder makes the staging folder
        // non-empty too.
        return QDir(Staging.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
    }

    // Output and Staging are declared before Sheet, so both folders exist before Sheet is built
    // and are removed only after Sheet is destroyed.
    QTemporaryDir Output;
    QTemporaryDir Staging;
    report::TReport Sheet;
};

TEST_F(DocxOutput, AWrittenDocumentIsOneFileWithItsPackage) {
    const docx::TDocxResult result = docx::WriteDocx(Sheet, Target("sheet.docx"), false);
    ASSERT_TRUE(result.Ok()) << result.Message.toStdString();
    EXPECT_EQ(result.FilesWritten, 1);
    EXPECT_FALSE(result.OpenFailed);
    const auto package = testsupport::ReadZip(testsupport::ReadFile(Target("sheet.docx")));
    ASSERT_TRUE(package.Opened) << package.Error;
    EXPECT_NE(package.Find("word/document.xml"), nullptr);
    EXPECT_TRUE(StagingEmpty());
}

TEST_F(DocxOutput, ErrorsAndCancelsComeBackAsResultsAndWriteNothing) {
    // A target in a missing folder is refused with its cause; a cancel
    // before the first page ends the export quietly.
    testsupport::TCancelAfter cancelAtOnce(0);
    // A null progress means no cancelling; messageNamesTarget says whether the message must
    // mention the file name, which the refusal does and the cancel does not.
    struct Case {
        const char* target;
        report::TProgress* progress;
        report::TOutputError error;
        bool messageNamesTarget;
    } cases[] = {
        {"missing/sheet.docx", nullptr, report::TOutputError::oeCannotWrite, true},
        {"sheet.docx", &cancelAtOnce, report::TOutputError::oeCancelled, false},
    };
    for (const Case& c : cases) {
        const QString target = Target(c.target);
        const docx::TDocxResult result = docx::WriteDocx(Sheet, target, false, c.progress);
        EXPECT_EQ(result.Error, c.error) << c.target;
        EXPECT_EQ(result.FilesWritten, 0) << c.target;
        EXPECT_EQ(result.Message.contains(QStringLiteral("sheet.docx")), c.messageNamesTarget)
            << result.Message.toStdString();
        // Neither a refused nor a cancelled export may leave a file, even a partial one, at the
        // target.
        EXPECT_FALSE(QFile::exists(target)) << c.target;
        EXPECT_TRUE(StagingEmpty()) << c.target;
    }
}

} // namespace
