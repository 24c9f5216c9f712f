/*
 * Writes a report as a DOCX package. Start stages the fixed parts and opens two parts that stay
 * open for the whole export: the document relationships, which gain a picture or link entry at a
 * time, and word/document.xml, which is deflated as it is written. For each page, StartPage makes
 * a fresh matrix, ExportObject fills it and FinishPage writes it through WritePageBody; from the
 * second page on, StartPage first closes the previous page's section from FLastPage. Finish closes
 * the open parts, rewrites the content types if pictures added formats, writes the collected
 * styles and zips everything into the target. FWriting gates every page step and Finish after a
 * failed Start.
 */
#include "export/ExportDOCX.h"

#include "export/DeflateStream.h"
#include "export/DocxNames.h"
#include "export/OfficeOpen.h"
#include "export/ResourceDocuments.h"
#include "export/Zip.h"
#include "report/FileErrors.h"
#include "report/OutputFile.h"
#include "report/ScopeGuard.h"

#include <algorithm>
#include <cmath>

namespace docx {

using report::TIOTransport;
using report::TReportError;

namespace {

// 1440 twips an inch: A4 is 11906 × 16838 twips.
constexpr long double TwipsPerMm = 1440.0L / 25.4L;

// Rounds to nearest in the default rounding mode: 210 mm × 1440 / 25.4 = 11905.51 gives 11906, and
// 297 mm = 16837.80 gives 16838.
std::int32_t Twips(double millimetres) {
    return static_cast<std::int32_t>(
        std::nearbyint(static_cast<long double>(millimetres) * TwipsPerMm));
}

// Puts double quotes around an ASCII constant for use as an attribute value; the text is not
// escaped.
QString Quoted(const char* text) {
    return QLatin1Char('"') + QString::fromLatin1(text) + QLatin1Char('"');
}

// No part of the relationship is escaped here; the shown callers pass fixed part paths, and
// AddHyperlinkRelationship escapes its own target and writes it separately.
QString Relationship(const QString& id, const char* type, const QString& target) {
    return Format("<Relationship Id=\"%s\" Type=\"%s\" Target=\"%s\"/>", {id, type, target});
}

// The W3CDTF form of a UTC time: 2020-01-03T06:15:09Z.
QString W3CDTF(const QDateTime& utc) {
    // The format writes the time's own fields and then a literal Z, so the caller must convert to
    // UTC first or the Z would be false.
    return utc.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

// The properties of the paragraph that follows each page's table, up to
// where the section properties go: one point high, so that a table as high
// as the page's printable area and this paragraph still fit on the page.
QString SectionEndProperties() {
    // The w:pPr is left open. The callers either add section properties and close it, or close it
    // directly. A line of 20 twips and w:sz of 2 half points both come to one point.
    return QStringLiteral(
        "<w:pPr><w:widowControl w:val=\"0\"/><w:autoSpaceDE w:val=\"0\"/><w:autoSpaceDN "
        "w:val=\"0\"/><w:adjustRightInd w:val=\"0\"/><w:spacing w:before=\"0\" "
        "w:after=\"0\" w:line=\"20\" w:lineRule=\"exact\"/><w:rPr><w:sz w:val=\"2\"/>"
        "<w:szCs w:val=\"2\"/></w:rPr>");
}

} // namespace

// Every size and margin uses the same rounding, so an A4 page comes out as 11906 × 16838 twips.
TDocxPage DocxPageOf(const report::TReportPage& page) {
    TDocxPage result;
    result.Width = Twips(page.PaperWidth);
    result.Height = Twips(page.PaperHeight);
    result.Margins.Left = Twips(page.LeftMargin);
    result.Margins.Right = Twips(page.RightMargin);
    result.Margins.Top = Twips(page.TopMargin);
    result.Margins.Bottom = Twips(page.BottomMargin);
    return result;
}

// Only a page wider than it is high is marked landscape; a square page stays portrait. The header,
// footer and column spacing are fixed at 720 twips, half an inch.
QString SectionProperties(const TDocxPage& page) {
    QString text = Format("<w:sectPr><w:pgSz w:w=\"%d\" w:h=\"%d\"", {page.Width, page.Height});
    if (page.Width > page.Height)
        text += QStringLiteral(" w:orient=\"landscape\"");
    text += Format("/><w:pgMar w:top=\"%d\" w:right=\"%d\" w:bottom=\"%d\" w:left=\"%d\" "
                   "w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/><w:cols w:space=\"720\"/>"
                   "<w:noEndnote/></w:sectPr>",
                   {page.Margins.Top, page.Margins.Right, page.Margins.Bottom, page.Margins.Left});
    return text;
}

TDOCXExport::TDOCXExport() {
    DefaultExt = QStringLiteral(".docx");
    FilterDesc = QStringLiteral("Office Open XML document (*.docx);;All files (*)");
}

TDOCXExport::~TDOCXExport() = default;

QString TDOCXExport::GetDescription() const {
    return QStringLiteral("Office Open XML document");
}

// Valid only once WriteSkeleton has set FDocFolder to the staging base path.
QString TDOCXExport::PartPath(const QString& name) const {
    return FDocFolder + QLatin1Char('/') + name;
}

// Parts are staged in the transport's temporary filter, not in the final target. Without a
// transport, every part writer fails here before it writes anything.
TIOTransport& TDOCXExport::Staging() const {
    if (!IOTransport())
        throw TReportError("The DOCX export runs only inside an export");
    return IOTransport()->TempFilter();
}

// The inner block ends the writer's life before FreeStream, so the writer is finished with the
// stream before the transport releases it.
void TDOCXExport::WritePart(const QString& name, const std::function<void(TWriter&)>& write) {
    TIOTransport& staging = Staging();
    QIODevice* stream = staging.GetStream(PartPath(name));
    {
        TWriter writer(stream, false);
        write(writer);
    }
    staging.FreeStream(stream);
}

// Puts the object back in its idle state. It runs at Start and again after Finish, so a new export
// does not inherit pictures, media types, link numbers or styles from the last one. With FWriting
// false, the page calls do nothing.
void TDOCXExport::ReleaseExport() noexcept {
    FMatrix.reset();
    FDocument = nullptr;
    FDocumentDeflate.reset(); // stops the compressor and frees its buffers
    FDocumentFile = nullptr;
    FDocRels = nullptr;
    FMediaTypes.clear();
    FPictureIds.clear();
    FRecentPictures.Clear();
    FSharedPictures.Clear();
    FSharedDrawn.clear();
    FStyles.Clear();
    FWriting = false;
}

// Returns false only when there is neither a file name nor a stream. If the guarded block fails,
// FWriting stays false, which turns StartPage, FinishPage and Finish into no-ops. The counters
// restart for every package, so the first picture is image1 with picId1 and the first link is
// rURLId1.
bool TDOCXExport::Start() {
    FOutputComplete = false;
    FOpenFailed = false;
    ReleaseExport();
    if (FileName.isEmpty() && !Stream)
        return false;
    FPicNum = 1;
    FURLNum = 1;
    FDrawingId = 1;
    FFirstPage = true;
    RunGuarded([this] {
        // A target that cannot be made is known before any page is written.
        if (!Stream) {
            const QString error = report::OutputCreationError(FileName);
            if (!error.isEmpty())
                throw TReportError(
                    report::FileFaultMessage(report::TFileFault::ffCannotCreate, FileName, error)
                        .toStdString());
        }
        WriteSkeleton();
        FWriting = true;
    });
    return true;
}

// The order matters. The folders must exist before any part is staged into them, and the two
// long-lived parts open last. The styles are written later, in WritePackage, once the pages have
// added theirs.
void TDOCXExport::WriteSkeleton() {
    TIOTransport& staging = Staging();
    FDocFolder = staging.BasePath;
    CreatePackageFolders(staging, {QStringLiteral("_rels"), QStringLiteral("docProps"),
                                   QStringLiteral("word"), QStringLiteral("word/theme"),
                                   QStringLiteral("word/_rels"), QStringLiteral("word/media")});
    WriteContentTypes();
    WritePackageRelationships();
    WriteCoreProperties();
    WriteAppProperties();
    OpenDocumentRelationships();
    WriteResourceParts();
    OpenDocument();
}

void TDOCXExport::WritePackageRelationships() {
    WritePart(QStringLiteral("_rels/.rels"), [](TWriter& w) {
        w.Write({names::XmlDeclaration,
                 QStringLiteral("<Relationships xmlns=") + Quoted(names::PackageRelationships) +
                     QLatin1Char('>'),
                 Relationship(QStringLiteral("rId3"), names::ExtendedPropertiesRel,
                              QStringLiteral("docProps/app.xml")),
                 Relationship(QStringLiteral("rId2"), names::CorePropertiesRel,
                              QStringLiteral("docProps/core.xml")),
                 Relationship(QStringLiteral("rId1"), names::OfficeDocumentRel,
                              QStringLiteral("word/document.xml")),
                 QStringLiteral("</Relationships>")},
                false);
    });
}

// Fixed application properties; nothing from the report goes in.
void TDOCXExport::WriteAppProperties() {
    WritePart(QStringLiteral("docProps/app.xml"), [](TWriter& w) {
        w.Write({names::XmlDeclaration,
                 QStringLiteral("<Properties xmlns=") + Quoted(names::ExtendedProperties) +
                     QStringLiteral(" xmlns:vt=") + Quoted(names::VariantTypes) + QLatin1Char('>'),
                 QStringLiteral("<Template>Normal.dotm</Template><TotalTime>1</TotalTime>"),
                 QStringLiteral("<Application>Tallowick</Application><DocSecurity>0</DocSecurity>"),
                 QStringLiteral("<ScaleCrop>false</ScaleCrop><Company></Company>"),
                 QStringLiteral("<LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>"),
                 QStringLiteral("<HyperlinksChanged>false</HyperlinksChanged>"),
                 QStringLiteral("<AppVersion>12.0000</AppVersion></Properties>")},
                false);
    });
}

// The document's relationships stay open: pictures and links are added
// while the pages are written.
void TDOCXExport::OpenDocumentRelationships() {
    // No closing tag is written here; WritePackage appends it after all media and link entries.
    // The fixed ids rId1, rId2 and rId4 cannot clash with the generated picId and rURLId ids.
    FDocRels = Staging().GetStream(PartPath(QStringLiteral("word/_rels/document.xml.rels")));
    TWriter(FDocRels, false)
        .Write(
            {names::XmlDeclaration,
             QStringLiteral("<Relationships xmlns=") + Quoted(names::PackageRelationships) +
                 QLatin1Char('>'),
             Relationship(QStringLiteral("rId2"), names::SettingsRel,
                          QStringLiteral("settings.xml")),
             Relationship(QStringLiteral("rId1"), names::StylesRel, QStringLiteral("styles.xml")),
             Relationship(QStringLiteral("rId4"), names::FontTableRel,
                          QStringLiteral("fontTable.xml"))},
            false);
}

// The font table, a fixed document, and the settings in the pages' locale.
// The styles follow when the pages have added theirs.
void TDOCXExport::WriteResourceParts() {
    // Both parts are written once at the start; neither depends on the pages.
    WriteBytes(QStringLiteral("word/fontTable.xml"),
               LoadResourceDocument(QString::fromLatin1(FontTableResource)));
    WriteBytes(QStringLiteral("word/settings.xml"), SettingsDocument(Report.Locale));
}

// The fixed style sheet with the named styles of the cells added.
void TDOCXExport::WriteStyles() {
    // Called only from WritePackage, after every page has registered its cell styles; an earlier
    // call would miss them.
    WriteBytes(QStringLiteral("word/styles.xml"),
               FStyles.AddedTo(LoadResourceDocument(QString::fromLatin1(StylesResource))));
}

void TDOCXExport::WriteBytes(const QString& part, const QByteArray& bytes) {
    TIOTransport& staging = Staging();
    QIODevice* stream = staging.GetStream(PartPath(part));
    // A short or failed write raises an error that carries the stream's own message.
    if (!report::WriteAll(*stream, bytes))
        throw TReportError(report::WriteFaultMessage(*stream).toStdString());
    staging.FreeStream(stream);
}

// The document is only deflated, never staged whole: its staged file
// receives the deflate data as they are made, so that memory stays flat
// however long the document, and keeps the part's place among the parts.
// Its opening is written here; the pages follow.
void TDOCXExport::OpenDocument() {
    const QString documentPath = PartPath(QStringLiteral("word/document.xml"));
    FDocumentFile = Staging().GetStream(documentPath);
    // The deflater writes its output into FDocumentFile. FDocument points at the deflater, so page
    // writers treat it as a plain device.
    FDocumentDeflate = std::make_unique<TDeflateStream>(documentPath, FDocumentFile);
    FDocument = FDocumentDeflate.get();
    QString opening = QStringLiteral("<w:document");
    const std::pair<const char*, const char*> namespaces[] = {{"ve", names::MarkupCompatibility},
                                                              {"o", names::Office},
                                                              {"r", names::Relationships},
                                                              {"m", names::Math},
                                                              {"v", names::Vml},
                                                              {"wp", names::WordprocessingDrawing},
                                                              {"w10", names::WordVml},
                                                              {"w", names::Wordprocessing},
                                                              {"wne", names::Word2006}};
    for (const auto& [prefix, identifier] : namespaces)
        opening += QStringLiteral(" xmlns:") + QLatin1String(prefix) + QLatin1Char('=') +
                   Quoted(identifier);
    // The w:body is left open for the pages. WritePackage writes the last section and closes body
    // and document.
    TWriter(FDocument, false)
        .Write({names::XmlDeclaration, opening, QStringLiteral("><w:body>")}, false);
}

// The emf type is always declared. Other picture extensions come from FMediaTypes, in order of
// first use, and emf is skipped there so its Default appears only once. At Start, FMediaTypes is
// empty, so the first version lists only emf, rels and xml.
void TDOCXExport::WriteContentTypes() {
    QStringList text = {names::XmlDeclaration,
                        QStringLiteral("<Types xmlns=") + Quoted(names::ContentTypes) +
                            QLatin1Char('>'),
                        QStringLiteral("<Default Extension=\"emf\" ContentType=\"image/x-emf\"/>")};
    for (const auto& [extension, type] : FMediaTypes)
        if (extension != QLatin1String("emf"))
            text << Format("<Default Extension=\"%s\" ContentType=\"%s\"/>", {extension, type});
    text << Format("<Default Extension=\"rels\" ContentType=\"%s\"/>", {names::RelationshipsType})
         << QStringLiteral("<Default Extension=\"xml\" ContentType=\"application/xml\"/>");
    const std::pair<const char*, const char*> overrides[] = {
        {"/word/document.xml", names::DocumentType},
        {"/word/styles.xml", names::StylesType},
        {"/docProps/app.xml", names::ExtendedPropertiesType},
        {"/word/settings.xml", names::SettingsType},
        {"/word/fontTable.xml", names::FontTableType},
        {"/docProps/core.xml", names::CorePropertiesType}};
    for (const auto& [part, type] : overrides)
        text << Format("<Override PartName=\"%s\" ContentType=\"%s\"/>", {part, type});
    text << QStringLiteral("</Types>");
    WritePart(QStringLiteral("[Content_Types].xml"), [&](TWriter& w) { w.Write(text, false); });
}

void TDOCXExport::WriteCoreProperties() {
    QString description;
    // Every line, the last included, is followed by CRLF, so a two-line description ends in \r\n
    // before it is escaped.
    for (const QString& line : Report.Description)
        description += line + QStringLiteral("\r\n");
    const QString name = EscapeXMLText(Report.Name);
    const QString author = EscapeXMLText(Report.Author);
    // The clock's time knows its own zone: the fixed time of
    // SOURCE_DATE_EPOCH is UTC already, the wall clock's local.
    const QString created = W3CDTF(Now().toUTC());
    const QString modified = W3CDTF(Now().toUTC());
    WritePart(QStringLiteral("docProps/core.xml"), [&](TWriter& w) {
        w.Write({names::XmlDeclaration,
                 QStringLiteral("<cp:coreProperties xmlns:cp=") + Quoted(names::CoreProperties),
                 QStringLiteral(" xmlns:dc=") + Quoted(names::DublinCore) +
                     QStringLiteral(" xmlns:dcterms=") + Quoted(names::DublinCoreTerms) +
                     QStringLiteral(" xmlns:dcmitype=") + Quoted(names::DcmiType) +
                     QStringLiteral(" xmlns:xsi=") + Quoted(names::SchemaInstance) +
                     QLatin1Char('>'),
                 QStringLiteral("<dc:title>") + name + QStringLiteral("</dc:title>"),
                 QStringLiteral("<dc:subject></dc:subject>"),
                 QStringLiteral("<dc:creator>") + author + QStringLiteral("</dc:creator>"),
                 QStringLiteral("<cp:keywords></cp:keywords>"),
                 QStringLiteral("<dc:description>") + EscapeXMLText(description) +
                     QStringLiteral("</dc:description>"),
                 QStringLiteral("<cp:lastModifiedBy>") + author +
                     QStringLiteral("</cp:lastModifiedBy>"),
                 QStringLiteral("<cp:revision>2</cp:revision>"),
                 QStringLiteral("<dcterms:created xsi:type=\"dcterms:W3CDTF\">") + created +
                     QStringLiteral("</dcterms:created>"),
                 QStringLiteral("<dcterms:modified xsi:type=\"dcterms:W3CDTF\">") + modified +
                     QStringLiteral("</dcterms:modified>"),
                 QStringLiteral("</cp:coreProperties>")},
                true);
    });
}

// An object named _pagebackground is left out whatever its flags; any other object needs the
// vsExport bit.
bool TDOCXExport::IsExportedObject(const report::TView& obj) {
    return obj.Name != QLatin1String("_pagebackground") && (obj.Visibility & report::vsExport);
}

void TDOCXExport::ExportObject(const report::TView& obj) {
    if (!FMatrix || !IsExportedObject(obj))
        return;
    // The matrix changes a page object (a drop shadow's size) only for the
    // duration of the call and leaves it as it found it.
    FMatrix->AddObject(const_cast<report::TView&>(obj));
}

// The matrix keeps pictures as EMF and keeps HTML tags in the memo text, where WriteHTMLRuns
// expands them. Text is not wrapped and empty lines stay. Whether objects that are not printable
// are exported follows ExportNotPrintable.
void TDOCXExport::ConfigureMatrix(TIEMatrix& matrix) const {
    matrix.Background = false;
    matrix.BackgroundImage = false;
    matrix.Printable = ExportNotPrintable;
    matrix.RichText = false;
    matrix.PlainRich = false;
    matrix.Inaccuracy = 2;
    matrix.DeleteHTMLTags = false;
    matrix.Images = true;
    matrix.WrapText = false;
    matrix.ShowProgress = false;
    matrix.EmptyLines = true;
    matrix.BrushAsBitmap = false;
    matrix.EMFPictures = true;
    matrix.MaxCellWidth = 500;
    matrix.MaxCellHeight = 500;
}

// FFirstPage is cleared even when nothing is being written, so only the first page offered after
// Start skips the section break. Each page gets its own matrix, but every matrix shares
// FSharedPictures, which lives until ReleaseExport.
void TDOCXExport::StartPage(const report::TReportPage& /*page*/, int /*index*/) {
    const bool first = FFirstPage;
    FFirstPage = false;
    // After a failed Start the pages are still offered, but cost nothing.
    if (!FWriting)
        return;
    FMatrix = std::make_unique<TIEMatrix>(UseFileCache, Report.EngineOptions.TempDir);
    ConfigureMatrix(*FMatrix);
    FMatrix->SharedPictures = &FSharedPictures;
    if (first)
        return;
    RunGuarded([this] {
        // The break closes the previous page's section; FLastPage still
        // holds that page.
        TWriter(FDocument, false)
            .Write({QStringLiteral("<w:p>"), SectionEndProperties(), SectionProperties(FLastPage),
                    QStringLiteral("</w:pPr></w:p>")},
                   false);
    });
}

// FLastPage is set before the FWriting check, so it always holds the last page offered. The next
// StartPage and WritePackage both write it out as section properties.
void TDOCXExport::FinishPage(const report::TReportPage& page, int index) {
    // The page's matrix goes whatever happens here, also when an error is
    // raised again.
    const report::TScopeGuard dropMatrix([this]() noexcept { FMatrix.reset(); });
    FLastPage = DocxPageOf(page);
    if (!FWriting)
        return;
    RunGuarded([&] { WritePageBody(page, index); });
}

// The id uses the current FURLNum, which then goes up by one: the first link is rURLId1 and the
// next is rURLId2. Only the target is escaped.
void TDOCXExport::AddHyperlinkRelationship(const QString& target) {
    TWriter w(FDocRels, false);
    w.Write(Format("<Relationship Id=\"rURLId%d\" Type=", {FURLNum}) + Quoted(names::HyperlinkRel) +
                QStringLiteral(" Target=\""),
            false);
    w.Write(EscapeXMLText(target), true);
    w.Write(QStringLiteral("\" TargetMode=\"External\"/>"), false);
    ++FURLNum;
}

// Case is ignored when matching, and both jpeg and jpg give image/jpeg. An unknown extension gives
// an empty string, which AddMediaPart turns into an error.
QString TDOCXExport::MediaContentType(const QString& extension) {
    static const std::pair<const char*, const char*> Types[] = {
        {"png", "image/png"}, {"jpeg", "image/jpeg"}, {"jpg", "image/jpeg"}, {"gif", "image/gif"},
        {"bmp", "image/bmp"}, {"emf", "image/x-emf"}, {"wmf", "image/x-wmf"}};
    for (const auto& [known, type] : Types)
        if (extension.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(type);
    return {};
}

// JPG pictures are stored with the jpeg extension, and any type outside the switch falls back to
// png.
QString TDOCXExport::MediaExtension(TPictureType type) {
    switch (type) {
    case TPictureType::gpPNG:
        return QStringLiteral("png");
    case TPictureType::gpBMP:
        return QStringLiteral("bmp");
    case TPictureType::gpEMF:
        return QStringLiteral("emf");
    case TPictureType::gpWMF:
        return QStringLiteral("wmf");
    case TPictureType::gpJPG:
        return QStringLiteral("jpeg");
    case TPictureType::gpGIF:
        return QStringLiteral("gif");
    }
    return QStringLiteral("png");
}

// The extension is lowered first so that the part name, the content-type lookup and the
// FMediaTypes entry all agree; PNG and png share one Default. Each call takes the next picture
// number, so a third picture with extension GIF becomes image3.gif with id picId3. The returned
// stream is open for the caller to write the picture into.
TDOCXExport::TMediaPart TDOCXExport::AddMediaPart(const QString& extension) {
    const QString ext = extension.toLower();
    if (!FWriting)
        throw TReportError("A media part needs a started package");
    const QString type = MediaContentType(ext);
    if (type.isEmpty())
        throw TReportError(
            QStringLiteral("No content type is known for .%1 pictures").arg(ext).toStdString());
    TMediaPart part;
    part.Name = QStringLiteral("image%1.%2").arg(FPicNum).arg(ext);
    part.RelationshipId = QStringLiteral("picId%1").arg(FPicNum);
    part.Stream = Staging().GetStream(PartPath(QStringLiteral("word/media/") + part.Name));
    TWriter(FDocRels, false)
        .Write(Format("<Relationship Id=\"%s\" Type=", {part.RelationshipId}) +
                   Quoted(names::ImageRel) + Format(" Target=\"media/%s\"/>", {part.Name}),
               false);
    // Each extension is recorded once, in order of first use, for the content types that
    // WritePackage rewrites.
    const bool known = std::any_of(FMediaTypes.begin(), FMediaTypes.end(),
                                   [&](const auto& entry) { return entry.first == ext; });
    if (!known)
        FMediaTypes.emplace_back(ext, type);
    ++FPicNum;
    return part;
}

void TDOCXExport::Finish() {
    if (!FWriting)
        return; // the failure has been reported; no package is written
    // The compressor, its buffers and the open parts go whatever happens.
    const report::TScopeGuard release([this]() noexcept { ReleaseExport(); });
    RunGuarded([this] { WritePackage(); });
}

// The order is fixed. Both open parts are closed and the deflater finished first. Only then are
// the content types and styles written, since they depend on all the pages added, and only after
// that are the staged parts reopened for the archive.
void TDOCXExport::WritePackage() {
    TIOTransport& staging = Staging();
    TWriter(FDocRels, false).Write(QStringLiteral("</Relationships>"), false);
    // The last section needs no break paragraph of its own. Its properties go straight into w:body
    // as the body's final child, after the one-point paragraph.
    TWriter(FDocument, false)
        .Write({QStringLiteral("<w:p>"), SectionEndProperties(), QStringLiteral("</w:pPr></w:p>"),
                SectionProperties(FLastPage), QStringLiteral("</w:body></w:document>")},
               false);
    staging.FreeStream(FDocRels);
    FDocRels = nullptr;
    // The finished deflate result is kept and passed to the archive under the document's own part
    // path, in archive.Deflated.
    TDeflatedData document = FDocumentDeflate->Finish();
    FDocumentDeflate.reset();
    FDocument = nullptr;
    staging.FreeStream(FDocumentFile);
    FDocumentFile = nullptr;
    if (!FMediaTypes.empty())
        WriteContentTypes(); // now with the picture formats written
    WriteStyles();

    // From here on the staged parts are reopened for reading, and their names decide what the
    // archive contains.
    staging.FilterAccess = report::TFilterAccess::faRead;
    staging.LoadClosedStreams();
    const report::TNamedStreams parts = staging.CopyStreamsNames();

    // A caller's stream gets the zip directly and is left open. A file target goes through the
    // transport, and is saved through its filter and freed only when the transport made the
    // stream.
    QIODevice* output = Stream ? Stream : IOTransport()->GetStream(FileName);
    TZipArchive archive;
    // The staging folder plus a slash serves as the archive's root, so a part under it, such as
    // word/document.xml, keeps only its package path.
    archive.RootFolder = (FDocFolder + QLatin1Char('/')).toLocal8Bit();
    archive.Now = Now;
    archive.Deflated.emplace_back(PartPath(QStringLiteral("word/document.xml")),
                                  std::move(document));
    archive.SaveToStreamFromList(*output, parts);
    if (!Stream) {
        IOTransport()->DoFilterSave(output);
        IOTransport()->FreeStream(output);
    }
    // Set only when the whole package has reached the output; Start clears it again.
    FOutputComplete = true;
}

} // namespace docx
