// The base of every object drawn on a report page: name, place, size,
// parent, fill, font, frame and links. Objects form a tree: a page holds
// objects, a table holds cells, a cell may hold nested objects.
#pragma once

#include "report/ReportTypes.h"

#include <QRectF>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace report {

class TView {
public:
    TView() = default;
    virtual ~TView() = default;
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    // The class name, used where kinds are recognised by name
    // ("TMemoView", "TTableCell", "TRichView", "TGradientView", ...).
    virtual QString ClassName() const { return QStringLiteral("TView"); }

    // A deep copy of the object and all its children, parent unset.
    std::unique_ptr<TView> Clone() const;
    // A copy of the object's own fields, without its children.
    std::unique_ptr<TView> CloneWithoutChildren() const { return CloneSelf(); }
    // True when `other` is of the same class and its own fields (not its
    // children, not its parent) equal this object's. Memos compare their
    // text only when `withText` is set.
    virtual bool SameFields(const TView& other, bool withText) const;

    QString Name;
    double Left = 0; // relative to the parent's top-left corner, page units
    double Top = 0;
    double Width = 0;
    double Height = 0;
    bool Printable = true;
    bool Visible = true;
    TVisibility Visibility = vsAll;
    QString URL;
    THyperlink Hyperlink;
    TColor FillColor = clNone;
    TBrushStyle BrushStyle = TBrushStyle::bsSolid;
    TFont Font;
    TFrame Frame;

    TView* Parent() const { return FParent; }

    // Absolute place on the page, including the offsets of all parents.
    double GetAbsLeft() const;
    double GetAbsTop() const;

    // The area the object's drawing covers, absolute page units.
    virtual QRectF GetRealBounds() const;
    // Horizontal and vertical scale of the object's picture content
    // (1 for everything but pictures finer than the page).
    virtual void GetScaleFactor(double& scaleX, double& scaleY) const;
    // Draws the object itself (not its children) at its absolute place
    // multiplied by the scales and moved by the offsets, in device pixels.
    virtual void Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX,
                      double offsetY) const;
    // The object's text as a whole (memo lines joined with line breaks).
    virtual QString GetComponentText() const { return {}; }

    // Children, owned. Appending sets the child's parent.
    const std::vector<std::unique_ptr<TView>>& Objects() const { return FObjects; }
    TView* AddChild(std::unique_ptr<TView> child);
    // Removes and frees every child; counted as a change of the tree's shape.
    void RemoveChildren();
    template <class T, class... Args> T* Add(Args&&... args) {
        return static_cast<T*>(AddChild(std::make_unique<T>(std::forward<Args>(args)...)));
    }

    // Depth-first search of the children by name, ignoring ASCII letter case.
    TView* FindObject(const QString& name) const;
    // Counts the children added anywhere in the tree below this object; read
    // on the root to notice that a tree's shape changed.
    std::uint64_t ChildrenAdded() const { return FChildrenAdded; }

protected:
    // Copies this object's own fields (not its children) into a fresh object
    // of the same class; each subclass extends it.
    virtual std::unique_ptr<TView> CloneSelf() const;
    void CopyViewFields(TView& to) const;
    // Fills and frames the rectangle of the object on the canvas.
    void DrawBackgroundAndFrame(QPainter& canvas, const QRectF& deviceRect, double scaleX,
                                double scaleY) const;
    void DrawBackground(QPainter& canvas, const QRectF& deviceRect, TColor color) const;
    void DrawFrame(QPainter& canvas, const QRectF& deviceRect, double scaleX, double scaleY) const;
    QRectF DeviceRect(double scaleX, double scaleY, double offsetX, double offsetY) const;

private:
    TView* FParent = nullptr;
    std::vector<std::unique_ptr<TView>> FObjects;
    std::uint64_t FChildrenAdded = 0;
};

// True when two names are equal ignoring ASCII letter case only.
bool SameNameIgnoringCase(const QString& a, const QString& b);

} // namespace report
