/*
 * Tests for app::TPreview, a scroll area that stacks prepared pages vertically, a Margin apart, on
 * a Background-coloured field. The fixture installs a page painter that only records the index,
 * scale and origin of each page it is asked to draw, so a forced paint reveals which pages were in
 * view and where they landed. The tests cover the page geometry, painting only the visible pages,
 * scrolling by keys and wheel, keeping the place when pages are replaced, fixed and fitted zoom,
 * the page and zoom indicators and the focus frame. The last test leaves the default painter in
 * place to check real report drawing.
 */
#include "app/Preview.h"

#include "report/MemoView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using app::TPreview;

// Blank A4 pages.
std::unique_ptr<report::TPreparedPages> MakePages(int count) {
    // The first page is appended whole and the rest with an empty argument, so `count` pages
    // result, and a count of 0 still yields one page because the base page is always added.
    auto pages = std::make_unique<report::TPreparedPages>();
    pages->AppendBasePage(std::make_unique<report::TPreparedPage>(), {});
    for (int i = 1; i < count; ++i) {
        pages->AppendChangedPage({});
    }
    return pages;
}

// Each test starts with a shown 900 × 800 preview; its viewport is smaller than that by whatever
// frame, bar and scroll bars the preview adds.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        preview.resize(900, 800);
        // Paint clears `painted` and `origins` but not `scales`, so the tests read the newest
        // scale with scales.back().
        preview.SetPagePainter([this](QPainter&, int index, const report::TPreparedPage&,
                                      double scale, QPointF origin) {
            painted.push_back(index);
            scales.push_back(scale);
            origins.push_back(origin);
        });
        preview.show();
    }

    // Paints the preview now and returns the pages it drew.
    std::vector<int> Paint() {
        painted.clear();
        origins.clear();
        // grab() renders the viewport at once, so the painter has run by the time this returns,
        // with no event loop turn needed.
        preview.viewport()->grab();
        return painted;
    }

    void Key(int key) { QTest::keyClick(&preview, static_cast<Qt::Key>(key)); }

    TPreview preview;
    std::vector<int> painted;
    std::vector<double> scales;
    std::vector<QPointF> origins;
};

TEST_F(PreviewTest, ShowsA4PagesAtFullSizeCentredOnGrey) {
    auto pages = MakePages(2);
    preview.ShowPages(pages.get());
    // A4 at 96 dpi: 210 x 297 mm.
    EXPECT_EQ(preview.PageRect(0).size(), QSize(794, 1123));
    // QRect::bottom() is top + height − 1, so the next page starts exactly Margin pixels below the
    // previous one.
    EXPECT_EQ(preview.PageRect(1).top(), preview.PageRect(0).bottom() + 1 + TPreview::Margin);

    ASSERT_EQ(Paint(), std::vector<int>{0});
    EXPECT_EQ(scales.back(), 1.0);
    // The page is centred across the viewport, not the widget: with a viewport 880 wide, for
    // example, left is (880 − 794) / 2 = 43.
    const int left = (preview.viewport()->width() - 794) / 2;
    EXPECT_EQ(origins[0], QPointF(left, TPreview::Margin));

    const QImage shot = preview.viewport()->grab().toImage();
    // Pixel (2, 2) lies in the margin above the first page; the point inside the page is white
    // although the recording painter draws nothing, so the paper is filled by the preview itself.
    EXPECT_EQ(shot.pixelColor(2, 2), TPreview::Background);
    EXPECT_EQ(shot.pixelColor(left + 100, 300), QColor(Qt::white));
}

// At zoom 1 a page is 1123 pixels tall, taller than the viewport, so at the top or at a page's top
// only that one page is painted.
TEST_F(PreviewTest, PaintsOnlyThePagesInViewOfTenThousand) {
    auto pages = MakePages(10000);
    preview.ShowPages(pages.get());
    EXPECT_EQ(Paint(), std::vector<int>{0});

    preview.ScrollToPage(5000);
    EXPECT_EQ(Paint(), std::vector<int>{5000});
    EXPECT_EQ(preview.CurrentPage(), 5000);

    // Half way down a page the view holds its lower part and the next page.
    preview.verticalScrollBar()->setValue(preview.PageRect(7000).top() + 700);
    EXPECT_EQ(Paint(), (std::vector<int>{7000, 7001}));
    // LastPaintedPages gives the first and last index painted by the latest paint.
    EXPECT_EQ(preview.LastPaintedPages(), std::make_pair(7000, 7001));
}

TEST_F(PreviewTest, KeysMoveByPagesAndToBothEnds) {
    auto pages = MakePages(5);
    preview.ShowPages(pages.get());
    preview.setFocus();

    Key(Qt::Key_PageDown);
    EXPECT_EQ(preview.CurrentPage(), 1);
    // Moving to a page scrolls so that its top sits Margin pixels below the viewport's top, which
    // is why the value is the page's top minus Margin.
    EXPECT_EQ(preview.verticalScrollBar()->value(), preview.PageRect(1).top() - TPreview::Margin);
    Key(Qt::Key_PageDown);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(preview.CurrentPage(), 3);

    // Page Up from inside a page goes back to its top first.
    preview.verticalScrollBar()->setValue(preview.PageRect(3).top() + 200);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(preview.verticalScrollBar()->value(), preview.PageRect(3).top() - TPreview::Margin);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(preview.verticalScrollBar()->value(), preview.PageRect(2).top() - TPreview::Margin);

    Key(Qt::Key_End);
    EXPECT_EQ(preview.verticalScrollBar()->value(), preview.verticalScrollBar()->maximum());
    // After End the last painted page is the last page, index 4.
    EXPECT_EQ(Paint().back(), 4);
    Key(Qt::Key_PageDown); // on the last page: stays at the end
    EXPECT_EQ(preview.verticalScrollBar()->value(), preview.verticalScrollBar()->maximum());
    Key(Qt::Key_Home);
    EXPECT_EQ(preview.verticalScrollBar()->value(), 0);
}

TEST_F(PreviewTest, WheelScrollsDown) {
    auto pages = MakePages(3);
    preview.ShowPages(pages.get());
    const QPoint at(100, 100);
    QWheelEvent wheel(at, preview.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(preview.viewport(), &wheel);
    EXPECT_GT(preview.verticalScrollBar()->value(), 0);
}

// ShowPages keeps the scroll value when the new set is as long, moves to its last page when it is
// shorter, and starts at the top after Clear, which leaves CurrentPage at −1.
TEST_F(PreviewTest, ReplacedPagesKeepThePlaceAsFarAsTheyReach) {
    auto ten = MakePages(10);
    preview.ShowPages(ten.get());
    preview.verticalScrollBar()->setValue(preview.PageRect(7).top() + 100);

    auto again = MakePages(10); // a new run with the same count: same place
    preview.ShowPages(again.get());
    EXPECT_EQ(preview.verticalScrollBar()->value(), preview.PageRect(7).top() + 100);

    auto three = MakePages(3); // fewer pages: the last of them
    preview.ShowPages(three.get());
    EXPECT_EQ(preview.CurrentPage(), 2);

    preview.Clear();
    EXPECT_EQ(preview.PageCount(), 0);
    EXPECT_EQ(preview.CurrentPage(), -1);
    EXPECT_TRUE(Paint().empty());

    auto one = MakePages(1); // after nothing: from the top
    preview.ShowPages(one.get());
    EXPECT_EQ(preview.verticalScrollBar()->value(), 0);
}

// Ctrl and the wheel turned by one notch at a point of the viewport.
void CtrlWheel(TPreview& preview, QPoint at, int notches) {
    // Each notch is an angle delta of 120; a positive delta zooms in, as the later test shows 1.0
    // becoming 1.1.
    QWheelEvent wheel(at, preview.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(preview.viewport(), &wheel);
}

TEST_F(PreviewTest, FitWidthAndWholePageFitTheViewAtTwoSizesAndFollowIt) {
    auto pages = MakePages(8);
    preview.ShowPages(pages.get());
    preview.ScrollToPage(3);
    // One size is wide and one tall, so the whole-page fit is limited by the height in one pass
    // and by the width in the other.
    for (const QSize size : {QSize(900, 800), QSize(500, 1300)}) {
        SCOPED_TRACE(size.width());
        preview.resize(size);
        // The resize has to be processed so the viewport has its new size before the fit is
        // computed.
        QApplication::processEvents();
        preview.FitPageWidth();
        EXPECT_EQ(preview.ZoomMode(), TPreview::TZoomMode::zmPageWidth);
        QSize view = preview.viewport()->size();
        // The page width equals the viewport width less a Margin on each side, to within a pixel
        // of rounding, leaving nothing to scroll sideways.
        EXPECT_NEAR(preview.PageRect(0).width(), view.width() - 2 * TPreview::Margin, 1);
        EXPECT_EQ(preview.horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(preview.CurrentPage(), 3);

        preview.FitWholePage();
        view = preview.viewport()->size();
        const QSize page = preview.PageRect(0).size();
        EXPECT_LE(page.width() + 2 * TPreview::Margin, view.width());
        EXPECT_LE(page.height() + 2 * TPreview::Margin, view.height());
        // One side fits exactly; the other leaves room.
        EXPECT_TRUE(page.width() + 2 * TPreview::Margin >= view.width() - 1 ||
                    page.height() + 2 * TPreview::Margin >= view.height() - 1);
        // Fitting keeps the page's A4 proportion of 210 to 297.
        EXPECT_NEAR(page.width() / double(page.height()), 210.0 / 297.0, 0.01);
        // The page in view is shown whole.
        ASSERT_EQ(Paint().front(), 3);
        EXPECT_GE(origins[0].y(), 0);
        EXPECT_LE(origins[0].y() + page.height(), view.height());
    }
    // A fitted zoom follows the view as it changes its size.
    preview.FitPageWidth();
    preview.resize(700, 800);
    QApplication::processEvents();
    // zmPageWidth is recomputed on resize while the current page stays 3.
    EXPECT_NEAR(preview.PageRect(0).width(), preview.viewport()->width() - 2 * TPreview::Margin, 1);
    EXPECT_EQ(preview.CurrentPage(), 3);
}

TEST_F(PreviewTest, PageIndicatorSaysWhichPageIsInViewOfHowMany) {
    EXPECT_EQ(preview.PageIndicator()->text(), "");
    auto pages = MakePages(8);
    preview.ShowPages(pages.get());
    EXPECT_EQ(preview.PageIndicator()->text(), "第 1 页 / 共 8 页");
    preview.ScrollToPage(2);
    EXPECT_EQ(preview.PageIndicator()->text(), "第 3 页 / 共 8 页");
    const QPoint at(100, 100);
    // Thirty notches of wheel scrolling move past the third page; the indicator must follow the
    // scroll and not only ScrollToPage.
    for (int i = 0; i < 30; ++i) {
        QWheelEvent wheel(at, preview.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(preview.viewport(), &wheel);
    }
    EXPECT_GT(preview.CurrentPage(), 2);
    EXPECT_EQ(preview.PageIndicator()->text(),
              QString("第 %1 页 / 共 8 页").arg(preview.CurrentPage() + 1));
    preview.setFocus();
    Key(Qt::Key_End);
    EXPECT_EQ(preview.PageIndicator()->text(), "第 8 页 / 共 8 页");
    preview.FitWholePage();
    // A zoom change does not change which page the indicator names.
    EXPECT_EQ(preview.PageIndicator()->text(), "第 8 页 / 共 8 页");
    preview.Clear();
    EXPECT_EQ(preview.PageIndicator()->text(), "");
    // It lies above the pages, not on them.
    EXPECT_LE(preview.Bar()->geometry().bottom(), preview.viewport()->geometry().top());
}

TEST_F(PreviewTest, ThePageInViewStaysInViewAcrossZoomSteps) {
    auto pages = MakePages(10000);
    preview.ShowPages(pages.get());
    preview.verticalScrollBar()->setValue(preview.PageRect(5000).top() + 300);
    const int start = preview.verticalScrollBar()->value();
    ASSERT_EQ(preview.CurrentPage(), 5000);
    std::vector<double> zooms;
    for (int step = 0; step < 6; ++step) {
        preview.ZoomIn();
        zooms.push_back(preview.Zoom());
        EXPECT_EQ(preview.CurrentPage(), 5000) << preview.Zoom();
        const std::vector<int> shown = Paint();
        EXPECT_NE(std::find(shown.begin(), shown.end(), 5000), shown.end());
        EXPECT_EQ(scales.back(), preview.Zoom());
    }
    // The zoom steps up from 1.0 through this fixed list.
    EXPECT_EQ(zooms, (std::vector<double>{1.1, 1.25, 1.5, 1.75, 2.0, 2.5}));
    // Fourteen steps from 2.5 are enough to reach MinZoom, where ZoomOut clamps.
    for (int step = 0; step < 14; ++step) {
        preview.ZoomOut();
        EXPECT_EQ(preview.CurrentPage(), 5000) << preview.Zoom();
    }
    EXPECT_EQ(preview.Zoom(), TPreview::MinZoom);
    preview.ZoomOut(); // no further
    EXPECT_EQ(preview.Zoom(), TPreview::MinZoom);
    // Back where it started, but for the rounding to whole pixels at the
    // smallest zoom, where a pixel is ten.
    preview.SetZoom(1.0);
    EXPECT_NEAR(preview.verticalScrollBar()->value(), start, 1 / TPreview::MinZoom + 2);
    // SetZoom clamps a value above MaxZoom to MaxZoom.
    preview.SetZoom(9);
    EXPECT_EQ(preview.Zoom(), TPreview::MaxZoom);
}

TEST_F(PreviewTest, CtrlWheelZoomsAboutTheMouseAndKeysAndButtonsZoomToo) {
    auto pages = MakePages(5);
    preview.ShowPages(pages.get());
    preview.verticalScrollBar()->setValue(preview.PageRect(2).top() + 100);
    const QPoint mouse(preview.viewport()->width() / 2, 300);
    const int y = preview.verticalScrollBar()->value() + mouse.y();
    // `down` is the fraction of page 2's height at the mouse, e.g. 0.25 when the mouse is a
    // quarter of the way down the page.
    const double down = double(y - preview.PageRect(2).top()) / preview.PageRect(2).height();

    CtrlWheel(preview, mouse, 1);
    EXPECT_EQ(preview.Zoom(), 1.1);
    // The point of the page under the mouse is still under it.
    EXPECT_NEAR(preview.verticalScrollBar()->value() + mouse.y(),
                preview.PageRect(2).top() + down * preview.PageRect(2).height(), 1.5);
    CtrlWheel(preview, mouse, -1);
    CtrlWheel(preview, mouse, -1);
    // One notch in and two out: 1.0 → 1.1 → 1.0 → 0.9.
    EXPECT_EQ(preview.Zoom(), 0.9);

    // Qt delivers shortcut keys only within the active window, so the preview is made active
    // before the Ctrl presses.
    QApplication::setActiveWindow(&preview);
    struct Press {
        Qt::Key key;
        double zoom;
    };
    // From 0.9: Ctrl+Plus and Ctrl+Equal each step in, Ctrl+Minus steps out twice, and Ctrl+0
    // returns to 1.0.
    for (const Press press :
         {Press{Qt::Key_Plus, 1.0}, Press{Qt::Key_Equal, 1.1}, Press{Qt::Key_Minus, 1.0},
          Press{Qt::Key_Minus, 0.9}, Press{Qt::Key_0, 1.0}}) {
        QTest::keyClick(&preview, press.key, Qt::ControlModifier);
        EXPECT_EQ(preview.Zoom(), press.zoom) << press.key;
    }

    preview.PageWidthButton()->click();
    EXPECT_EQ(preview.ZoomMode(), TPreview::TZoomMode::zmPageWidth);
    preview.ZoomInButton()->click(); // a step leaves the fitted mode
    EXPECT_EQ(preview.ZoomMode(), TPreview::TZoomMode::zmFixed);
    preview.WholePageButton()->click();
    EXPECT_EQ(preview.ZoomMode(), TPreview::TZoomMode::zmWholePage);
    preview.ActualSizeButton()->click();
    EXPECT_EQ(preview.Zoom(), 1.0);
    // The zoom indicator shows the zoom as a whole percentage.
    EXPECT_EQ(preview.ZoomIndicator()->text(), "100%");
    preview.ZoomOutButton()->click();
    EXPECT_EQ(preview.ZoomIndicator()->text(), "90%");
    // A new preparation keeps the zoom.
    auto again = MakePages(5);
    preview.ShowPages(again.get());
    EXPECT_EQ(preview.Zoom(), 0.9);
}

TEST_F(PreviewTest, AFrameShowsWhenThePreviewHasTheFocus) {
    auto pages = MakePages(1);
    preview.ShowPages(pages.get());
    QApplication::setActiveWindow(&preview);
    preview.setFocus();
    ASSERT_TRUE(preview.hasFocus());
    const QPoint edge(0, preview.viewport()->height() / 2);
    // The left edge at mid-height is part of the frame, drawn in the palette's Highlight colour
    // only while the preview has focus.
    EXPECT_EQ(preview.viewport()->grab().toImage().pixelColor(edge),
              preview.palette().color(QPalette::Highlight));
    preview.clearFocus();
    EXPECT_EQ(preview.viewport()->grab().toImage().pixelColor(edge), TPreview::Background);
}

// No page painter is set here, so the preview draws pages itself; the box spans report units 100
// to 150 from the printable area, and the pixel checks treat one unit as one screen pixel at zoom
// 1.
TEST(PreviewPainting, DrawsThePagesWithTheReportsPagePainter) {
    // One page with a solid black box 100 units in from the printable area.
    auto design = std::make_unique<report::TPreparedPage>();
    auto* box = design->Add<report::TMemoView>();
    box->Left = 100;
    box->Top = 100;
    box->Width = 50;
    box->Height = 50;
    box->FillColor = report::clBlack;
    auto pages = std::make_unique<report::TPreparedPages>();
    pages->AppendBasePage(std::move(design), {});

    TPreview preview;
    preview.resize(900, 600);
    preview.show();
    preview.ShowPages(pages.get());
    const QImage shot = preview.viewport()->grab().toImage();
    const QPoint paper((preview.viewport()->width() - 794) / 2, TPreview::Margin);
    // The printable area starts 10 mm in, rounded to whole units.
    const int margin = static_cast<int>(std::lround(10 * report::UnitsPerMm));
    EXPECT_EQ(shot.pixelColor(paper + QPoint(margin + 125, margin + 125)), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(paper + QPoint(margin + 90, margin + 125)), QColor(Qt::white));
}

} // namespace
