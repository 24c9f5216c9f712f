// The text of a named memo of a prepared page, as the worksheet tests read
// it; a page without that memo fails the test.
#pragma once

#include "report/MemoView.h"
#include "report/ReportPage.h"

#include <gtest/gtest.h>

namespace testsupport {

inline QString Text(const report::TReportPage& page, const QString& name) {
    const auto* memo = dynamic_cast<const report::TCustomMemoView*>(page.FindObject(name));
    EXPECT_NE(memo, nullptr) << name.toStdString();
    return memo ? memo->Memo.join(QLatin1Char('\n')) : QString();
}

} // namespace testsupport
