// The DOCX filter: package skeleton, sections and media plumbing, checked
// on real packages read back with libzip and a real XML parser.

#include "support/DocxExportTestSupport.h"

#include "export/ResourceDocuments.h"

#include <QDir>
#include <QFile>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace testsupport;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

// With three pages, the package's entry names must match SkeletonEntries exactly and in the same
// order, and every entry must parse as XML with no error.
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
    // The styles, font table and settings parts are copied byte for byte from the resource
    // documents, and no theme part is written.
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
    // Each part is compared whole, so the order of elements and attributes matters. With no
    // pictures, only the emf, rels and xml defaults appear. Relationship ids are not sorted: rId3,
    // rId2, rId1 in the package rels and rId2, rId1, rId4 in the document rels.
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
    // Each description line is followed by CRLF, the last one included. lastModifiedBy repeats the
    // creator, and an empty author leaves both elements empty.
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
        // Readings and Pages are reset so that each case starts from the same fixture state. The
        // expected created and modified stamps are the same for both cases and one second apart.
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
    // One page gives only the last paragraph and the section properties of an A4 page with 10 mm
    // margins, then the body closes.
    EXPECT_EQ(Part(Package(), "word/document.xml"), Declaration + DocumentOpening + LastParagraph +
                                                        SectPr(A4Size, Margins10) +
                                                        "</w:body></w:document>");
}

TEST_F(DocxExport, PagesAreSeparatedBySectionsCarryingTheirOwnGeometry) {
    // Every page but the last ends in a section-break paragraph that carries that page's sectPr.
    // The last page's sectPr follows LastParagraph directly in the body.
    Pages.Append(MakePage(210, 297));                 // portrait
    Pages.Append(MakePage(297, 210));                 // landscape
    // The arguments after width and height are margins. The expected square margins show 11 mm
    // becoming left 624, 10 becoming top 567, 12 becoming right 680 and 13 becoming bottom 737.
    Pages.Append(MakePage(200, 200, 11, 10, 12, 13)); // square
    ASSERT_TRUE(Run());
    const QString portrait = SectPr(A4Size, Margins10);
    // A width greater than the height adds the landscape orient attribute; the square page writes
    // none.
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
    // Eleven pictures on the one page become image1 to image11. The names sort as strings, so 10
    // and 11 come before 2, and they sit after the first seven skeleton entries.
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

    // The png default is added once, however many pictures use it, between emf and rels, so the
    // extensions stay in alphabetical order. Picture relationships picId1 onward follow the
    // fontTable relationship.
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
    // The links get ids rURLId1 and rURLId2 in the order given, after all other relationships,
    // with TargetMode External. The & and the quotes in a target are escaped, and non-ASCII text
    // is written as its UTF-8 bytes.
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

// The image and link counters restart with each Run: the second, one-page export has only image1,
// picId1 and rURLId1, and the staging area is empty afterwards.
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
    // With neither a file name nor a stream, Run fails before producing anything. No staging files
    // or output file are left, nothing is opened even with OpenAfterExport set, and no error is
    // reported.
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
    // The package is written at the stream's current position, after the existing bytes, which
    // stay in front. The stream is left open, and nothing is opened even with OpenAfterExport set,
    // since there is no file.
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
    // Run still returns true for a path in a folder that does not exist, yet nothing is opened
    // because nothing was written there.
    Filter.FileName = Output.filePath(QStringLiteral("no/such/folder/worksheet.docx"));
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Opened.empty());
}

TEST(DocxFilter, SettingsAndObjectsItTakes) {
    // These are the filter's defaults straight after construction; PNG is the picture format used
    // when none is chosen.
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
    // A default view is exported. Visibility of preview and print alone is not enough, and a view
    // named _pagebackground is skipped even when visible everywhere.
    EXPECT_TRUE(docx::TDOCXExport::IsExportedObject(view));
    view.Visibility = report::vsPreview | report::vsPrint;
    EXPECT_FALSE(docx::TDOCXExport::IsExportedObject(view));
    view.Visibility = report::vsAll;
    view.Name = QStringLiteral("_pagebackground");
    EXPECT_FALSE(docx::TDOCXExport::IsExportedObject(view));
}

TEST(DocxFilter, MediaPartsOfEveryPictureFormatHaveAContentType) {
    using docx::TPictureType;
    // The extension of each picture format must be known to MediaContentType, so that no media
    // part is written without a content type.
    const std::pair<TPictureType, const char*> cases[] = {
        {TPictureType::gpPNG, "image/png"},   {TPictureType::gpBMP, "image/bmp"},
        {TPictureType::gpEMF, "image/x-emf"}, {TPictureType::gpWMF, "image/x-wmf"},
        {TPictureType::gpJPG, "image/jpeg"},  {TPictureType::gpGIF, "image/gif"}};
    for (const auto& [type, contentType] : cases)
        EXPECT_EQ(docx::TDOCXExport::MediaContentType(docx::TDOCXExport::MediaExtension(type)),
                  QString::fromLatin1(contentType));
}

TEST(DocxFilter, MediaContentTypes) {
    // Extension matching ignores case (JPG), jpg and jpeg both map to image/jpeg, and an unknown
    // extension gives an empty type.
    const std::pair<const char*, const char*> cases[] = {
        {"png", "image/png"}, {"JPG", "image/jpeg"},  {"jpeg", "image/jpeg"}, {"gif", "image/gif"},
        {"bmp", "image/bmp"}, {"emf", "image/x-emf"}, {"wmf", "image/x-wmf"}, {"txt", ""}};
    for (const auto& [extension, type] : cases)
        EXPECT_EQ(docx::TDOCXExport::MediaContentType(QString::fromLatin1(extension)),
                  QString::fromLatin1(type))
            << extension;
}
