// Picture objects: a raster picture drawn into the object's rectangle.
#pragma once

#include "report/View.h"

#include <QImage>

namespace report {

class TPictureView : public TView {
public:
    QString ClassName() const override { return QStringLiteral("TPictureView"); }

    QImage Picture;
    bool Stretched = true;
    bool KeepAspectRatio = true;
    bool Center = false;

    bool SameFields(const TView& other, bool withText) const override;

    // Pictures with more pixels than page units keep their own resolution.
    void GetScaleFactor(double& scaleX, double& scaleY) const override;
    void Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX,
              double offsetY) const override;

protected:
    std::unique_ptr<TView> CloneSelf() const override;
};

} // namespace report
