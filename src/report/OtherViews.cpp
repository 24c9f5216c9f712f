/*
 * Gives three extra kinds of page object their copying and comparison, and the gradient its
 * drawing. Each CloneSelf makes a fresh object, copies the shared view fields through
 * CopyViewFields and then its own. Each SameFields compares the base fields first and then casts
 * `other` to its own class.
 */
#include "report/OtherViews.h"

#include "report/Colors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTextDocumentFragment>

namespace report {

// With PlainText set, RichText is read as HTML and stripped of markup, so "<b>Hi</b>" yields "Hi";
// otherwise the markup comes back as it stands.
QString TRichView::GetComponentText() const {
    return PlainText ? QTextDocumentFragment::fromHtml(RichText).toPlainText() : RichText;
}

std::unique_ptr<TView> TRichView::CloneSelf() const {
    auto copy = std::make_unique<TRichView>();
    CopyViewFields(*copy);
    copy->RichText = RichText;
    copy->PlainText = PlainText;
    return copy;
}

std::unique_ptr<TView> TGradientView::CloneSelf() const {
    auto copy = std::make_unique<TGradientView>();
    CopyViewFields(*copy);
    copy->BeginColor = BeginColor;
    copy->EndColor = EndColor;
    return copy;
}

void TGradientView::Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX,
                         double offsetY) const {
    const QRectF r = DeviceRect(scaleX, scaleY, offsetX, offsetY);
    // The gradient runs along the top edge, so the colour changes only from left (BeginColor) to
    // right (EndColor).
    QLinearGradient gradient(r.topLeft(), r.topRight());
    gradient.setColorAt(0, ToQColor(BeginColor));
    gradient.setColorAt(1, ToQColor(EndColor));
    canvas.fillRect(r, gradient);
    // Drawn after the fill, so whatever it paints lies over the gradient.
    DrawBackgroundAndFrame(canvas, r, scaleX, scaleY);
}

std::unique_ptr<TView> TDialogControl::CloneSelf() const {
    auto copy = std::make_unique<TDialogControl>();
    CopyViewFields(*copy);
    copy->Caption = Caption;
    return copy;
}

bool TRichView::SameFields(const TView& other, bool withText) const {
    if (!TView::SameFields(other, withText))
        return false;
    // The cast is unchecked: `other` must be a TRichView, or this reads a wrong object.
    const auto& o = static_cast<const TRichView&>(other);
    return RichText == o.RichText && PlainText == o.PlainText;
}

bool TGradientView::SameFields(const TView& other, bool withText) const {
    if (!TView::SameFields(other, withText))
        return false;
    const auto& o = static_cast<const TGradientView&>(other);
    return BeginColor == o.BeginColor && EndColor == o.EndColor;
}

bool TDialogControl::SameFields(const TView& other, bool withText) const {
    return TView::SameFields(other, withText) &&
           Caption == static_cast<const TDialogControl&>(other).Caption;
}

} // namespace report
