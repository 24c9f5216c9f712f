/*
 * Renders report pages to images and checks them by counting dark pixels in rectangles given in
 * page units through the Canvas helper. The tests cover frames and text alignment, wrapping and
 * clipping, lines, shapes and fills, table cells with merged and hidden parts, text height across
 * resolutions, font sizes, and which objects a target leaves out. Most tests build a TReportPage,
 * add objects through AddMemo or Add, render at 96 dpi with RenderPage, and compare dark counts
 * with the objects' places. Thresholds sit a little below the ideal counts so that anti-aliasing
 * does not make the tests fragile.
 */
#include "report/PagePainter.h"

#include "report/Fonts.h"
#include "report/LineView.h"
#include "report/MemoView.h"
#include "report/ShapeView.h"
#include "report/TableObject.h"
#include "support/GuiApplication.h"
#include "support/PageCanvas.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <gtest/gtest.h>

using namespace report;

namespace {

using testsupport::Canvas;

// Gives every memo a 14-point font, which CharacterHeight turns into 19 units (see the font test),
// so the offsets the tests expect for text follow from that height.
TMemoView* AddMemo(TView& parent, const QString& text, double left, double top, double width,
                   double height) {
    auto* memo = parent.Add<TMemoView>();
    memo->SetText(text);
    memo->Left = left;
    memo->Top = top;
    memo->Width = width;
    memo->Height = height;
    memo->Font.Size = 14;
    return memo;
}

TEST(PagePainter, DrawsFramesAndPlacesTextByAlignment) {
    TReportPage page;
    auto* right = AddMemo(page, QStringLiteral("HHHH"), 100, 100, 300, 60);
    right->Frame.Typ = ftAll;
    right->HAlign = THAlign::haRight;
    right->VAlign = TVAlign::vaCenter;
    auto* bottom = AddMemo(page, QStringLiteral("HHHH"), 100, 200, 300, 80);
    bottom->HAlign = THAlign::haCenter;
    bottom->VAlign = TVAlign::vaBottom;
    const Canvas canvas(RenderPage(page, 96), 1);

    // The frame: dark along each side, light just inside it.
    EXPECT_GT(canvas.DarkIn(150, 99.5, 200, 1.5), 190);
    // Each horizontal side is 200 units long. Requiring more than 190 dark pixels allows for
    // anti-aliased ends.
    EXPECT_GT(canvas.DarkIn(150, 159.5, 200, 1.5), 190);
    EXPECT_GT(canvas.DarkIn(99.5, 110, 1.5, 40), 38);
    EXPECT_GT(canvas.DarkIn(399.5, 110, 1.5, 40), 38);
    // Right-aligned, vertically centred text: in the right part, in the middle rows.
    EXPECT_GT(canvas.DarkIn(330, 115, 68, 30), 100);
    // The left 200 columns and the inner rows stay blank: the text of "HHHH" fits in the right 100
    // units, and the frame draws nothing inside itself.
    EXPECT_EQ(canvas.DarkIn(103, 103, 200, 54), 0);
    // Centred in a 60-unit box, a 19-unit line starts about (60 − 19) / 2 ≈ 20.5 units down, at
    // 120.5 to 139.5. So the top and bottom 10-row bands stay empty.
    EXPECT_EQ(canvas.DarkIn(300, 102, 98, 10), 0);
    EXPECT_EQ(canvas.DarkIn(300, 148, 98, 10), 0);
    // Centred, bottom-aligned text: in the middle, in the lowest rows.
    EXPECT_GT(canvas.DarkIn(200, 250, 100, 30), 100);
    // Bottom-aligned in 80 units, the 19-unit line lies in roughly the last 20 rows. So rows 200
    // to 245 stay blank.
    EXPECT_EQ(canvas.DarkIn(100, 200, 300, 45), 0);
    EXPECT_EQ(canvas.DarkIn(100, 200, 90, 80), 0);
    EXPECT_EQ(canvas.DarkIn(310, 200, 90, 80), 0);
}

TEST(PagePainter, WrapsTextAndClipsItToTheObject) {
    TReportPage page;
    auto* wrapped = AddMemo(page, QStringLiteral("HHHH HHHH HHHH"), 100, 100, 80, 100);
    auto* clipped = AddMemo(page, QStringLiteral("HHHHHHHHHHHHHHHH"), 100, 300, 80, 30);
    clipped->WordWrap = false;
    auto* overflowing = AddMemo(page, QStringLiteral("HHHHHHHHHHHHHHHH"), 100, 400, 80, 30);
    overflowing->WordWrap = false;
    overflowing->Clipped = false;
    // Too low for its line, and too narrow for a centred word: clipped on
    // every side it reaches past.
    AddMemo(page, QStringLiteral("HHHH"), 100, 500, 200, 10);
    AddMemo(page, QStringLiteral("HHHHHHHHHHHHHHHH"), 100, 600, 80, 30)->HAlign = THAlign::haCenter;
    const Canvas canvas(RenderPage(page, 96), 1);

    // Three lines of one word each, 19 + 2 units apart.
    EXPECT_EQ(wrapped->WrapText(true), QStringList({"HHHH", "HHHH", "HHHH"}));
    // Each band is 22 units tall and steps 23 units. Every band must hold part of its word.
    for (int line = 0; line < 3; ++line)
        EXPECT_GT(canvas.DarkIn(100, 100 + line * 23, 80, 22), 50) << line;
    // Below the third line, which ends near 163, nothing is drawn down to the memo's bottom at
    // 200.
    EXPECT_EQ(canvas.DarkIn(100, 172, 80, 28), 0);
    EXPECT_EQ(canvas.DarkIn(180, 100, 100, 100), 0);
    // Clipped at the right edge, or running on past it.
    EXPECT_GT(canvas.DarkIn(100, 300, 80, 30), 100);
    // Sixteen capitals are far wider than 80 units. With Clipped left at true, nothing appears
    // past the right edge at 180.
    EXPECT_EQ(canvas.DarkIn(181, 300, 200, 30), 0);
    EXPECT_GT(canvas.DarkIn(181, 400, 200, 30), 100);
    // A 10-unit memo is lower than its 19-unit line, yet some of the line still shows inside it,
    // while nothing leaks below it.
    EXPECT_GT(canvas.DarkIn(100, 500, 200, 10), 20);
    EXPECT_EQ(canvas.DarkIn(100, 511, 200, 30), 0);
    EXPECT_GT(canvas.DarkIn(100, 600, 80, 30), 100);
    // Centred overflowing text would stick out on both sides. Both the left and the right strips
    // must stay blank.
    EXPECT_EQ(canvas.DarkIn(40, 600, 59, 30), 0);
    EXPECT_EQ(canvas.DarkIn(181, 600, 60, 30), 0);
}

TEST(PagePainter, DrawsLinesShapesAndFilledBackgrounds) {
    TReportPage page;
    auto* across = page.Add<TLineView>();
    across->Left = 100;
    across->Top = 100;
    across->Width = 200;
    auto* diagonal = page.Add<TLineView>(); // down to the left, like a figure's left leg
    diagonal->Left = 400;
    diagonal->Top = 100;
    // A negative width makes the line run from (400, 100) to (350, 200).
    diagonal->Width = -50;
    diagonal->Height = 100;
    auto* ellipse = page.Add<TShapeView>();
    ellipse->Shape = TShapeKind::skEllipse;
    ellipse->Left = 100;
    ellipse->Top = 300;
    ellipse->Width = 100;
    ellipse->Height = 100;
    ellipse->FillColor = clBlack;
    auto* filled = AddMemo(page, QString(), 300, 300, 50, 50);
    filled->FillColor = MakeColor(0, 0, 0x40);
    const Canvas canvas(RenderPage(page, 96), 1);

    // Height is left unset, so the line runs horizontally along y = 100. The check covers rows 99
    // to 102.
    EXPECT_GT(canvas.DarkIn(100, 99, 200, 3), 190);
    // The diagonal's midpoint is (375, 150), and this 4 × 4 square is centred there.
    EXPECT_GT(canvas.DarkIn(373, 148, 4, 4), 0); // the middle of the diagonal
    // Between y 100 and 140 the diagonal lies at x 400 to 380, so the strip from 355 to 370 lies
    // left of it.
    EXPECT_EQ(canvas.DarkIn(355, 100, 15, 40), 0);
    EXPECT_EQ(canvas.DarkIn(401, 100, 40, 100), 0);
    // The ellipse is centred at (150, 350) and filled black, so the 20 × 20 square at its centre
    // is almost all dark.
    EXPECT_GT(canvas.DarkIn(140, 340, 20, 20), 390);
    EXPECT_EQ(canvas.DarkIn(100, 300, 8, 8), 0); // outside the ellipse's curve
    // Every one of the 1600 pixels inside the filled memo counts as dark, so the dark threshold
    // covers this fill colour.
    EXPECT_EQ(canvas.DarkIn(305, 305, 40, 40), 40 * 40);
}

TEST(PagePainter, DrawsTableCellsTheirNestedObjectsAndSkipsMergedAndInvisibleOnes) {
    TReportPage page;
    auto* table = page.Add<TTableObject>();
    table->Left = 100;
    table->Top = 100;
    // Three columns of 100 units in one row of 60, so the cells start at x 100, 200 and 300.
    table->SetSize(3, 1, 100, 60);
    for (int column = 0; column < 3; ++column) {
        TTableCell& cell = *table->Cell(column, 0);
        cell.Frame.Typ = ftAll;
        cell.SetText(QStringLiteral("HHH"));
    }
    table->Cell(0, 0)->ColSpan = 2; // covers the second cell
    table->Cell(2, 0)->Frame.SetColor(clNone);
    auto* box = AddMemo(*table->Cell(2, 0), QString(), 40, 30, 20, 20);
    box->Frame.Typ = ftAll;
    auto* hidden = AddMemo(*table->Cell(2, 0), QStringLiteral("HHH"), 0, 30, 40, 30);
    hidden->Visible = false;
    table->UpdateBounds();
    const Canvas canvas(RenderPage(page, 96), 1);

    // The merged cell is 200 wide: no line where the covered cell began.
    EXPECT_GT(canvas.DarkIn(150, 99.5, 100, 1.5), 95);
    // A border at x = 200 would separate the first two cells. The merge removes it.
    EXPECT_EQ(canvas.DarkIn(199, 125, 3, 30), 0);
    EXPECT_GT(canvas.DarkIn(100, 100, 100, 30), 50); // the merged cell's text
    EXPECT_EQ(canvas.DarkIn(203, 100, 90, 25), 0);   // none from the covered cell
    // A cell framed without colour shows its text and nested box, no lines.
    EXPECT_GT(canvas.DarkIn(300, 100, 100, 30), 50);
    // The third cell's bottom edge at y 160 stays blank, because its frame has no colour.
    EXPECT_EQ(canvas.DarkIn(330, 159, 60, 2), 0);
    // The nested box sits at (40, 30) inside the cell at (300, 100), which places its top edge at
    // y 130.
    EXPECT_GT(canvas.DarkIn(340, 129.5, 20, 1.5), 15);
    // The hidden memo would cover x 300 to 340 from y 130. The strip stops at 338 so that it keeps
    // clear of the box's left edge at 340.
    EXPECT_EQ(canvas.DarkIn(300, 135, 38, 25), 0); // the invisible memo
}

TEST(PagePainter, KeepsTheLayoutAtEveryResolution) {
    TReportPage page;
    auto* memo = AddMemo(page, QStringLiteral("H"), 100, 100, 100, 40);
    memo->Frame.Typ = ftTop;
    // About 13.1 units is the height of a capital at the 19-unit size of a 14-point font.
    const double capHeight = 0.688 * 19; // capital H of Liberation Sans
    for (const double dpi : {96.0, 200.0, 300.0}) {
        const double scale = dpi / 96;
        const Canvas canvas(RenderPage(page, dpi), scale);
        // The measurement starts at y 101 to skip the top frame line. The tolerance shrinks with
        // scale: 1.5 units at 96 dpi, and about 0.68 at 300 dpi, where the scale is 3.125.
        EXPECT_NEAR(canvas.DarkHeight(100, 101, 100, 39), capHeight, 1.2 / scale + 0.3) << dpi;
        // The 100-unit line covers more pixels as the resolution rises, so the threshold grows
        // with scale.
        EXPECT_GT(canvas.DarkIn(100, 99.5, 100, 1), 90 * scale) << dpi;
    }
    // At the resolution of the PDF writer: a small window onto the page.
    const double scale = 1200.0 / 96;
    // The window starts 5 units left of and above the memo at (100, 100), past the 10 mm margin.
    // At scale 12.5, the window of 120 × 50 units becomes 1500 × 625 pixels.
    const QPointF origin(10 * UnitsPerMm + 95, 10 * UnitsPerMm + 95);
    QImage window(qRound(120 * scale), qRound(50 * scale), QImage::Format_RGB32);
    window.fill(Qt::white);
    QPainter painter(&window);
    // Shifting by −origin × scale moves the chosen point of the page to the window's pixel (0, 0).
    PaintPage(painter, page, scale, scale, -origin * scale, vsExport);
    painter.end();
    const Canvas canvas(window, scale, origin);
    EXPECT_NEAR(canvas.DarkHeight(100, 101, 100, 39), capHeight, 0.4);
}

TEST(PagePainter, FontsResolveToInstalledFacesAtWholeUnitHeights) {
    TFont font;
    font.Name = QStringLiteral("Arial");
    for (const auto& [points, units] : {std::pair{14.0, 19.0}, {18.0, 24.0}, {10.0, 13.0}}) {
        font.Size = points;
        // Point sizes convert to whole units: 14 × 96 / 72 ≈ 18.67 becomes 19, 18 gives exactly
        // 24, and 10 ≈ 13.33 becomes 13.
        EXPECT_EQ(CharacterHeight(font), units);
        EXPECT_EQ(ToQFont(font, 1).pixelSize(), units);
        EXPECT_EQ(ToQFont(font, 2).pixelSize(), 2 * units);
    }
    EXPECT_EQ(QFontInfo(ToQFont(font, 1)).family(), QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK SC")));
    // Chinese text draws real glyphs: two different characters differ.
    TReportPage page;
    AddMemo(page, QString::fromUtf8("数"), 0, 0, 40, 30);
    AddMemo(page, QString::fromUtf8("学"), 0, 40, 40, 30);
    const QImage image = RenderPage(page, 96);
    const double margin = 10 * UnitsPerMm;
    // Objects are placed from the 10 mm margin, so the two memos' pixels are cut from the image
    // directly at that offset.
    const QImage first = image.copy(QRect(qRound(margin), qRound(margin), 40, 30));
    const QImage second = image.copy(QRect(qRound(margin), qRound(margin + 40), 40, 30));
    // Tofu boxes would look alike for both characters. Different images show that real glyphs were
    // found.
    EXPECT_NE(first, second);
    EXPECT_GT(Canvas(image, 1).DarkIn(0, 0, 40, 30), 40);
}

TEST(PagePainter, LeavesOutObjectsNotShownForTheTarget) {
    TReportPage page;
    auto* screenOnly = AddMemo(page, QString(), 100, 100, 50, 50);
    screenOnly->FillColor = clBlack;
    screenOnly->Visibility = vsPreview;
    auto* notPrinted = AddMemo(page, QString(), 200, 100, 50, 50);
    notPrinted->FillColor = clBlack;
    notPrinted->Printable = false;
    const auto dark = [&](TVisibilityType target) {
        QImage image(900, 1200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Paints at scale 1 with no offset onto a fresh white image for each target, so that the
        // three results do not mix.
        PaintPage(painter, page, 1, 1, {}, target);
        painter.end();
        const Canvas canvas(image, 1);
        return std::pair{canvas.DarkIn(110, 110, 30, 30) > 0, canvas.DarkIn(210, 110, 30, 30) > 0};
    };
    // Preview shows both objects. Print drops both, the one marked for preview and the unprintable
    // one. Export drops only the preview-only object.
    EXPECT_EQ(dark(vsPreview), std::pair(true, true));
    EXPECT_EQ(dark(vsPrint), std::pair(false, false));
    EXPECT_EQ(dark(vsExport), std::pair(false, true));
}

} // namespace
