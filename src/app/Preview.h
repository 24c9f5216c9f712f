// The worksheet preview: prepared pages one under the other on a grey
// background, scrolled with the wheel, the scroll bars and the keys Page
// Up/Down, Home and End, and zoomed with Ctrl+wheel, Ctrl+plus/minus, Ctrl+0
// and the buttons of its bar (fit page width, whole page, 100 %); the bar
// also says which page is in view. Only the pages in view are built and
// painted, so a worksheet of thousands of pages scrolls and zooms as lightly
// as a single page.
#pragma once

#include "report/PreparedPages.h"

#include <QAbstractScrollArea>
#include <QSizeF>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QToolButton;

namespace app {

class TPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Draws prepared page `index` with its paper's top-left corner at
    // `origin`, `scale` device pixels to the page unit.
    using TPagePainter =
        std::function<void(QPainter& painter, int index, const report::TPreparedPage& page,
                           double scale, QPointF origin)>;

    // How the zoom is chosen: a fixed factor, or one that follows the size
    // of the view so that a page's width, or a whole page, fits.
    enum class TZoomMode { zmFixed, zmPageWidth, zmWholePage };

    explicit TPreview(QWidget* parent = nullptr);
    ~TPreview() override;

    // The report engine's page painter unless a test sets another.
    void SetPagePainter(TPagePainter painter) { FPagePainter = std::move(painter); }

    // Shows these pages; they stay owned by their report, which must call
    // ShowPages again (or Clear) before it changes or frees them. All pages
    // of one preparation share their paper. The view stays on the page it
    // showed, as far as the new pages reach, at the same zoom.
    void ShowPages(const report::TPreparedPages* pages);
    void Clear();

    int PageCount() const { return FCount; }
    const report::TPreparedPages* Pages() const { return FPages; }
    // The page under the middle of the view, counting from 0 (-1: none).
    int CurrentPage() const;
    // Scrolls so that the top of the page is at the top of the view.
    void ScrollToPage(int index);
    // The page's rectangle in the coordinates of the scrolled content.
    QRect PageRect(int index) const;
    // The page under a point of the viewport and the point on its paper in
    // page units; none between and beside the pages.
    std::optional<std::pair<int, QPointF>> PaperPointAt(QPoint viewportPoint) const;
    // The point of the viewport where a point of a page's paper shows.
    QPoint ViewportPointOf(int page, QPointF paperPoint) const;
    // First and last page painted by the latest paint (-1, -1: none).
    std::pair<int, int> LastPaintedPages() const { return FLastPainted; }

    // Zoom: 1 shows a page at its size in pixels at 96 dpi.
    double Zoom() const { return FZoom; }
    TZoomMode ZoomMode() const { return FZoomMode; }
    // A fixed zoom, kept between MinZoom and MaxZoom. The content under
    // `anchor` (a point of the viewport; the middle of the view when none
    // is given) stays where it is, so the page in view stays in view.
    void SetZoom(double zoom, std::optional<QPoint> anchor = std::nullopt);
    // The next step of ZoomSteps above or below the present zoom.
    void ZoomIn(std::optional<QPoint> anchor = std::nullopt);
    void ZoomOut(std::optional<QPoint> anchor = std::nullopt);
    // The page width fits the view, also after the view changes its size.
    void FitPageWidth();
    // A whole page fits the view; the page in view is scrolled into place.
    void FitWholePage();

    // The bar above the pages and what it shows.
    QWidget* Bar() const { return FBar; }
    QLabel* PageIndicator() const { return FPageLabel; } // "第 3 页 / 共 8 页"
    QLabel* ZoomIndicator() const { return FZoomLabel; } // "100%"
    QToolButton* ZoomOutButton() const { return FZoomOutButton; }
    QToolButton* ZoomInButton() const { return FZoomInButton; }
    QToolButton* PageWidthButton() const { return FPageWidthButton; }
    QToolButton* WholePageButton() const { return FWholePageButton; }
    QToolButton* ActualSizeButton() const { return FActualSizeButton; }

    static constexpr int Margin = 10; // around and between the pages
    static constexpr double MinZoom = 0.1;
    static constexpr double MaxZoom = 4.0;
    static const std::vector<double> ZoomSteps;
    static const QColor Background;

signals:
    void Painted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void CreateBar();
    void UpdateScrollBars();
    void UpdateIndicators();
    // Sets the zoom and keeps the content under `anchor` in place.
    void ApplyZoom(double zoom, QPoint anchor);
    // The zoom that the present mode asks of the view's size.
    double FittedZoom() const;
    // The page whose area (with the gap above it) holds content row y.
    int PageAt(int y) const;
    int PageTop(int index) const { return Margin + index * (FPageSize.height() + Margin); }
    // The left edge of the pages in the viewport.
    int PagesLeft() const;
    // Page `index`, built from the prepared pages; the last few are kept, as
    // scrolling paints the same pages again and again.
    const report::TPreparedPage* BuiltPage(int index);

    const report::TPreparedPages* FPages = nullptr;
    TPagePainter FPagePainter;
    int FCount = 0;
    QSizeF FPaperSize; // pixels at 100 %
    QSize FPageSize;   // pixels at the present zoom
    double FZoom = 1.0;
    TZoomMode FZoomMode = TZoomMode::zmFixed;
    std::vector<std::pair<int, std::unique_ptr<report::TPreparedPage>>> FBuilt;
    std::pair<int, int> FLastPainted{-1, -1};

    QWidget* FBar = nullptr;
    QLabel* FPageLabel = nullptr;
    QLabel* FZoomLabel = nullptr;
    QToolButton* FZoomOutButton = nullptr;
    QToolButton* FZoomInButton = nullptr;
    QToolButton* FPageWidthButton = nullptr;
    QToolButton* FWholePageButton = nullptr;
    QToolButton* FActualSizeButton = nullptr;
};

} // namespace app
