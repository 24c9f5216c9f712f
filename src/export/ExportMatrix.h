// The export matrix: turns the freely placed objects of a prepared page
// into a grid of columns, rows and merged cells that a table can hold.
// Every edge becomes a coordinate, near coordinates merge, objects become
// cells, partly covered objects are cut into pieces, styles are shared and
// objects that cannot be text become pictures.
//
// The names are the exporter's historic ones; the TIEM prefix marks the
// matrix and its parts:
//   TIEMatrix       the matrix of one page (or several stacked pages)
//   TIEMObject      one placed object: text with a style, or a picture
//   TIEMObjectList  an entry of the object list: the object and its cells
//   TIEMStyle       a cell style, stored once per matrix (ExportMatrixStyle.h)
//   TIEMPos         one column or row edge of the grid
//   TIEMPage        the paper and margins of a page in the matrix
#pragma once

#include "export/ExportMatrixStyle.h"
#include "export/SharedPictures.h"
#include "report/Metafile.h"
#include "report/PictureCache.h"
#include "report/Progress.h"

#include <QImage>
#include <QStringList>
#include <memory>
#include <vector>

namespace report {
class TView;
class TCustomMemoView;
class TAnchorResolver;
} // namespace report

namespace docx {

// One object of the matrix: text with a style, or a picture.
class TIEMObject {
public:
    explicit TIEMObject(report::TPictureCache* aPictureCache);
    TIEMObject(const TIEMObject&) = delete;
    TIEMObject& operator=(const TIEMObject&) = delete;

    void SetMemo(const QStringList& lines) { Memo = lines; }
    // Takes the bitmap over; the object holds it until it is unloaded.
    void SetImage(std::unique_ptr<QImage> image) { FImage = std::move(image); }

    // Picture handling (ImageConverter.cpp). UnloadImage moves the picture
    // held in memory into the picture store, storing it only once;
    // GetImage and GetMetafile load it back on demand. GetImage gives
    // nullptr for metafile objects; GetMetafile has width 0 for objects
    // without a picture.
    void UnloadImage();
    QImage* GetImage();
    const report::TMetafile& GetMetafile();
    // Moves the picture in whichever form this object holds it to `piece`
    // and leaves this object with none.
    void MovePictureTo(TIEMObject& piece);
    // The number of the shared figure this object's picture is, or -1 for
    // a picture of its own (or none).
    int SharedPicture() const { return FSharedIndex; }

    int ImageIndex() const { return FImageIndex; }
    bool IsMetaFile() const { return FIsMetaFile; }
    bool HoldsImage() const { return FImage != nullptr; }
    bool HoldsMetafile() const { return FMetafile != nullptr; }

    QStringList Memo;
    QString URL; // link target; "@" and a page number for an anchor
    int StyleIndex = 0;
    TIEMStyle* Style = nullptr; // owned by the matrix's style list
    bool IsText = true;
    bool IsRichText = false;
    bool IsDialogObject = false;
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    TIEMObject* Parent = nullptr; // the object this piece was cut from
    int Counter = 0;              // free for the reader of the grid
    const report::TView* Link = nullptr;
    bool RTL = false;
    QString Anchor;
    bool Cached = false;
    bool Footer = false;
    bool Header = false;
    QString Name;
    bool HTMLTags = false;
    double LineSpacing = 0;

private:
    friend void DrawViewAsPicture(TIEMObject&, report::TView&, bool, TSharedPictures*);
    std::unique_ptr<QImage> FImage;
    std::unique_ptr<report::TMetafile> FMetafile;
    // A shared figure's picture and its number.
    std::shared_ptr<const report::TMetafile> FShared;
    int FSharedIndex = -1;
    bool FIsMetaFile = true;
    int FImageIndex = -1;
    report::TPictureCache* FPictureCache;
};

// An entry of the object list: the object and the cells it covers.
struct TIEMObjectList {
    std::unique_ptr<TIEMObject> Obj;
    int X = 0, Y = 0;   // top-left cell
    int Dx = 0, Dy = 0; // columns and rows spanned
    bool Exist = false; // the object's cells are settled
};

// One column or row edge.
struct TIEMPos {
    double Value = 0;
};

// A page of a matrix holding several pages.
struct TIEMPage {
    double Value = 0; // y at which the page's objects start
    report::TPrinterOrientation Orientation = report::TPrinterOrientation::poPortrait;
    double Width = 0, Height = 0;
    double LeftMargin = 0, TopMargin = 0, BottomMargin = 0, RightMargin = 0;
    bool MirrorMargin = false;
    bool PrintOnPreviousPage = false;
    QString PageName;
};

class TIEMatrix {
public:
    // `UseFileCache` and `TempDir` go to the picture store.
    explicit TIEMatrix(bool useFileCache = false, const QString& tempDir = {});
    ~TIEMatrix();
    TIEMatrix(const TIEMatrix&) = delete;
    TIEMatrix& operator=(const TIEMatrix&) = delete;

    // Options; the defaults are those of a new matrix.
    bool ShowProgress = true;
    double Inaccuracy = 0;
    double MaxCellWidth = 0; // 0: no limit
    double MaxCellHeight = 0;
    bool RotatedAsImage = false;
    bool RichText = false;
    bool PlainRich = true;
    bool AreaFill = false;
    bool CropAreaFill = false;
    bool FramesOptimization = false;
    bool DeleteHTMLTags = false;
    bool BackgroundImage = false;
    bool Background = false;
    // Resolves links to anchors ("#name") into "@" and the page number.
    const report::TAnchorResolver* Report = nullptr;
    bool Printable = true;
    bool Images = true;
    bool WrapText = false;
    bool EmptyLines = true;
    bool BrushAsBitmap = true;
    bool EMFPictures = false;
    bool DotMatrix = false;
    // Where equal line figures share their picture (metafiles only); none:
    // every figure is drawn and stored on its own.
    TSharedPictures* SharedPictures = nullptr;
    // Where Prepare reports its progress while ShowProgress is on; not
    // owned; none shows nothing.
    report::TProgress* Progress = nullptr;

    // Frees every object, style, coordinate and page record, the font
    // cache, the grid and the stored pictures. MinLeft, MinTop, Left and
    // Top keep their values.
    void Clear();
    // Places one page object; see PlaceView. The object is changed only
    // for the duration of the call.
    void AddObject(report::TView& aObj);
    // Places a dialog control as an object without text or picture.
    void AddDialogObject(const report::TView& obj);
    // Starts a further page below the objects placed so far.
    void AddPage(report::TPrinterOrientation orientation, double width, double height,
                 double leftMargin, double topMargin, double rightMargin, double bottomMargin,
                 bool mirrorMargins, int index);
    // The bands whose objects get the Header and Footer flags.
    void SetPageHeader(const report::TView* band) { FHeader = band; }
    void SetPageFooter(const report::TView* band) { FFooter = band; }

    // Builds the grid from the objects placed.
    void Prepare();

    // Queries of the grid. GetObject, GetObjectById and GetStyle first
    // unload the picture of the object they handed out before.
    int GetCell(int x, int y) const;
    TIEMObject* GetObject(int x, int y);
    TIEMObject* GetObjectById(int objIndex);
    void GetObjectPos(int objIndex, int& x, int& y, int& dx, int& dy) const;
    int GetObjectsCount() const { return static_cast<int>(FIEMObjectList.size()); }
    TIEMStyle* GetStyle(int x, int y);
    TIEMStyle* GetStyleById(int styleIndex) const;
    int GetStylesCount() const { return static_cast<int>(FIEMStyleList.size()); }
    double GetXPosById(int posIndex) const;
    double GetYPosById(int posIndex) const;
    double GetCellXPos(int x) const { return GetXPosById(x); }
    double GetCellYPos(int y) const { return GetYPosById(y); }
    void GetObjectBounds(const TIEMObject& obj, double& dx, double& dy, double& dw,
                         double& dh) const;
    // Removes grid row y; the rows below move up by its height.
    void DeleteMatrixLine(int y);

    int GetPagesCount() const { return static_cast<int>(FPages.size()); }
    const TIEMPage* GetIEPages(int index) const;
    double GetPageBreak(int page) const;
    double GetPageWidth(int page) const;
    double GetPageHeight(int page) const;
    double GetPageLMargin(int page) const;
    double GetPageTMargin(int page) const;
    double GetPageRMargin(int page) const;
    double GetPageBMargin(int page) const;
    bool GetPageMirrorMargin(int page) const;
    report::TPrinterOrientation GetPageOrientation(int page) const;

    // The style of a page object, stored through FindOrAddStyle; -1 for a
    // rectangle shape, which has none.
    int MakeStyleFor(const report::TView& obj);
    // Takes `Style` over: returns the index of an equal style already in
    // the list (freeing the given one) or appends it.
    int FindOrAddStyle(std::unique_ptr<TIEMStyle> style);
    // The character set number of a font, measured once per font name.
    int GetFontCharset(const report::TFont& font);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    double MaxWidth() const { return FMaxWidth; }
    double MaxHeight() const { return FMaxHeight; }
    double MinLeft() const { return FMinLeft; }
    double MinTop() const { return FMinTop; }
    double Left() const { return FLeft; }
    double Top() const { return FTop; }
    int PagesCount() const { return GetPagesCount(); }
    int StylesCount() const { return GetStylesCount(); }
    int ObjectsCount() const { return GetObjectsCount(); }
    const TIEMPage* IEPages(int index) const { return GetIEPages(index); }
    report::TPictureCache& PictureCache() { return FPictureCache; }

private:
    void PlaceView(report::TView& aObj);
    // One helper per kind of object that PlaceView puts in differently.
    void PlaceWithShadow(report::TView& aObj);
    void PlaceRichAsPlain(report::TView& aObj);
    void PlaceRectangle(const report::TView& aObj);
    std::unique_ptr<TIEMObject> NewPlacedObject(const report::TView& aObj);
    void SetText(TIEMObject& obj, const report::TCustomMemoView& memo) const;
    static void SetLine(TIEMObject& obj);
    int AppendObjectEntry(std::unique_ptr<TIEMObject> obj, int x, int y, int dx, int dy);
    static void AddCoordinate(std::vector<TIEMPos>& list, double value);
    bool IsTextObject(const report::TView& obj) const;
    static bool IsStraightLine(const report::TView& obj);
    static bool IsRectangleShape(const report::TView& obj);
    void UpdateExtents(const TIEMObject& obj, bool withLeftTop);
    void AddEdges(const TIEMObject& obj);
    void SetStyle(TIEMObject& obj, int index);

    void NormalizeCoordinates(std::vector<TIEMPos>& list, bool isYList);
    static int FindCoordinate(const std::vector<TIEMPos>& list, double value, bool& found);
    void MapObjectsToCells();
    void BuildCellGrid();
    void FillCells(int x, int y, int dx, int dy, int value);
    void PutCell(int x, int y, int value);
    void SplitCoveredObjects();
    void MeasureRect(int x, int y, int& dx, int& dy) const;
    void CutPiece(int i, int x, int y, int dx, int dy);
    void ReplaceInCells(int x, int y, int dx, int dy, int from, int to);
    void TrimPieceFrames(int i, int j);
    // The piece j that took the text of object i over, cut off the object's
    // left part, keeps the text where the object showed it: its first-line
    // indent shrinks by the part cut off (an object in a cell's corner, such
    // as a problem's number, stands before the cell's indented text).
    void KeepTextInPlace(int i, int j);
    void MergeSharedBorders();
    void Tick();

    std::vector<TIEMObjectList> FIEMObjectList;
    std::vector<std::unique_ptr<TIEMStyle>> FIEMStyleList;
    std::vector<TIEMPos> FXPos, FYPos;
    std::vector<TIEMPage> FPages;
    int FWidth = 0, FHeight = 0;
    double FMaxWidth = 0, FMaxHeight = 0;
    double FMinLeft = 99999, FMinTop = 99999;
    std::vector<int> FMatrix; // row after row, FWidth cells each
    // Where the cell at (x, y) of the grid is kept in FMatrix.
    std::size_t CellIndex(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) +
               static_cast<std::size_t>(x);
    }
    double FDeltaY = 0;
    report::TProgress* FProgress = nullptr; // only while Prepare runs
    double FLeft = 0, FTop = 0;
    const report::TView* FHeader = nullptr;
    const report::TView* FFooter = nullptr;
    std::vector<std::pair<QString, int>> FFontList; // font name, character set
    TIEMObject* FPrevObject = nullptr;
    report::TPictureCache FPictureCache;
};

} // namespace docx
