// The worksheet preview: prepared pages at 100 % one under the other on a
// grey background, scrolled with the wheel, the scroll bars and the keys
// Page Up/Down, Home and End. Only the pages in view are painted, so a
// worksheet of thousands of pages scrolls as lightly as a single page.
#pragma once

#include "report/ReportPage.h"

#include <QAbstractScrollArea>
#include <functional>
#include <utility>
#include <vector>

namespace app {

class TPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Draws one prepared page with its paper's top-left corner at `origin`,
    // `scale` device pixels to the page unit.
    using TPagePainter = std::function<void(QPainter& painter, const report::TPreparedPage& page,
                                            double scale, QPointF origin)>;

    explicit TPreview(QWidget* parent = nullptr);

    void SetPagePainter(TPagePainter painter) { FPagePainter = std::move(painter); }

    // Shows these pages; they stay owned by their report and must live until
    // the next ShowPages or Clear. The view stays on the page it showed, as
    // far as the new pages reach.
    void ShowPages(const report::TPreparedPages* pages);
    void Clear();

    int PageCount() const { return static_cast<int>(FTops.size()); }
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
    // The page whose area (with the gap below it) holds content row y.
    int PageAt(int y) const;
    int PageLeft(int index) const;

    const report::TPreparedPages* FPages = nullptr;
    TPagePainter FPagePainter;
    std::vector<int> FTops; // content y of each page
    std::vector<QSize> FSizes;
    int FContentWidth = 0;
    int FContentHeight = 0;
    std::pair<int, int> FLastPainted{-1, -1};
};

} // namespace app
