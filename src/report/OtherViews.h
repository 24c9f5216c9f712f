// Kinds of page object that the worksheets do not use but that exported
// pages may carry: rich text, gradients and dialog controls. Exporters
// recognise them by class name.
#pragma once

#include "report/View.h"

namespace report {

class TRichView : public TView {
public:
    QString ClassName() const override { return QStringLiteral("TRichView"); }

    QString RichText;       // the rich-text source (Qt's rich-text markup)
    bool PlainText = false; // while set, the object reports its text as plain
    QString GetComponentText() const override;
    bool SameFields(const TView& other, bool withText) const override;

protected:
    std::unique_ptr<TView> CloneSelf() const override;
};

class TGradientView : public TView {
public:
    QString ClassName() const override { return QStringLiteral("TGradientView"); }

    TColor BeginColor = clWhite;
    TColor EndColor = clBlack;

    bool SameFields(const TView& other, bool withText) const override;

    void Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX,
              double offsetY) const override;

protected:
    std::unique_ptr<TView> CloneSelf() const override;
};

// A control of a dialog page (button, edit, ...); never printed, only
// placed by exporters that keep dialog controls.
class TDialogControl : public TView {
public:
    QString ClassName() const override { return QStringLiteral("TDialogControl"); }
    QString Caption;

    bool SameFields(const TView& other, bool withText) const override;

protected:
    std::unique_ptr<TView> CloneSelf() const override;
};

} // namespace report
