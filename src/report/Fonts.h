// Turns report fonts (points at 96 page units per inch) into painting fonts.
#pragma once

#include "report/ReportTypes.h"

#include <QFont>

namespace report {

// The family that draws the Chinese characters other fonts lack: the
// simplified-Chinese forms of the CJK font that scripts/setup installs.
QString CjkFamily();

// The height of the font's characters in whole page units.
double CharacterHeight(const TFont& font);
// The font at `scale` device pixels per page unit: its pixel size is the
// character height times the scale, rounded to whole pixels.
QFont ToQFont(const TFont& font, double scale);

} // namespace report
