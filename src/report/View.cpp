/*
 * Holds the base behaviour of every page object: copying, field comparison, absolute and device
 * placement, painting of background and frame, and the child tree. Clone pairs each type's
 * CloneSelf with copies of the children; SameFields starts with an exact-type check that
 * subclasses rely on before casting; AddChild and RemoveChildren keep the parent links and bump a
 * change counter on each ancestor.
 */
#include "report/View.h"

#include "report/Colors.h"

#include <QPainter>
#include <typeinfo>

namespace report {

// Folds only ASCII A to Z, so "Memo1" matches "MEMO1" while other letters must match exactly.
bool SameNameIgnoringCase(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 'A' && x <= 'Z')
            x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z')
            y += 'a' - 'A';
        if (x != y)
            return false;
    }
    return true;
}

std::unique_ptr<TView> TView::Clone() const {
    // Subclasses override CloneSelf to copy their own fields; children are then cloned recursively
    // and attached, which sets their parent links.
    auto copy = CloneSelf();
    for (const auto& child : FObjects)
        copy->AddChild(child->Clone());
    return copy;
}

std::unique_ptr<TView> TView::CloneSelf() const {
    auto copy = std::make_unique<TView>();
    CopyViewFields(*copy);
    return copy;
}

void TView::CopyViewFields(TView& to) const {
    to.Name = Name;
    to.Left = Left;
    to.Top = Top;
    to.Width = Width;
    to.Height = Height;
    to.Printable = Printable;
    to.Visible = Visible;
    to.Visibility = Visibility;
    to.URL = URL;
    to.Hyperlink = Hyperlink;
    to.FillColor = FillColor;
    to.BrushStyle = BrushStyle;
    to.Font = Font;
    to.Frame = Frame;
}

bool TView::SameFields(const TView& other, bool /*withText*/) const {
    // The exact-type check is what lets subclass overrides cast other to their own type; withText
    // is unused at this level.
    return typeid(*this) == typeid(other) && Name == other.Name && Left == other.Left &&
           Top == other.Top && Width == other.Width && Height == other.Height &&
           Printable == other.Printable && Visible == other.Visible &&
           Visibility == other.Visibility && URL == other.URL && Hyperlink == other.Hyperlink &&
           FillColor == other.FillColor && BrushStyle == other.BrushStyle && Font == other.Font &&
           Frame == other.Frame;
}

double TView::GetAbsLeft() const {
    // Sums Left up the parent chain: a child at 5 inside a parent at 20 on a page at 0 sits at 25.
    return FParent ? FParent->GetAbsLeft() + Left : Left;
}
double TView::GetAbsTop() const {
    return FParent ? FParent->GetAbsTop() + Top : Top;
}

QRectF TView::GetRealBounds() const {
    return {GetAbsLeft(), GetAbsTop(), Width, Height};
}

void TView::GetScaleFactor(double& scaleX, double& scaleY) const {
    scaleX = 1;
    scaleY = 1;
}

QRectF TView::DeviceRect(double scaleX, double scaleY, double offsetX, double offsetY) const {
    // Absolute page units scaled and shifted: absolute left 10 with scaleX 2 and offset 5 gives x
    // 25.
    return {GetAbsLeft() * scaleX + offsetX, GetAbsTop() * scaleY + offsetY, Width * scaleX,
            Height * scaleY};
}

void TView::Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX,
                 double offsetY) const {
    DrawBackgroundAndFrame(canvas, DeviceRect(scaleX, scaleY, offsetX, offsetY), scaleX, scaleY);
}

void TView::DrawBackgroundAndFrame(QPainter& canvas, const QRectF& deviceRect, double scaleX,
                                   double scaleY) const {
    DrawBackground(canvas, deviceRect, FillColor);
    DrawFrame(canvas, deviceRect, scaleX, scaleY);
}

void TView::DrawBackground(QPainter& canvas, const QRectF& deviceRect, TColor color) const {
    if (color == clNone || BrushStyle == TBrushStyle::bsClear)
        return;
    // Indexed by TBrushStyle, so the order must follow that enum.
    static constexpr Qt::BrushStyle Hatches[] = {
        Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
        Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    canvas.fillRect(deviceRect, QBrush(ToQColor(color), Hatches[static_cast<int>(BrushStyle)]));
}

namespace {

QPen FramePen(const TFrameLine& line, double scale) {
    // Indexed by TFrameStyle: double and square draw solid and alt-dot draws dotted.
    static constexpr Qt::PenStyle Styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                              Qt::DashDotLine, Qt::DashDotDotLine, Qt::SolidLine,
                                              Qt::DotLine,     Qt::SolidLine};
    return QPen(ToQColor(line.Color), line.Width * scale, Styles[static_cast<int>(line.Style)],
                Qt::SquareCap);
}

} // namespace

void TView::DrawFrame(QPainter& canvas, const QRectF& deviceRect, double scaleX,
                      double scaleY) const {
    if (Frame.Typ == 0)
        return;
    // The sides drawn, each with its pen; sides that share a pen are drawn
    // as one path.
    QLineF lines[4];
    QPen pens[4];
    int count = 0;
    auto side = [&](TFrameType type, const TFrameLine& line, QPointF a, QPointF b, double scale) {
        // Sides not set in Typ, coloured clNone or without width are left out.
        if (!(Frame.Typ & type) || line.Color == clNone || line.Width <= 0)
            return;
        lines[count] = QLineF(a, b);
        pens[count++] = FramePen(line, scale);
    };
    const QRectF& r = deviceRect;
    // Vertical sides scale their line width by scaleX, horizontal ones by scaleY.
    side(ftLeft, Frame.LeftLine, r.topLeft(), r.bottomLeft(), scaleX);
    side(ftRight, Frame.RightLine, r.topRight(), r.bottomRight(), scaleX);
    side(ftTop, Frame.TopLine, r.topLeft(), r.topRight(), scaleY);
    side(ftBottom, Frame.BottomLine, r.bottomLeft(), r.bottomRight(), scaleY);
    // Only sides next to each other in left, right, top, bottom order merge into one drawLines
    // call, so four equal pens make one call.
    for (int i = 0; i < count;) {
        int same = i + 1;
        while (same < count && pens[same] == pens[i])
            ++same;
        canvas.setPen(pens[i]);
        canvas.drawLines(lines + i, same - i);
        i = same;
    }
}

TView* TView::AddChild(std::unique_ptr<TView> child) {
    child->FParent = this;
    FObjects.push_back(std::move(child));
    // Each ancestor's FChildrenAdded grows, so a change anywhere below shows in the page's count
    // that PrepareInto compares against.
    for (TView* node = this; node; node = node->FParent)
        ++node->FChildrenAdded;
    return FObjects.back().get();
}

void TView::RemoveChildren() {
    FObjects.clear();
    for (TView* node = this; node; node = node->FParent)
        ++node->FChildrenAdded;
}

TView* TView::FindObject(const QString& name) const {
    // Depth first: a child's own descendants are searched before its next sibling, and this
    // object's own name is not checked.
    for (const auto& child : FObjects) {
        if (SameNameIgnoringCase(child->Name, name))
            return child.get();
        if (TView* found = child->FindObject(name))
            return found;
    }
    return nullptr;
}

} // namespace report
