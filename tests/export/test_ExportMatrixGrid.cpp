// Building the export matrix's grid (merged coordinates, split rows and
// columns, cut pieces, fills, borders, progress) and the queries a writer
// reads it with.
#include "export/ExportMatrix.h"

#include "report/OtherViews.h"
#include "report/ShapeView.h"
#include "support/MatrixTestSupport.h"

#include <gtest/gtest.h>

using namespace report;
using namespace docx;
using namespace testsupport;

// MinLeft and MinTop start at 99999 and fall to the smallest left and top seen; MaxWidth and
// MaxHeight are the largest right and bottom edges: max(30 + 10, 20 + 5) = 40 and max(40 + 10, 60
// + 5) = 65.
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

    // Clear drops the objects, styles, grid and maximum extents.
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
    // After Clear the grid starts at the new memo's own edges, 50 and 55, not at the kept minimum
    // of 20.
    EXPECT_EQ(XEdges(m), (std::vector<double>{50, 55}));
}

// With Inaccuracy 2 the left edges 10, 11.5 and 12 lie close enough to merge into the largest, 12,
// so memo a starts in column 0 and spans one column up to 40; with Inaccuracy 0 all four edges
// stay and a spans three columns from 10 to 40.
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
    // The near memo at 100 repeats an edge among the last 100 coordinates and adds nothing.
    memos.push_back(Memo(100, 20, 1, 10, "again, near"));
    memos.push_back(Memo(0, 40, 101, 10, "again, far"));
    for (auto& v : memos)
        m.AddObject(*v);
    m.Prepare();
    const std::vector<double> x = XEdges(m);
    // The 102 distinct edges 0 to 101, plus the second 0, give 103.
    ASSERT_EQ(x.size(), 103u);
    EXPECT_EQ(x[0], 0);
    EXPECT_EQ(x[1], 0);
    EXPECT_EQ(x[2], 1);
    EXPECT_EQ(x[102], 101);
}

// With both limits at 500, each axis is cut every 500 from the object's start: 100 + 1150 ends at
// 1250, with cuts at 600 and 1100. A cut that lands on the end adds nothing, and a size of exactly
// 500 stays whole.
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
        // The object then spans one cell fewer than there are edges on each axis.
        EXPECT_EQ(dy, static_cast<int>(c.edges.size()) - 1);
        EXPECT_EQ(dx, static_cast<int>(c.edges.size()) - 1);
    }
}

// Memo B over A's lower right leaves A's visible part as two pieces: the top strip, 0 to 100
// across and 0 to 50 down, and the left square, 0 to 50 across and 50 to 100 down. The original A,
// object 0, keeps no cell, text or URL, and its pieces point to it as Parent.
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
    // Row by row from the top: piece 2 spans columns 0 and 1 of row 0, piece 3 sits in column 0 of
    // row 1, and B, object 1, fills the 2 by 2 block from column 1, row 1.
    EXPECT_EQ(Cells(m), (std::vector<std::vector<int>>{{2, 2, -1}, {3, 1, 1}, {-1, 1, 1}}));

    struct Piece {
        int x, y, dx, dy;
        QStringList memo;
        TFrameTypes frame;
    };
    // Each piece keeps only the borders on A's outline: the top strip has top, left and right, the
    // left square has left and bottom; the text and URL go to the first piece.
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

// A cell whose text starts after a number in its corner, its right edge
// merged with a near one: the piece with the text stands after the number
// with the indent less what the number took, and every piece on the cell's
// outline keeps that side's border.
TEST_F(ExportMatrixTest, APieceBesideACornerObjectKeepsTheTextsPlaceAndTheOutline) {
    TIEMatrix m;
    // Inaccuracy 2 merges the cell's right edge, 100.5, into the near memo's 101, the larger of
    // the two.
    m.Inaccuracy = 2;
    auto cell = Memo(0, 0, 100.5, 30, "3 + 4 =");
    cell->Frame.Typ = ftAll;
    cell->ParagraphGap = 16;
    auto number = Memo(0, 0, 12, 14, "7");
    auto near = Memo(101, 40, 20, 10, "n"); // its left edge takes the cell's right
    m.AddObject(*cell);
    m.AddObject(*number);
    m.AddObject(*near);
    m.Prepare();

    // The number's width adds the edge 12, so the text piece runs from 12 to 101, a width of 89,
    // and its paragraph gap of 16 loses the 12 the number took, leaving 4.
    EXPECT_EQ(XEdges(m), (std::vector<double>{0, 12, 101, 121}));
    const TIEMObject& text = *m.GetObject(1, 0);
    EXPECT_EQ(text.Memo, QStringList{"3 + 4 ="});
    ExpectBounds(text, {12, 0, 89, 30});
    EXPECT_EQ(text.Style->ParagraphGap, 4);
    EXPECT_EQ(text.Style->FrameTyp, ftTop | ftRight | ftBottom);
    const TIEMObject& below = *m.GetObject(0, 1);
    EXPECT_TRUE(below.Memo.isEmpty());
    // The piece below the number, rows 14 to 30 of column 0, lies on the cell's left and bottom
    // outline.
    EXPECT_EQ(below.Style->FrameTyp, ftLeft | ftBottom);
    EXPECT_EQ(below.Style->ParagraphGap, 16); // holds no text to keep in place
    EXPECT_EQ(m.GetObject(0, 0)->Memo, QStringList{"7"});
}

// The memo covers the ellipse's lower right and cuts it into pieces; the picture goes to the piece
// at the origin, with image index 1 and the full width of 100, while the emptied original and the
// other piece become text without a picture.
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

// A memo with fill clNone takes the fill of the memo under its cell, except when that fill equals
// its own font colour, where it stays clNone so its text would not disappear; a memo with its own
// fill keeps it.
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

// With EmptyLines on, the empty band from 10 to 30 stays a row; otherwise that row is dropped and
// b's height of 15 follows directly, giving edges 0, 10, 25 and putting b in row 1.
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

// Width and Height count edges, so one object gives 2 of each; the last column and row only close
// the grid and hold no cell.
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
    // An unknown id gives column -1 and a span of 0.
    m.GetObjectPos(5, x, y, dx, dy);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(dx, 0);
    m.DeleteMatrixLine(7); // ignored
    EXPECT_EQ(m.Height(), 2);
}

// Deleting row 1, from 10 to 20, removes b's row; c's row from 20 to 40 moves up to 10 to 30 and
// becomes row 1, keeping its one-row span.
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

// The control lands in column 2, between edges 20 and 30, as object 1; GetStyle returns null for
// its cell while the memo's cell has a style.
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

// The line at 100 is 1 high and ends at 101; within Inaccuracy 2 both edges merge into 101, so the
// line has no height left and is drawn as the top border of the row from 101 to 150 that it takes.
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

// Placing a picture unloads its metafile, and GetMetafile loads it again, here as 19 by 38 from
// 18.9 by 37.8. GetObject unloads the object it handed out before, even when it is the same one,
// and GetStyle loads nothing; the cache holds one picture throughout.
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

// AreaFill adds a white, borderless fill as object 0, sized 30 by 40 from the memo's right and
// bottom edges; CropAreaFill moves its corner from the origin to the memo's 20, 30. Uncropped, the
// memo cuts the fill into pieces, giving four objects.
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

// With FramesOptimization, the right memo's left border is dropped when it would draw the same
// line as the left memo's right border, while a different width keeps both; without the option
// both memos keep all four sides.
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

// With ShowProgress set, Prepare makes one Start call for eleven steps, one Tick per step and one
// Finish, even though MaxCellHeight 5 splits the 10-high memo; without it the progress object is
// never called.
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
