#include "app/Preview.h"

#include "report/MemoView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using app::TPreview;

// Blank A4 pages.
std::unique_ptr<report::TPreparedPages> MakePages(int count) {
    auto pages = std::make_unique<report::TPreparedPages>();
    pages->AppendBasePage(std::make_unique<report::TPreparedPage>(), {});
    for (int i = 1; i < count; ++i) {
        pages->AppendChangedPage({});
    }
    return pages;
}

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        preview.resize(900, 800);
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
    EXPECT_EQ(preview.PageRect(1).top(), preview.PageRect(0).bottom() + 1 + TPreview::Margin);

    ASSERT_EQ(Paint(), std::vector<int>{0});
    EXPECT_EQ(scales.back(), 1.0);
    const int left = (preview.viewport()->width() - 794) / 2;
    EXPECT_EQ(origins[0], QPointF(left, TPreview::Margin));

    const QImage shot = preview.viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 2), TPreview::Background);
    EXPECT_EQ(shot.pixelColor(left + 100, 300), QColor(Qt::white));
}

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
    EXPECT_EQ(preview.LastPaintedPages(), std::make_pair(7000, 7001));
}

TEST_F(PreviewTest, KeysMoveByPagesAndToBothEnds) {
    auto pages = MakePages(5);
    preview.ShowPages(pages.get());
    preview.setFocus();

    Key(Qt::Key_PageDown);
    EXPECT_EQ(preview.CurrentPage(), 1);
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
    const int margin = static_cast<int>(std::lround(10 * report::UnitsPerMm));
    EXPECT_EQ(shot.pixelColor(paper + QPoint(margin + 125, margin + 125)), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(paper + QPoint(margin + 90, margin + 125)), QColor(Qt::white));
}

} // namespace
