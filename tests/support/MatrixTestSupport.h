// Small page fixtures, a headless application and the grid read back for
// the export matrix tests: fonts, pictures and painting need a GUI
// application object.
#pragma once

#include "export/ExportMatrix.h"
#include "report/LineView.h"
#include "report/MemoView.h"

#include "support/GuiTestApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace testsupport {

// A page object of class T with its rectangle set.
template <class T> std::unique_ptr<T> View(double left, double top, double width, double height) {
    auto view = std::make_unique<T>();
    view->Left = left;
    view->Top = top;
    view->Width = width;
    view->Height = height;
    return view;
}

inline std::unique_ptr<report::TMemoView> Memo(double left, double top, double width, double height,
                                               const QString& text = {}) {
    auto memo = View<report::TMemoView>(left, top, width, height);
    if (!text.isEmpty())
        memo->SetText(text);
    return memo;
}

inline std::unique_ptr<report::TLineView> Line(double left, double top, double width,
                                               double height) {
    return View<report::TLineView>(left, top, width, height);
}

// The export matrix tests: every one needs the GUI application.
class ExportMatrixTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }
};

struct Bounds {
    double Left, Top, Width, Height;
};

inline void ExpectBounds(const docx::TIEMObject& o, Bounds b) {
    EXPECT_DOUBLE_EQ(o.Left, b.Left);
    EXPECT_DOUBLE_EQ(o.Top, b.Top);
    EXPECT_DOUBLE_EQ(o.Width, b.Width);
    EXPECT_DOUBLE_EQ(o.Height, b.Height);
}

// The grid's column and row edges.
inline std::vector<double> XEdges(const docx::TIEMatrix& m) {
    std::vector<double> edges;
    for (int i = 0; i < m.Width(); ++i)
        edges.push_back(m.GetXPosById(i));
    return edges;
}

inline std::vector<double> YEdges(const docx::TIEMatrix& m) {
    std::vector<double> edges;
    for (int i = 0; i < m.Height(); ++i)
        edges.push_back(m.GetYPosById(i));
    return edges;
}

// The grid as rows of entry indices, without the closing row and column.
inline std::vector<std::vector<int>> Cells(const docx::TIEMatrix& m) {
    std::vector<std::vector<int>> rows;
    for (int y = 0; y + 1 < m.Height(); ++y) {
        rows.emplace_back();
        for (int x = 0; x + 1 < m.Width(); ++x)
            rows.back().push_back(m.GetCell(x, y));
    }
    return rows;
}

} // namespace testsupport
