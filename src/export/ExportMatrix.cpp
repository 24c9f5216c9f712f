#include "export/ExportMatrix.h"

#include "export/ImageConverter.h"
#include "report/AnchorResolver.h"
#include "report/LineView.h"
#include "report/MemoView.h"
#include "report/OtherViews.h"
#include "report/ScopeGuard.h"
#include "report/ShapeView.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <algorithm>

namespace docx {

using namespace report;

namespace {

const QString PageBackgroundName = QStringLiteral("_pagebackground");

// Text as lines, the way a memo's text property splits it.
QStringList SplitLines(const QString& text) {
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = normal.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// Rich text, and text in the OEM character set, would be narrowed to the
// system's 8-bit code page; this system keeps every text in Unicode end to
// end, so the text passes unchanged.
QString ThroughAnsiCodePage(const QString& text) {
    return text;
}

// The 8-bit character set number (as document formats name them: 0 ANSI,
// 134 GB2312, ...) of the family a font name resolves to: the first of the
// family's writing systems in this order, Chinese, Japanese and Korean
// before Latin as CJK fonts declare themselves; -1 when the family is not
// a scalable outline font (it has no outline metrics).
int MeasureCharset(const QString& name) {
    const QString family = QFontInfo(QFont(name)).family();
    if (family.isEmpty() || !QFontDatabase::isScalable(family))
        return -1;
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    if (systems.isEmpty())
        return -1;
    static const std::pair<QFontDatabase::WritingSystem, int> Order[] = {
        {QFontDatabase::SimplifiedChinese, 134},
        {QFontDatabase::TraditionalChinese, 136},
        {QFontDatabase::Japanese, 128},
        {QFontDatabase::Korean, 129},
        {QFontDatabase::Latin, 0},
        {QFontDatabase::Symbol, 2},
        {QFontDatabase::Greek, 161},
        {QFontDatabase::Cyrillic, 204},
        {QFontDatabase::Hebrew, 177},
        {QFontDatabase::Arabic, 178},
        {QFontDatabase::Thai, 222},
        {QFontDatabase::Vietnamese, 163},
    };
    for (const auto& [system, charset] : Order)
        if (systems.contains(system))
            return charset;
    return 0;
}

} // namespace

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

// ---- placing -------------------------------------------------------------

void TIEMatrix::AddObject(TView& aObj) {
    if (aObj.Name != PageBackgroundName || Background || (!Printable && !aObj.Printable))
        PlaceView(aObj);
}

void TIEMatrix::PlaceView(TView& aObj) {
    const auto* memo = dynamic_cast<const TCustomMemoView*>(&aObj);
    const QString className = aObj.ClassName();

    // A drop shadow becomes two filled strips beside the shrunk object.
    if (aObj.Frame.DropShadow && memo) {
        const double sw = aObj.Frame.ShadowWidth;
        const double width = aObj.Width, height = aObj.Height;
        {
            // Restored also when placing raises an error.
            const TScopeGuard restore([&]() noexcept {
                aObj.Width = width;
                aObj.Height = height;
                aObj.Frame.DropShadow = true;
            });
            aObj.Width = width - sw;
            aObj.Height = height - sw;
            aObj.Frame.DropShadow = false;
            AddObject(aObj);
        }
        const double left = aObj.GetAbsLeft(), top = aObj.GetAbsTop();
        TMemoView shadow;
        shadow.Name = QStringLiteral("Shadow");
        shadow.Font.Size = 1;
        shadow.FillColor = aObj.Frame.ShadowColor;
        shadow.Frame.Typ = 0;
        shadow.Left = left + width - sw;
        shadow.Top = top + sw;
        shadow.Width = sw;
        shadow.Height = height - sw;
        AddObject(shadow);
        shadow.Left = left + sw;
        shadow.Top = top + height - sw;
        shadow.Width = width - sw;
        shadow.Height = sw;
        AddObject(shadow);
        return;
    }

    // Rich text taken as plain text goes in as a plain memo.
    if (className == QLatin1String("TRichView") && RichText && PlainRich) {
        auto* rich = dynamic_cast<TRichView*>(&aObj);
        const bool wasPlain = rich && rich->PlainText;
        const TScopeGuard restore([&]() noexcept {
            if (rich)
                rich->PlainText = wasPlain;
        });
        if (rich)
            rich->PlainText = true;
        TMemoView plain;
        plain.Memo = SplitLines(ThroughAnsiCodePage(aObj.GetComponentText()));
        plain.Name = aObj.Name;
        plain.Left = aObj.GetAbsLeft();
        plain.Top = aObj.GetAbsTop();
        plain.Width = aObj.Width;
        plain.Height = aObj.Height;
        AddObject(plain);
        return;
    }

    auto obj = std::make_unique<TIEMObject>(&FPictureCache);
    obj->Name = aObj.Name;
    SetStyle(*obj, MakeStyleFor(aObj));
    if (!aObj.URL.isEmpty())
        obj->URL = aObj.URL;
    else if (aObj.Hyperlink.Kind == THyperlinkKind::hkURL && !aObj.Hyperlink.Value.isEmpty())
        obj->URL = aObj.Hyperlink.Value;
    if (Report && obj->URL.startsWith(QLatin1Char('#')))
        obj->URL = QLatin1Char('@') + QString::number(Report->GetAnchorPage(obj->URL.mid(1)));
    const double absLeft = aObj.GetAbsLeft(), absTop = aObj.GetAbsTop();
    obj->Left = absLeft < 0 ? 0 : absLeft;
    obj->Top = absTop < 0 ? FDeltaY : absTop + FDeltaY;
    obj->Width = aObj.Width;
    obj->Height = aObj.Height;

    if (IsTextObject(aObj)) {
        if ((DeleteHTMLTags && memo->AllowHTMLTags) || WrapText)
            obj->SetMemo(memo->WrapText(true));
        else
            obj->SetMemo(memo->Memo);
        if (!DeleteHTMLTags)
            obj->HTMLTags = memo->AllowHTMLTags;
        // Text of the OEM character set would be converted to the ANSI code
        // page; see ThroughAnsiCodePage.
        obj->IsText = true;
        obj->IsRichText = false;
        obj->RTL = memo->RTLReading;
        obj->LineSpacing = memo->LineSpacing;
    } else if (className == QLatin1String("TRichView") && RichText) {
        obj->IsText = true;
        obj->IsRichText = true;
        obj->SetMemo(SplitLines(ThroughAnsiCodePage(aObj.GetComponentText())));
    } else if (IsStraightLine(aObj)) {
        obj->IsText = true;
        obj->IsRichText = false;
        if (obj->Width < 0) {
            obj->Left += obj->Width;
            obj->Width = -obj->Width;
        }
        if (obj->Height < 0) {
            obj->Top += obj->Height;
            obj->Height = -obj->Height;
        }
        if (obj->Width == 0)
            obj->Width = 1;
        if (obj->Height == 0)
            obj->Height = 1;
    } else if (IsRectangleShape(aObj) || className == QLatin1String("TGradientView")) {
        // Replaced by its four edges as lines, or by one filled text cell.
        obj.reset();
        const double l = absLeft, t = absTop, w = aObj.Width, h = aObj.Height;
        if (aObj.FillColor == clNone) {
            TLineView line;
            line.Name = QStringLiteral("Line");
            line.Frame = aObj.Frame;
            const double edges[4][4] = {
                {l, t, w, 0}, {l, t, 0, h}, {l, t + h, w, 0}, {l + w, t, 0, h}};
            for (const auto& e : edges) {
                line.Left = e[0];
                line.Top = e[1];
                line.Width = e[2];
                line.Height = e[3];
                AddObject(line);
            }
        } else {
            TMemoView rect;
            rect.Name = QStringLiteral("Rect");
            rect.Frame = aObj.Frame;
            rect.Frame.Typ = ftAll;
            rect.FillColor = aObj.FillColor;
            rect.Font.Size = 1;
            rect.Left = l;
            rect.Top = t;
            rect.Width = w;
            rect.Height = h;
            AddObject(rect);
        }
        return;
    } else if ((aObj.Name != PageBackgroundName || BackgroundImage) && Images) {
        DrawViewAsPicture(*obj, aObj, EMFPictures);
    }

    if (aObj.Parent() && (FHeader || FFooter)) {
        obj->Header = aObj.Parent() == FHeader;
        obj->Footer = aObj.Parent() == FFooter;
    }
    UpdateExtents(*obj, true);
    AddEdges(*obj);
    AppendObjectEntry(std::move(obj), 0, 0, 1, 1);
}

void TIEMatrix::AddDialogObject(const TView& Obj) {
    if (!dynamic_cast<const TDialogControl*>(&Obj))
        return;
    auto obj = std::make_unique<TIEMObject>(&FPictureCache);
    obj->StyleIndex = 0;
    obj->Style = nullptr;
    obj->Left = Obj.GetAbsLeft();
    obj->Top = Obj.GetAbsTop();
    obj->Width = Obj.Width;
    obj->Height = Obj.Height;
    obj->IsText = false;
    obj->IsRichText = false;
    obj->Link = &Obj;
    UpdateExtents(*obj, false);
    AddEdges(*obj);
    AppendObjectEntry(std::move(obj), 0, 0, 1, 1);
}

void TIEMatrix::AddPage(TPrinterOrientation Orientation, double Width, double Height,
                        double LeftMargin, double TopMargin, double RightMargin,
                        double BottomMargin, bool MirrorMargins, int Index) {
    FDeltaY = FMaxHeight;
    TIEMPage page;
    page.Value = FMaxHeight;
    page.Orientation = Orientation;
    page.Width = Width;
    page.Height = Height;
    page.TopMargin = TopMargin;
    page.BottomMargin = BottomMargin;
    page.MirrorMargin = MirrorMargins && (Index + 1) % 2 == 0;
    page.LeftMargin = page.MirrorMargin ? RightMargin : LeftMargin;
    page.RightMargin = page.MirrorMargin ? LeftMargin : RightMargin;
    FPages.push_back(std::move(page));
}

void TIEMatrix::UpdateExtents(const TIEMObject& o, bool WithLeftTop) {
    FMaxHeight = std::max(FMaxHeight, o.Top + o.Height);
    FMaxWidth = std::max(FMaxWidth, o.Left + o.Width);
    FMinLeft = std::min(FMinLeft, o.Left);
    FMinTop = std::min(FMinTop, o.Top);
    if (!WithLeftTop)
        return;
    if (o.Left < FLeft || FLeft == 0)
        FLeft = o.Left;
    if (o.Top < FTop || FTop == 0)
        FTop = o.Top;
}

void TIEMatrix::AddEdges(const TIEMObject& o) {
    AddCoordinate(FXPos, o.Left);
    AddCoordinate(FXPos, o.Left + o.Width);
    AddCoordinate(FYPos, o.Top);
    AddCoordinate(FYPos, o.Top + o.Height);
}

int TIEMatrix::AppendObjectEntry(std::unique_ptr<TIEMObject> Obj, int x, int y, int dx, int dy) {
    TIEMObjectList entry;
    entry.Obj = std::move(Obj);
    entry.x = x;
    entry.y = y;
    entry.dx = dx;
    entry.dy = dy;
    FIEMObjectList.push_back(std::move(entry));
    return GetObjectsCount() - 1;
}

void TIEMatrix::AddCoordinate(std::vector<TIEMPos>& List, double Value) {
    // Only the last 100 are compared, so adding stays linear; Prepare
    // deals with duplicates further back.
    const std::size_t n = List.size(), first = n > 100 ? n - 100 : 0;
    for (std::size_t i = n; i > first; --i)
        if (List[i - 1].Value == Value)
            return;
    List.push_back(TIEMPos{Value});
}

bool TIEMatrix::IsTextObject(const TView& Obj) const {
    const auto* memo = dynamic_cast<const TCustomMemoView*>(&Obj);
    return memo && !(Obj.BrushStyle > TBrushStyle::bsClear && BrushAsBitmap) &&
           !(memo->Rotation != 0 && RotatedAsImage);
}

bool TIEMatrix::IsStraightLine(const TView& Obj) {
    return dynamic_cast<const TCustomLineView*>(&Obj) && (Obj.Width == 0 || Obj.Height == 0);
}

bool TIEMatrix::IsRectangleShape(const TView& Obj) {
    const auto* shape = dynamic_cast<const TShapeView*>(&Obj);
    return shape && shape->Shape == TShapeKind::skRectangle;
}

void TIEMatrix::SetStyle(TIEMObject& Obj, int Index) {
    Obj.StyleIndex = Index;
    if (Index >= 0 && Index < GetStylesCount())
        Obj.Style = FIEMStyleList[static_cast<std::size_t>(Index)].get();
}

// ---- styles --------------------------------------------------------------

int TIEMatrix::MakeStyleFor(const TView& Obj) {
    auto style = std::make_unique<TIEMStyle>();
    auto copyLines = [&] {
        style->LeftLine = Obj.Frame.LeftLine;
        style->TopLine = Obj.Frame.TopLine;
        style->RightLine = Obj.Frame.RightLine;
        style->BottomLine = Obj.Frame.BottomLine;
    };
    if (IsTextObject(Obj)) {
        const auto& memo = static_cast<const TCustomMemoView&>(Obj);
        if (memo.Highlight.Active && memo.Highlight.HasFont) {
            style->Font = memo.Highlight.Font;
            style->Color = memo.Highlight.Color;
        } else {
            style->Font = memo.Font;
            style->Color = memo.FillColor;
        }
        if (DotMatrix)
            style->Font.Size = 9;
        style->SetDisplayFormat(memo.DisplayFormat);
        style->HAlign = memo.HAlign;
        style->VAlign = memo.VAlign;
        style->LineSpacing = memo.LineSpacing;
        style->GapX = memo.GapX;
        style->GapY = memo.GapY;
        style->CharSpacing = memo.CharSpacing;
        style->ParagraphGap = memo.ParagraphGap;
        style->WordBreak = memo.WordBreak;
        style->Rotation = memo.Rotation;
        style->WordWrap = memo.WordWrap;
        style->Charset =
            memo.Font.Charset == DEFAULT_CHARSET ? GetFontCharset(memo.Font) : memo.Font.Charset;
        style->FrameTyp = memo.Frame.Typ;
        copyLines();
        style->BrushStyle = memo.BrushStyle;
    } else if (IsStraightLine(Obj)) {
        style->Color = Obj.FillColor;
        style->FrameTyp = Obj.Width == 0    ? TFrameTypes(ftLeft)
                          : Obj.Height == 0 ? TFrameTypes(ftTop)
                                            : TFrameTypes(0);
        copyLines();
        style->Font.Name = QStringLiteral("Arial");
        style->Font.Size = 1;
    } else if (IsRectangleShape(Obj)) {
        return -1;
    } else {
        style->Font = Obj.Font;
        if (DotMatrix)
            style->Font.Size = 9;
        style->Color = Obj.FillColor;
        copyLines();
        style->FrameTyp = dynamic_cast<const TCustomLineView*>(&Obj) ? 0 : Obj.Frame.Typ;
    }
    return FindOrAddStyle(std::move(style));
}

int TIEMatrix::FindOrAddStyle(std::unique_ptr<TIEMStyle> Style) {
    for (std::size_t i = 0; i < FIEMStyleList.size(); ++i)
        if (FIEMStyleList[i]->SameAs(*Style))
            return static_cast<int>(i);
    FIEMStyleList.push_back(std::move(Style));
    return GetStylesCount() - 1;
}

int TIEMatrix::GetFontCharset(const TFont& Font) {
    for (const auto& [name, charset] : FFontList)
        if (name.compare(Font.Name, Qt::CaseInsensitive) == 0)
            return charset;
    QString name = Font.Name;
    int charset = MeasureCharset(name);
    if (charset < 0) {
        name = QStringLiteral("Arial");
        charset = MeasureCharset(name);
    }
    if (charset < 0)
        return 0;
    FFontList.emplace_back(name, charset);
    return charset;
}

// ---- the grid ------------------------------------------------------------

void TIEMatrix::Tick() {
    if (FProgress)
        FProgress->Tick();
}

void TIEMatrix::Prepare() {
    FPrevObject = nullptr;
    FProgress = ShowProgress ? Progress : nullptr;
    if (FProgress)
        FProgress->Start(11, ProgressWaitText());
    const TScopeGuard finish([this]() noexcept {
        if (FProgress)
            FProgress->Finish();
        FProgress = nullptr;
    });

    if (AreaFill) {
        auto style = std::make_unique<TIEMStyle>();
        style->FrameTyp = 0;
        style->Color = clWhite;
        auto fill = std::make_unique<TIEMObject>(&FPictureCache);
        SetStyle(*fill, FindOrAddStyle(std::move(style)));
        fill->IsText = true;
        fill->Left = CropAreaFill ? FMinLeft : 0;
        fill->Top = CropAreaFill ? FMinTop : 0;
        fill->Width = FMaxWidth;
        fill->Height = FMaxHeight;
        AddCoordinate(FXPos, 0);
        AddCoordinate(FYPos, 0);
        TIEMObjectList entry;
        entry.Obj = std::move(fill);
        entry.dx = 1;
        entry.dy = 1;
        FIEMObjectList.insert(FIEMObjectList.begin(), std::move(entry));
    }

    NormalizeCoordinates(FXPos, false);
    NormalizeCoordinates(FYPos, true);
    MapObjectsToCells();
    FWidth = static_cast<int>(FXPos.size());
    FHeight = static_cast<int>(FYPos.size());
    BuildCellGrid();
    if (!EmptyLines) {
        int y = 0;
        while (y < FHeight - 1) {
            const auto row = FMatrix.begin() + static_cast<std::ptrdiff_t>(y) * FWidth;
            if (std::all_of(row, row + FWidth, [](int c) { return c == -1; }))
                DeleteMatrixLine(y);
            else
                ++y;
        }
    }
    SplitCoveredObjects();
    if (FramesOptimization)
        MergeSharedBorders();
}

void TIEMatrix::NormalizeCoordinates(std::vector<TIEMPos>& List, bool IsYList) {
    auto byValue = [](const TIEMPos& a, const TIEMPos& b) { return a.Value < b.Value; };
    std::sort(List.begin(), List.end(), byValue);
    Tick();

    // Of a run of coordinates each closer than Inaccuracy to the next, only
    // the largest remains.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < List.size(); ++i)
        if (i + 1 == List.size() || !(List[i + 1].Value - List[i].Value < Inaccuracy))
            List[kept++] = List[i];
    List.resize(kept);
    Tick();

    // Rows taller (columns wider) than the limit are split; the new edges
    // are not merged.
    const double limit = IsYList ? MaxCellHeight : MaxCellWidth;
    bool added = false;
    if (limit > 0) {
        const std::size_t count = List.size();
        for (std::size_t i = 0; i + 1 < count; ++i) {
            const double start = List[i].Value, d = List[i + 1].Value - start;
            if (!(d > limit))
                continue;
            const auto n = static_cast<long long>(d / limit);
            for (long long k = 1; k <= n; ++k)
                AddCoordinate(List, start + static_cast<double>(k) * limit);
            added = true;
        }
    }
    Tick();
    if (added)
        std::sort(List.begin(), List.end(), byValue);
    Tick();
}

int TIEMatrix::FindCoordinate(const std::vector<TIEMPos>& List, double Value, bool& Found) {
    Found = false;
    int lo = 0, hi = static_cast<int>(List.size()) - 1;
    while (hi >= lo) {
        const int mid = (lo + hi) / 2;
        const double d = List[static_cast<std::size_t>(mid)].Value - Value;
        if (d < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (d == 0) {
                lo = mid;
                Found = true;
            }
        }
    }
    return lo;
}

void TIEMatrix::MapObjectsToCells() {
    // An object spans from the first edge not before its start up to the
    // first edge not before its end.
    auto map = [](const std::vector<TIEMPos>& list, double start, double size, int& origin,
                  int& span) {
        bool found = false;
        const int count = static_cast<int>(list.size());
        const int i = FindCoordinate(list, start, found);
        if (i >= count)
            return;
        origin = i;
        int n = 0, j = i;
        double a = start;
        const double end = start + size;
        while (a < end && j < count - 1) {
            ++j;
            a = list[static_cast<std::size_t>(j)].Value;
            ++n;
        }
        span = n;
    };
    for (TIEMObjectList& e : FIEMObjectList) {
        map(FXPos, e.Obj->Left, e.Obj->Width, e.x, e.dx);
        map(FYPos, e.Obj->Top, e.Obj->Height, e.y, e.dy);
    }
    Tick();
}

void TIEMatrix::BuildCellGrid() {
    FMatrix.assign(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight), -1);
    for (int i = 0; i < GetObjectsCount(); ++i) {
        const TIEMObjectList& e = FIEMObjectList[static_cast<std::size_t>(i)];
        TIEMObject& o = *e.Obj;
        // A transparent object takes the fill of the object it lies on,
        // unless that fill would hide its text.
        if (o.Style && o.Style->Color == clNone) {
            const int c = GetCell(e.x, e.y);
            const TIEMStyle* under =
                c == -1 ? nullptr : FIEMObjectList[static_cast<std::size_t>(c)].Obj->Style;
            if (under && under->Color != clNone && under->Color != o.Style->Font.Color) {
                auto style = std::make_unique<TIEMStyle>();
                style->Assign(*o.Style);
                style->Color = under->Color;
                SetStyle(o, FindOrAddStyle(std::move(style)));
            }
        }
        FillCells(e.x, e.y, e.dx, e.dy, i);
    }
    Tick();
}

void TIEMatrix::FillCells(int x, int y, int dx, int dy, int Value) {
    for (int row = y; row < y + dy; ++row)
        for (int col = x; col < x + dx; ++col)
            PutCell(col, row, Value);
}

void TIEMatrix::PutCell(int x, int y, int Value) {
    if (x >= 0 && x < FWidth && y >= 0 && y < FHeight)
        FMatrix[static_cast<std::size_t>(x + y * FWidth)] = Value;
}

void TIEMatrix::DeleteMatrixLine(int y) {
    if (y < 0 || y >= FHeight)
        return;
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    const double d = y < FHeight - 1 ? FYPos[at(y + 1)].Value - FYPos[at(y)].Value : 0;
    for (int k = y + 1; k < FHeight; ++k)
        FYPos[at(k)].Value -= d;
    FYPos.erase(FYPos.begin() + y);
    const auto row = FMatrix.begin() + static_cast<std::ptrdiff_t>(y) * FWidth;
    FMatrix.erase(row, row + FWidth);
    --FHeight;
    // Entries below move up with their cells, so that their origins stay
    // right also when a reader deletes a row after Prepare.
    for (TIEMObjectList& e : FIEMObjectList)
        if (e.y > y)
            --e.y;
}

void TIEMatrix::SplitCoveredObjects() {
    for (int y = 0; y < FHeight; ++y) {
        for (int x = 0; x < FWidth; ++x) {
            const int i = GetCell(x, y);
            if (i == -1 || FIEMObjectList[static_cast<std::size_t>(i)].Exist)
                continue;
            int dx = 0, dy = 0;
            MeasureRect(x, y, dx, dy);
            TIEMObjectList& e = FIEMObjectList[static_cast<std::size_t>(i)];
            if (dx == e.dx && dy == e.dy) {
                e.x = x;
                e.y = y;
                e.Exist = true;
            } else {
                CutPiece(i, x, y, dx, dy);
            }
        }
    }
    Tick();
}

void TIEMatrix::MeasureRect(int x, int y, int& dx, int& dy) const {
    const int c = GetCell(x, y);
    dx = 0;
    while (x + dx < FWidth && GetCell(x + dx, y) == c)
        ++dx;
    dy = 0;
    for (int row = y; row < FHeight; ++row) {
        int run = 0;
        while (run < dx && x + run < FWidth && GetCell(x + run, row) == c)
            ++run;
        if (run < dx)
            break;
        ++dy;
    }
}

void TIEMatrix::CutPiece(int i, int x, int y, int dx, int dy) {
    TIEMObject& o = *FIEMObjectList[static_cast<std::size_t>(i)].Obj;
    auto piece = std::make_unique<TIEMObject>(&FPictureCache);
    TIEMObject& p = *piece;
    p.StyleIndex = o.StyleIndex;
    p.Style = o.Style;
    p.Left = GetXPosById(x);
    p.Top = GetYPosById(y);
    p.Width = GetXPosById(x + dx) - p.Left;
    p.Height = GetYPosById(y + dy) - p.Top;
    p.Parent = &o;
    p.IsText = o.IsText;
    p.IsRichText = o.IsRichText;
    p.HTMLTags = o.HTMLTags;

    // The first piece that reaches more than a third into the object from
    // its top-left corner takes the content over; the link and the reading
    // and spacing of the text go with it.
    if (o.Top + o.Height - p.Top > o.Height / 3 && o.Left + o.Width - p.Left > o.Width / 3) {
        p.Memo = std::move(o.Memo);
        o.Memo.clear();
        p.Link = o.Link;
        p.IsText = o.IsText;
        p.URL = std::move(o.URL);
        o.URL.clear();
        p.RTL = o.RTL;
        p.LineSpacing = o.LineSpacing;
        o.MovePictureTo(p);
        o.IsText = true;
        o.Link = nullptr;
    }

    const int j = AppendObjectEntry(std::move(piece), x, y, dx, dy);
    ReplaceInCells(x, y, dx, dy, i, j);
    TrimPieceFrames(i, j);
    FIEMObjectList[static_cast<std::size_t>(j)].Exist = true;
}

void TIEMatrix::ReplaceInCells(int x, int y, int dx, int dy, int From, int To) {
    for (int row = y; row < y + dy; ++row)
        for (int col = x; col < x + dx; ++col)
            if (GetCell(col, row) == From)
                PutCell(col, row, To);
}

void TIEMatrix::TrimPieceFrames(int i, int j) {
    const TIEMObject& o = *FIEMObjectList[static_cast<std::size_t>(i)].Obj;
    TIEMObject& p = *FIEMObjectList[static_cast<std::size_t>(j)].Obj;
    if (!o.Style || !p.Style)
        return;
    // A piece keeps only the borders that lie on the covered object's
    // outline.
    const TFrameTypes sides = o.Style->FrameTyp;
    TFrameTypes f = 0;
    if ((sides & ftTop) && o.Top == p.Top)
        f |= ftTop;
    if ((sides & ftLeft) && o.Left == p.Left)
        f |= ftLeft;
    if ((sides & ftBottom) && o.Top + o.Height == p.Top + p.Height)
        f |= ftBottom;
    if ((sides & ftRight) && o.Left + o.Width == p.Left + p.Width)
        f |= ftRight;
    if (f == p.Style->FrameTyp)
        return;
    auto style = std::make_unique<TIEMStyle>();
    style->Assign(*o.Style);
    style->FrameTyp = f;
    SetStyle(p, FindOrAddStyle(std::move(style)));
}

void TIEMatrix::MergeSharedBorders() {
    for (int y = 0; y < FHeight; ++y) {
        for (int x = 0; x < FWidth; ++x) {
            TIEMObject* a = GetObject(x, y);
            if (!a || !a->Style)
                continue;
            TFrameTypes s = a->Style->FrameTyp;
            // A top (left) border drawn already as the bottom (right)
            // border of the neighbour is dropped.
            if ((s & ftTop) && y > 0) {
                const TIEMObject* b = GetObject(x, y - 1);
                if (b && b != a && b->Style && (b->Style->FrameTyp & ftBottom) &&
                    b->Style->BottomLine.Width == a->Style->TopLine.Width &&
                    b->Style->BottomLine.Color == a->Style->TopLine.Color)
                    s &= ~TFrameTypes(ftTop);
            }
            if ((s & ftLeft) && x > 0) {
                const TIEMObject* b = GetObject(x - 1, y);
                if (b && b != a && b->Style && (b->Style->FrameTyp & ftRight) &&
                    b->Style->RightLine.Width == a->Style->LeftLine.Width &&
                    b->Style->RightLine.Color == a->Style->LeftLine.Color)
                    s &= ~TFrameTypes(ftLeft);
            }
            if (s != a->Style->FrameTyp) {
                auto style = std::make_unique<TIEMStyle>();
                style->Assign(*a->Style);
                style->FrameTyp = s;
                SetStyle(*a, FindOrAddStyle(std::move(style)));
            }
        }
    }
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
