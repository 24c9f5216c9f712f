// Line objects: a line from the object's left-top point to
// (left + width, top + height), drawn with the frame's colour and width.
#pragma once

#include "report/View.h"

namespace report {

class TCustomLineView : public TView {
public:
    QString ClassName() const override { return QStringLiteral("TCustomLineView"); }
    QRectF GetRealBounds() const override;
    void Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX,
              double offsetY) const override;

protected:
    std::unique_ptr<TView> CloneSelf() const override;
};

class TLineView : public TCustomLineView {
public:
    QString ClassName() const override { return QStringLiteral("TLineView"); }

protected:
    std::unique_ptr<TView> CloneSelf() const override;
};

} // namespace report
