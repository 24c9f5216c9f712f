#include "app/Preview.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace app {

const QColor TPreview::Background = QColor(128, 128, 128);

namespace {

QSize PagePixels(const report::TPreparedPage& page) {
    return {static_cast<int>(std::lround(page.PaperWidth * report::UnitsPerMm)),
            static_cast<int>(std::lround(page.PaperHeight * report::UnitsPerMm))};
}

} // namespace

TPreview::TPreview(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::WheelFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void TPreview::ShowPages(const report::TPreparedPages* pages) {
    // Remember where the view stood: the page at its top and how far into it.
    const int scrollY = verticalScrollBar()->value();
    const int oldPage = FTops.empty() ? -1 : PageAt(scrollY);
    const int intoPage = oldPage < 0 ? 0 : scrollY - FTops[oldPage];

    FPages = pages;
    FTops.clear();
    FSizes.clear();
    FContentWidth = FContentHeight = 0;
    if (pages) {
        FTops.reserve(pages->size());
        FSizes.reserve(pages->size());
        int y = Margin;
        int widest = 0;
        for (const auto& page : *pages) {
            const QSize size = PagePixels(*page);
            FTops.push_back(y);
            FSizes.push_back(size);
            y += size.height() + Margin;
            widest = std::max(widest, size.width());
        }
        FContentWidth = widest + 2 * Margin;
        FContentHeight = y;
    }
    UpdateScrollBars();
    if (oldPage >= 0 && !FTops.empty()) {
        const int page = std::min(oldPage, PageCount() - 1);
        verticalScrollBar()->setValue(FTops[page] + std::min(intoPage, FSizes[page].height()));
    } else {
        verticalScrollBar()->setValue(0);
    }
    viewport()->update();
}

void TPreview::Clear() {
    ShowPages(nullptr);
}

int TPreview::PageAt(int y) const {
    // Each page owns the gap above it: the page holds y when it is the last
    // one whose gap starts at or above y.
    auto it = std::upper_bound(FTops.begin(), FTops.end(), y + Margin);
    return std::max(0, static_cast<int>(it - FTops.begin()) - 1);
}

int TPreview::CurrentPage() const {
    if (FTops.empty()) {
        return -1;
    }
    return PageAt(verticalScrollBar()->value() + viewport()->height() / 2);
}

void TPreview::ScrollToPage(int index) {
    if (FTops.empty()) {
        return;
    }
    index = std::clamp(index, 0, PageCount() - 1);
    verticalScrollBar()->setValue(FTops[index] - Margin);
}

int TPreview::PageLeft(int index) const {
    const int width = FSizes[index].width();
    const int view = viewport()->width();
    if (FContentWidth <= view) {
        return (view - width) / 2; // centred, nothing to scroll sideways
    }
    return (FContentWidth - width) / 2 - horizontalScrollBar()->value();
}

QRect TPreview::PageRect(int index) const {
    if (index < 0 || index >= PageCount()) {
        return {};
    }
    return {QPoint((FContentWidth - FSizes[index].width()) / 2, FTops[index]), FSizes[index]};
}

void TPreview::UpdateScrollBars() {
    const QSize view = viewport()->size();
    verticalScrollBar()->setRange(0, std::max(0, FContentHeight - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setRange(0, std::max(0, FContentWidth - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
}

void TPreview::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Background);
    FLastPainted = {-1, -1};
    if (!FPages || FTops.empty()) {
        emit Painted();
        return;
    }
    const int scrollY = verticalScrollBar()->value();
    const int viewBottom = scrollY + viewport()->height();
    for (int i = PageAt(scrollY); i < PageCount() && FTops[i] < viewBottom; ++i) {
        const QRect rect(QPoint(PageLeft(i), FTops[i] - scrollY), FSizes[i]);
        if (FLastPainted.first < 0) {
            FLastPainted.first = i;
        }
        FLastPainted.second = i;
        painter.fillRect(rect.translated(3, 3), QColor(64, 64, 64)); // shadow
        painter.fillRect(rect, Qt::white);
        painter.setPen(Qt::black);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        if (FPagePainter) {
            painter.save();
            painter.setClipRect(rect);
            FPagePainter(painter, *(*FPages)[i], 1.0, rect.topLeft());
            painter.restore();
        }
    }
    emit Painted();
}

void TPreview::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TPreview::keyPressEvent(QKeyEvent* event) {
    if (FTops.empty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    const int page = PageAt(bar->value());
    switch (event->key()) {
    case Qt::Key_PageDown:
        if (page + 1 < PageCount()) {
            ScrollToPage(page + 1);
        } else {
            bar->setValue(bar->maximum());
        }
        break;
    case Qt::Key_PageUp:
        // Back to the top of the page in view, or to the page before it.
        ScrollToPage(bar->value() > FTops[page] - Margin ? page : page - 1);
        break;
    case Qt::Key_Home:
        bar->setValue(bar->minimum());
        break;
    case Qt::Key_End:
        bar->setValue(bar->maximum());
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TPreview::scrollContentsBy(int, int) {
    viewport()->update();
}

} // namespace app
