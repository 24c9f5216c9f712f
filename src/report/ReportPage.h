// A report's page design: paper, orientation and margins, holding the
// page's objects. Prepared pages are copies of it with their objects filled.
#pragma once

#include "report/View.h"

namespace report {

class TReportPage : public TView {
public:
    QString ClassName() const override { return QStringLiteral("TReportPage"); }

    double PaperWidth = 210; // millimetres
    double PaperHeight = 297;
    TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;
    double LeftMargin = 10; // millimetres
    double TopMargin = 10;
    double RightMargin = 10;
    double BottomMargin = 10;
    bool MirrorMargins = false;

    bool SameFields(const TView& other, bool withText) const override;

    // The printable area inside the margins, in page units.
    double PrintableWidth() const { return (PaperWidth - LeftMargin - RightMargin) * UnitsPerMm; }
    double PrintableHeight() const { return (PaperHeight - TopMargin - BottomMargin) * UnitsPerMm; }

protected:
    std::unique_ptr<TView> CloneSelf() const override;
};

// A finished page: a page with the objects as they were when it was
// prepared (TPreparedPages keeps them compactly and builds one on demand).
using TPreparedPage = TReportPage;

} // namespace report
