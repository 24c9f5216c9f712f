// The fixed documents carried for DOCX packages.

#include "support/DocxTestSupport.h"

#include "export/ResourceDocuments.h"
#include "report/ReportError.h"

#include <QXmlStreamReader>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using docx::LoadResourceDocument;

namespace {

// One carried document: the name it is looked up by, its file in the source tree's resource
// folder, and its expected size in bytes.
struct TDocument {
    const char* name;
    const char* file;
    qsizetype size;
};

const TDocument Documents[] = {
    {docx::StylesResource, "OfficeOpenStyles.xml", 15961},
    {docx::FontTableResource, "DocxFontTable.xml", 2098},
    {docx::SettingsResource, "OfficeOpenSettings.xml", 2483},
    {docx::ThemeResource, "OfficeOpenTheme.xml", 10280},
};

// Local names of the elements below the root, in document order.
QStringList ChildNames(const QByteArray& xml, int depth = 2) {
    // Names are kept with their namespace prefix, as the tests compare them, for example
    // "w:style". Depth 1 is the root, 2 its children, and 3 their children.
    QStringList names;
    QXmlStreamReader reader(xml);
    int level = 0;
    // The level rises at each start element and falls at each end element, so it tracks depth; an
    // empty element still produces both events.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && ++level == depth)
            names << reader.qualifiedName().toString();
        if (reader.isEndElement())
            --level;
    }
    return names;
}

} // namespace

TEST(ResourceDocuments, AreCarriedByteForByte) {
    for (const TDocument& doc : Documents) {
        SCOPED_TRACE(doc.name);
        // The bytes are checked against both the size and the source file, so any change, line
        // endings included, fails here.
        const QByteArray bytes = LoadResourceDocument(QString::fromLatin1(doc.name));
        EXPECT_EQ(bytes.size(), doc.size);
        EXPECT_EQ(bytes, testsupport::ReadFile(
                             QStringLiteral(TALLOWICK_SOURCE_DIR "/src/export/resources/") +
                             QString::fromLatin1(doc.file)));
        EXPECT_TRUE(
            bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"));
        // No trailing newline after the last line, and no UTF-8 byte-order mark before the
        // declaration.
        EXPECT_FALSE(bytes.endsWith('\n'));
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
        // Every line ends in CR LF.
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
        // Together with the line above, equal counts mean there is no lone CR and no lone LF.
        EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
        // An empty error from the parser means the bytes are well-formed XML.
        EXPECT_EQ(testsupport::XmlError(bytes), QString());
    }
}

// Lookup ignores letter case; an unknown name throws a report error rather than returning empty
// bytes.
TEST(ResourceDocuments, NamesIgnoreLetterCase) {
    EXPECT_EQ(LoadResourceDocument(QStringLiteral("officeopenstyles")),
              LoadResourceDocument(QStringLiteral("OFFICEOPENSTYLES")));
    EXPECT_EQ(LoadResourceDocument(QStringLiteral("DocxFontTable")).size(), 2098);
    EXPECT_THROW(LoadResourceDocument(QStringLiteral("NoSuchDocument")), report::TReportError);
}

TEST(ResourceDocuments, StyleSheetHoldsTheLatentStylesAndFourDefaults) {
    const QByteArray styles = LoadResourceDocument(QString::fromLatin1(docx::StylesResource));
    EXPECT_THAT(ChildNames(styles),
                testing::ElementsAre("w:docDefaults", "w:latentStyles", "w:style", "w:style",
                                     "w:style", "w:style"));
    // Depth 3 reaches the exceptions listed under w:latentStyles; their number must match the
    // count attribute checked next only as the file stands.
    EXPECT_EQ(ChildNames(styles, 3).count(QStringLiteral("w:lsdException")), 137);
    EXPECT_TRUE(styles.contains("w:count=\"267\""));
    // The four default styles are found through their w:styleId attributes in the raw bytes.
    for (const char* id : {"Normal", "DefaultParagraphFont", "TableNormal", "NoList"})
        EXPECT_TRUE(styles.contains(QByteArray("w:styleId=\"") + id + '"')) << id;
}

TEST(ResourceDocuments, FontTableListsSixFontsInOrder) {
    const QByteArray fonts = LoadResourceDocument(QString::fromLatin1(docx::FontTableResource));
    QStringList names;
    // The element is matched by its local name, but the attribute is read by its qualified name,
    // prefix included.
    QXmlStreamReader reader(fonts);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            reader.name() == QLatin1String("font"))
            names << reader.attributes().value(QLatin1String("w:name")).toString();
    EXPECT_THAT(names, testing::ElementsAre("Calibri", "Times New Roman", "Arial", "Tahoma",
                                            "Cambria", "Noto Sans CJK SC"));
}

TEST(ResourceDocuments, SettingsChildrenInOrder) {
    const QByteArray settings = LoadResourceDocument(QString::fromLatin1(docx::SettingsResource));
    const QStringList children = ChildNames(settings);
    // Positions are zero-based: w:compat is the fifteenth child and m:mathPr the seventeenth.
    ASSERT_EQ(children.size(), 24);
    EXPECT_EQ(children.first(), QStringLiteral("w:zoom"));
    EXPECT_EQ(children.indexOf(QStringLiteral("w:compat")), 14);
    EXPECT_EQ(children.indexOf(QStringLiteral("m:mathPr")), 16);
    EXPECT_EQ(children.last(), QStringLiteral("w:listSeparator"));
}
