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

} // namespace report
