// The figures of an export drawn once: line objects that would give the
// same picture (the same class, size, frame and place of the line in its
// picture) share the picture drawn for the first of them, so that a
// worksheet's repeated figures are drawn, rendered and stored once.
#pragma once

#include "report/Metafile.h"
#include "report/ReportTypes.h"

#include <memory>
#include <typeinfo>
#include <vector>

namespace report {
class TView;
}

namespace docx {

// What a line's picture depends on.
struct TFigureKey {
    const std::type_info* Type = nullptr;
    double Width = 0;
    double Height = 0;
    report::TFrame Frame;
    // Where the line starts in its picture, page units.
    double OriginX = 0;
    double OriginY = 0;

    // Equal pictures: the same fields, the origins closer than a
    // millionth of a unit (the rounding of the positions they come from).
    bool SamePicture(const TFigureKey& other) const;
};

class TSharedPictures {
public:
    // At most this many figures are kept; further ones are drawn each.
    static constexpr int MaxFigures = 256;

    // The number of a figure with an equal picture, or -1.
    int Find(const TFigureKey& key) const;
    // Keeps `picture` for `key` and returns its number; -1 when full.
    int Add(const TFigureKey& key, report::TMetafile picture);
    // The picture of figure `index`, which must be one Find or Add gave;
    // shared, so that a matrix's objects may outlive the export.
    const std::shared_ptr<const report::TMetafile>& Picture(int index) const;

    int Count() const { return static_cast<int>(FFigures.size()); }
    void Clear() { FFigures.clear(); }

private:
    struct TFigure {
        TFigureKey Key;
        std::shared_ptr<const report::TMetafile> Picture;
    };
    std::vector<TFigure> FFigures;
};

} // namespace docx
