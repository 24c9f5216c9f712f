// The set-up of the DOCX filter tests: a filter whose pages also add
// pictures and links, the fixture that exports into a temporary folder
// with a fixed clock, and the fixed XML the package is compared with.
#pragma once

#include "support/DocxTestSupport.h"

#include "export/ExportDOCX.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testsupport {

inline const QString Declaration =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");

inline const QString DocumentOpening = QStringLiteral(
    "<w:document xmlns:ve=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" "
    "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:w10=\"urn:schemas-microsoft-com:office:word\" "
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\"><w:body>");

inline QString SectPr(const char* size, const char* margins) {
    return QStringLiteral("<w:sectPr><w:pgSz %1/><w:pgMar %2 w:header=\"720\" w:footer=\"720\" "
                          "w:gutter=\"0\"/><w:cols w:space=\"720\"/><w:noEndnote/></w:sectPr>")
        .arg(QLatin1String(size), QLatin1String(margins));
}

// The paragraph after a page's table, one point high, up to its section.
inline const QString SectionEndStart =
    QStringLiteral("<w:p><w:pPr><w:widowControl w:val=\"0\"/><w:autoSpaceDE w:val=\"0\"/>"
                   "<w:autoSpaceDN w:val=\"0\"/><w:adjustRightInd w:val=\"0\"/>"
                   "<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" w:lineRule=\"exact\"/>"
                   "<w:rPr><w:sz w:val=\"2\"/><w:szCs w:val=\"2\"/></w:rPr>");

inline QString SectionBreak(const QString& sectPr) {
    return SectionEndStart + sectPr + QStringLiteral("</w:pPr></w:p>");
}

// The last paragraph of the body, before the last section.
inline const QString LastParagraph = SectionEndStart + QStringLiteral("</w:pPr></w:p>");

inline const char* const A4Size = "w:w=\"11906\" w:h=\"16838\"";
inline const char* const Margins10 =
    "w:top=\"567\" w:right=\"567\" w:bottom=\"567\" w:left=\"567\"";

inline QByteArray PngBytes() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The DOCX filter with a page body that also adds pictures and links,
// standing in for the page tables that will carry them.
class TTestExport : public docx::TDOCXExport {
public:
    int PicturesPerPage = 0;
    QStringList Links;
    std::function<void()> AfterPage;

    // Makes every later write of the relationships part fail.
    void BreakRelationships() { FDocRels->close(); }

protected:
    void WritePageBody(const report::TReportPage& page, int index) override {
        TDOCXExport::WritePageBody(page, index);
        for (int i = 0; i < PicturesPerPage; ++i) {
            const TMediaPart part = AddMediaPart(QStringLiteral("png"));
            part.Stream->write(PngBytes());
        }
        for (const QString& link : Links)
            AddHyperlinkRelationship(link);
        if (AfterPage)
            AfterPage();
    }
};

class DocxExport : public testing::Test {
protected:
    DocxExport() {
        Filter.ShowDialog = false;
        Filter.FileName = OutputPath();
        Filter.OpenUrl = [this](const QUrl& url) {
            Opened.push_back(url);
            return true;
        };
        Filter.Now = [this] { return Clock.addSecs(Readings++); };
        Info.Name = QStringLiteral("Worksheet");
        Info.Author = QStringLiteral("Teacher");
        Info.EngineOptions.SilentMode = report::TSilentMode::simSilent;
        Info.EngineOptions.TempDir = Staging.path();
        Info.Errors = &Errors;
    }

    QString OutputPath() const { return Output.filePath(QStringLiteral("worksheet.docx")); }
    void AddPages(int count) {
        for (int i = 0; i < count; ++i)
            Pages.Append(MakePage(210, 297));
    }
    bool Run() { return Filter.Export(Pages, Info); }
    testsupport::TZipContents Package() const {
        return testsupport::ReadZip(testsupport::ReadFile(Filter.FileName));
    }
    QString Part(const testsupport::TZipContents& package, const char* name) const {
        const auto* entry = package.Find(name);
        return entry ? QString::fromUtf8(entry->Data) : QStringLiteral("<missing>");
    }
    void WriteExistingTarget() const {
        QFile existing(OutputPath());
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("the user's document");
    }
    // One error reported, nothing opened, and the user's file as it was.
    void ExpectFailureLeftTheTargetAlone() const {
        EXPECT_EQ(Errors.size(), 1);
        EXPECT_FALSE(Filter.OutputComplete());
        EXPECT_TRUE(Opened.empty());
        EXPECT_EQ(testsupport::ReadFile(OutputPath()), QByteArray("the user's document"));
        EXPECT_EQ(QDir(Output.path()).entryList(QDir::Files), QStringList{"worksheet.docx"});
        EXPECT_TRUE(StagingEmpty());
    }
    // Nothing of any staging folder is left in the staging parent.
    bool StagingEmpty() const {
        return QDir(Staging.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
    }

    testsupport::TTimeZone Zone{"CST-8"};
    QDateTime Clock{QDate(2020, 1, 3), QTime(14, 15, 9), Qt::LocalTime};
    int Readings = 0;
    QTemporaryDir Output;
    QTemporaryDir Staging;
    TTestExport Filter;
    report::TExportReportInfo Info;
    QStringList Errors;
    std::vector<QUrl> Opened;
    report::TPreparedPages Pages;
};

inline const std::vector<std::string> SkeletonEntries = {"[Content_Types].xml",
                                                         "_rels/.rels",
                                                         "docProps/app.xml",
                                                         "docProps/core.xml",
                                                         "word/_rels/document.xml.rels",
                                                         "word/document.xml",
                                                         "word/fontTable.xml",
                                                         "word/settings.xml",
                                                         "word/styles.xml"};

// The threads of this process: an export's compressor is one.
inline int ThreadCount() {
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task"))
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                .size());
}

} // namespace testsupport
