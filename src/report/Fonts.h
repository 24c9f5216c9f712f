// Turns report fonts (points at 96 page units per inch) into painting fonts.
#pragma once

#include "report/ReportTypes.h"

#include <QFont>

namespace report {

// The font at `scale` device pixels per page unit.
QFont ToQFont(const TFont& font, double scale);

} // namespace report
