// Small page fixtures and a headless application for the export matrix
// tests: fonts, pictures and painting need a GUI application object.
#pragma once

#include "report/LineView.h"
#include "report/MemoView.h"

#include "support/GuiTestApp.h"

#include <memory>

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

} // namespace testsupport
