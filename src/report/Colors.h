// Turns report colours into real colours: system colours resolve through a
// fixed table of the classic desktop scheme, so every platform agrees.
#pragma once

#include "report/ReportTypes.h"

#include <QColor>

namespace report {

// The colour as 0x00BBGGRR with system colours resolved.
std::uint32_t ColorToRGB(TColor color);
// The colour for painting; clNone gives a transparent colour.
QColor ToQColor(TColor color);

} // namespace report
