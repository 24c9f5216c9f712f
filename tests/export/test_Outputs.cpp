// The one writer of outputs: every target of a run from one page sequence,
// and each way a write can fail coming back as one failure that leaves the
// targets as they were.
#include "export/Outputs.h"

#include "report/MemoView.h"
#include "report/ReportError.h"
#include "report/UserDataSet.h"
#include "support/CancelAfter.h"
#include "support/DocxTestSupport.h"
#include "support/MatrixTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using base::TFailureCode;

// The pages of a report, one of which cannot be made: its error is raised
// from inside the writer, as a class set's page raises a failed draw.
class TFailingPages final : public report::TPageSequence {
public:
    // Wraps prepared pages and throws a report error with a fixed failure in place of one page. It
    // holds a reference, so the wrapped pages must outlive it.
    TFailingPages(const report::TPreparedPages& pages, int failing)
        : FPages(pages), FFailing(failing) {}
    int Count() const override { return FPages.Count(); }
    std::unique_ptr<report::TPreparedPage> Page(int index) override {
        // Every other index is passed through to the wrapped pages unchanged.
        if (index == FFailing)
            throw report::TReportError(base::Failure(TFailureCode::fcConditions, "no problems"));
        return FPages.Page(index);
    }

private:
    const report::TPreparedPages& FPages;
    int FFailing;
};

class Outputs : public testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureGuiApplication(); }
    // Builds one memo over a two-record data set; its prepared pages are what every test writes,
    // and the PNG test expects two images from them.
    Outputs() {
        Data.RangeEndCount = 2;
        Sheet.DataSet = &Data;
        Sheet.Name = QStringLiteral("Worksheet");
        Sheet.Page.Add<report::TMemoView>()->SetText(QStringLiteral("1 + 2 ="));
        // Temporary files go to Staging, which each test then checks is empty, whether the write
        // succeeded or failed.
        Sheet.EngineOptions.TempDir = Staging.path();
        Sheet.PrepareReport();
        Targets.Document = report::ExportInfoOf(Sheet);
    }
    QString Target(const char* name) const { return Output.filePath(QString::fromLatin1(name)); }
    // Lists files and folders alike, so a failed write can be shown to leave nothing behind.
    QStringList Written() const {
        return QDir(Output.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    bool StagingEmpty() const {
        return QDir(Staging.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
    }
    // A fresh page sequence over the prepared pages is made on each call, so a loop can write
    // again; progress stays null unless a case passes one.
    base::TExpected<void> Write(report::TProgress* progress = nullptr) {
        report::TPreparedPagesSequence pages(Sheet.PreparedPages());
        return docx::WriteOutputs(pages, Targets, progress);
    }

    QTemporaryDir Output;
    QTemporaryDir Staging;
    report::TUserDataSet Data;
    report::TReport Sheet;
    docx::TOutputTargets Targets;
};

TEST_F(Outputs, OneSequenceGoesToEveryTargetOfTheRun) {
    Targets.Pdf = Target("sheet.pdf");
    Targets.PngFolder = Target("pages");
    // A low resolution keeps the two page images small; the folder gets one numbered image per
    // page.
    Targets.PngDpi = 10;
    Targets.Docx = Target("sheet.docx");
    const base::TExpected<void> written = Write();
    ASSERT_TRUE(written.Ok()) << written.Error().Message;
    EXPECT_EQ(Written(), QStringList({"pages", "sheet.docx", "sheet.pdf"}));
    EXPECT_EQ(QDir(Target("pages")).entryList(QDir::Files),
              QStringList({"page-001.png", "page-002.png"}));
    EXPECT_TRUE(testsupport::ReadFile(Target("sheet.pdf")).startsWith("%PDF-"));
    const auto package = testsupport::ReadZip(testsupport::ReadFile(Target("sheet.docx")));
    ASSERT_TRUE(package.Opened) << package.Error;
    EXPECT_NE(package.Find("word/document.xml"), nullptr);
    // Staged files are removed after a successful run as well as after a failed one.
    EXPECT_TRUE(StagingEmpty());
}

// Records each URL it is asked to open and reports failure, so the test sees both the single open
// request for the written document and the filter's own record that opening failed.
TEST_F(Outputs, TheFilterGivenWritesTheDocumentAndKeepsWhatItMet) {
    docx::TDOCXExport filter;
    filter.OpenAfterExport = true;
    std::vector<QUrl> opened;
    filter.OpenUrl = [&](const QUrl& url) {
        opened.push_back(url);
        return false;
    };
    Targets.Docx = Target("sheet.docx");
    Targets.DocxFilter = &filter;
    ASSERT_TRUE(Write().Ok());
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(Target("sheet.docx"))});
    EXPECT_TRUE(filter.OpenFailed()); // the caller says so; the write succeeded
    // No progress was passed to Write, so the caller's filter is left with none set.
    EXPECT_EQ(filter.Progress, nullptr);
}

TEST_F(Outputs, EachFailureComesBackOnceAndLeavesNothingBehind) {
    // Cancels after one step; only the cancelled case uses it, to stop the run partway through.
    testsupport::TCancelAfter cancelAfterOne(1);
    struct Case {
        const char* name;
        const char* pdf;
        const char* docx;
        report::TProgress* progress;
        TFailureCode code;
        const char* path; // the file the failure names
    } cases[] = {
        {"missing folder", nullptr, "missing/sheet.docx", nullptr, TFailureCode::fcWrite,
         "missing/sheet.docx"},
        // The first failure ends the run: the document after it is not made.
        {"first target", "missing/sheet.pdf", "sheet.docx", nullptr, TFailureCode::fcWrite,
         "missing/sheet.pdf"},
        {"cancelled", "sheet.pdf", "sheet.docx", &cancelAfterOne, TFailureCode::fcStopped, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Targets carry over from case to case, so each case sets both; a null path clears that
        // target, and the PNG folder stays empty throughout.
        Targets.Pdf = c.pdf ? Target(c.pdf) : QString();
        Targets.Docx = c.docx ? Target(c.docx) : QString();
        const base::TExpected<void> written = Write(c.progress);
        ASSERT_FALSE(written.Ok());
        EXPECT_EQ(written.Error().Code, c.code);
        // The cancelled case names no file, so its empty path skips the message check.
        if (*c.path) {
            EXPECT_NE(written.Error().Message.find(c.path), std::string::npos)
                << written.Error().Message;
        }
        // Nothing is left in the output folder, not even the document listed after a PDF that
        // failed.
        EXPECT_TRUE(Written().isEmpty()) << Written().join(' ').toStdString();
        EXPECT_TRUE(StagingEmpty());
    }
}

// An error raised deep inside a writer ends at the writer with the failure
// it carries, whichever target was being written.
TEST_F(Outputs, AnErrorRaisedWhileWritingBecomesTheFailure) {
    for (const char* target : {"sheet.pdf", "pages", "sheet.docx"}) {
        SCOPED_TRACE(target);
        // Each pass starts from one target; the reset also clears the document info, which is set
        // again on the next line.
        Targets = {};
        Targets.Document = report::ExportInfoOf(Sheet);
        // The target member is picked by suffix: names ending in .pdf or .docx go to those, and
        // "pages" goes to the PNG folder.
        const QString name = Target(target);
        (QString(target).endsWith(".pdf")    ? Targets.Pdf
         : QString(target).endsWith(".docx") ? Targets.Docx
                                             : Targets.PngFolder) = name;
        // The failing index is zero-based, so the second page throws and the writer has already
        // begun its target when the error arrives.
        TFailingPages pages(Sheet.PreparedPages(), 1);
        const base::TExpected<void> written = docx::WriteOutputs(pages, Targets);
        ASSERT_FALSE(written.Ok());
        // The failure compares equal, code and message, to the one thrown inside the page
        // sequence.
        EXPECT_EQ(written.Error(), base::Failure(TFailureCode::fcConditions, "no problems"));
        EXPECT_TRUE(Written().isEmpty()) << Written().join(' ').toStdString();
        EXPECT_TRUE(StagingEmpty());
    }
}

} // namespace
