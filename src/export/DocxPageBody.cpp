#include "export/DocxPageBody.h"

#include "export/DocxNames.h"
#include "export/DocxRuns.h"
#include "export/ExportDOCX.h"
#include "export/ExportMatrix.h"
#include "export/OfficeOpen.h"

#include <QCryptographicHash>
#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

namespace docx {

using report::TFrameStyle;

std::int64_t PositionTwips(long double position) {
    return static_cast<std::int64_t>(std::nearbyint(position * TwipsPerUnit));
}

std::int64_t SpanTwips(long double from, long double to) {
    return PositionTwips(to) - PositionTwips(from);
}

std::int64_t CellMarginTopBottom(double gapY) {
    return std::max<std::int64_t>(
        0, static_cast<std::int64_t>(std::trunc((static_cast<long double>(gapY) - 1) / 96 * 1440)));
}

std::int64_t CellMarginLeftRight(double gapX) {
    return std::max<std::int64_t>(
        0, static_cast<std::int64_t>(std::trunc(static_cast<long double>(gapX) / 96 * 1440)));
}

std::int64_t BorderEighths(double width) {
    return static_cast<std::int64_t>(std::trunc(static_cast<long double>(width) * 4));
}

std::int64_t PictureEmu(double size) {
    return static_cast<std::int64_t>(
        std::nearbyint(static_cast<long double>(size) * 360000 / 37.7953L));
}

QString VerticalMergeMark(const TIEMatrix& matrix, int row, int column) {
    const int index = matrix.GetCell(column, row);
    if (index == -1)
        return {};
    int x = 0, y = 0, dx = 0, dy = 0;
    matrix.GetObjectPos(index, x, y, dx, dy);
    if (dy <= 1)
        return {};
    return row == y ? QStringLiteral("<w:vMerge w:val=\"restart\"/>")
                    : QStringLiteral("<w:vMerge/>");
}

QString BorderStyleName(TFrameStyle style) {
    // The names are those the format's schema knows: a dash-dot line is
    // "dotDash", a dash-dot-dot line "dotDotDash", and a line of squares
    // is drawn as a single line.
    switch (style) {
    case TFrameStyle::fsSolid:
        return QStringLiteral("single");
    case TFrameStyle::fsDash:
        return QStringLiteral("dashed");
    case TFrameStyle::fsDot:
        return QStringLiteral("dotted");
    case TFrameStyle::fsDashDot:
    case TFrameStyle::fsAltDot:
        return QStringLiteral("dotDash");
    case TFrameStyle::fsDashDotDot:
        return QStringLiteral("dotDotDash");
    case TFrameStyle::fsDouble:
        return QStringLiteral("double");
    case TFrameStyle::fsSquare:
        break;
    }
    return QStringLiteral("single");
}

QString BorderAttributes(const report::TFrameLine& line, bool enabled) {
    if (!enabled)
        return QStringLiteral("w:val=\"nil\"");
    return Format(
        "w:val=\"%s\" w:sz=\"%d\" w:space=\"0\" w:color=\"%s\"",
        {BorderStyleName(line.Style), BorderEighths(line.Width), HexDigitsFromColor(line.Color)});
}

QString VAlignName(report::TVAlign value) {
    switch (value) {
    case report::TVAlign::vaBottom:
        return QStringLiteral("bottom");
    case report::TVAlign::vaCenter:
        return QStringLiteral("center");
    case report::TVAlign::vaTop:
        break;
    }
    return QStringLiteral("top");
}

QString TextDirectionName(int rotation) {
    if (rotation == 90)
        return QStringLiteral("btLr");
    if (rotation == 270)
        return QStringLiteral("tbRlV");
    return QStringLiteral("lrTb");
}

namespace {

QString Quoted(const char* text) {
    return QLatin1Char('"') + QString::fromLatin1(text) + QLatin1Char('"');
}

// The cell margins every cell of a page table has unless it says
// otherwise: those of a memo with the default gaps (GapX 2, GapY 1).
constexpr std::int64_t DefaultMarginTopBottom = 0;
constexpr std::int64_t DefaultMarginLeftRight = 30;

// The table properties: fixed layout, the default cell margins, and an
// indent equal to the left margin, which puts the table's left edge on
// the page's margin.
const QString TableProperties = QStringLiteral(
    "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblInd w:w=\"30\" w:type=\"dxa\"/>"
    "<w:tblLayout w:type=\"fixed\"/><w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/>"
    "<w:left w:w=\"30\" w:type=\"dxa\"/><w:bottom w:w=\"0\" w:type=\"dxa\"/>"
    "<w:right w:w=\"30\" w:type=\"dxa\"/></w:tblCellMar><w:tblLook w:val=\"0000\"/></w:tblPr>");

// An empty cell over the columns `from` to the end of the row.
QString FillerCell(const std::vector<std::int64_t>& widths, int from) {
    std::int64_t width = 0;
    for (std::size_t c = static_cast<std::size_t>(from); c < widths.size(); ++c)
        width += widths[c];
    const int span = static_cast<int>(widths.size()) - from;
    QString cell = Format("<w:tc><w:tcPr><w:tcW w:w=\"%d\" w:type=\"dxa\"/>", {width});
    if (span > 1)
        cell += Format("<w:gridSpan w:val=\"%d\"/>", {span});
    return cell + QStringLiteral("</w:tcPr><w:p/></w:tc>");
}

} // namespace

// The borders, shading and margins of a cell depend on its style alone and
// are made once per style; only what differs from the table's defaults is
// written: framed sides only, a fill other than white (the paper), margins
// other than the defaults. Valid for one page: styles belong to the page's
// matrix.
struct TDOCXExport::TCellStyleCache {
    explicit TCellStyleCache(TDocxStyles& styles) : Styles(styles) {}

    TDocxStyles& Styles;
    std::unordered_map<const TIEMStyle*, QString> Properties; // tcBorders, shd, tcMar
    // Paragraph properties by style, kind of object and its line spacing.
    std::map<std::tuple<const TIEMStyle*, bool, std::uint64_t>, QString> Paragraphs;
    QString Empty; // those of an empty cell

    const QString& For(const TIEMStyle& style) {
        auto [at, added] = Properties.try_emplace(&style);
        if (added)
            at->second = StyleProperties(style);
        return at->second;
    }

    // The paragraph properties of a cell, a reference to its named style,
    // which depend on its style and on its object's kind and line spacing
    // alone.
    const QString& Paragraph(const TIEMObject* obj, const TIEMStyle* style) {
        if (!obj || !style) {
            if (Empty.isEmpty())
                Empty = StyleReference(CellParagraphFormat(nullptr, nullptr));
            return Empty;
        }
        auto [at, added] = Paragraphs.try_emplace(
            {style, obj->IsText, std::bit_cast<std::uint64_t>(obj->LineSpacing)});
        if (added)
            at->second = StyleReference(CellParagraphFormat(obj, style));
        return at->second;
    }

    QString StyleReference(const TParagraphFormat& format) {
        return QStringLiteral("<w:pPr><w:pStyle w:val=\"") +
               Styles.ParagraphStyle(format.Paragraph, format.Run) + QStringLiteral("\"/></w:pPr>");
    }

    static QString StyleProperties(const TIEMStyle& style) {
        QString text;
        const std::pair<const char*, report::TFrameType> sides[] = {{"top", report::ftTop},
                                                                    {"left", report::ftLeft},
                                                                    {"bottom", report::ftBottom},
                                                                    {"right", report::ftRight}};
        const report::TFrameLine* lines[] = {&style.TopLine, &style.LeftLine, &style.BottomLine,
                                             &style.RightLine};
        for (std::size_t i = 0; i < std::size(sides); ++i)
            if (style.FrameTyp & sides[i].second)
                text += Format("<w:%s %s/>", {sides[i].first, BorderAttributes(*lines[i], true)});
        if (!text.isEmpty())
            text = QStringLiteral("<w:tcBorders>") + text + QStringLiteral("</w:tcBorders>");
        // A black fill is written as no fill, and a white one is the paper.
        if (style.Color != 0 && RGBFromColor(style.Color) != 0xFFFFFF)
            text += Format("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"%.6X\"/>",
                           {RGBFromColor(style.Color)});
        const std::int64_t topBottom = CellMarginTopBottom(style.GapY);
        const std::int64_t leftRight = CellMarginLeftRight(style.GapX);
        if (topBottom != DefaultMarginTopBottom || leftRight != DefaultMarginLeftRight)
            text += Format("<w:tcMar><w:top w:w=\"%d\" w:type=\"dxa\"/><w:left w:w=\"%d\" "
                           "w:type=\"dxa\"/><w:bottom w:w=\"%d\" w:type=\"dxa\"/><w:right "
                           "w:w=\"%d\" w:type=\"dxa\"/></w:tcMar>",
                           {topBottom, leftRight, topBottom, leftRight});
        return text;
    }
};

namespace {

// The table's properties and grid; `widths` takes each grid column's width
// in twips.
QString TableOpening(TIEMatrix& matrix, int columns, std::vector<std::int64_t>& widths) {
    widths.assign(static_cast<std::size_t>(columns), 0);
    QString opening = TableProperties + QStringLiteral("<w:tblGrid>");
    for (int i = 0; i < columns; ++i) {
        widths[static_cast<std::size_t>(i)] =
            SpanTwips(matrix.GetXPosById(i), matrix.GetXPosById(i + 1));
        opening += Format("<w:gridCol w:w=\"%d\"/>", {widths[static_cast<std::size_t>(i)]});
    }
    return opening + QStringLiteral("</w:tblGrid>");
}

// The start of a row of the grid, with its exact height.
QString RowOpening(TIEMatrix& matrix, int row) {
    QString text = QStringLiteral("<w:tr><w:trPr><w:trHeight w:hRule=\"exact\" w:val=\"");
    AppendInteger(text, SpanTwips(matrix.GetYPosById(row), matrix.GetYPosById(row + 1)));
    return text + QLatin1StringView("\"/></w:trPr>");
}

} // namespace

void FitTextAreaToGrid(TDocxPage& page, std::int64_t gridWidth) {
    const std::int64_t area = std::int64_t{page.Width} - page.Margins.Left - page.Margins.Right;
    if (gridWidth > area)
        page.Margins.Right = static_cast<std::int32_t>(
            std::max<std::int64_t>(0, std::int64_t{page.Margins.Right} - (gridWidth - area)));
}

void TDOCXExport::WritePageBody(const report::TReportPage& /*page*/, int /*index*/) {
    if (!FMatrix)
        return;
    TIEMatrix& matrix = *FMatrix;
    matrix.Prepare();
    for (int i = 0; i < matrix.GetObjectsCount(); ++i)
        if (TIEMObject* obj = matrix.GetObjectById(i))
            obj->Counter = 0;

    const int columns = matrix.Width() - 1;
    const int rows = matrix.Height() - 1;
    // A page whose grid has no rows or no columns is written as no table at
    // all: a table without rows makes readers drop the section breaks
    // around it (and with them the page), so such a page is only its section.
    if (columns < 1 || rows < 1)
        return;

    std::vector<std::int64_t> widths;
    FitTextAreaToGrid(FLastPage, SpanTwips(matrix.GetXPosById(0), matrix.GetXPosById(columns)));
    TWriter writer(FDocument, false);
    writer.Write(TableOpening(matrix, columns, widths), true);
    // A row is gathered whole and written at once; its cells are built
    // whole before they join it, so that an error leaves only complete
    // elements, which are then closed.
    bool rowOpen = false;
    int x = 0;
    QString rowText;
    QString cell;
    TCellStyleCache cache(FStyles);
    try {
        for (int row = 0; row < rows; ++row) {
            rowText = RowOpening(matrix, row);
            rowOpen = true;
            // No cell starts at grid column 63 or further.
            for (x = 0; x < columns && x < 63;) {
                cell.resize(0);
                const int next = WriteCell(matrix, widths, x, row, cache, cell);
                rowText += cell;
                x = next;
            }
            rowText += QLatin1StringView("</w:tr>");
            rowOpen = false;
            writer.Write(rowText, true);
        }
        writer.Write(QStringLiteral("</w:tbl>"), true);
    } catch (...) {
        // Close what is open so that word/document.xml stays well-formed;
        // the rest of the page's table is skipped.
        try {
            QString closing;
            if (rowOpen)
                closing = rowText + (x < columns ? FillerCell(widths, x) : QString()) +
                          QStringLiteral("</w:tr>");
            writer.Write(closing + QStringLiteral("</w:tbl>"), true);
        } catch (...) {
            // The part cannot take more; the original error is reported.
        }
        throw;
    }
}

int TDOCXExport::WriteCell(TIEMatrix& matrix, const std::vector<std::int64_t>& widths, int x,
                           int row, TCellStyleCache& cache, QString& out) {
    const int columns = static_cast<int>(widths.size());
    // Consecutive columns of the same object, or consecutive empty ones,
    // make one cell.
    const int index = matrix.GetCell(x, row);
    int c = x;
    std::int64_t width = 0;
    for (; c < columns && matrix.GetCell(c, row) == index; ++c)
        width += widths[static_cast<std::size_t>(c)];
    const int last = c - 1;

    // The cell properties in the order of the format's schema.
    out += QLatin1StringView("<w:tc><w:tcPr><w:tcW w:w=\"");
    AppendInteger(out, width);
    out += QLatin1StringView("\" w:type=\"dxa\"/>");
    if (last > x) {
        out += QLatin1StringView("<w:gridSpan w:val=\"");
        AppendInteger(out, last - x + 1);
        out += QLatin1StringView("\"/>");
    }
    out += VerticalMergeMark(matrix, row, x);
    TIEMObject* obj = matrix.GetObject(x, row);
    const TIEMStyle* style = matrix.GetStyle(x, row);
    // Every cell with a style has an object: its borders, shading, margins.
    if (style)
        out += cache.For(*style);
    if (obj && obj->Style && obj->Style->Rotation != 0)
        out += QStringLiteral("<w:textDirection w:val=\"") +
               TextDirectionName(obj->Style->Rotation) + QStringLiteral("\" />");
    // Cells are aligned at the top unless they say otherwise.
    if (obj && style && style->VAlign != report::TVAlign::vaTop) {
        out += QLatin1StringView("<w:vAlign w:val=\"");
        out += VAlignName(style->VAlign);
        out += QLatin1StringView("\"/>");
    }
    out += QLatin1StringView("</w:tcPr><w:p>");
    const QString& paragraph = cache.Paragraph(obj, style);
    out += paragraph;

    // The content goes into the first cell of an object only.
    if (obj && style && obj->Counter == 0)
        WriteCellContent(*obj, *style, paragraph, out);
    out += QStringLiteral("</w:p></w:tc>");
    if (obj)
        obj->Counter = 1;
    return c;
}

void TDOCXExport::WriteCellContent(TIEMObject& obj, const TIEMStyle& style,
                                   const QString& paragraph, QString& out) {
    const report::TMetafile& picture = obj.GetMetafile();
    if (picture.Width >= 1) {
        QString clickText;
        if (!obj.URL.isEmpty()) {
            clickText = Format("<a:hlinkClick xmlns:a=%s r:id=\"rURLId%d\"/></wp:docPr>",
                               {Quoted(names::DrawingML), FURLNum});
            AddHyperlinkRelationship(obj.URL);
        }
        // The picture takes the object's own size on the page; its run
        // has the paragraph's properties.
        out +=
            QStringLiteral("<w:r>") +
            PictureDrawing(picture, clickText, QSizeF(obj.Width, obj.Height), obj.SharedPicture()) +
            QStringLiteral("</w:r>");
    } else {
        WriteCellText(obj, style, paragraph, out);
    }
}

QString TDOCXExport::OpenHyperlink(const QString& url) {
    const QString opening = Format("<w:hyperlink r:id=\"rURLId%d\">", {FURLNum});
    AddHyperlinkRelationship(url);
    return opening;
}

void TDOCXExport::WriteCellText(const TIEMObject& obj, const TIEMStyle& style,
                                const QString& paragraph, QString& out) {
    const bool linked = !obj.URL.isEmpty();
    if (linked)
        out += OpenHyperlink(obj.URL);
    if (!WriteHTMLRuns(obj, style, out)) {
        // One run per line, with the paragraph's run properties:
        // separated by a break while the paragraph gap is 0, else each line
        // its own paragraph (and its own link).
        const bool paragraphs = style.ParagraphGap != 0;
        const qsizetype count = obj.Memo.size();
        for (qsizetype q = 0; q < count; ++q) {
            out += QStringLiteral("<w:r>") +
                   (q >= 1 && !paragraphs ? QStringLiteral("<w:br/>") : QString()) +
                   PlainTextElement(obj.Memo[q]) + QStringLiteral("</w:r>");
            if (paragraphs && count > 1 && q != count - 1) {
                if (linked)
                    out += QStringLiteral("</w:hyperlink>");
                out += QStringLiteral("</w:p><w:p>") + paragraph;
                if (linked)
                    out += OpenHyperlink(obj.URL);
            }
        }
    }
    if (linked)
        out += QStringLiteral("</w:hyperlink>");
}

QString TDOCXExport::PictureRelationship(const report::TMetafile& picture) {
    // At most this many pictures are remembered; later new ones get parts
    // of their own.
    constexpr qsizetype MaxRemembered = 65536;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(picture.Picture.data(), picture.Picture.size()));
    const std::int32_t size[] = {picture.Width, picture.Height,
                                 static_cast<std::int32_t>(PictureType)};
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(size), sizeof size));
    const QByteArray digest = hash.result();
    if (const auto known = FPictureIds.constFind(digest); known != FPictureIds.constEnd())
        return *known;
    const TMediaPart part = AddMediaPart(MediaExtension(PictureType));
    SaveMetafileAs(picture, *part.Stream, PictureType);
    if (FPictureIds.size() < MaxRemembered)
        FPictureIds.insert(digest, part.RelationshipId);
    return part.RelationshipId;
}

namespace {

// The XML of an inline picture before and after its drawing's id.
std::pair<QString, QString> DrawingAroundId(QSizeF extent, const QString& clickText,
                                            const QString& relationship) {
    const std::int64_t cx = PictureEmu(extent.width());
    const std::int64_t cy = PictureEmu(extent.height());
    const QString drawingML = Quoted(names::DrawingML);
    const QString pictureNs = Quoted(names::Picture);
    const QString start =
        Format("<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent "
               "cx=\"%d\" cy=\"%d\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>"
               "<wp:docPr id=\"",
               {cx, cy});
    const QString end = Format(
        "\" name=\"Picture\"%s>%s<wp:cNvGraphicFramePr>"
        "<a:graphicFrameLocks xmlns:a=%s noChangeAspect=\"1\"/>"
        "</wp:cNvGraphicFramePr><a:graphic xmlns:a=%s>"
        "<a:graphicData uri=%s>"
        "<pic:pic xmlns:pic=%s>"
        "<pic:nvPicPr><pic:cNvPr id=\"0\" name=\"Picture\"/><pic:cNvPicPr>"
        "<a:picLocks noChangeAspect=\"1\" noChangeArrowheads=\"1\"/></pic:cNvPicPr></pic:nvPicPr>"
        "<pic:blipFill><a:blip r:embed=\"%s\"/><a:srcRect/><a:stretch><a:fillRect/></a:stretch>"
        "</pic:blipFill>"
        "<pic:spPr bwMode=\"auto\"><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%d\" cy=\"%d\"/>"
        "</a:xfrm>"
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/><a:ln w=\"9525\"><a:noFill/>"
        "<a:miter lim=\"800000\"/>"
        "<a:headEnd/><a:tailEnd/></a:ln></pic:spPr></pic:pic></a:graphicData></a:graphic>"
        "</wp:inline></w:drawing>",
        {clickText.isEmpty() ? QStringLiteral("/") : QString(), clickText, drawingML, drawingML,
         pictureNs, pictureNs, relationship, cx, cy});
    return {start, end};
}

} // namespace

QString TDOCXExport::PictureDrawing(const report::TMetafile& picture, const QString& clickText,
                                    QSizeF extent, int shared) {
    if (picture.Width == 0)
        return {};
    if (extent.isEmpty())
        extent = QSizeF(picture.Width, picture.Height);
    // Every drawing of the document has an id of its own.
    const QString id = QString::number(FDrawingId++);
    // A page's figures repeat: a picture equal to one of the last few takes
    // their relationship, and without a link their drawing, as they are
    // but for the id.
    constexpr int RecentMaxSize = 64 * 1024;
    const QByteArrayView bytes(picture.Picture.data(), picture.Picture.size());
    TRecentPicture* recent = nullptr;
    if (shared >= 0) {
        if (FSharedDrawn.size() <= static_cast<std::size_t>(shared))
            FSharedDrawn.resize(static_cast<std::size_t>(shared) + 1);
        recent = &FSharedDrawn[static_cast<std::size_t>(shared)];
    } else {
        recent = FRecentPictures.Use([&](const TRecentPicture& r) {
            return r.Picture.Width == picture.Width && r.Picture.Height == picture.Height &&
                   QByteArrayView(r.Picture.Picture.data(), r.Picture.Picture.size()) == bytes;
        });
    }
    if (recent && clickText.isEmpty() && !recent->DrawingStart.isEmpty() &&
        recent->Extent == extent)
        return recent->DrawingStart + id + recent->DrawingEnd;
    const QString relationship = recent && !recent->Relationship.isEmpty()
                                     ? recent->Relationship
                                     : PictureRelationship(picture);
    if (recent)
        recent->Relationship = relationship;

    const auto [start, end] = DrawingAroundId(extent, clickText, relationship);

    if (!recent && bytes.size() <= RecentMaxSize)
        recent = &FRecentPictures.Add({picture, relationship, {}, {}, {}});
    if (recent && clickText.isEmpty()) {
        recent->DrawingStart = start;
        recent->DrawingEnd = end;
        recent->Extent = extent;
    }
    return start + id + end;
}

} // namespace docx
