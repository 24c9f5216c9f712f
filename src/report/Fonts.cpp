#include "report/Fonts.h"

#include <algorithm>

namespace report {

QFont ToQFont(const TFont& font, double scale) {
    QFont result(font.Name);
    result.setStyleStrategy(QFont::PreferOutline);
    // 1 pt is 96/72 page units.
    result.setPixelSize(std::max(1, qRound(font.Size * 96.0 / 72.0 * scale)));
    result.setBold(font.Style & fsBold);
    result.setItalic(font.Style & fsItalic);
    result.setUnderline(font.Style & fsUnderline);
    result.setStrikeOut(font.Style & fsStrikeOut);
    return result;
}

} // namespace report
