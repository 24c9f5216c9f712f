// Placing: each page object becomes a matrix object with a style and a
// place; drop shadows, rich text taken as plain text and rectangles go in
// as simpler objects of their own.
#include "export/ExportMatrix.h"

#include "export/ImageConverter.h"
#include "report/AnchorResolver.h"
#include "report/LineView.h"
#include "report/MemoView.h"
#include "report/OtherViews.h"
#include "report/ScopeGuard.h"
#include "report/ShapeView.h"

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

} // namespace

void TIEMatrix::AddObject(TView& aObj) {
    if (aObj.Name != PageBackgroundName || Background || (!Printable && !aObj.Printable))
        PlaceView(aObj);
}

void TIEMatrix::PlaceView(TView& aObj) {
    const auto* memo = dynamic_cast<const TCustomMemoView*>(&aObj);
    const QString className = aObj.ClassName();
    if (aObj.Frame.DropShadow && memo) {
        PlaceWithShadow(aObj);
        return;
    }
    if (className == QLatin1String("TRichView") && RichText && PlainRich) {
        PlaceRichAsPlain(aObj);
        return;
    }

    std::unique_ptr<TIEMObject> obj = NewPlacedObject(aObj);
    if (IsTextObject(aObj)) {
        SetText(*obj, *memo);
    } else if (className == QLatin1String("TRichView") && RichText) {
        obj->IsText = true;
        obj->IsRichText = true;
        obj->SetMemo(SplitLines(ThroughAnsiCodePage(aObj.GetComponentText())));
    } else if (IsStraightLine(aObj)) {
        SetLine(*obj);
    } else if (IsRectangleShape(aObj) || className == QLatin1String("TGradientView")) {
        obj.reset(); // made for its style only
        PlaceRectangle(aObj);
        return;
    } else if ((aObj.Name != PageBackgroundName || BackgroundImage) && Images) {
        DrawViewAsPicture(*obj, aObj, EMFPictures, SharedPictures);
    }

    if (aObj.Parent() && (FHeader || FFooter)) {
        obj->Header = aObj.Parent() == FHeader;
        obj->Footer = aObj.Parent() == FFooter;
    }
    UpdateExtents(*obj, true);
    AddEdges(*obj);
    AppendObjectEntry(std::move(obj), 0, 0, 1, 1);
}

// A drop shadow becomes two filled strips beside the shrunk object.
void TIEMatrix::PlaceWithShadow(TView& aObj) {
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
}

// Rich text taken as plain text goes in as a plain memo.
void TIEMatrix::PlaceRichAsPlain(TView& aObj) {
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
}

// A rectangle (or gradient) is replaced by its four edges as lines when it
// has no fill, else by one filled text cell.
void TIEMatrix::PlaceRectangle(const TView& aObj) {
    const double l = aObj.GetAbsLeft(), t = aObj.GetAbsTop(), w = aObj.Width, h = aObj.Height;
    if (aObj.FillColor == clNone) {
        TLineView line;
        line.Name = QStringLiteral("Line");
        line.Frame = aObj.Frame;
        const double edges[4][4] = {{l, t, w, 0}, {l, t, 0, h}, {l, t + h, w, 0}, {l + w, t, 0, h}};
        for (const auto& e : edges) {
            line.Left = e[0];
            line.Top = e[1];
            line.Width = e[2];
            line.Height = e[3];
            AddObject(line);
        }
        return;
    }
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

// The matrix object of a page object: its name, style, link and place on
// the page in view (below the pages before it).
std::unique_ptr<TIEMObject> TIEMatrix::NewPlacedObject(const TView& aObj) {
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
    return obj;
}

void TIEMatrix::SetText(TIEMObject& obj, const TCustomMemoView& memo) const {
    if ((DeleteHTMLTags && memo.AllowHTMLTags) || WrapText)
        obj.SetMemo(memo.WrapText(true));
    else
        obj.SetMemo(memo.Memo);
    if (!DeleteHTMLTags)
        obj.HTMLTags = memo.AllowHTMLTags;
    // Text of the OEM character set would be converted to the ANSI code
    // page; see ThroughAnsiCodePage.
    obj.IsText = true;
    obj.IsRichText = false;
    obj.RTL = memo.RTLReading;
    obj.LineSpacing = memo.LineSpacing;
}

// A straight line is a text cell with one side: its extent made positive
// and at least 1 in each direction.
void TIEMatrix::SetLine(TIEMObject& obj) {
    obj.IsText = true;
    obj.IsRichText = false;
    if (obj.Width < 0) {
        obj.Left += obj.Width;
        obj.Width = -obj.Width;
    }
    if (obj.Height < 0) {
        obj.Top += obj.Height;
        obj.Height = -obj.Height;
    }
    if (obj.Width == 0)
        obj.Width = 1;
    if (obj.Height == 0)
        obj.Height = 1;
}

void TIEMatrix::AddDialogObject(const TView& view) {
    if (!dynamic_cast<const TDialogControl*>(&view))
        return;
    auto obj = std::make_unique<TIEMObject>(&FPictureCache);
    obj->StyleIndex = 0;
    obj->Style = nullptr;
    obj->Left = view.GetAbsLeft();
    obj->Top = view.GetAbsTop();
    obj->Width = view.Width;
    obj->Height = view.Height;
    obj->IsText = false;
    obj->IsRichText = false;
    obj->Link = &view;
    UpdateExtents(*obj, false);
    AddEdges(*obj);
    AppendObjectEntry(std::move(obj), 0, 0, 1, 1);
}

void TIEMatrix::AddPage(TPrinterOrientation orientation, double width, double height,
                        double leftMargin, double topMargin, double rightMargin,
                        double bottomMargin, bool mirrorMargins, int index) {
    FDeltaY = FMaxHeight;
    TIEMPage page;
    page.Value = FMaxHeight;
    page.Orientation = orientation;
    page.Width = width;
    page.Height = height;
    page.TopMargin = topMargin;
    page.BottomMargin = bottomMargin;
    page.MirrorMargin = mirrorMargins && (index + 1) % 2 == 0;
    page.LeftMargin = page.MirrorMargin ? rightMargin : leftMargin;
    page.RightMargin = page.MirrorMargin ? leftMargin : rightMargin;
    FPages.push_back(std::move(page));
}

void TIEMatrix::UpdateExtents(const TIEMObject& o, bool withLeftTop) {
    FMaxHeight = std::max(FMaxHeight, o.Top + o.Height);
    FMaxWidth = std::max(FMaxWidth, o.Left + o.Width);
    FMinLeft = std::min(FMinLeft, o.Left);
    FMinTop = std::min(FMinTop, o.Top);
    if (!withLeftTop)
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

int TIEMatrix::AppendObjectEntry(std::unique_ptr<TIEMObject> obj, int x, int y, int dx, int dy) {
    TIEMObjectList entry;
    entry.Obj = std::move(obj);
    entry.X = x;
    entry.Y = y;
    entry.Dx = dx;
    entry.Dy = dy;
    FIEMObjectList.push_back(std::move(entry));
    return GetObjectsCount() - 1;
}

void TIEMatrix::AddCoordinate(std::vector<TIEMPos>& list, double value) {
    // Only the last 100 are compared, so adding stays linear; Prepare
    // deals with duplicates further back.
    const std::size_t n = list.size(), first = n > 100 ? n - 100 : 0;
    for (std::size_t i = n; i > first; --i)
        if (list[i - 1].Value == value)
            return;
    list.push_back(TIEMPos{value});
}

bool TIEMatrix::IsTextObject(const TView& obj) const {
    const auto* memo = dynamic_cast<const TCustomMemoView*>(&obj);
    return memo && !(obj.BrushStyle > TBrushStyle::bsClear && BrushAsBitmap) &&
           !(memo->Rotation != 0 && RotatedAsImage);
}

bool TIEMatrix::IsStraightLine(const TView& obj) {
    return dynamic_cast<const TCustomLineView*>(&obj) && (obj.Width == 0 || obj.Height == 0);
}

bool TIEMatrix::IsRectangleShape(const TView& obj) {
    const auto* shape = dynamic_cast<const TShapeView*>(&obj);
    return shape && shape->Shape == TShapeKind::skRectangle;
}

void TIEMatrix::SetStyle(TIEMObject& obj, int index) {
    obj.StyleIndex = index;
    if (index >= 0 && index < GetStylesCount())
        obj.Style = FIEMStyleList[static_cast<std::size_t>(index)].get();
}

} // namespace docx
