/*
 * Gives the page design its own copying and comparison: CloneSelf copies the shared view fields
 * and then paper size, orientation and margins, and SameFields adds those same fields to the base
 * comparison.
 */
#include "report/ReportPage.h"

namespace report {

std::unique_ptr<TView> TReportPage::CloneSelf() const {
    auto copy = std::make_unique<TReportPage>();
    CopyViewFields(*copy);
    copy->PaperWidth = PaperWidth;
    copy->PaperHeight = PaperHeight;
    copy->Orientation = Orientation;
    copy->LeftMargin = LeftMargin;
    copy->TopMargin = TopMargin;
    copy->RightMargin = RightMargin;
    copy->BottomMargin = BottomMargin;
    copy->MirrorMargins = MirrorMargins;
    return copy;
}

bool TReportPage::SameFields(const TView& other, bool withText) const {
    if (!TView::SameFields(other, withText))
        return false;
    // The base comparison has already matched the exact type, so other is a TReportPage here.
    const auto& o = static_cast<const TReportPage&>(other);
    return PaperWidth == o.PaperWidth && PaperHeight == o.PaperHeight &&
           Orientation == o.Orientation && LeftMargin == o.LeftMargin && TopMargin == o.TopMargin &&
           RightMargin == o.RightMargin && BottomMargin == o.BottomMargin &&
           MirrorMargins == o.MirrorMargins;
}

} // namespace report
