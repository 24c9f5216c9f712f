// Placing page objects in the export matrix: kinds, places, styles, links,
// shadows, shapes, bands and extents.
#include "export/ExportMatrix.h"

#include "report/AnchorResolver.h"
#include "report/OtherViews.h"
#include "report/ShapeView.h"
#include "support/MatrixTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace report;
using namespace docx;
using testsupport::Bounds;
using testsupport::Cells;
using testsupport::ExpectBounds;
using testsupport::ExportMatrixTest;
using testsupport::Line;
using testsupport::Memo;
using testsupport::XEdges;
using testsupport::YEdges;

// Each case builds one view, adds it to a fresh matrix and checks where it lands, whether it stays
// text or becomes a picture, and which border its style keeps.
TEST_F(ExportMatrixTest, PlacesOneObjectWithItsRectangleKindAndBorders) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TView>()> make;
        Bounds expected;
        bool isText;
        TFrameTypes frame;
    };
    // Worked values: Line(50, 5, -30, 0) starts at 50 and runs back 30, so it is placed from 20
    // with width 30 and height 1; the diagonal starting at 81.6 and running back 18.9 starts at
    // 62.7. A negative left or top is raised to 0 without shrinking the size.
    const Case cases[] = {
        {"negative left is clamped",
         [] { return Memo(-5, 10, 20, 30, "x"); },
         {0, 10, 20, 30},
         true,
         0},
        {"negative top is clamped",
         [] { return Memo(5, -7, 20, 30, "x"); },
         {5, 0, 20, 30},
         true,
         0},
        {"vertical line", [] { return Line(10, 20, 0, 100); }, {10, 20, 1, 100}, true, ftLeft},
        {"horizontal line of negative width",
         [] { return Line(50, 5, -30, 0); },
         {20, 5, 30, 1},
         true,
         ftTop},
        {"vertical line of negative height",
         [] { return Line(10, 50, 0, -20); },
         {10, 30, 1, 20},
         true,
         ftLeft},
        {"line of zero length", [] { return Line(7, 8, 0, 0); }, {7, 8, 1, 1}, true, ftLeft},
        {"diagonal line becomes a picture",
         [] { return Line(81.6, 31.6, -18.9, 37.8); },
         {81.6 - 18.9, 31.6, 18.9, 37.8},
         false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIEMatrix m;
        m.EMFPictures = true;
        auto view = c.make();
        m.AddObject(*view);
        ASSERT_EQ(m.GetObjectsCount(), 1);
        TIEMObject& o = *m.GetObjectById(0);
        // Straight lines become text cells 1 unit thick that carry their own side as the border:
        // ftLeft for vertical and zero-length lines, ftTop for horizontal ones.
        ExpectBounds(o, c.expected);
        EXPECT_EQ(o.IsText, c.isText);
        ASSERT_NE(o.Style, nullptr);
        EXPECT_EQ(o.Style->FrameTyp, c.frame);
        // MaxWidth and MaxHeight follow the right and bottom edges of everything added, here just
        // the one object.
        EXPECT_EQ(m.MaxWidth(), o.Left + o.Width);
        EXPECT_EQ(m.MaxHeight(), o.Top + o.Height);
        // After Prepare a single object yields exactly its two edges on each axis, and the cell at
        // the origin holds object 0.
        m.Prepare();
        EXPECT_EQ(XEdges(m), (std::vector<double>{o.Left, o.Left + o.Width}));
        EXPECT_EQ(YEdges(m), (std::vector<double>{o.Top, o.Top + o.Height}));
        EXPECT_EQ(m.GetCell(0, 0), 0);
    }
}

TEST_F(ExportMatrixTest, ObjectsOfALaterPageStartBelowTheEarlierOnes) {
    TIEMatrix m;
    auto first = Memo(0, 0, 50, 100, "page 1");
    m.AddObject(*first);
    // The first page's memo reaches a height of 100, which becomes the page break; objects added
    // after AddPage are shifted down by it, so the clamped top -7 lands at 100 and the top 10 at
    // 110.
    m.AddPage(TPrinterOrientation::poPortrait, 210, 297, 10, 11, 12, 13, true, 1);
    auto above = Memo(5, -7, 20, 30, "clamped");
    auto inside = Memo(5, 10, 20, 30, "moved");
    m.AddObject(*above);
    m.AddObject(*inside);
    EXPECT_DOUBLE_EQ(m.GetObjectById(1)->Top, 100);
    EXPECT_DOUBLE_EQ(m.GetObjectById(2)->Top, 110);

    ASSERT_EQ(m.GetPagesCount(), 1);
    // Each AddPage call adds one entry, and its break is where the objects added before it ended.
    EXPECT_DOUBLE_EQ(m.GetPageBreak(0), 100);
    // The second page (index 1) of a book with mirrored margins swaps them.
    EXPECT_TRUE(m.GetPageMirrorMargin(0));
    // The margins were passed as 10, 11, 12, 13; on this mirrored page left and right come back as
    // 12 and 10, while top and bottom stay 11 and 13.
    EXPECT_DOUBLE_EQ(m.GetPageLMargin(0), 12);
    EXPECT_DOUBLE_EQ(m.GetPageRMargin(0), 10);
    EXPECT_DOUBLE_EQ(m.GetPageTMargin(0), 11);
    EXPECT_DOUBLE_EQ(m.GetPageBMargin(0), 13);
    m.AddPage(TPrinterOrientation::poLandscape, 297, 210, 10, 11, 12, 13, true, 2);
    // The same margins on the page numbered 2 are not swapped, and its mirror flag reads false.
    EXPECT_FALSE(m.GetPageMirrorMargin(1));
    EXPECT_DOUBLE_EQ(m.GetPageLMargin(1), 10);
    EXPECT_EQ(m.GetPageOrientation(1), TPrinterOrientation::poLandscape);
    EXPECT_DOUBLE_EQ(m.GetPageWidth(1), 297);
    EXPECT_DOUBLE_EQ(m.GetPageHeight(1), 210);
    // Outside the page list every page query answers 0.
    for (int page : {-1, 2}) {
        // The indexes -1 and 2 lie just past either end of the two entries; there the page pointer
        // is null and the orientation is portrait.
        EXPECT_EQ(m.GetIEPages(page), nullptr);
        EXPECT_EQ(m.GetPageBreak(page), 0);
        EXPECT_EQ(m.GetPageWidth(page), 0);
        EXPECT_EQ(m.GetPageLMargin(page), 0);
        EXPECT_FALSE(m.GetPageMirrorMargin(page));
        EXPECT_EQ(m.GetPageOrientation(page), TPrinterOrientation::poPortrait);
    }
}

TEST_F(ExportMatrixTest, RectanglesAndGradientsAreReplacedByLinesOrOneFilledCell) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TView>()> make;
        std::vector<Bounds> expected;
        std::vector<TFrameTypes> frames;
        TColor fill;
    };
    auto shape = [](TColor fill) {
        auto s = testsupport::View<TShapeView>(10, 20, 100, 50);
        s->FillColor = fill;
        s->Frame.Typ = ftLeft; // the replacements choose their own sides
        return s;
    };
    const std::vector<Bounds> edges = {
        {10, 20, 100, 1}, {10, 20, 1, 50}, {10, 70, 100, 1}, {110, 20, 1, 50}};
    const std::vector<TFrameTypes> edgeFrames = {ftTop, ftLeft, ftTop, ftLeft};
    const Case cases[] = {
        {"rectangle without fill", [&] { return shape(clNone); }, edges, edgeFrames, clNone},
        {"rectangle with fill",
         [&] { return shape(clWhite); },
         {{10, 20, 100, 50}},
         {ftAll},
         clWhite},
        {"gradient without fill", [] { return testsupport::View<TGradientView>(10, 20, 100, 50); },
         edges, edgeFrames, clNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIEMatrix m;
        auto view = c.make();
        m.AddObject(*view);
        ASSERT_EQ(m.GetObjectsCount(), static_cast<int>(c.expected.size()));
        for (int i = 0; i < m.GetObjectsCount(); ++i) {
            const TIEMObject& o = *m.GetObjectById(i);
            ExpectBounds(o, c.expected[static_cast<std::size_t>(i)]);
            EXPECT_TRUE(o.IsText);
            EXPECT_TRUE(o.Memo.isEmpty());
            EXPECT_EQ(o.Style->FrameTyp, c.frames[static_cast<std::size_t>(i)]);
            EXPECT_EQ(o.Style->Color, c.fill);
            // The replacements carry no text and are named after their form, so a single
            // replacement is the filled "Rect" and four replacements are "Line" objects.
            EXPECT_EQ(o.Name, c.expected.size() == 1 ? "Rect" : "Line");
        }
    }
    // The rectangle itself adds no style: four lines need two, the filled
    // cell one.
    TIEMatrix m;
    auto empty = shape(clNone);
    m.AddObject(*empty);
    // The four lines share two styles, matching their two frame kinds ftTop and ftLeft, and
    // MakeStyleFor returns -1 for the rectangle view without adding a style.
    EXPECT_EQ(m.GetStylesCount(), 2);
    EXPECT_EQ(m.MakeStyleFor(*empty), -1);
    EXPECT_EQ(m.GetStylesCount(), 2);
}

// The shadow width is taken off the memo's size and given to two strips in the shadow colour,
// placed in the space that frees.
TEST_F(ExportMatrixTest, DropShadowBecomesTwoStripsBesideTheShrunkMemo) {
    TIEMatrix m;
    auto memo = Memo(10, 20, 100, 50, "shadowed");
    memo->Frame.DropShadow = true;
    memo->Frame.ShadowWidth = 4;
    memo->Frame.ShadowColor = MakeColor(0, 0, 255);
    m.AddObject(*memo);

    ASSERT_EQ(m.GetObjectsCount(), 3);
    // Worked: 100 by 50 less 4 gives 96 by 46; the right strip starts at 10 + 96 = 106 and 4 below
    // the top, the bottom strip at 20 + 46 = 66 and 4 in from the left.
    ExpectBounds(*m.GetObjectById(0), {10, 20, 96, 46});
    EXPECT_EQ(m.GetObjectById(0)->Memo, QStringList{"shadowed"});
    ExpectBounds(*m.GetObjectById(1), {106, 24, 4, 46});
    ExpectBounds(*m.GetObjectById(2), {14, 66, 96, 4});
    for (int i : {1, 2}) {
        const TIEMObject& strip = *m.GetObjectById(i);
        EXPECT_EQ(strip.Name, "Shadow");
        EXPECT_EQ(strip.Style->Color, MakeColor(0, 0, 255));
        EXPECT_EQ(strip.Style->FrameTyp, 0u);
        EXPECT_EQ(strip.Style->Font.Size, 1);
    }
    // The memo is left as it was found.
    EXPECT_EQ(memo->Width, 100);
    EXPECT_EQ(memo->Height, 50);
    EXPECT_TRUE(memo->Frame.DropShadow);
}

// A URL starting with "#" names an anchor: with a report set, the matrix asks it for the page and
// writes "@" and that number, 0 when the anchor is unknown; without a report the anchor text
// stays. An empty URL falls back to a hyperlink of the URL kind, and other kinds give an empty
// link.
TEST_F(ExportMatrixTest, LinksTakeTheHyperlinkAndResolveAnchorsThroughTheReport) {
    struct Anchors : TAnchorResolver {
        int GetAnchorPage(const QString& anchor) const override {
            // Only the anchor "results" resolves, to page 3; every other name gives 0.
            return anchor == "results" ? 3 : 0;
        }
    } report;
    struct Case {
        const char* name;
        QString url;
        THyperlink link;
        bool withReport;
        QString expected;
    };
    const Case cases[] = {
        {"anchor with report", "#results", {}, true, "@3"},
        {"anchor without report", "#results", {}, false, "#results"},
        {"unknown anchor", "#nowhere", {}, true, "@0"},
        {"URL from the hyperlink",
         "",
         {THyperlinkKind::hkURL, "https://example.org"},
         true,
         "https://example.org"},
        {"own URL before the hyperlink",
         "https://a.org",
         {THyperlinkKind::hkURL, "https://b.org"},
         false,
         "https://a.org"},
        {"other hyperlink kinds give none", "", {THyperlinkKind::hkAnchor, "results"}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIEMatrix m;
        if (c.withReport)
            m.Report = &report;
        auto memo = Memo(0, 0, 10, 10, "link");
        memo->URL = c.url;
        memo->Hyperlink = c.link;
        m.AddObject(*memo);
        EXPECT_EQ(m.GetObjectById(0)->URL, c.expected);
    }
}

// An object named _pagebackground is kept when Background is on; otherwise it is kept only when
// neither the matrix nor the object is printable.
TEST_F(ExportMatrixTest, PageBackgroundIsPlacedOnlyWhenAskedFor) {
    struct Case {
        bool background, printable, objectPrintable;
        int placed;
    };
    // The fields of each case are Background, the matrix's Printable, the object's Printable, and
    // how many objects end up placed.
    const Case cases[] = {
        {false, true, true, 0},  {false, true, false, 0},  {true, true, true, 1},
        {false, false, true, 0}, {false, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.background << c.printable << c.objectPrintable);
        TIEMatrix m;
        m.Background = c.background;
        m.Printable = c.printable;
        auto memo = Memo(0, 0, 10, 10, "bg");
        memo->Name = QStringLiteral("_pagebackground");
        memo->Printable = c.objectPrintable;
        m.AddObject(*memo);
        EXPECT_EQ(m.GetObjectsCount(), c.placed);
    }
}

// A rotated memo becomes a picture only with RotatedAsImage, a hatched brush makes one unless
// BrushAsBitmap is turned off (bsClear counts as no hatch), and a rich view becomes one unless
// RichText is on; PlainRich then picks plain lines, one per paragraph, over the kept markup.
TEST_F(ExportMatrixTest, MemoKindsFollowTheRotationBrushAndRichTextOptions) {
    struct Case {
        const char* name;
        std::function<void(TIEMatrix&)> configure;
        std::function<std::unique_ptr<TView>()> make;
        bool isText, isRichText;
        QStringList memo;
    };
    auto rotated = [] {
        auto m = Memo(0, 0, 40, 40, "turned");
        m->Rotation = 90;
        return m;
    };
    auto hatched = [](TBrushStyle brush) {
        return [brush] {
            auto m = Memo(0, 0, 40, 40, "hatched");
            m->FillColor = clWhite;
            m->BrushStyle = brush;
            return m;
        };
    };
    auto rich = [] {
        auto r = std::make_unique<TRichView>();
        r->Width = 40;
        r->Height = 40;
        r->RichText = QStringLiteral("<p><b>Hello</b></p><p>World</p>");
        return r;
    };
    const QStringList none;
    const Case cases[] = {
        {"rotated memo as picture", [](TIEMatrix& m) { m.RotatedAsImage = true; }, rotated, false,
         false, none},
        {"rotated memo as text", [](TIEMatrix&) {}, rotated, true, false, {"turned"}},
        {"hatched memo as picture", [](TIEMatrix&) {}, hatched(TBrushStyle::bsCross), false, false,
         none},
        {"hatched memo as text",
         [](TIEMatrix& m) { m.BrushAsBitmap = false; },
         hatched(TBrushStyle::bsCross),
         true,
         false,
         {"hatched"}},
        {"clear brush is no hatch",
         [](TIEMatrix&) {},
         hatched(TBrushStyle::bsClear),
         true,
         false,
         {"hatched"}},
        {"rich text as plain memo",
         [](TIEMatrix& m) {
             m.RichText = true;
             m.PlainRich = true;
         },
         rich,
         true,
         false,
         {"Hello", "World"}},
        {"rich text kept",
         [](TIEMatrix& m) {
             m.RichText = true;
             m.PlainRich = false;
         },
         rich,
         true,
         true,
         {"<p><b>Hello</b></p><p>World</p>"}},
        {"rich text as picture", [](TIEMatrix&) {}, rich, false, false, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIEMatrix m;
        m.EMFPictures = true;
        c.configure(m);
        auto view = c.make();
        m.AddObject(*view);
        ASSERT_EQ(m.GetObjectsCount(), 1);
        TIEMObject& o = *m.GetObjectById(0);
        EXPECT_EQ(o.IsText, c.isText);
        EXPECT_EQ(o.IsRichText, c.isRichText);
        EXPECT_EQ(o.Memo, c.memo);
        // A picture holds a metafile of nonzero width and a text object holds none, so the width
        // tells the two kinds apart.
        EXPECT_EQ(o.GetMetafile().Width != 0, !c.isText);
        if (auto* r = dynamic_cast<TRichView*>(view.get())) {
            // Exporting the rich view leaves the view's own PlainText flag off.
            EXPECT_FALSE(r->PlainText);
        }
    }
}

// Text objects copy the memo's lines, HTML flag, reading direction and line spacing as they are.
TEST_F(ExportMatrixTest, TextObjectsCarryTheirMemoSettings) {
    TIEMatrix m;
    auto memo = Memo(0, 0, 60, 40);
    memo->Memo = QStringList{"one two three four five six", "seven"};
    memo->AllowHTMLTags = true;
    memo->RTLReading = true;
    memo->LineSpacing = 5;
    m.AddObject(*memo);
    const TIEMObject& plain = *m.GetObjectById(0);
    EXPECT_EQ(plain.Memo, memo->Memo);
    EXPECT_TRUE(plain.HTMLTags);
    EXPECT_TRUE(plain.RTL);
    EXPECT_EQ(plain.LineSpacing, 5);

    // Wrapped text is taken as the lines the memo shows.
    m.WrapText = true;
    m.AddObject(*memo);
    // At width 60 the first line wraps, so there are more wrapped lines than the two source lines,
    // and WrapText(true) gives the same lines the matrix took.
    EXPECT_EQ(m.GetObjectById(1)->Memo, memo->WrapText(true));
    EXPECT_GT(m.GetObjectById(1)->Memo.size(), 2);

    // Markup that is not kept is not flagged.
    m.WrapText = false;
    m.DeleteHTMLTags = true;
    m.AddObject(*memo);
    // With DeleteHTMLTags the HTMLTags flag is dropped, and the lines still come from
    // WrapText(true) even though WrapText was switched off again.
    EXPECT_FALSE(m.GetObjectById(2)->HTMLTags);
    EXPECT_EQ(m.GetObjectById(2)->Memo, memo->WrapText(true));
}

// Header and Footer are set only when an object's parent is the band given to SetPageHeader or
// SetPageFooter; a matrix with no bands set marks nothing.
TEST_F(ExportMatrixTest, HeaderAndFooterFlagsFollowTheParentBand) {
    TView page, header, footer;
    auto* inHeader = header.AddChild(Memo(0, 0, 10, 10, "h"));
    auto* inFooter = footer.AddChild(Memo(0, 0, 10, 10, "f"));
    auto* onPage = page.AddChild(Memo(0, 0, 10, 10, "p"));

    TIEMatrix withBands;
    withBands.SetPageHeader(&header);
    withBands.SetPageFooter(&footer);
    TIEMatrix withoutBands;
    for (TView* v : {inHeader, inFooter, onPage}) {
        withBands.AddObject(*v);
        withoutBands.AddObject(*v);
    }
    const bool header_[] = {true, false, false}, footer_[] = {false, true, false};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(withBands.GetObjectById(i)->Header, header_[i]);
        EXPECT_EQ(withBands.GetObjectById(i)->Footer, footer_[i]);
        EXPECT_FALSE(withoutBands.GetObjectById(i)->Header);
        EXPECT_FALSE(withoutBands.GetObjectById(i)->Footer);
    }
}

// AddDialogObject places only the TDialogControl here, and the memo passed to it adds nothing; the
// control keeps its negative corner, links back to itself and has no style.
TEST_F(ExportMatrixTest, DialogControlsArePlacedUnclampedWithoutStyle) {
    TIEMatrix m;
    TDialogControl button;
    button.Left = -5;
    button.Top = -6;
    button.Width = 20;
    button.Height = 10;
    m.AddDialogObject(button);
    auto memo = Memo(0, 0, 10, 10, "not a control");
    m.AddDialogObject(*memo);
    ASSERT_EQ(m.GetObjectsCount(), 1);
    const TIEMObject& o = *m.GetObjectById(0);
    ExpectBounds(o, {-5, -6, 20, 10});
    EXPECT_FALSE(o.IsText);
    EXPECT_EQ(o.Link, &button);
    EXPECT_EQ(o.Style, nullptr);
    // MinLeft, by contrast, does follow the control down to -5.
    EXPECT_EQ(m.MinLeft(), -5);
    EXPECT_EQ(m.Left(), 0); // not touched by dialog controls
}
