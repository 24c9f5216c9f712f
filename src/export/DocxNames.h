// The standard identifiers of a DOCX package: namespace names,
// relationship types and content types, as Office Open XML and its
// packaging conventions define them.
#pragma once

namespace docx::names {

// Namespaces.
inline constexpr char ContentTypes[] =
    "http://schemas.openxmlformats.org/package/2006/content-types";
// The namespace of the .rels parts themselves; it differs from Relationships below, whose r:
// prefix marks the r:id and r:embed attributes inside parts.
inline constexpr char PackageRelationships[] =
    "http://schemas.openxmlformats.org/package/2006/relationships";
// Root namespace of the core properties part, whose title, author and dates use the Dublin Core
// namespaces that follow.
inline constexpr char CoreProperties[] =
    "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
inline constexpr char DublinCore[] = "http://purl.org/dc/elements/1.1/";
inline constexpr char DublinCoreTerms[] = "http://purl.org/dc/terms/";
inline constexpr char DcmiType[] = "http://purl.org/dc/dcmitype/";
// Lets the dates of the core properties carry xsi:type to name their W3CDTF format.
inline constexpr char SchemaInstance[] = "http://www.w3.org/2001/XMLSchema-instance";
// Root namespace of the extended properties part; its vector and variant values take the
// VariantTypes prefix.
inline constexpr char ExtendedProperties[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
inline constexpr char VariantTypes[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
// Its Ignorable attribute lets a reader skip namespaces it does not know.
inline constexpr char MarkupCompatibility[] =
    "http://schemas.openxmlformats.org/markup-compatibility/2006";
inline constexpr char Office[] = "urn:schemas-microsoft-com:office:office";
inline constexpr char Relationships[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr char Math[] = "http://schemas.openxmlformats.org/officeDocument/2006/math";
inline constexpr char Vml[] = "urn:schemas-microsoft-com:vml";
// The wp: prefix of inline drawings, as in the wp:inline, wp:extent and wp:docPr elements a
// picture cell is written with.
inline constexpr char WordprocessingDrawing[] =
    "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
inline constexpr char WordVml[] = "urn:schemas-microsoft-com:office:word";
inline constexpr char Wordprocessing[] =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr char Word2006[] = "http://schemas.microsoft.com/office/word/2006/wordml";
// The a: prefix, declared on the hlinkClick, graphicFrameLocks and graphic elements of a picture;
// Picture is the pic: prefix of the pic:pic element inside it.
inline constexpr char DrawingML[] = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr char Picture[] = "http://schemas.openxmlformats.org/drawingml/2006/picture";

// Relationship types.
inline constexpr char OfficeDocumentRel[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr char ExtendedPropertiesRel[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
// Unlike the other relationship types here, this one lives under the package namespace, not under
// officeDocument.
inline constexpr char CorePropertiesRel[] =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
inline constexpr char StylesRel[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr char SettingsRel[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";
inline constexpr char FontTableRel[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable";
// Hyperlink relationships point outside the package; link elements refer to them by r:id.
inline constexpr char HyperlinkRel[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";
// The type of the media parts that a picture's a:blip names through r:embed.
inline constexpr char ImageRel[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

// Content types.
inline constexpr char RelationshipsType[] =
    "application/vnd.openxmlformats-package.relationships+xml";
inline constexpr char CorePropertiesType[] =
    "application/vnd.openxmlformats-package.core-properties+xml";
inline constexpr char ExtendedPropertiesType[] =
    "application/vnd.openxmlformats-officedocument.extended-properties+xml";
// Each part's content type is registered in [Content_Types].xml; this one marks the main document
// part.
inline constexpr char DocumentType[] =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
inline constexpr char StylesType[] =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml";
inline constexpr char SettingsType[] =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml";
inline constexpr char FontTableType[] =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml";

// The XML declaration every part starts with.
inline constexpr char XmlDeclaration[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

} // namespace docx::names
