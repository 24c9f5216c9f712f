#include "app/Preview.h"

#include "report/PagePainter.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace app {

const QColor TPreview::Background = QColor(128, 128, 128);

namespace {

constexpr std::size_t KeptPages = 4;

} // namespace

TPreview::TPreview(QWidget* parent)
    : QAbstractScrollArea(parent),
      FPagePainter([](QPainter& painter, int, const report::TPreparedPage& page, double scale,
                      QPointF origin) {
          report::PaintPage(painter, page, scale, scale, origin, report::vsPreview);
      }) {
    setFocusPolicy(Qt::WheelFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

TPreview::~TPreview() = default;

void TPreview::ShowPages(const report::TPreparedPages* pages) {
    // Remember where the view stood: the page at its top and how far into it.
    const int scrollY = verticalScrollBar()->value();
    const int oldPage = FCount > 0 ? PageAt(scrollY) : -1;
    const int intoPage = oldPage < 0 ? 0 : scrollY - PageTop(oldPage);

    FPages = pages;
    FBuilt.clear();
    FCount = pages ? pages->Count() : 0;
    FPageSize = {};
    if (FCount > 0) {
        const auto first = pages->Page(0);
        const QSizeF paper = report::PaperSize(*first);
        FPageSize = QSize(static_cast<int>(std::lround(paper.width())),
                          static_cast<int>(std::lround(paper.height())));
    }
    UpdateScrollBars();
    if (oldPage >= 0 && FCount > 0) {
        const int page = std::min(oldPage, FCount - 1);
        verticalScrollBar()->setValue(PageTop(page) + std::min(intoPage, FPageSize.height()));
    } else {
        verticalScrollBar()->setValue(0);
    }
    viewport()->update();
}

void TPreview::Clear() {
    ShowPages(nullptr);
}

int TPreview::PageAt(int y) const {
    return std::clamp(y / (FPageSize.height() + Margin), 0, std::max(0, FCount - 1));
}

int TPreview::CurrentPage() const {
    if (FCount == 0) {
        return -1;
    }
    return PageAt(verticalScrollBar()->value() + viewport()->height() / 2);
}

void TPreview::ScrollToPage(int index) {
    if (FCount == 0) {
        return;
    }
    verticalScrollBar()->setValue(PageTop(std::clamp(index, 0, FCount - 1)) - Margin);
}

QRect TPreview::PageRect(int index) const {
    if (index < 0 || index >= FCount) {
        return {};
    }
    return {QPoint(Margin, PageTop(index)), FPageSize};
}

void TPreview::UpdateScrollBars() {
    const QSize view = viewport()->size();
    const int contentWidth = FCount > 0 ? FPageSize.width() + 2 * Margin : 0;
    const int contentHeight = FCount > 0 ? PageTop(FCount) : 0;
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
}

const report::TPreparedPage* TPreview::BuiltPage(int index) {
    for (const auto& [built, page] : FBuilt) {
        if (built == index) {
            return page.get();
        }
    }
    if (FBuilt.size() == KeptPages) {
        FBuilt.erase(FBuilt.begin());
    }
    FBuilt.emplace_back(index, FPages->Page(index));
    return FBuilt.back().second.get();
}

void TPreview::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Background);
    FLastPainted = {-1, -1};
    if (!FPages || FCount == 0) {
        emit Painted();
        return;
    }
    const int scrollY = verticalScrollBar()->value();
    const int viewBottom = scrollY + viewport()->height();
    // Centred while the view is wider than a page, else scrolled sideways.
    const int left = FPageSize.width() + 2 * Margin <= viewport()->width()
                         ? (viewport()->width() - FPageSize.width()) / 2
                         : Margin - horizontalScrollBar()->value();
    for (int i = PageAt(scrollY); i < FCount && PageTop(i) < viewBottom; ++i) {
        const QRect rect(QPoint(left, PageTop(i) - scrollY), FPageSize);
        if (FLastPainted.first < 0) {
            FLastPainted.first = i;
        }
        FLastPainted.second = i;
        painter.fillRect(rect.translated(3, 3), QColor(64, 64, 64)); // shadow
        painter.fillRect(rect, Qt::white);
        if (const report::TPreparedPage* page = BuiltPage(i)) {
            painter.save();
            painter.setClipRect(rect);
            FPagePainter(painter, i, *page, 1.0, rect.topLeft());
            painter.restore();
        }
        painter.setPen(Qt::black);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    emit Painted();
}

void TPreview::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TPreview::keyPressEvent(QKeyEvent* event) {
    if (FCount == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    const int page = PageAt(bar->value());
    switch (event->key()) {
    case Qt::Key_PageDown:
        if (page + 1 < FCount) {
            ScrollToPage(page + 1);
        } else {
            bar->setValue(bar->maximum());
        }
        break;
    case Qt::Key_PageUp:
        // Back to the top of the page in view, or to the page before it.
        ScrollToPage(bar->value() > PageTop(page) - Margin ? page : page - 1);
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
