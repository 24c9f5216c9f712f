/*
 * Copies, compares and draws a picture object. The picture is placed at the object's top-left at
 * its pixel size times the scale, or fitted into the object's rectangle when stretched. It is then
 * centred if asked and clipped to the rectangle.
 */
#include "report/PictureView.h"

#include <QPainter>

namespace report {

std::unique_ptr<TView> TPictureView::CloneSelf() const {
    auto copy = std::make_unique<TPictureView>();
    CopyViewFields(*copy);
    copy->Picture = Picture;
    copy->Stretched = Stretched;
    copy->KeepAspectRatio = KeepAspectRatio;
    copy->Center = Center;
    return copy;
}

bool TPictureView::SameFields(const TView& other, bool withText) const {
    if (!TView::SameFields(other, withText))
        return false;
    const auto& o = static_cast<const TPictureView&>(other);
    return Stretched == o.Stretched && KeepAspectRatio == o.KeepAspectRatio && Center == o.Center &&
           Picture == o.Picture;
}

void TPictureView::GetScaleFactor(double& scaleX, double& scaleY) const {
    scaleX = 1;
    scaleY = 1;
    if (Picture.isNull() || !Stretched || Width <= 0 || Height <= 0)
        return;
    scaleX = Width / Picture.width();
    scaleY = Height / Picture.height();
}

void TPictureView::Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX,
                        double offsetY) const {
    const QRectF r = DeviceRect(scaleX, scaleY, offsetX, offsetY);
    DrawBackgroundAndFrame(canvas, r, scaleX, scaleY);
    if (Picture.isNull())
        return;
    QRectF target(r.topLeft(), QSizeF(Picture.width() * scaleX, Picture.height() * scaleY));
    if (Stretched) {
        QSizeF size = Picture.size().toSizeF();
        // With the aspect ratio kept, Qt takes the largest size that fits: a 400×200 picture in a
        // 100×100 rectangle becomes 100×50.
        size.scale(r.size(), KeepAspectRatio ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
        target.setSize(size);
    }
    if (Center)
        target.moveCenter(r.center());
    // The clip cuts off an unstretched picture larger than the object; save and restore keep the
    // clip and the hint from reaching later objects.
    canvas.save();
    canvas.setClipRect(r, Qt::IntersectClip);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    canvas.drawImage(target, Picture);
    canvas.restore();
}

} // namespace report
