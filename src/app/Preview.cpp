/*
 * Draws prepared pages stacked top to bottom at a zoom factor, with a bar of zoom buttons and a
 * page indicator in the viewport's top margin. The layout comes from FPageSize, the paper size
 * times the zoom, together with PageTop and Margin. The scroll bar ranges are worked out again
 * after each change of size or zoom, and painting covers only the pages between the scroll value
 * and the bottom of the viewport. The zoom is either fixed or fitted to the page width or the
 * whole page; the fitted modes refit on every viewport resize. Pages built for painting are
 * cached, four at most, and the oldest built is dropped first.
 */
#include "app/Preview.h"

#include "report/PagePainter.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace app {

const QColor TPreview::Background = QColor(128, 128, 128);
// ZoomIn and ZoomOut step through these factors in order; past either end they go to MaxZoom or
// MinZoom.
const std::vector<double> TPreview::ZoomSteps = {0.1, 0.25, 0.33, 0.5,  0.67, 0.75, 0.9, 1.0,
                                                 1.1, 1.25, 1.5,  1.75, 2.0,  2.5,  3.0, 4.0};

namespace {

// The most pages BuiltPage keeps at once.
constexpr std::size_t KeptPages = 4;
constexpr int BarHeight = 26;
constexpr int FocusFrame = 2; // width of the frame that shows the focus
// Zoom factors closer than this count as equal when stepping.
constexpr double SameZoom = 0.005;

} // namespace

// The default painter draws each page with the same scale on both axes in the preview style.
TPreview::TPreview(QWidget* parent)
    : QAbstractScrollArea(parent),
      FPagePainter([](QPainter& painter, int, const report::TPreparedPage& page, double scale,
                      QPointF origin) {
          report::PaintPage(painter, page, scale, scale, origin, report::vsPreview);
      }) {
    setFocusPolicy(Qt::WheelFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    // Always there, so that fitting the page width does not make the bar
    // come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    // The top margin of BarHeight leaves room for FBar, which viewportEvent places there on each
    // resize.
    setViewportMargins(0, BarHeight, 0, 0);
    CreateBar();

    // Zoom keys anywhere in the window.
    struct TShortcut {
        QList<QKeySequence> Keys;
        std::function<void()> Run;
    };
    const TShortcut shortcuts[] = {
        {{QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
         [this] { ZoomIn(); }},
        {{QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { ZoomOut(); }},
        {{QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { SetZoom(1.0); }},
    };
    for (const TShortcut& shortcut : shortcuts) {
        auto* action = new QAction(this);
        action->setShortcuts(shortcut.Keys);
        // Window context lets the keys work wherever the focus is in the window; Ctrl+= is
        // accepted beside Ctrl++.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, shortcut.Run);
        addAction(action);
    }
    UpdateIndicators();
}

TPreview::~TPreview() = default;

void TPreview::CreateBar() {
    FBar = new QWidget(this);
    FBar->setObjectName(QStringLiteral("previewBar"));
    FBar->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(FBar);
    layout->setContentsMargins(4, 1, 8, 1);
    layout->setSpacing(2);
    // Makes one flat tool button on the bar, runs slot on a click with this as the context, and
    // adds the button to the layout in call order.
    auto button = [this, layout](const QString& text, const QString& tip, auto slot) {
        auto* tool = new QToolButton(FBar);
        tool->setText(text);
        tool->setToolTip(tip);
        tool->setAutoRaise(true);
        tool->setFocusPolicy(Qt::TabFocus);
        connect(tool, &QToolButton::clicked, this, slot);
        layout->addWidget(tool);
        return tool;
    };
    FZoomOutButton =
        button(QStringLiteral("缩小"), QStringLiteral("缩小（Ctrl+减号，或 Ctrl+滚轮）"),
               [this] { ZoomOut(); });
    FZoomInButton = button(QStringLiteral("放大"),
                           QStringLiteral("放大（Ctrl+加号，或 Ctrl+滚轮）"), [this] { ZoomIn(); });
    FZoomLabel = new QLabel(FBar);
    // Sized for "400%", the top zoom step, so the bar does not shift as the percentage changes.
    FZoomLabel->setMinimumWidth(
        FZoomLabel->fontMetrics().horizontalAdvance(QStringLiteral("400%")) + 8);
    FZoomLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(FZoomLabel);
    FPageWidthButton = button(QStringLiteral("适合宽度"), QStringLiteral("页面宽度与窗口相同"),
                              [this] { FitPageWidth(); });
    FWholePageButton = button(QStringLiteral("整页"), QStringLiteral("在窗口中显示整页"),
                              [this] { FitWholePage(); });
    FActualSizeButton = button(QStringLiteral("实际大小"), QStringLiteral("按 100% 显示（Ctrl+0）"),
                               [this] { SetZoom(1.0); });
    layout->addStretch(1);
    FPageLabel = new QLabel(FBar);
    FPageLabel->setObjectName(QStringLiteral("pageIndicator"));
    layout->addWidget(FPageLabel);
}

void TPreview::ShowPages(const report::TPreparedPages* pages) {
    // Remember where the view stood: the page at its top and how far into
    // it, as a share of the page so that it survives a change of paper.
    const int scrollY = verticalScrollBar()->value();
    // Read against the old FPageSize before anything changes; with no pages, oldPage is -1 and the
    // view goes to the top.
    const int oldPage = FCount > 0 ? PageAt(scrollY) : -1;
    const double intoPage =
        oldPage < 0 ? 0.0 : double(scrollY - PageTop(oldPage)) / FPageSize.height();

    FPages = pages;
    // The cached pages belong to the old set, so they are dropped.
    FBuilt.clear();
    FCount = pages ? pages->Count() : 0;
    FPaperSize = {};
    if (FCount > 0) {
        const auto first = pages->Page(0);
        // Only the first page's paper size is read, and every page is laid out at that size.
        FPaperSize = report::PaperSize(*first);
    }
    // In fixed mode FittedZoom returns FZoom, so the zoom is kept across sets.
    FZoom = FittedZoom();
    // At least 1 pixel each way, which also keeps the divisions by FPageSize from dividing by
    // zero.
    FPageSize = QSize(std::max(1, static_cast<int>(std::lround(FPaperSize.width() * FZoom))),
                      std::max(1, static_cast<int>(std::lround(FPaperSize.height() * FZoom))));
    UpdateScrollBars();
    if (oldPage >= 0 && FCount > 0) {
        // For example, standing 30% into page 5 when the new set has 3 pages goes to 30% into page
        // 3; the share is capped at 1 so the view never passes the page's end.
        const int page = std::min(oldPage, FCount - 1);
        verticalScrollBar()->setValue(
            PageTop(page) +
            static_cast<int>(std::lround(std::min(intoPage, 1.0) * FPageSize.height())));
    } else {
        verticalScrollBar()->setValue(0);
    }
    UpdateIndicators();
    viewport()->update();
}

void TPreview::Clear() {
    ShowPages(nullptr);
}

int TPreview::PageAt(int y) const {
    // Pages repeat every FPageSize.height() + Margin; with a page 500 high and a margin of 10, y =
    // 1030 gives 1030 / 510 = 2, the third page, and the clamp keeps any y within 0 to FCount - 1.
    return std::clamp(y / (FPageSize.height() + Margin), 0, std::max(0, FCount - 1));
}

int TPreview::CurrentPage() const {
    if (FCount == 0) {
        return -1;
    }
    // The page crossing the middle of the viewport counts as the current page.
    return PageAt(verticalScrollBar()->value() + viewport()->height() / 2);
}

void TPreview::ScrollToPage(int index) {
    if (FCount == 0) {
        return;
    }
    // Minus Margin, so the gap above the page stays in view.
    verticalScrollBar()->setValue(PageTop(std::clamp(index, 0, FCount - 1)) - Margin);
}

QRect TPreview::PageRect(int index) const {
    if (index < 0 || index >= FCount) {
        return {};
    }
    return {QPoint(Margin, PageTop(index)), FPageSize};
}

std::optional<std::pair<int, QPointF>> TPreview::PaperPointAt(QPoint viewportPoint) const {
    if (FCount == 0) {
        return std::nullopt;
    }
    const int y = verticalScrollBar()->value() + viewportPoint.y();
    const int page = PageAt(y);
    const QPointF onPage(viewportPoint.x() - PagesLeft(), y - PageTop(page));
    if (onPage.x() < 0 || onPage.y() < 0 || onPage.x() >= FPageSize.width() ||
        onPage.y() >= FPageSize.height()) {
        return std::nullopt;
    }
    // Dividing by FZoom turns viewport pixels back into paper units.
    return std::make_pair(page, onPage / FZoom);
}

QPoint TPreview::ViewportPointOf(int page, QPointF paperPoint) const {
    return QPoint(PagesLeft(), PageTop(page) - verticalScrollBar()->value()) +
           (paperPoint * FZoom).toPoint();
}

int TPreview::PagesLeft() const {
    // Centred while the view is wider than a page, else scrolled sideways.
    return FPageSize.width() + 2 * Margin <= viewport()->width()
               ? (viewport()->width() - FPageSize.width()) / 2
               : Margin - horizontalScrollBar()->value();
}

void TPreview::UpdateScrollBars() {
    const QSize view = viewport()->size();
    const int contentWidth = FCount > 0 ? FPageSize.width() + 2 * Margin : 0;
    // PageTop(FCount) is the top a page after the last would have, so it gives the full content
    // height.
    const int contentHeight = FCount > 0 ? PageTop(FCount) : 0;
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
}

void TPreview::UpdateIndicators() {
    FPageLabel->setText(
        FCount > 0 ? QStringLiteral("第 %1 页 / 共 %2 页").arg(CurrentPage() + 1).arg(FCount)
                   : QString());
    FZoomLabel->setText(QStringLiteral("%1%").arg(std::lround(FZoom * 100)));
}

double TPreview::FittedZoom() const {
    // In fixed mode, or with no paper size yet, the zoom is left as it is.
    if (FZoomMode == TZoomMode::zmFixed || FPaperSize.isEmpty()) {
        return FZoom;
    }
    const QSize view = viewport()->size();
    const double byWidth = (view.width() - 2 * Margin) / FPaperSize.width();
    const double zoom = FZoomMode == TZoomMode::zmPageWidth
                            ? byWidth
                            : std::min(byWidth, (view.height() - 2 * Margin) / FPaperSize.height());
    // The whole-page mode takes the smaller of the two fits, so both width and height fit, and
    // either mode is clamped to the zoom range.
    return std::clamp(zoom, MinZoom, MaxZoom);
}

// Keeps the content under anchor in place: its page, its share down that page and its share across
// are taken before the zoom and restored after, and each scroll value is reduced by the anchor's
// viewport offset.
void TPreview::ApplyZoom(double zoom, QPoint anchor) {
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    if (FCount == 0) {
        FZoom = zoom;
        UpdateIndicators();
        return;
    }
    // The content under the anchor: a page and a share of its height, and
    // a share of the page width.
    const int y = verticalScrollBar()->value() + anchor.y();
    const int page = PageAt(y);
    const double down = double(y - PageTop(page)) / FPageSize.height();
    const double across = double(anchor.x() - PagesLeft()) / FPageSize.width();

    FZoom = zoom;
    FPageSize = QSize(std::max(1, static_cast<int>(std::lround(FPaperSize.width() * zoom))),
                      std::max(1, static_cast<int>(std::lround(FPaperSize.height() * zoom))));
    UpdateScrollBars();
    verticalScrollBar()->setValue(
        PageTop(page) + static_cast<int>(std::lround(down * FPageSize.height())) - anchor.y());
    // The horizontal value is set only when the content is wider than the view; otherwise
    // PagesLeft centres the page.
    if (horizontalScrollBar()->maximum() > 0) {
        horizontalScrollBar()->setValue(
            Margin + static_cast<int>(std::lround(across * FPageSize.width())) - anchor.x());
    }
    UpdateIndicators();
    viewport()->update();
}

void TPreview::SetZoom(double zoom, std::optional<QPoint> anchor) {
    FZoomMode = TZoomMode::zmFixed;
    ApplyZoom(zoom, anchor.value_or(viewport()->rect().center()));
}

void TPreview::ZoomIn(std::optional<QPoint> anchor) {
    // The SameZoom tolerance skips a step that FZoom already equals: from a fitted 0.333, ZoomIn
    // finds 0.5, not 0.33, and ZoomOut finds 0.25.
    const auto next = std::find_if(ZoomSteps.begin(), ZoomSteps.end(),
                                   [this](double step) { return step > FZoom + SameZoom; });
    SetZoom(next == ZoomSteps.end() ? MaxZoom : *next, anchor);
}

void TPreview::ZoomOut(std::optional<QPoint> anchor) {
    const auto next = std::find_if(ZoomSteps.rbegin(), ZoomSteps.rend(),
                                   [this](double step) { return step < FZoom - SameZoom; });
    SetZoom(next == ZoomSteps.rend() ? MinZoom : *next, anchor);
}

void TPreview::FitPageWidth() {
    FZoomMode = TZoomMode::zmPageWidth;
    ApplyZoom(FittedZoom(), viewport()->rect().center());
}

// The page is taken before ApplyZoom moves the scroll value, then scrolled back to its top.
void TPreview::FitWholePage() {
    const int page = CurrentPage();
    FZoomMode = TZoomMode::zmWholePage;
    ApplyZoom(FittedZoom(), viewport()->rect().center());
    ScrollToPage(page);
}

// A linear search of the cache; a hit does not move an entry, so eviction goes by build order, not
// by use. A pointer it returns is valid only until its entry is evicted.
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
    // Records the first and last pages painted; both stay -1 when none are painted.
    FLastPainted = {-1, -1};
    if (FPages && FCount > 0) {
        const int scrollY = verticalScrollBar()->value();
        const int viewBottom = scrollY + viewport()->height();
        const int left = PagesLeft();
        // Starts at the page under the top of the view and stops at the first page whose top is at
        // or past the view's bottom.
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
                // The clip keeps the page painter inside the page's rectangle.
                painter.setClipRect(rect);
                FPagePainter(painter, i, *page, FZoom, rect.topLeft());
                painter.restore();
            }
            painter.setPen(Qt::black);
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
    }
    if (hasFocus()) {
        // The keyboard works here: a frame in the highlight colour says so.
        QPen frame(palette().color(QPalette::Highlight), FocusFrame);
        frame.setJoinStyle(Qt::MiterJoin);
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        // Inset by half the pen width, so the whole frame lies inside the viewport.
        painter.drawRect(QRectF(viewport()->rect())
                             .adjusted(FocusFrame / 2.0, FocusFrame / 2.0, -FocusFrame / 2.0,
                                       -FocusFrame / 2.0));
    }
    emit Painted();
}

void TPreview::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The scroll bar ranges depend on the viewport size, so they are worked out again.
    UpdateScrollBars();
}

bool TPreview::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize) {
        const QRect view = viewport()->geometry();
        // Keeps the bar in the top margin, above the viewport and as wide as it.
        FBar->setGeometry(view.left(), view.top() - BarHeight, view.width(), BarHeight);
        // Fitted modes refit to the new size; a fixed zoom only needs new ranges and a fresh page
        // indicator.
        if (FZoomMode != TZoomMode::zmFixed) {
            ApplyZoom(FittedZoom(), viewport()->rect().center());
        } else {
            UpdateScrollBars();
            UpdateIndicators();
        }
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TPreview::keyPressEvent(QKeyEvent* event) {
    if (FCount == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    // The page under the top of the view, which both page keys step from.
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

void TPreview::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // One step a notch, about the point under the mouse (wheel events come
    // through the viewport, in its coordinates).
    const int delta = event->angleDelta().y();
    const QPoint at = event->position().toPoint();
    // Wheel positions lie in viewport coordinates; a point outside the viewport falls back to its
    // centre.
    const QPoint anchor = viewport()->rect().contains(at) ? at : viewport()->rect().center();
    if (delta > 0) {
        ZoomIn(anchor);
    } else if (delta < 0) {
        ZoomOut(anchor);
    }
    event->accept();
}

void TPreview::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // Repaints so that paintEvent draws the focus frame, or drops it on focus out.
    viewport()->update();
}

void TPreview::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TPreview::scrollContentsBy(int, int) {
    // The offsets are ignored: paintEvent and PagesLeft read the scroll values themselves, so a
    // full repaint and a fresh page indicator are all a scroll needs.
    UpdateIndicators();
    viewport()->update();
}

} // namespace app
