/*
 * Tests writing prepared report pages to a PDF, to a paged device, and to one PNG file per page.
 * The Output fixture prepares a report of n pages from a user data set, each page holding a memo
 * with the page expressions. Results are checked with pdfinfo and pdftotext, by loading images,
 * and by listing folders. Each test covers failure codes, replacing or keeping existing files,
 * named pipes as targets, and cancellation between pages.
 */
#include "report/PageOutput.h"

#include "report/FileErrors.h"
#include "report/MemoView.h"
#include "report/Report.h"
#include "support/CancelAfter.h"
#include "support/FifoReader.h"
#include "support/GuiApplication.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using testsupport::TCancelAfter;

namespace {

// Only standard output is returned, after waiting up to 60 s. If the tool is missing, the text is
// empty and the checks on it fail.
QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

void WriteFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    // ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// A report of `pages` pages, each showing its number as "Page n of m".
class Output : public testing::Test {
protected:
    // One record per page: RangeEndCount sets how many records the data set gives.
    void Prepare(int pages) {
        data.RangeEndCount = pages;
        report.DataSet = &data;
        // The memo is added only once, so a second Prepare with another count prepares again
        // without a second memo.
        if (report.Page.Objects().empty()) {
            auto* memo = report.Page.Add<TMemoView>();
            memo->Width = 400;
            memo->Height = 30;
            memo->Font.Size = 14;
            memo->SetText(QStringLiteral("Page [Page#] of [TotalPages#]"));
        }
        report.PrepareReport();
    }

    // Members are destroyed in reverse order, so report, which points at data, goes before data,
    // and the folder is removed last.
    QTemporaryDir folder;
    TUserDataSet data;
    TReport report;
};

TEST_F(Output, WritesAllPagesToOnePdfWithText) {
    Prepare(3);
    const QString file = folder.filePath(QStringLiteral("out.pdf"));
    // The third argument becomes the PDF's title, checked below through pdfinfo.
    const TOutputResult result = WritePdf(report.PreparedPages(), file, QStringLiteral("Sums"));
    ASSERT_TRUE(result.Ok()) << result.Error().Message;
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

// A printer gets the pages picked for it, in its order, repeats included; a
// device that cannot start is the printer's failure.
TEST_F(Output, APagedDevicePrintsThePickedPagesInTheirOrder) {
    Prepare(3);
    const QString file = folder.filePath(QStringLiteral("printed.pdf"));
    {
        QPdfWriter printer(file);
        // A high resolution, yet pdfinfo still reports A4, so pages are scaled to the device
        // rather than drawn at a fixed number of dots.
        printer.setResolution(1200);
        // Indices start at zero: {2, 0, 2} prints pages 3, 1 and 3, so "Page " appears three
        // times.
        TPagePick picked(report.PreparedPages(), {2, 0, 2});
        const TOutputResult result = WriteDevice(picked, printer);
        ASSERT_TRUE(result.Ok()) << result.Error().Message;
    }
    const QString text = RunTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    EXPECT_EQ(text.count(QStringLiteral("Page ")), 3) << text.toStdString();
    const qsizetype first = text.indexOf(QStringLiteral("Page 3 of 3"));
    const qsizetype second = text.indexOf(QStringLiteral("Page 1 of 3"));
    EXPECT_EQ(first, text.indexOf(QStringLiteral("Page ")));
    EXPECT_LT(first, second);
    EXPECT_GT(text.lastIndexOf(QStringLiteral("Page 3 of 3")), second);
    // Drawn at the page's size: A4 on A4 at 1200 dpi.
    const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();

    // The writer cannot open a file in a folder that does not exist. That gives fcPrinter and the
    // fixed printer message, not a file error.
    QPdfWriter nowhere(folder.filePath(QStringLiteral("missing/printed.pdf")));
    TPagePick one(report.PreparedPages(), {0});
    const TOutputResult refused = WriteDevice(one, nowhere);
    ASSERT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Error().Code, base::TFailureCode::fcPrinter);
    EXPECT_EQ(refused.Error().Message, "打印机无法开始打印。");
}

TEST_F(Output, WritesOnePngPerPageAtTheGivenResolution) {
    Prepare(2);
    // Neither folder level exists yet; WritePngs makes both.
    const QString target = folder.filePath(QStringLiteral("pages/sub"));
    const TOutputResult result = WritePngs(report.PreparedPages(), target, 150);
    ASSERT_TRUE(result.Ok()) << result.Error().Message;
    EXPECT_EQ(QDir(target).entryList(QDir::Files),
              QStringList({QStringLiteral("page-001.png"), QStringLiteral("page-002.png")}));
    const QImage image(QDir(target).filePath(QStringLiteral("page-002.png")));
    // 210 × 297 mm is 8.268 × 11.693 in; at 150 dpi that is 1240.2 × 1753.9, which rounds to 1240
    // × 1754.
    EXPECT_EQ(image.size(), QSize(1240, 1754)); // A4 at 150 dpi
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 150, 0.05);
    // The index starts at zero and is padded to three digits: 11 gives page-012. Past 999 the
    // number just grows wider.
    EXPECT_EQ(PngFileName(11), QStringLiteral("page-012.png"));
    EXPECT_EQ(PngFileName(999), QStringLiteral("page-1000.png"));
}

// A PDF below a regular file fails with fcWrite, naming out.pdf in the message and giving the full
// path. PNGs into that file fail with FolderFaultMessage. A folder standing at the PDF's path
// stays a folder. The blocker keeps its bytes and no stray file is left.
TEST_F(Output, AnUnwritableTargetIsReportedAndLeavesNoFile) {
    Prepare(1);
    // A regular file where a folder is expected.
    const QString blocker = folder.filePath(QStringLiteral("blocker"));
    WriteFile(blocker, "keep");
    const TOutputResult pdf =
        WritePdf(report.PreparedPages(), blocker + QStringLiteral("/out.pdf"), QString());
    ASSERT_FALSE(pdf.Ok());
    EXPECT_EQ(pdf.Error().Code, base::TFailureCode::fcWrite);
    EXPECT_NE(pdf.Error().Message.find("out.pdf"), std::string::npos) << pdf.Error().Message;
    EXPECT_EQ(pdf.Error().Path, (blocker + QStringLiteral("/out.pdf")).toStdString());
    const TOutputResult png = WritePngs(report.PreparedPages(), blocker, 96);
    ASSERT_FALSE(png.Ok());
    EXPECT_EQ(png.Error().Code, base::TFailureCode::fcWrite);
    EXPECT_EQ(QString::fromStdString(png.Error().Message), FolderFaultMessage(blocker));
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
    // The old bytes are replaced entirely; the file starts as a PDF.
    EXPECT_TRUE(written.readAll().startsWith("%PDF-"));
}

// A two-page run after a five-page run removes pages 3 to 5. It keeps the user's file, a name that
// is not three-digit (page-01.png), and a pipe named like a page. Nothing is written into that
// pipe, as the empty Finish shows.
TEST_F(Output, ALaterShorterRunLeavesOnlyItsOwnPages) {
    const QString target = folder.filePath(QStringLiteral("pages"));
    Prepare(5);
    ASSERT_TRUE(WritePngs(report.PreparedPages(), target, 10).Ok());
    // Beside the pages: a file of the user's, and a pipe named as a page.
    WriteFile(QDir(target).filePath(QStringLiteral("notes.txt")), "mine");
    WriteFile(QDir(target).filePath(QStringLiteral("page-01.png")), "not a page name");
    testsupport::TFifoReader pipe(QDir(target).filePath(QStringLiteral("page-007.png")));
    ASSERT_TRUE(pipe.Ready());
    // The same fixture prepared again, now for two pages.
    Prepare(2);
    const TOutputResult result = WritePngs(report.PreparedPages(), target, 10);
    ASSERT_TRUE(result.Ok()) << result.Error().Message;
    EXPECT_EQ(
        QDir(target).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
        QStringList({"notes.txt", "page-001.png", "page-002.png", "page-007.png", "page-01.png"}));
    EXPECT_TRUE(pipe.StillAPipe());
    EXPECT_TRUE(pipe.Finish().isEmpty());
}

TEST_F(Output, ATargetThatIsNotARegularFileIsWrittenInPlace) {
    Prepare(2);
    {
        // A pipe at the target is written into directly, not replaced: it stays a pipe, and what
        // comes through it is a complete two-page PDF.
        testsupport::TFifoReader pipe(folder.filePath(QStringLiteral("out.pdf")));
        ASSERT_TRUE(pipe.Ready());
        const TOutputResult result =
            WritePdf(report.PreparedPages(), folder.filePath(QStringLiteral("out.pdf")), {});
        ASSERT_TRUE(result.Ok()) << result.Error().Message;
        const QByteArray pdf = pipe.Finish();
        EXPECT_TRUE(pipe.StillAPipe());
        const QString copy = folder.filePath(QStringLiteral("copy.pdf"));
        WriteFile(copy, pdf);
        EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {copy})
                        .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    }
    const QString pages = folder.filePath(QStringLiteral("pages"));
    ASSERT_TRUE(QDir().mkpath(pages));
    // The same holds for a PNG page: the pipe receives a PNG the size of the regular page-001
    // file.
    testsupport::TFifoReader pipe(QDir(pages).filePath(QStringLiteral("page-002.png")));
    ASSERT_TRUE(pipe.Ready());
    ASSERT_TRUE(WritePngs(report.PreparedPages(), pages, 20).Ok());
    EXPECT_TRUE(pipe.StillAPipe());
    const QImage piped = QImage::fromData(pipe.Finish(), "PNG");
    EXPECT_FALSE(piped.isNull());
    EXPECT_EQ(piped.size(), QImage(QDir(pages).filePath(QStringLiteral("page-001.png"))).size());
}

TEST_F(Output, ACancelledWriteStopsBeforeTheNextPageAndKeepsTheTarget) {
    Prepare(3);
    const QString file = folder.filePath(QStringLiteral("out.pdf"));
    WriteFile(file, "old contents");
    // Cancelled during the run: fcStopped, the old file keeps its bytes, and nothing else is left
    // behind.
    TCancelAfter cancelAfterOne(1);
    EXPECT_EQ(WritePdf(report.PreparedPages(), file, {}, &cancelAfterOne).Error().Code,
              base::TFailureCode::fcStopped);
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old contents"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.pdf")});

    TCancelAfter cancelAfterTwo(2);
    const TOutputResult png =
        WritePngs(report.PreparedPages(), folder.filePath("pages"), 10, &cancelAfterTwo);
    EXPECT_EQ(png.Error().Code, base::TFailureCode::fcStopped);
    // The pages folder did not exist before, so the cancelled run removes the folder it made.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("pages"))); // made by the run, removed again
}

} // namespace

namespace {

QStringList Everything(const QString& path) {
    // Hidden entries are included, so a hidden staging file left behind would show up.
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The whole-or-nothing PNG pages: a cancelled run leaves the folder as it
// was (and no folder when it made it); a finished one replaces the pages
// and removes those of a longer run.
TEST_F(Output, PngPagesWrittenWholeAppearOnlyWhenAllAreWritten) {
    // Each run is given its own page sequence. Cancelling a run into a missing folder leaves no
    // folder. Cancelling into an existing folder leaves page-001 (still "old") and page-004
    // untouched. A finished run writes pages 1 to 3 and removes page-004 from the longer run.
    Prepare(3);
    TPreparedPagesSequence pages(report.PreparedPages());
    const QString fresh = folder.filePath(QStringLiteral("fresh"));
    TCancelAfter cancelAfterOne(1);
    EXPECT_EQ(WritePngsWhole(pages, fresh, 10, &cancelAfterOne).Error().Code,
              base::TFailureCode::fcStopped);
    EXPECT_FALSE(QDir(fresh).exists());

    const QString kept = folder.filePath(QStringLiteral("kept"));
    ASSERT_TRUE(QDir().mkpath(kept));
    WriteFile(kept + QStringLiteral("/page-001.png"), "old");
    WriteFile(kept + QStringLiteral("/page-004.png"), "old");
    TCancelAfter cancelAfterTwo(2);
    TPreparedPagesSequence again(report.PreparedPages());
    EXPECT_EQ(WritePngsWhole(again, kept, 10, &cancelAfterTwo).Error().Code,
              base::TFailureCode::fcStopped);
    EXPECT_EQ(Everything(kept), QStringList({"page-001.png", "page-004.png"}));
    QFile first(kept + QStringLiteral("/page-001.png"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), QByteArray("old"));
    first.close();

    TPreparedPagesSequence whole(report.PreparedPages());
    const TOutputResult result = WritePngsWhole(whole, kept, 10);
    ASSERT_TRUE(result.Ok()) << result.Error().Message;
    EXPECT_EQ(Everything(kept), QStringList({"page-001.png", "page-002.png", "page-003.png"}));
    EXPECT_FALSE(QImage(kept + QStringLiteral("/page-001.png")).isNull());
}

} // namespace
