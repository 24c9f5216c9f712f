// Shape objects: rectangles, ellipses, triangles, diamonds and diagonals,
// filled with the fill colour and outlined with the frame's line.
#pragma once

#include "report/View.h"

namespace report {

enum class TShapeKind {
    skRectangle,
    skRoundRectangle,
    skEllipse,
    skTriangle,
    skDiamond,
    skDiagonal1,
    skDiagonal2
};

class TShapeView : public TView {
public:
    QString ClassName() const override { return QStringLiteral("TShapeView"); }

    TShapeKind Shape = TShapeKind::skRectangle;

    bool SameFields(const TView& other, bool withText) const override;

    void Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX,
              double offsetY) const override;

protected:
    std::unique_ptr<TView> CloneSelf() const override;
};

} // namespace report
