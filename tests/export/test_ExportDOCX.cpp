// The DOCX filter: package skeleton, sections, media plumbing, staging and
// the handling of failures, checked on real packages read back with libzip
// and a real XML parser.

#include "support/DocxTestSupport.h"
#include "support/FifoReader.h"

#include "export/ExportDOCX.h"
#include "export/ResourceDocuments.h"
#include "report/ErrorBox.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testsupport::MakePage;

namespace {

const QString Declaration =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");

const QString DocumentOpening = QStringLiteral(
    "<w:document xmlns:ve=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" "
    "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:w10=\"urn:schemas-microsoft-com:office:word\" "
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\"><w:body>");

QString SectPr(const char* size, const char* margins) {
    return QStringLiteral("<w:sectPr><w:pgSz %1/><w:pgMar %2 w:header=\"720\" w:footer=\"720\" "
                          "w:gutter=\"0\"/><w:cols w:space=\"720\"/><w:noEndnote/></w:sectPr>")
        .arg(QLatin1String(size), QLatin1String(margins));
}

// The paragraph after a page's table, one point high, up to its section.
const QString SectionEndStart =
    QStringLiteral("<w:p><w:pPr><w:widowControl w:val=\"0\"/><w:autoSpaceDE w:val=\"0\"/>"
                   "<w:autoSpaceDN w:val=\"0\"/><w:adjustRightInd w:val=\"0\"/>"
                   "<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" w:lineRule=\"exact\"/>"
                   "<w:rPr><w:sz w:val=\"2\"/><w:szCs w:val=\"2\"/></w:rPr>");

QString SectionBreak(const QString& sectPr) {
    return SectionEndStart + sectPr + QStringLiteral("</w:pPr></w:p>");
}

// The last paragraph of the body, before the last section.
const QString LastParagraph = SectionEndStart + QStringLiteral("</w:pPr></w:p>");

const char* const A4Size = "w:w=\"11906\" w:h=\"16838\"";
const char* const Margins10 = "w:top=\"567\" w:right=\"567\" w:bottom=\"567\" w:left=\"567\"";

QByteArray PngBytes() {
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

const std::vector<std::string> SkeletonEntries = {"[Content_Types].xml",
                                                  "_rels/.rels",
                                                  "docProps/app.xml",
                                                  "docProps/core.xml",
                                                  "word/_rels/document.xml.rels",
                                                  "word/document.xml",
                                                  "word/fontTable.xml",
                                                  "word/settings.xml",
                                                  "word/styles.xml"};

} // namespace

TEST_F(DocxExport, PackageHoldsTheSkeletonInOrderEveryPartWellFormed) {
    AddPages(3);
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Filter.OutputComplete());
    const auto package = Package();
    ASSERT_TRUE(package.Opened) << package.Error;
    EXPECT_TRUE(package.Error.empty()) << package.Error;
    EXPECT_THAT(package.Names(), ElementsAreArray(SkeletonEntries));
    for (const auto& entry : package.Entries)
        EXPECT_EQ(testsupport::XmlError(entry.Data), QString()) << entry.Name;
}

TEST_F(DocxExport, ResourceDocumentsArriveUnchanged) {
    AddPages(1);
    ASSERT_TRUE(Run());
    const auto package = Package();
    ASSERT_TRUE(package.Opened) << package.Error;
    const std::pair<const char*, const char*> parts[] = {
        {"word/styles.xml", docx::StylesResource},
        {"word/fontTable.xml", docx::FontTableResource},
        {"word/settings.xml", docx::SettingsResource}};
    for (const auto& [part, resource] : parts) {
        ASSERT_NE(package.Find(part), nullptr) << part;
        EXPECT_EQ(package.Find(part)->Data,
                  docx::LoadResourceDocument(QString::fromLatin1(resource)))
            << part;
    }
    for (const auto& name : package.Names())
        EXPECT_THAT(name, testing::Not(HasSubstr("theme")));
}

TEST_F(DocxExport, FixedPartsAreWrittenByteForByte) {
    AddPages(1);
    ASSERT_TRUE(Run());
    const auto package = Package();
    ASSERT_TRUE(package.Opened) << package.Error;
    EXPECT_EQ(Part(package, "[Content_Types].xml"),
              Declaration +
                  "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                  "<Default Extension=\"emf\" ContentType=\"image/x-emf\"/>"
                  "<Default Extension=\"rels\" "
                  "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                  "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                  "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                  "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                  "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
                  "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
                  "<Override PartName=\"/docProps/app.xml\" ContentType=\"application/"
                  "vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
                  "<Override PartName=\"/word/settings.xml\" ContentType=\"application/"
                  "vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
                  "<Override PartName=\"/word/fontTable.xml\" ContentType=\"application/"
                  "vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml\"/>"
                  "<Override PartName=\"/docProps/core.xml\" "
                  "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
                  "</Types>");
    EXPECT_EQ(
        Part(package, "_rels/.rels"),
        Declaration +
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
            "2006/relationships/extended-properties\" Target=\"docProps/app.xml\"/>"
            "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/"
            "relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
            "2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
            "</Relationships>");
    EXPECT_EQ(
        Part(package, "docProps/app.xml"),
        Declaration +
            "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
            "extended-properties\" xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/"
            "2006/docPropsVTypes\"><Template>Normal.dotm</Template><TotalTime>1</TotalTime>"
            "<Application>Tallowick</Application><DocSecurity>0</DocSecurity>"
            "<ScaleCrop>false</ScaleCrop><Company></Company><LinksUpToDate>false</LinksUpToDate>"
            "<SharedDoc>false</SharedDoc><HyperlinksChanged>false</HyperlinksChanged>"
            "<AppVersion>12.0000</AppVersion></Properties>");
    EXPECT_EQ(
        Part(package, "word/_rels/document.xml.rels"),
        Declaration +
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
            "2006/relationships/settings\" Target=\"settings.xml\"/>"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
            "2006/relationships/styles\" Target=\"styles.xml\"/>"
            "<Relationship Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
            "2006/relationships/fontTable\" Target=\"fontTable.xml\"/>"
            "</Relationships>");
}

TEST_F(DocxExport, CorePropertiesEscapeTheReportTextsAndStampUtcTimes) {
    struct Case {
        QString name, author;
        QStringList description;
        const char* title;
        const char* creator;
        const char* descriptionText;
    };
    const Case cases[] = {
        {QStringLiteral("Tom & Jerry"),
         QStringLiteral("A <B>"),
         {QStringLiteral("one"), QStringLiteral("\"two\"")},
         "Tom &amp; Jerry",
         "A &lt;B&gt;",
         "one\r\n&quot;two&quot;\r\n"},
        {QStringLiteral("小学数学计算题"), QString(), {}, "小学数学计算题", "", ""},
    };
    for (const Case& c : cases) {
        Info.Name = c.name;
        Info.Author = c.author;
        Info.Description = c.description;
        Readings = 0;
        Pages.Clear();
        AddPages(1);
        ASSERT_TRUE(Run());
        const auto package = Package();
        ASSERT_TRUE(package.Opened) << package.Error;
        const QByteArray core = package.Find("docProps/core.xml")->Data;
        const QString creator = QString::fromUtf8(c.creator);
        EXPECT_EQ(
            QString::fromUtf8(core),
            Declaration +
                "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/"
                "2006/metadata/core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
                " xmlns:dcterms=\"http://purl.org/dc/terms/\" "
                "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
                "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                "<dc:title>" +
                QString::fromUtf8(c.title) + "</dc:title><dc:subject></dc:subject><dc:creator>" +
                creator + "</dc:creator><cp:keywords></cp:keywords><dc:description>" +
                QString::fromUtf8(c.descriptionText) + "</dc:description><cp:lastModifiedBy>" +
                creator +
                "</cp:lastModifiedBy><cp:revision>2</cp:revision>"
                "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2020-01-03T06:15:09Z"
                "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">"
                "2020-01-03T06:15:10Z</dcterms:modified></cp:coreProperties>");
    }
    // The Chinese title is stored as its UTF-8 bytes.
    EXPECT_TRUE(Package()
                    .Find("docProps/core.xml")
                    ->Data.contains("<dc:title>\xE5\xB0\x8F\xE5\xAD\xA6\xE6\x95\xB0\xE5\xAD\xA6"));
}

TEST_F(DocxExport, OneEmptyPageIsAnEmptyParagraphAndItsSection) {
    AddPages(1);
    ASSERT_TRUE(Run());
    EXPECT_EQ(Part(Package(), "word/document.xml"), Declaration + DocumentOpening + LastParagraph +
                                                        SectPr(A4Size, Margins10) +
                                                        "</w:body></w:document>");
}

TEST_F(DocxExport, PagesAreSeparatedBySectionsCarryingTheirOwnGeometry) {
    Pages.Append(MakePage(210, 297));                 // portrait
    Pages.Append(MakePage(297, 210));                 // landscape
    Pages.Append(MakePage(200, 200, 11, 10, 12, 13)); // square
    ASSERT_TRUE(Run());
    const QString portrait = SectPr(A4Size, Margins10);
    const QString landscape =
        SectPr("w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"", Margins10);
    const QString square = SectPr("w:w=\"11339\" w:h=\"11339\"",
                                  "w:top=\"567\" w:right=\"680\" w:bottom=\"737\" w:left=\"624\"");
    EXPECT_EQ(Part(Package(), "word/document.xml"),
              Declaration + DocumentOpening + SectionBreak(portrait) + SectionBreak(landscape) +
                  LastParagraph + square + "</w:body></w:document>");
}

TEST(DocxPage, MillimetresBecomeTwipsAt1440AnInch) {
    struct Case {
        double mm;
        std::int32_t twips;
    } cases[] = {{210, 11906}, {297, 16838}, {10, 567}, {11, 624}, {0, 0}, {5.5, 312}};
    for (const Case& c : cases) {
        const auto page = MakePage(c.mm, c.mm, c.mm, c.mm, c.mm, c.mm);
        const docx::TDocxPage twips = docx::DocxPageOf(*page);
        EXPECT_EQ(twips.Width, c.twips) << c.mm;
        EXPECT_EQ(twips.Height, c.twips) << c.mm;
        EXPECT_EQ(twips.Margins.Left, c.twips) << c.mm;
        EXPECT_EQ(twips.Margins.Bottom, c.twips) << c.mm;
    }
}

TEST_F(DocxExport, MediaPartsAreNamedAndTypedByTheirFormat) {
    AddPages(1);
    Filter.PicturesPerPage = 11;
    ASSERT_TRUE(Run());
    const auto package = Package();
    ASSERT_TRUE(package.Opened) << package.Error;
    std::vector<std::string> expected(SkeletonEntries.begin(), SkeletonEntries.begin() + 7);
    for (const char* n : {"1", "10", "11", "2", "3", "4", "5", "6", "7", "8", "9"})
        expected.push_back(std::string("word/media/image") + n + ".png");
    expected.insert(expected.end(), SkeletonEntries.begin() + 7, SkeletonEntries.end());
    EXPECT_THAT(package.Names(), ElementsAreArray(expected));
    EXPECT_EQ(package.Find("word/media/image10.png")->Data, PngBytes());

    const QString types = Part(package, "[Content_Types].xml");
    EXPECT_THAT(types.toStdString(),
                HasSubstr("<Default Extension=\"emf\" ContentType=\"image/x-emf\"/>"
                          "<Default Extension=\"png\" ContentType=\"image/png\"/>"
                          "<Default Extension=\"rels\""));
    EXPECT_EQ(types.count(QStringLiteral("Extension=\"png\"")), 1);
    const QString rels = Part(package, "word/_rels/document.xml.rels");
    EXPECT_THAT(rels.toStdString(),
                HasSubstr("Target=\"fontTable.xml\"/><Relationship Id=\"picId1\" "
                          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                          "relationships/image\" Target=\"media/image1.png\"/>"));
    EXPECT_THAT(rels.toStdString(), HasSubstr("Id=\"picId11\""));
    EXPECT_EQ(testsupport::XmlError(rels.toUtf8()), QString());
}

TEST_F(DocxExport, HyperlinkTargetsAreEscapedAndWrittenAsUtf8) {
    AddPages(1);
    Filter.Links = {QStringLiteral("http://example.com/?a=1&b=\"数\""),
                    QStringLiteral("mailto:x@example.com")};
    ASSERT_TRUE(Run());
    const auto package = Package();
    ASSERT_TRUE(package.Opened) << package.Error;
    const QByteArray rels = package.Find("word/_rels/document.xml.rels")->Data;
    EXPECT_TRUE(rels.endsWith(
        "<Relationship Id=\"rURLId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/hyperlink\" Target=\"http://example.com/?a=1&amp;b=&quot;\xE6\x95\xB0"
        "&quot;\" TargetMode=\"External\"/><Relationship Id=\"rURLId2\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink\" "
        "Target=\"mailto:x@example.com\" TargetMode=\"External\"/></Relationships>"))
        << rels.toStdString();
    EXPECT_EQ(testsupport::XmlError(rels), QString());
}

TEST_F(DocxExport, TwoExportsInARowStartTheirNumbersAtOne) {
    Filter.PicturesPerPage = 1;
    Filter.Links = {QStringLiteral("http://example.com/")};
    AddPages(2);
    ASSERT_TRUE(Run());
    const auto first = Package();
    ASSERT_TRUE(first.Opened) << first.Error;
    EXPECT_NE(first.Find("word/media/image2.png"), nullptr);
    EXPECT_THAT(Part(first, "word/_rels/document.xml.rels").toStdString(), HasSubstr("rURLId2"));

    Pages.Clear();
    AddPages(1);
    ASSERT_TRUE(Run());
    const auto second = Package();
    ASSERT_TRUE(second.Opened) << second.Error;
    EXPECT_NE(second.Find("word/media/image1.png"), nullptr);
    EXPECT_EQ(second.Find("word/media/image2.png"), nullptr);
    const std::string rels = Part(second, "word/_rels/document.xml.rels").toStdString();
    EXPECT_THAT(rels, HasSubstr("Id=\"picId1\""));
    EXPECT_THAT(rels, HasSubstr("Id=\"rURLId1\""));
    EXPECT_THAT(rels, testing::Not(HasSubstr("rURLId2")));
    EXPECT_TRUE(StagingEmpty());
}

TEST_F(DocxExport, WithoutFileNameOrStreamNothingIsStartedOrWritten) {
    Filter.FileName.clear();
    Filter.OpenAfterExport = true;
    AddPages(2);
    EXPECT_FALSE(Run());
    EXPECT_FALSE(Filter.OutputComplete());
    EXPECT_TRUE(StagingEmpty());
    EXPECT_TRUE(QDir(Output.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(Opened.empty());
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(DocxExport, AStreamReceivesThePackageAndNothingIsOpened) {
    QByteArray bytes("already here");
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadWrite);
    stream.seek(bytes.size());
    Filter.FileName.clear();
    Filter.Stream = &stream;
    Filter.OpenAfterExport = true;
    AddPages(1);
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Filter.OutputComplete());
    EXPECT_TRUE(bytes.startsWith("already here"));
    const auto package = testsupport::ReadZip(bytes);
    ASSERT_TRUE(package.Opened) << package.Error;
    EXPECT_THAT(package.Names(), ElementsAreArray(SkeletonEntries));
    EXPECT_TRUE(Opened.empty());
    EXPECT_TRUE(stream.isOpen());
}

TEST_F(DocxExport, TheFinishedFileIsOpenedOnlyWhenAskedAndWritten) {
    AddPages(1);
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Opened.empty());

    Filter.OpenAfterExport = true;
    ASSERT_TRUE(Run());
    EXPECT_THAT(Opened, ElementsAre(QUrl::fromLocalFile(OutputPath())));

    Opened.clear();
    Filter.FileName = Output.filePath(QStringLiteral("no/such/folder/worksheet.docx"));
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Opened.empty());
}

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
        QFile::remove(Filter.DocFolder() + QStringLiteral("/word/styles.xml"));
    };
    Filter.OpenAfterExport = true;
    AddPages(1);
    ASSERT_TRUE(Run());
    ExpectFailureLeftTheTargetAlone();
    ASSERT_FALSE(Errors.isEmpty());
    EXPECT_THAT(Errors[0].toStdString(), HasSubstr("styles.xml"));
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

TEST_F(DocxExport, SilentModeDecidesHowErrorsReachTheUser) {
    Filter.FileName = Output.filePath(QStringLiteral("no/such/folder/worksheet.docx"));
    AddPages(1);

    QStringList boxes;
    report::SetErrorBoxHandler(
        [&](const QString& caption, const QString& message) { boxes << caption + ": " + message; });
    Info.EngineOptions.SilentMode = report::TSilentMode::simMessageBoxes;
    EXPECT_TRUE(Run());
    report::SetErrorBoxHandler({});
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("错误: "))) << boxes[0].toStdString();
    EXPECT_TRUE(Errors.isEmpty());

    Info.EngineOptions.SilentMode = report::TSilentMode::simReThrow;
    EXPECT_THROW(Run(), report::ReportError);
    EXPECT_TRUE(StagingEmpty());
}

// The threads of this process: an export's compressor is one.
int ThreadCount() {
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task"))
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                .size());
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
    } catch (const report::ReportError& error) {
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
    EXPECT_EQ(stagedSizes, QList<qint64>(40, 0));
    const auto package = Package();
    ASSERT_TRUE(package.Opened) << package.Error;
    const QByteArray document = package.Find("word/document.xml")->Data;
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

// Asks to stop once `pages` pages are exported.
class TCancelAfter : public report::TExportProgress {
public:
    explicit TCancelAfter(int pages) : FPages(pages) {}
    void ExportStarted(int) override {}
    void PageExported(int index, int) override { FDone = index + 1; }
    void ExportFinished() override {}
    bool Cancelled() const override { return FDone >= FPages; }

private:
    int FPages;
    int FDone = 0;
};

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

TEST(DocxFilter, SettingsAndObjectsItTakes) {
    docx::TDOCXExport filter;
    EXPECT_EQ(filter.DefaultExt, QStringLiteral(".docx"));
    EXPECT_TRUE(filter.ShowDialog);
    EXPECT_TRUE(filter.UseFileCache);
    EXPECT_TRUE(filter.ShowProgress);
    EXPECT_FALSE(filter.OpenAfterExport);
    EXPECT_FALSE(filter.ExportNotPrintable);
    EXPECT_EQ(filter.PictureType, docx::TPictureType::gpPNG);
    EXPECT_TRUE(filter.IsProcessInternal());
    EXPECT_FALSE(filter.GetDescription().isEmpty());
    EXPECT_FALSE(filter.FilterDesc.isEmpty());

    report::TView view;
    EXPECT_TRUE(docx::TDOCXExport::IsExportedObject(view));
    view.Visibility = report::vsPreview | report::vsPrint;
    EXPECT_FALSE(docx::TDOCXExport::IsExportedObject(view));
    view.Visibility = report::vsAll;
    view.Name = QStringLiteral("_pagebackground");
    EXPECT_FALSE(docx::TDOCXExport::IsExportedObject(view));
}

TEST(DocxFilter, MediaPartsOfEveryPictureFormatHaveAContentType) {
    using docx::TPictureType;
    const std::pair<TPictureType, const char*> cases[] = {
        {TPictureType::gpPNG, "image/png"},   {TPictureType::gpBMP, "image/bmp"},
        {TPictureType::gpEMF, "image/x-emf"}, {TPictureType::gpWMF, "image/x-wmf"},
        {TPictureType::gpJPG, "image/jpeg"},  {TPictureType::gpGIF, "image/gif"}};
    for (const auto& [type, contentType] : cases)
        EXPECT_EQ(docx::TDOCXExport::MediaContentType(docx::TDOCXExport::MediaExtension(type)),
                  QString::fromLatin1(contentType));
}

TEST(DocxFilter, MediaContentTypes) {
    const std::pair<const char*, const char*> cases[] = {
        {"png", "image/png"}, {"JPG", "image/jpeg"},  {"jpeg", "image/jpeg"}, {"gif", "image/gif"},
        {"bmp", "image/bmp"}, {"emf", "image/x-emf"}, {"wmf", "image/x-wmf"}, {"txt", ""}};
    for (const auto& [extension, type] : cases)
        EXPECT_EQ(docx::TDOCXExport::MediaContentType(QString::fromLatin1(extension)),
                  QString::fromLatin1(type))
            << extension;
}
