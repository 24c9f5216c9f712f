// The text of a named memo of a prepared page, as the worksheet tests read
// it (a page without that memo fails the test), and the lines of a booklet key.
#pragma once

#include "report/MemoView.h"
#include "report/ReportPage.h"
#include "report/TableObject.h"

#include <gtest/gtest.h>

namespace testsupport {

inline QString Text(const report::TReportPage& page, const QString& name) {
    const auto* memo = dynamic_cast<const report::TCustomMemoView*>(page.FindObject(name));
    EXPECT_NE(memo, nullptr) << name.toStdString();
    return memo ? memo->Memo.join(QLatin1Char('\n')) : QString();
}

// The lines of key `number` (from 1) of a class set's answer booklet page,
// row by row.
inline QStringList KeyLines(const report::TReportPage& page, int number) {
    QStringList texts;
    const auto* table = dynamic_cast<const report::TTableObject*>(
        page.FindObject(QStringLiteral("Key%1").arg(number)));
    for (int row = 0; table && row < table->RowCount(); ++row)
        for (int column = 0; column < table->ColumnCount(); ++column)
            if (const report::TTableCell* cell = table->Cell(column, row); !cell->Memo.isEmpty())
                texts << cell->Memo.join(QString());
    return texts;
}

} // namespace testsupport
