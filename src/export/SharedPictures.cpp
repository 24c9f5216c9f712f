/*
 * Keeps drawn figures in a list that is searched linearly with SamePicture and capped at
 * MaxFigures; pictures are held through shared pointers.
 */
#include "export/SharedPictures.h"

#include <cmath>

namespace docx {

bool TFigureKey::SamePicture(const TFigureKey& other) const {
    constexpr double Tolerance = 1e-6;
    // A key without a Type never matches, not even itself, so such figures are never shared.
    return Type && other.Type && *Type == *other.Type && Width == other.Width &&
           Height == other.Height && Frame == other.Frame &&
           std::abs(OriginX - other.OriginX) < Tolerance &&
           std::abs(OriginY - other.OriginY) < Tolerance;
}

int TSharedPictures::Find(const TFigureKey& key) const {
    // Add does not check for an equal key, so an equal figure added twice is kept twice and Find
    // returns the earlier one.
    for (std::size_t i = 0; i < FFigures.size(); ++i)
        if (FFigures[i].Key.SamePicture(key))
            return static_cast<int>(i);
    return -1;
}

int TSharedPictures::Add(const TFigureKey& key, report::TMetafile picture) {
    if (Count() >= MaxFigures)
        return -1;
    FFigures.push_back({key, std::make_shared<const report::TMetafile>(std::move(picture))});
    return Count() - 1;
}

const std::shared_ptr<const report::TMetafile>& TSharedPictures::Picture(int index) const {
    return FFigures[static_cast<std::size_t>(index)].Picture;
}

} // namespace docx
