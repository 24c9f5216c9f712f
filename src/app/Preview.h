// The worksheet preview: prepared pages at 100 % one under the other on a
// grey background, scrolled with the wheel, the scroll bars and the keys
// Page Up/Down, Home and End. Only the pages in view are built and painted,
// so a worksheet of thousands of pages scrolls as lightly as a single page.
#pragma once

#include "report/PreparedPages.h"

#include <QAbstractScrollArea>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace app {

class TPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Draws prepared page `index` with its paper's top-left corner at
    // `origin`, `scale` device pixels to the page unit.
    using TPagePainter =
        std::function<void(QPainter& painter, int index, const report::TPreparedPage& page,
                           double scale, QPointF origin)>;

    explicit TPreview(QWidget* parent = nullptr);
    ~TPreview() override;

    // The report engine's page painter unless a test sets another.
    void SetPagePainter(TPagePainter painter) { FPagePainter = std::move(painter); }

    // Shows these pages; they stay owned by their report, which must call
    // ShowPages again (or Clear) before it changes or frees them. All pages
    // of one preparation share their paper. The view stays on the page it
    // showed, as far as the new pages reach.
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
    // First and last page painted by the latest paint (-1, -1: none).
    std::pair<int, int> LastPaintedPages() const { return FLastPainted; }

    static constexpr int Margin = 10; // around and between the pages
    static const QColor Background;

signals:
    void Painted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateScrollBars();
    // The page whose area (with the gap above it) holds content row y.
    int PageAt(int y) const;
    int PageTop(int index) const { return Margin + index * (FPageSize.height() + Margin); }
    // Page `index`, built from the prepared pages; the last few are kept, as
    // scrolling paints the same pages again and again.
    const report::TPreparedPage* BuiltPage(int index);

    const report::TPreparedPages* FPages = nullptr;
    TPagePainter FPagePainter;
    int FCount = 0;
    QSize FPageSize; // pixels at 100 %
    std::vector<std::pair<int, std::unique_ptr<report::TPreparedPage>>> FBuilt;
    std::pair<int, int> FLastPainted{-1, -1};
};

} // namespace app
