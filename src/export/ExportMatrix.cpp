// The export matrix: its objects, its life cycle and the queries a writer
// reads the grid with. Placing, the grid and styles have files of their own.
#include "export/ExportMatrix.h"

namespace docx {

using namespace report;

// ---- matrix object -------------------------------------------------------

TIEMObject::TIEMObject(TPictureCache* aPictureCache)
    : Metafile(std::make_unique<TMetafile>()), FPictureCache(aPictureCache) {}

// ---- matrix: life cycle --------------------------------------------------

TIEMatrix::TIEMatrix(bool UseFileCache, const QString& TempDir)
    : FPictureCache(UseFileCache, TempDir) {}

TIEMatrix::~TIEMatrix() {
    Clear();
}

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
    if (x < 0 || x >= FWidth || y < 0 || y >= FHeight)
        return -1;
    return FMatrix[static_cast<std::size_t>(x + y * FWidth)];
}

TIEMObject* TIEMatrix::GetObject(int x, int y) {
    return GetObjectById(GetCell(x, y));
}

TIEMObject* TIEMatrix::GetObjectById(int ObjIndex) {
    if (FPrevObject)
        FPrevObject->UnloadImage();
    TIEMObject* obj = ObjIndex >= 0 && ObjIndex < GetObjectsCount()
                          ? FIEMObjectList[static_cast<std::size_t>(ObjIndex)].Obj.get()
                          : nullptr;
    FPrevObject = obj;
    return obj;
}

void TIEMatrix::GetObjectPos(int ObjIndex, int& x, int& y, int& dx, int& dy) const {
    if (ObjIndex < 0 || ObjIndex >= GetObjectsCount()) {
        x = y = -1;
        dx = dy = 0;
        return;
    }
    const TIEMObjectList& e = FIEMObjectList[static_cast<std::size_t>(ObjIndex)];
    x = e.x;
    y = e.y;
    dx = e.dx;
    dy = e.dy;
}

TIEMStyle* TIEMatrix::GetStyle(int x, int y) {
    // An object without a style of its own (a dialog control) gets none,
    // not whichever style happens to stand at its index.
    const TIEMObject* obj = GetObject(x, y);
    return obj && obj->Style ? GetStyleById(obj->StyleIndex) : nullptr;
}

TIEMStyle* TIEMatrix::GetStyleById(int StyleIndex) const {
    if (StyleIndex < 0 || StyleIndex >= GetStylesCount())
        return nullptr;
    return FIEMStyleList[static_cast<std::size_t>(StyleIndex)].get();
}

double TIEMatrix::GetXPosById(int PosIndex) const {
    if (PosIndex < 0 || PosIndex >= static_cast<int>(FXPos.size()))
        return 0;
    return FXPos[static_cast<std::size_t>(PosIndex)].Value;
}

double TIEMatrix::GetYPosById(int PosIndex) const {
    if (PosIndex < 0 || PosIndex >= static_cast<int>(FYPos.size()))
        return 0;
    return FYPos[static_cast<std::size_t>(PosIndex)].Value;
}

void TIEMatrix::GetObjectBounds(const TIEMObject& Obj, double& dx, double& dy, double& dw,
                                double& dh) const {
    dx = Obj.Left;
    dy = Obj.Top;
    dw = Obj.Left + Obj.Width;
    dh = Obj.Top + Obj.Height;
}

const TIEMPage* TIEMatrix::GetIEPages(int Index) const {
    return Index >= 0 && Index < GetPagesCount() ? &FPages[static_cast<std::size_t>(Index)]
                                                 : nullptr;
}

// A field of page record `Page`, or the field's zero outside the list.
template <class T> static T PageField(const TIEMPage* page, T TIEMPage::*field) {
    return page ? page->*field : T{};
}

double TIEMatrix::GetPageBreak(int Page) const {
    return PageField(GetIEPages(Page), &TIEMPage::Value);
}
double TIEMatrix::GetPageWidth(int Page) const {
    return PageField(GetIEPages(Page), &TIEMPage::Width);
}
double TIEMatrix::GetPageHeight(int Page) const {
    return PageField(GetIEPages(Page), &TIEMPage::Height);
}
double TIEMatrix::GetPageLMargin(int Page) const {
    return PageField(GetIEPages(Page), &TIEMPage::LeftMargin);
}
double TIEMatrix::GetPageTMargin(int Page) const {
    return PageField(GetIEPages(Page), &TIEMPage::TopMargin);
}
double TIEMatrix::GetPageRMargin(int Page) const {
    return PageField(GetIEPages(Page), &TIEMPage::RightMargin);
}
double TIEMatrix::GetPageBMargin(int Page) const {
    return PageField(GetIEPages(Page), &TIEMPage::BottomMargin);
}
bool TIEMatrix::GetPageMirrorMargin(int Page) const {
    return PageField(GetIEPages(Page), &TIEMPage::MirrorMargin);
}
TPrinterOrientation TIEMatrix::GetPageOrientation(int Page) const {
    return PageField(GetIEPages(Page), &TIEMPage::Orientation);
}

} // namespace docx
