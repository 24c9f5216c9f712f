// The export matrix: its objects, its life cycle and the queries a writer
// reads the grid with. Placing, the grid and styles have files of their own.
#include "export/ExportMatrix.h"

namespace docx {

using namespace report;

// ---- matrix object -------------------------------------------------------

TIEMObject::TIEMObject(TPictureCache* aPictureCache)
    : FMetafile(std::make_unique<TMetafile>()), FPictureCache(aPictureCache) {}

// ---- matrix: life cycle --------------------------------------------------

TIEMatrix::TIEMatrix(bool useFileCache, const QString& tempDir)
    : FPictureCache(useFileCache, tempDir) {}

TIEMatrix::~TIEMatrix() {
    Clear();
}

// Resets FPrevObject along with the object list, so a later GetObjectById does not unload the
// picture of a freed object. MinLeft, MinTop, Left and Top keep their values.
void TIEMatrix::Clear() {
    FIEMObjectList.clear();
    FIEMStyleList.clear();
    FXPos.clear();
    FYPos.clear();
    FPages.clear();
    FFontList.clear();
    FMatrix.clear();
    FWidth = 0;
    FHeight = 0;
    FPrevObject = nullptr;
    FDeltaY = 0;
    FMaxWidth = 0;
    FMaxHeight = 0;
    FPictureCache.Clear();
}

// ---- queries -------------------------------------------------------------

int TIEMatrix::GetCell(int x, int y) const {
    // Any cell outside the grid gives -1, which GetObjectById turns into nullptr.
    if (x < 0 || x >= FWidth || y < 0 || y >= FHeight)
        return -1;
    // The grid is kept row after row: with FWidth 4, cell (1, 2) is at 2 × 4 + 1 = 9.
    return FMatrix[CellIndex(x, y)];
}

TIEMObject* TIEMatrix::GetObject(int x, int y) {
    return GetObjectById(GetCell(x, y));
}

TIEMObject* TIEMatrix::GetObjectById(int objIndex) {
    // Only the object handed out last keeps its picture in memory. An object a caller kept from an
    // earlier call has its picture moved to the store, and GetImage or GetMetafile loads it back.
    if (FPrevObject)
        FPrevObject->UnloadImage();
    TIEMObject* obj = objIndex >= 0 && objIndex < GetObjectsCount()
                          ? FIEMObjectList[static_cast<std::size_t>(objIndex)].Obj.get()
                          : nullptr;
    // Recorded even when nullptr, so the next call has nothing to unload.
    FPrevObject = obj;
    return obj;
}

void TIEMatrix::GetObjectPos(int objIndex, int& x, int& y, int& dx, int& dy) const {
    if (objIndex < 0 || objIndex >= GetObjectsCount()) {
        // An unknown index reads as position (-1, -1) spanning no cells.
        x = y = -1;
        dx = dy = 0;
        return;
    }
    const TIEMObjectList& e = FIEMObjectList[static_cast<std::size_t>(objIndex)];
    x = e.X;
    y = e.Y;
    dx = e.Dx;
    dy = e.Dy;
}

TIEMStyle* TIEMatrix::GetStyle(int x, int y) {
    // An object without a style of its own (a dialog control) gets none,
    // not whichever style happens to stand at its index.
    const TIEMObject* obj = GetObject(x, y);
    // Goes by the object's Style pointer, not by StyleIndex, whose default 0 would otherwise pick
    // the first style.
    return obj && obj->Style ? GetStyleById(obj->StyleIndex) : nullptr;
}

TIEMStyle* TIEMatrix::GetStyleById(int styleIndex) const {
    if (styleIndex < 0 || styleIndex >= GetStylesCount())
        return nullptr;
    return FIEMStyleList[static_cast<std::size_t>(styleIndex)].get();
}

double TIEMatrix::GetXPosById(int posIndex) const {
    // An index outside the list reads as 0, the same as a real edge at 0.
    if (posIndex < 0 || posIndex >= static_cast<int>(FXPos.size()))
        return 0;
    return FXPos[static_cast<std::size_t>(posIndex)].Value;
}

double TIEMatrix::GetYPosById(int posIndex) const {
    if (posIndex < 0 || posIndex >= static_cast<int>(FYPos.size()))
        return 0;
    return FYPos[static_cast<std::size_t>(posIndex)].Value;
}

void TIEMatrix::GetObjectBounds(const TIEMObject& obj, double& dx, double& dy, double& dw,
                                double& dh) const {
    // dw and dh are the right and bottom edges, not sizes: Left 10 and Width 30 give dw 40.
    dx = obj.Left;
    dy = obj.Top;
    dw = obj.Left + obj.Width;
    dh = obj.Top + obj.Height;
}

const TIEMPage* TIEMatrix::GetIEPages(int index) const {
    return index >= 0 && index < GetPagesCount() ? &FPages[static_cast<std::size_t>(index)]
                                                 : nullptr;
}

// A field of page record `Page`, or the field's zero outside the list.
template <class T> static T PageField(const TIEMPage* page, T TIEMPage::*field) {
    // Through a pointer to member, one helper serves every page getter. A missing page gives a
    // value-initialized T: 0, false, or the enumeration's value 0.
    return page ? page->*field : T{};
}

double TIEMatrix::GetPageBreak(int page) const {
    // The y at which the page's objects start in the stacked matrix.
    return PageField(GetIEPages(page), &TIEMPage::Value);
}
double TIEMatrix::GetPageWidth(int page) const {
    return PageField(GetIEPages(page), &TIEMPage::Width);
}
double TIEMatrix::GetPageHeight(int page) const {
    return PageField(GetIEPages(page), &TIEMPage::Height);
}
double TIEMatrix::GetPageLMargin(int page) const {
    return PageField(GetIEPages(page), &TIEMPage::LeftMargin);
}
double TIEMatrix::GetPageTMargin(int page) const {
    return PageField(GetIEPages(page), &TIEMPage::TopMargin);
}
double TIEMatrix::GetPageRMargin(int page) const {
    return PageField(GetIEPages(page), &TIEMPage::RightMargin);
}
double TIEMatrix::GetPageBMargin(int page) const {
    return PageField(GetIEPages(page), &TIEMPage::BottomMargin);
}
bool TIEMatrix::GetPageMirrorMargin(int page) const {
    return PageField(GetIEPages(page), &TIEMPage::MirrorMargin);
}
TPrinterOrientation TIEMatrix::GetPageOrientation(int page) const {
    return PageField(GetIEPages(page), &TIEMPage::Orientation);
}

} // namespace docx
