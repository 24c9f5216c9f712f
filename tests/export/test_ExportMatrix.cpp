// Placing page objects in the export matrix, building its grid, and the
// queries a writer reads the grid with.
#include "export/ExportMatrix.h"

#include "report/AnchorResolver.h"
#include "report/OtherViews.h"
#include "report/ShapeView.h"
#include "support/MatrixTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace report;
using namespace docx;
using testsupport::Line;
using testsupport::Memo;

namespace {

class ExportMatrixTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureGuiApplication(); }
};

struct Bounds {
    double Left, Top, Width, Height;
};

void ExpectBounds(const TIEMObject& o, Bounds b) {
    EXPECT_DOUBLE_EQ(o.Left, b.Left);
    EXPECT_DOUBLE_EQ(o.Top, b.Top);
    EXPECT_DOUBLE_EQ(o.Width, b.Width);
    EXPECT_DOUBLE_EQ(o.Height, b.Height);
}

std::vector<double> XEdges(const TIEMatrix& m) {
    std::vector<double> edges;
    for (int i = 0; i < m.Width(); ++i)
        edges.push_back(m.GetXPosById(i));
    return edges;
}

std::vector<double> YEdges(const TIEMatrix& m) {
    std::vector<double> edges;
    for (int i = 0; i < m.Height(); ++i)
        edges.push_back(m.GetYPosById(i));
    return edges;
}

// The grid as rows of entry indices, without the closing row and column.
std::vector<std::vector<int>> Cells(const TIEMatrix& m) {
    std::vector<std::vector<int>> rows;
    for (int y = 0; y + 1 < m.Height(); ++y) {
        rows.emplace_back();
        for (int x = 0; x + 1 < m.Width(); ++x)
            rows.back().push_back(m.GetCell(x, y));
    }
    return rows;
}

} // namespace

TEST_F(ExportMatrixTest, PlacesOneObjectWithItsRectangleKindAndBorders) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TView>()> make;
        Bounds expected;
        bool isText;
        TFrameTypes frame;
    };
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
        ExpectBounds(o, c.expected);
        EXPECT_EQ(o.IsText, c.isText);
        ASSERT_NE(o.Style, nullptr);
        EXPECT_EQ(o.Style->FrameTyp, c.frame);
        EXPECT_EQ(m.MaxWidth(), o.Left + o.Width);
        EXPECT_EQ(m.MaxHeight(), o.Top + o.Height);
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
    m.AddPage(TPrinterOrientation::poPortrait, 210, 297, 10, 11, 12, 13, true, 1);
    auto above = Memo(5, -7, 20, 30, "clamped");
    auto inside = Memo(5, 10, 20, 30, "moved");
    m.AddObject(*above);
    m.AddObject(*inside);
    EXPECT_DOUBLE_EQ(m.GetObjectById(1)->Top, 100);
    EXPECT_DOUBLE_EQ(m.GetObjectById(2)->Top, 110);

    ASSERT_EQ(m.GetPagesCount(), 1);
    EXPECT_DOUBLE_EQ(m.GetPageBreak(0), 100);
    // The second page (index 1) of a book with mirrored margins swaps them.
    EXPECT_TRUE(m.GetPageMirrorMargin(0));
    EXPECT_DOUBLE_EQ(m.GetPageLMargin(0), 12);
    EXPECT_DOUBLE_EQ(m.GetPageRMargin(0), 10);
    EXPECT_DOUBLE_EQ(m.GetPageTMargin(0), 11);
    EXPECT_DOUBLE_EQ(m.GetPageBMargin(0), 13);
    m.AddPage(TPrinterOrientation::poLandscape, 297, 210, 10, 11, 12, 13, true, 2);
    EXPECT_FALSE(m.GetPageMirrorMargin(1));
    EXPECT_DOUBLE_EQ(m.GetPageLMargin(1), 10);
    EXPECT_EQ(m.GetPageOrientation(1), TPrinterOrientation::poLandscape);
    EXPECT_DOUBLE_EQ(m.GetPageWidth(1), 297);
    EXPECT_DOUBLE_EQ(m.GetPageHeight(1), 210);
    // Outside the page list every page query answers 0.
    for (int page : {-1, 2}) {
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
            EXPECT_EQ(o.Name, c.expected.size() == 1 ? "Rect" : "Line");
        }
    }
    // The rectangle itself adds no style: four lines need two, the filled
    // cell one.
    TIEMatrix m;
    auto empty = shape(clNone);
    m.AddObject(*empty);
    EXPECT_EQ(m.GetStylesCount(), 2);
    EXPECT_EQ(m.MakeStyleFor(*empty), -1);
    EXPECT_EQ(m.GetStylesCount(), 2);
}

TEST_F(ExportMatrixTest, DropShadowBecomesTwoStripsBesideTheShrunkMemo) {
    TIEMatrix m;
    auto memo = Memo(10, 20, 100, 50, "shadowed");
    memo->Frame.DropShadow = true;
    memo->Frame.ShadowWidth = 4;
    memo->Frame.ShadowColor = MakeColor(0, 0, 255);
    m.AddObject(*memo);

    ASSERT_EQ(m.GetObjectsCount(), 3);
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

TEST_F(ExportMatrixTest, LinksTakeTheHyperlinkAndResolveAnchorsThroughTheReport) {
    struct Anchors : TAnchorResolver {
        int GetAnchorPage(const QString& anchor) const override {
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

TEST_F(ExportMatrixTest, PageBackgroundIsPlacedOnlyWhenAskedFor) {
    struct Case {
        bool background, printable, objectPrintable;
        int placed;
    };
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
        EXPECT_EQ(o.GetMetafile().Width != 0, !c.isText);
        if (auto* r = dynamic_cast<TRichView*>(view.get())) {
            EXPECT_FALSE(r->PlainText);
        }
    }
}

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
    EXPECT_EQ(m.GetObjectById(1)->Memo, memo->WrapText(true));
    EXPECT_GT(m.GetObjectById(1)->Memo.size(), 2);

    // Markup that is not kept is not flagged.
    m.WrapText = false;
    m.DeleteHTMLTags = true;
    m.AddObject(*memo);
    EXPECT_FALSE(m.GetObjectById(2)->HTMLTags);
    EXPECT_EQ(m.GetObjectById(2)->Memo, memo->WrapText(true));
}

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
    EXPECT_EQ(m.MinLeft(), -5);
    EXPECT_EQ(m.Left(), 0); // not touched by dialog controls
}

TEST_F(ExportMatrixTest, ExtentsAndClear) {
    TIEMatrix m;
    EXPECT_EQ(m.MinLeft(), 99999);
    EXPECT_EQ(m.MinTop(), 99999);
    auto a = Memo(30, 40, 10, 10, "a");
    auto b = Memo(20, 60, 5, 5, "b");
    m.AddObject(*a);
    m.AddObject(*b);
    EXPECT_EQ(m.MinLeft(), 20);
    EXPECT_EQ(m.MinTop(), 40);
    EXPECT_EQ(m.Left(), 20);
    EXPECT_EQ(m.Top(), 40);
    EXPECT_EQ(m.MaxWidth(), 40);
    EXPECT_EQ(m.MaxHeight(), 65);
    m.Prepare();
    ASSERT_GT(m.Width(), 0);

    m.Clear();
    EXPECT_EQ(m.GetObjectsCount(), 0);
    EXPECT_EQ(m.GetStylesCount(), 0);
    EXPECT_EQ(m.Width(), 0);
    EXPECT_EQ(m.Height(), 0);
    EXPECT_EQ(m.GetCell(0, 0), -1);
    EXPECT_EQ(m.MaxWidth(), 0);
    EXPECT_EQ(m.MaxHeight(), 0);
    // The smallest edges seen before Clear are kept.
    auto c = Memo(50, 50, 5, 5, "c");
    m.AddObject(*c);
    EXPECT_EQ(m.MinLeft(), 20);
    EXPECT_EQ(m.MinTop(), 40);
    m.Prepare();
    EXPECT_EQ(XEdges(m), (std::vector<double>{50, 55}));
}

TEST_F(ExportMatrixTest, NearCoordinatesMergeIntoTheLargest) {
    struct Case {
        double inaccuracy;
        std::vector<double> edges;
        int aColumn, aSpan;
    };
    const Case cases[] = {
        {2, {12, 40}, 0, 1},
        {0, {10, 11.5, 12, 40}, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inaccuracy);
        TIEMatrix m;
        m.Inaccuracy = c.inaccuracy;
        auto a = Memo(10, 0, 30, 10, "a");
        auto b = Memo(11.5, 20, 28.5, 10, "b");
        auto d = Memo(12, 40, 28, 10, "d");
        for (auto* v : {a.get(), b.get(), d.get()})
            m.AddObject(*v);
        m.Prepare();
        EXPECT_EQ(XEdges(m), c.edges);
        int x, y, dx, dy;
        m.GetObjectPos(0, x, y, dx, dy);
        EXPECT_EQ(x, c.aColumn);
        EXPECT_EQ(dx, c.aSpan);
    }
}

TEST_F(ExportMatrixTest, OnlyTheLast100CoordinatesAreCheckedForDuplicates) {
    // Edges 0, 1 … 101 of a row of thin memos, then a memo at 0 again: with
    // 0 more than 100 coordinates back it is added twice, giving a column
    // of width 0; with Inaccuracy 0 nothing merges it away.
    TIEMatrix m;
    std::vector<std::unique_ptr<TMemoView>> memos;
    for (int i = 0; i <= 100; ++i)
        memos.push_back(Memo(i, 0, 1, 10, "x"));
    memos.push_back(Memo(100, 20, 1, 10, "again, near"));
    memos.push_back(Memo(0, 40, 101, 10, "again, far"));
    for (auto& v : memos)
        m.AddObject(*v);
    m.Prepare();
    const std::vector<double> x = XEdges(m);
    ASSERT_EQ(x.size(), 103u);
    EXPECT_EQ(x[0], 0);
    EXPECT_EQ(x[1], 0);
    EXPECT_EQ(x[2], 1);
    EXPECT_EQ(x[102], 101);
}

TEST_F(ExportMatrixTest, TallRowsAndWideColumnsAreSplitAtTheLimit) {
    struct Case {
        const char* name;
        double top, height;
        std::vector<double> edges;
    };
    const Case cases[] = {
        {"1150 in rows of 500", 100, 1150, {100, 600, 1100, 1250}},
        {"501 in 500 and 1", 0, 501, {0, 500, 501}},
        {"exact multiple adds no duplicate", 0, 1000, {0, 500, 1000}},
        {"at the limit stays whole", 0, 500, {0, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIEMatrix m;
        m.MaxCellHeight = 500;
        m.MaxCellWidth = 500;
        auto memo = Memo(c.top, c.top, c.height, c.height, "tall");
        m.AddObject(*memo);
        m.Prepare();
        EXPECT_EQ(YEdges(m), c.edges);
        EXPECT_EQ(XEdges(m), c.edges);
        int x, y, dx, dy;
        m.GetObjectPos(0, x, y, dx, dy);
        EXPECT_EQ(dy, static_cast<int>(c.edges.size()) - 1);
        EXPECT_EQ(dx, static_cast<int>(c.edges.size()) - 1);
    }
}

TEST_F(ExportMatrixTest, CoveredSquareIsCutIntoPiecesWithItsOutlineBordersAndText) {
    TIEMatrix m;
    auto a = Memo(0, 0, 100, 100, "A");
    a->Frame.Typ = ftAll;
    a->URL = QStringLiteral("https://a.example");
    auto b = Memo(50, 50, 100, 100, "B");
    b->Frame.Typ = ftAll;
    m.AddObject(*a);
    m.AddObject(*b);
    m.Prepare();

    EXPECT_EQ(XEdges(m), (std::vector<double>{0, 50, 100, 150}));
    EXPECT_EQ(YEdges(m), (std::vector<double>{0, 50, 100, 150}));
    ASSERT_EQ(m.GetObjectsCount(), 4);
    EXPECT_EQ(Cells(m), (std::vector<std::vector<int>>{{2, 2, -1}, {3, 1, 1}, {-1, 1, 1}}));

    struct Piece {
        int x, y, dx, dy;
        QStringList memo;
        TFrameTypes frame;
    };
    const Piece expected[] = {
        {0, 0, 2, 1, {"A"}, ftTop | ftLeft | ftRight},
        {0, 1, 1, 1, {}, ftLeft | ftBottom},
    };
    TIEMObject* covered = m.GetObjectById(0);
    EXPECT_TRUE(covered->Memo.isEmpty());
    EXPECT_TRUE(covered->URL.isEmpty());
    for (int i = 0; i < 2; ++i) {
        const Piece& p = expected[i];
        int x, y, dx, dy;
        m.GetObjectPos(2 + i, x, y, dx, dy);
        EXPECT_EQ(x, p.x);
        EXPECT_EQ(y, p.y);
        EXPECT_EQ(dx, p.dx);
        EXPECT_EQ(dy, p.dy);
        const TIEMObject& o = *m.GetObjectById(2 + i);
        EXPECT_EQ(o.Memo, p.memo);
        EXPECT_EQ(o.Parent, covered);
        EXPECT_EQ(o.Style->FrameTyp, p.frame);
        EXPECT_EQ(o.URL, i == 0 ? "https://a.example" : "");
    }
    ExpectBounds(*m.GetObjectById(2), {0, 0, 100, 50});
    ExpectBounds(*m.GetObjectById(3), {0, 50, 50, 50});
    int x, y, dx, dy;
    m.GetObjectPos(1, x, y, dx, dy);
    EXPECT_EQ((std::vector<int>{x, y, dx, dy}), (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(m.GetObjectById(1)->Style->FrameTyp, ftAll);
}

TEST_F(ExportMatrixTest, PictureOfACoveredObjectMovesToThePieceWithItsContent) {
    TIEMatrix m;
    m.EMFPictures = true;
    TShapeView ellipse;
    ellipse.Shape = TShapeKind::skEllipse;
    ellipse.Width = 100;
    ellipse.Height = 100;
    ellipse.FillColor = clBlack;
    auto cover = Memo(50, 50, 100, 100, "cover");
    m.AddObject(ellipse);
    m.AddObject(*cover);
    m.Prepare();
    ASSERT_EQ(m.GetObjectsCount(), 4);
    TIEMObject& covered = *m.GetObjectById(0);
    EXPECT_EQ(covered.ImageIndex(), -1);
    EXPECT_TRUE(covered.IsText);
    EXPECT_EQ(covered.GetMetafile().Width, 0);
    TIEMObject& piece = *m.GetObject(0, 0);
    EXPECT_FALSE(piece.IsText);
    EXPECT_EQ(piece.ImageIndex(), 1);
    EXPECT_EQ(piece.GetMetafile().Width, 100);
    TIEMObject& rest = *m.GetObject(0, 1);
    EXPECT_TRUE(rest.IsText);
    EXPECT_EQ(rest.GetMetafile().Width, 0);
}

TEST_F(ExportMatrixTest, TransparentObjectTakesTheFillItLiesOnUnlessItHidesTheText) {
    struct Case {
        const char* name;
        TColor underFill, overFill, overFont, expected;
    };
    const TColor red = MakeColor(255, 0, 0), green = MakeColor(0, 128, 0);
    const Case cases[] = {
        {"takes the fill", red, clNone, clBlack, red},
        {"fill equal to the font colour", red, clNone, red, clNone},
        {"nothing under it is filled", clNone, clNone, clBlack, clNone},
        {"own fill is kept", red, green, clBlack, green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIEMatrix m;
        auto under = Memo(0, 0, 100, 100, "under");
        under->FillColor = c.underFill;
        auto over = Memo(0, 0, 50, 50, "over");
        over->FillColor = c.overFill;
        over->Font.Color = c.overFont;
        m.AddObject(*under);
        m.AddObject(*over);
        m.Prepare();
        EXPECT_EQ(m.GetStyle(0, 0)->Color, c.expected);
        EXPECT_EQ(m.GetObject(0, 0)->Memo, QStringList{"over"});
    }
}

TEST_F(ExportMatrixTest, EmptyRowsAreRemovedOnlyWhenAskedTo) {
    for (bool emptyLines : {true, false}) {
        SCOPED_TRACE(emptyLines);
        TIEMatrix m;
        m.EmptyLines = emptyLines;
        auto a = Memo(0, 0, 10, 10, "a");
        auto b = Memo(0, 30, 10, 15, "b");
        m.AddObject(*a);
        m.AddObject(*b);
        m.Prepare();
        int x, y, dx, dy;
        m.GetObjectPos(1, x, y, dx, dy);
        if (emptyLines) {
            EXPECT_EQ(YEdges(m), (std::vector<double>{0, 10, 30, 45}));
            EXPECT_EQ(y, 2);
        } else {
            EXPECT_EQ(YEdges(m), (std::vector<double>{0, 10, 25}));
            EXPECT_EQ(y, 1);
            EXPECT_EQ(m.GetCell(0, 1), 1);
        }
        // Object rectangles stay as placed.
        EXPECT_EQ(m.GetObjectById(1)->Top, 30);
    }
}

TEST_F(ExportMatrixTest, EmptyMatrixAndOutOfRangeQueries) {
    TIEMatrix empty;
    empty.Prepare();
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_EQ(empty.Height(), 0);
    EXPECT_EQ(empty.GetCell(0, 0), -1);
    EXPECT_EQ(empty.GetObject(0, 0), nullptr);
    EXPECT_EQ(empty.GetStyle(0, 0), nullptr);

    TIEMatrix m;
    auto a = Memo(0, 0, 10, 10, "a");
    m.AddObject(*a);
    m.Prepare();
    ASSERT_EQ(m.Width(), 2);
    ASSERT_EQ(m.Height(), 2);
    const int outside[][2] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}};
    for (const auto& p : outside)
        EXPECT_EQ(m.GetCell(p[0], p[1]), -1);
    // The closing column and row hold nothing.
    EXPECT_EQ(m.GetCell(1, 0), -1);
    EXPECT_EQ(m.GetCell(0, 1), -1);
    EXPECT_EQ(m.GetCell(0, 0), 0);
    EXPECT_EQ(m.GetObjectById(-1), nullptr);
    EXPECT_EQ(m.GetObjectById(1), nullptr);
    EXPECT_EQ(m.GetStyleById(-1), nullptr);
    EXPECT_EQ(m.GetStyleById(m.GetStylesCount()), nullptr);
    int x, y, dx, dy;
    m.GetObjectPos(5, x, y, dx, dy);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(dx, 0);
    m.DeleteMatrixLine(7); // ignored
    EXPECT_EQ(m.Height(), 2);
}

TEST_F(ExportMatrixTest, RowDeletedAfterPrepareMovesTheObjectsBelowUp) {
    TIEMatrix m;
    auto a = Memo(0, 0, 10, 10, "a");
    auto b = Memo(0, 10, 10, 10, "b");
    auto c = Memo(0, 20, 10, 20, "c");
    for (auto* v : {a.get(), b.get(), c.get()})
        m.AddObject(*v);
    m.Prepare();
    m.DeleteMatrixLine(1);
    EXPECT_EQ(YEdges(m), (std::vector<double>{0, 10, 30}));
    EXPECT_EQ(m.GetCell(0, 1), 2);
    int x, y, dx, dy;
    m.GetObjectPos(2, x, y, dx, dy);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(dy, 1);
}

TEST_F(ExportMatrixTest, DialogControlCellHasNoStyle) {
    TIEMatrix m;
    auto memo = Memo(0, 0, 10, 10, "styled");
    m.AddObject(*memo);
    TDialogControl edit;
    edit.Left = 20;
    edit.Width = 10;
    edit.Height = 10;
    m.AddDialogObject(edit);
    m.Prepare();
    ASSERT_EQ(m.GetCell(2, 0), 1); // edges 0, 10, 20, 30
    EXPECT_EQ(m.GetObject(2, 0)->Link, &edit);
    EXPECT_EQ(m.GetStyle(2, 0), nullptr);
    EXPECT_NE(m.GetStyle(0, 0), nullptr);
}

TEST_F(ExportMatrixTest, ThinLineBecomesTheBorderOfTheRowAfterMerging) {
    TIEMatrix m;
    m.Inaccuracy = 2;
    auto line = Line(0, 100, 200, 0);
    auto below = Memo(0, 150, 200, 20, "below");
    m.AddObject(*line);
    m.AddObject(*below);
    m.Prepare();
    EXPECT_EQ(YEdges(m), (std::vector<double>{101, 150, 170}));
    int x, y, dx, dy;
    m.GetObjectPos(0, x, y, dx, dy);
    EXPECT_EQ((std::vector<int>{x, y, dx, dy}), (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(m.GetStyle(0, 0)->FrameTyp, ftTop);
}

TEST_F(ExportMatrixTest, HandingOutAnObjectUnloadsThePreviousPictureOnce) {
    TIEMatrix m;
    m.EMFPictures = true;
    auto diagonal = Line(81.6, 31.6, -18.9, 37.8);
    m.AddObject(*diagonal);
    m.Prepare();
    TIEMObject* picture = m.GetObject(0, 0);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->HoldsMetafile()); // unloaded when placed
    EXPECT_EQ(picture->ImageIndex(), 1);
    EXPECT_EQ(picture->GetMetafile().Width, 19);
    EXPECT_TRUE(picture->HoldsMetafile());

    EXPECT_EQ(m.GetObject(0, 0), picture);
    EXPECT_FALSE(picture->HoldsMetafile());
    EXPECT_EQ(picture->GetMetafile().Height, 38);
    EXPECT_EQ(m.GetStyle(0, 0), picture->Style);
    EXPECT_FALSE(picture->HoldsMetafile());
    EXPECT_EQ(m.PictureCache().Count(), 1);
    EXPECT_EQ(picture->ImageIndex(), 1);
}

TEST_F(ExportMatrixTest, AreaFillPutsAWhiteBackgroundUnderEverything) {
    for (bool crop : {false, true}) {
        SCOPED_TRACE(crop);
        TIEMatrix m;
        m.AreaFill = true;
        m.CropAreaFill = crop;
        auto a = Memo(20, 30, 10, 10, "a");
        m.AddObject(*a);
        m.Prepare();
        // Uncropped, the fill is cut around the memo into two pieces.
        ASSERT_EQ(m.GetObjectsCount(), crop ? 2 : 4);
        const TIEMObject& fill = *m.GetObjectById(0);
        EXPECT_EQ(fill.Style->Color, clWhite);
        EXPECT_EQ(fill.Style->FrameTyp, 0u);
        ExpectBounds(fill, crop ? Bounds{20, 30, 30, 40} : Bounds{0, 0, 30, 40});
        // Uncropped, the fill's uncovered part is an empty piece at the
        // origin; cropped, the fill lies wholly under the memo.
        if (crop) {
            EXPECT_EQ(m.GetCell(0, 0), -1);
        } else {
            EXPECT_EQ(m.GetObject(0, 0)->Parent, m.GetObjectById(0));
        }
        // The memo lies on the white fill and takes it.
        EXPECT_EQ(m.GetObjectById(1)->Style->Color, clWhite);
        EXPECT_EQ(m.GetObjectById(1)->Memo, QStringList{"a"});
    }
}

TEST_F(ExportMatrixTest, SharedBordersAreDrawnOnceWithFramesOptimization) {
    struct Case {
        const char* name;
        double rightWidth;
        TFrameTypes expectedRight;
    };
    const Case cases[] = {
        {"equal lines merge", 1, ftRight | ftTop | ftBottom},
        {"different widths stay", 2, ftAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIEMatrix m;
        m.FramesOptimization = true;
        auto left = Memo(0, 0, 10, 10, "l");
        left->Frame.Typ = ftAll;
        auto right = Memo(10, 0, 10, 10, "r");
        right->Frame.Typ = ftAll;
        right->Frame.LeftLine.Width = c.rightWidth;
        m.AddObject(*left);
        m.AddObject(*right);
        m.Prepare();
        EXPECT_EQ(m.GetStyle(0, 0)->FrameTyp, ftAll);
        EXPECT_EQ(m.GetStyle(1, 0)->FrameTyp, c.expectedRight);
    }
    TIEMatrix plain;
    auto l = Memo(0, 0, 10, 10, "l");
    l->Frame.Typ = ftAll;
    auto r = Memo(10, 0, 10, 10, "r");
    r->Frame.Typ = ftAll;
    plain.AddObject(*l);
    plain.AddObject(*r);
    plain.Prepare();
    EXPECT_EQ(plain.GetStyle(1, 0)->FrameTyp, ftAll);
}

TEST_F(ExportMatrixTest, PrepareReportsElevenStepsWhenShowingProgress) {
    struct Counting : TProgress {
        int starts = 0, steps = 0, ticks = 0, finishes = 0;
        void Start(int n, const QString&) override {
            ++starts;
            steps = n;
        }
        void Tick() override { ++ticks; }
        void Finish() override { ++finishes; }
    };
    for (bool show : {true, false}) {
        Counting progress;
        TIEMatrix m;
        m.ShowProgress = show;
        m.Progress = &progress;
        m.MaxCellHeight = 5;
        auto a = Memo(0, 0, 10, 10, "a");
        m.AddObject(*a);
        m.Prepare();
        EXPECT_EQ(progress.starts, show ? 1 : 0);
        EXPECT_EQ(progress.steps, show ? 11 : 0);
        EXPECT_EQ(progress.ticks, show ? 11 : 0);
        EXPECT_EQ(progress.finishes, show ? 1 : 0);
    }
}
