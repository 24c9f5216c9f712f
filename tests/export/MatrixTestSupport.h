// Small page fixtures and a headless application for the export matrix
// tests: fonts, pictures and painting need a GUI application object.
#pragma once

#include "report/LineView.h"
#include "report/MemoView.h"

#include "../GuiTestApp.h"

#include <memory>

namespace matrixtest {

using testsupport::EnsureGuiApplication;

inline std::unique_ptr<report::TMemoView> Memo(double left, double top, double width, double height,
                                               const QString& text = {}) {
    auto memo = std::make_unique<report::TMemoView>();
    memo->Left = left;
    memo->Top = top;
    memo->Width = width;
    memo->Height = height;
    if (!text.isEmpty())
        memo->SetText(text);
    return memo;
}

inline std::unique_ptr<report::TLineView> Line(double left, double top, double width,
                                               double height) {
    auto line = std::make_unique<report::TLineView>();
    line->Left = left;
    line->Top = top;
    line->Width = width;
    line->Height = height;
    return line;
}

} // namespace matrixtest
