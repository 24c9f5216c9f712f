// The DOCX export filter: stages the parts of a WordprocessingML package
// in a temporary folder, writes one section per prepared page into
// word/document.xml, packs the parts with the ZIP writer into the output
// and opens the finished file when asked.
#pragma once

#include "export/DocxStyles.h"
#include "export/ExportMatrix.h"
#include "export/ImageConverter.h"
#include "report/DocumentTime.h"
#include "report/ExportFilter.h"
#include "report/RecentList.h"

#include <QDateTime>
#include <QHash>
#include <QIODevice>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace docx {

class TDeflateStream;
class TWriter;

// The geometry of one page in twips (1/1440 inch).
struct TDocxPage {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    struct TMargins {
        std::int32_t Left = 0;
        std::int32_t Top = 0;
        std::int32_t Right = 0;
        std::int32_t Bottom = 0;
    } Margins;
};

// Twips of a prepared page's paper and margins: millimetres × 1440 / 25.4,
// rounded to the nearest integer with halves to even.
TDocxPage DocxPageOf(const report::TReportPage& page);

// The w:sectPr element of a page: size, orientation when wider than high,
// margins, columns and no endnotes.
QString SectionProperties(const TDocxPage& page);

// Narrows the right margin of a page whose objects reach into it, so that
// the page's grid, `gridWidth` twips from the left margin, is as wide as
// the text area and readers neither squeeze nor overflow it; the objects
// keep their places on the paper.
void FitTextAreaToGrid(TDocxPage& page, std::int64_t gridWidth);

class TDOCXExport : public report::TBaseDialogExportFilter {
public:
    TDOCXExport();
    ~TDOCXExport() override;

    // The format pictures are written in.
    TPictureType PictureType = TPictureType::gpPNG;

    // The clock read for the creation and modification times of the
    // document properties and for the times of the archive entries:
    // SOURCE_DATE_EPOCH's time when it is set.
    std::function<QDateTime()> Now = report::DocumentTime;

    void Finish() override;
    bool Start() override;
    QString GetDescription() const override;
    void ExportObject(const report::TView& obj) override;
    void FinishPage(const report::TReportPage& page, int index) override;
    void StartPage(const report::TReportPage& page, int index) override;
    bool IsProcessInternal() const override { return true; }

    // True for an object that goes into a page's table: a view other than
    // the page background whose visibility includes exports.
    static bool IsExportedObject(const report::TView& obj);

    // Appends the external hyperlink relationship "rURLId" + FURLNum with
    // `target` (escaped here, written as UTF-8) and advances FURLNum.
    void AddHyperlinkRelationship(const QString& target);

    // A media part of the picture FPicNum: creates word/media/imageN.ext,
    // appends its image relationship "picIdN", registers the content type
    // of the extension (png, jpeg, gif, bmp, emf, wmf) for the package and
    // advances FPicNum. The part's stream stays open for the picture's
    // bytes until the package is packed.
    struct TMediaPart {
        QString Name;           // "imageN.ext"
        QString RelationshipId; // "picIdN"
        QIODevice* Stream = nullptr;
    };
    TMediaPart AddMediaPart(const QString& extension);

    // The w:drawing element of a picture, `extent` page units large (the
    // picture's own size when empty), in EMU, with the next drawing id of
    // the document. The picture's media part in the PictureType format and
    // its relationship are added unless an equal picture has one already,
    // which it then shares. Empty, and nothing added, for a picture of width
    // 0. `clickText` is empty or a complete a:hlinkClick closing the
    // w:docPr. `shared`, the number of a shared figure the picture is,
    // finds its part and drawing without comparing pictures.
    QString PictureDrawing(const report::TMetafile& picture, const QString& clickText,
                           QSizeF extent = {}, int shared = -1);

    // The content type of a picture file extension; empty when unknown.
    static QString MediaContentType(const QString& extension);
    // The file extension of media parts written in a picture format.
    static QString MediaExtension(TPictureType type);

    // The geometry of the page finished last; kept from export to export.
    const TDocxPage& LastPage() const { return FLastPage; }
    // The root folder of the staged package during an export.
    const QString& DocFolder() const { return FDocFolder; }

protected:
    // Writes the body of a finished page into word/document.xml: the grid
    // of the page's matrix as one fixed-layout table. A grid without rows
    // or columns writes nothing. An error leaves the elements written so
    // far closed and passes on.
    virtual void WritePageBody(const report::TReportPage& page, int index);

    // The staged file name of a package part.
    QString PartPath(const QString& name) const;

    // Stops the compressor and drops the open parts, the page's matrix and
    // the pictures of the export.
    void ReleaseExport() noexcept override;

    // word/document.xml, open from Start to Finish: compressed while it is
    // written, on a second thread.
    QIODevice* FDocument = nullptr;
    QIODevice* FDocRels = nullptr; // word/_rels/document.xml.rels, likewise
    std::int32_t FPicNum = 1;
    std::int32_t FURLNum = 1;
    std::int32_t FDrawingId = 1; // the id of the next drawing's wp:docPr
    // The export matrix of the current page, from StartPage to the end of
    // FinishPage.
    std::unique_ptr<TIEMatrix> FMatrix;

private:
    report::TIOTransport& Staging() const;
    void WritePart(const QString& name, const std::function<void(TWriter&)>& write);
    // Stages the package's folders and every part but the pages, one
    // writer per part; the document and its relationships stay open.
    void WriteSkeleton();
    void WriteContentTypes();
    void WritePackageRelationships();
    void WriteCoreProperties();
    void WriteAppProperties();
    void OpenDocumentRelationships();
    void WriteResourceParts();
    void WriteStyles();
    void WriteBytes(const QString& part, const QByteArray& bytes);
    void OpenDocument();
    void WritePackage();
    void ConfigureMatrix(TIEMatrix& matrix) const;
    // The cell properties of the styles of the current page.
    struct TCellStyleCache;
    // Appends the cell of `row` that starts at column `x` to `out` and
    // returns the column after it.
    int WriteCell(TIEMatrix& matrix, const std::vector<std::int64_t>& widths, int x, int row,
                  TCellStyleCache& cache, QString& out);
    // The text content of an object: runs, breaks, paragraphs and links;
    // `paragraph` is the w:pPr of the cell's paragraphs.
    // The first cell of an object: its picture, or its text.
    void WriteCellContent(TIEMObject& obj, const TIEMStyle& style, const QString& paragraph,
                          QString& out);
    void WriteCellText(const TIEMObject& obj, const TIEMStyle& style, const QString& paragraph,
                       QString& out);
    // A w:hyperlink opening for `url` with its relationship.
    QString OpenHyperlink(const QString& url);
    // The relationship id of a media part holding the picture: the part of
    // an equal picture written before, or a new one.
    QString PictureRelationship(const report::TMetafile& picture);

    QString FDocFolder;
    QIODevice* FDocumentFile = nullptr; // the staged file under FDocument
    std::unique_ptr<TDeflateStream> FDocumentDeflate;
    TDocxPage FLastPage;
    // The named styles of the cell paragraphs, written into word/styles.xml
    // when the package is packed.
    TDocxStyles FStyles;
    bool FFirstPage = true;
    // True from a Start that found the target can be made and staged every
    // part of the skeleton until the export ends: after a failed Start the
    // pages and Finish write nothing, and the pages cost nothing either.
    bool FWriting = false;
    // Extensions and content types of the media parts, in order of first use.
    std::vector<std::pair<QString, QString>> FMediaTypes;
    // The relationship of every picture written in this export, by a digest
    // of its recording, size and format: equal pictures (the figures of a
    // worksheet) share one media part.
    QHash<QByteArray, QString> FPictureIds;
    // The last few pictures drawn, with their relationship and, once drawn
    // without a link, their w:drawing: equal ones are found by comparing
    // bytes, before any digest is taken.
    struct TRecentPicture {
        report::TMetafile Picture;
        QString Relationship;
        QString DrawingStart; // the w:drawing up to its id, and after it
        QString DrawingEnd;
        QSizeF Extent;
    };
    report::TRecentList<TRecentPicture, 8> FRecentPictures;
    // The line figures of the export, drawn once (the pages' matrices draw
    // into it), and their parts and drawings by figure number.
    TSharedPictures FSharedPictures;
    std::vector<TRecentPicture> FSharedDrawn;
};

} // namespace docx
