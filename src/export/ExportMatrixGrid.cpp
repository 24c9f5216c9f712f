// Building the grid: the coordinates of the placed objects merged and
// sorted, objects mapped to cells, covered objects cut into pieces and
// shared borders merged.
#include "export/ExportMatrix.h"

#include "report/ScopeGuard.h"

#include <algorithm>

namespace docx {

using namespace report;

void TIEMatrix::Tick() {
    if (FProgress)
        FProgress->Tick();
}

// Runs the grid steps in a fixed order: normalize the edges, map objects to cell spans, size and
// fill the grid, drop empty rows, cut covered objects, then merge borders. The cutting and border
// steps read the final grid, so they come after the row deletion.
void TIEMatrix::Prepare() {
    FPrevObject = nullptr;
    FProgress = ShowProgress ? Progress : nullptr;
    // The eleven steps are the Tick calls made below: four in each NormalizeCoordinates call, then
    // one each in MapObjectsToCells, BuildCellGrid and SplitCoveredObjects.
    if (FProgress)
        FProgress->Start(11, ProgressWaitText());
    // Finishes the progress and clears FProgress even if a step throws, so a Tick outside Prepare
    // does nothing.
    const TScopeGuard finish([this]() noexcept {
        if (FProgress)
            FProgress->Finish();
        FProgress = nullptr;
    });

    // The fill is inserted at index 0, before any object is mapped. BuildCellGrid fills cells in
    // list order, so every later object overwrites the fill where it lies. Its Dx and Dy are
    // replaced by MapObjectsToCells.
    if (AreaFill) {
        auto style = std::make_unique<TIEMStyle>();
        style->FrameTyp = 0;
        style->Color = clWhite;
        auto fill = std::make_unique<TIEMObject>(&FPictureCache);
        SetStyle(*fill, FindOrAddStyle(std::move(style)));
        fill->IsText = true;
        fill->Left = CropAreaFill ? FMinLeft : 0;
        fill->Top = CropAreaFill ? FMinTop : 0;
        fill->Width = FMaxWidth;
        fill->Height = FMaxHeight;
        AddCoordinate(FXPos, 0);
        AddCoordinate(FYPos, 0);
        TIEMObjectList entry;
        entry.Obj = std::move(fill);
        entry.Dx = 1;
        entry.Dy = 1;
        FIEMObjectList.insert(FIEMObjectList.begin(), std::move(entry));
    }

    NormalizeCoordinates(FXPos, false);
    NormalizeCoordinates(FYPos, true);
    MapObjectsToCells();
    FWidth = static_cast<int>(FXPos.size());
    FHeight = static_cast<int>(FYPos.size());
    BuildCellGrid();
    // The last row is never tested. After a row is deleted, y stays the same, so the row that
    // moved up into it is checked next.
    if (!EmptyLines) {
        int y = 0;
        while (y < FHeight - 1) {
            const auto row = FMatrix.begin() + static_cast<std::ptrdiff_t>(y) * FWidth;
            if (std::all_of(row, row + FWidth, [](int c) { return c == -1; }))
                DeleteMatrixLine(y);
            else
                ++y;
        }
    }
    SplitCoveredObjects();
    if (FramesOptimization)
        MergeSharedBorders();
}

void TIEMatrix::NormalizeCoordinates(std::vector<TIEMPos>& list, bool isYList) {
    auto byValue = [](const TIEMPos& a, const TIEMPos& b) { return a.Value < b.Value; };
    std::sort(list.begin(), list.end(), byValue);
    Tick();

    // Of a run of coordinates each closer than Inaccuracy to the next, only
    // the largest remains.
    std::size_t kept = 0;
    // With Inaccuracy 0.5, the values 10, 10.3, 10.6 and 20 keep only 10.6 and 20. A chain of
    // close values can therefore span more than Inaccuracy in total.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (i + 1 == list.size() || !(list[i + 1].Value - list[i].Value < Inaccuracy))
            list[kept++] = list[i];
    list.resize(kept);
    Tick();

    // Rows taller (columns wider) than the limit are split; the new edges
    // are not merged.
    const double limit = isYList ? MaxCellHeight : MaxCellWidth;
    bool added = false;
    if (limit > 0) {
        // count is fixed before the loop, so edges appended inside it are not split again. For
        // example, with limit 100, the edges 0 and 250 give n = 2 and add 100 and 200.
        const std::size_t count = list.size();
        for (std::size_t i = 0; i + 1 < count; ++i) {
            const double start = list[i].Value, d = list[i + 1].Value - start;
            if (!(d > limit))
                continue;
            const auto n = static_cast<long long>(d / limit);
            for (long long k = 1; k <= n; ++k)
                AddCoordinate(list, start + static_cast<double>(k) * limit);
            added = true;
        }
    }
    Tick();
    // FindCoordinate's binary search needs the list in ascending order again after the appended
    // edges.
    if (added)
        std::sort(list.begin(), list.end(), byValue);
    Tick();
}

// Returns the index of the first edge whose Value is not below value, and sets found only on an
// exact match. For the edges 0, 10 and 20, a value of 15 gives 2 with found false, 10 gives 1 with
// found true, and 25 gives 3, which is the list size. An empty list gives 0.
int TIEMatrix::FindCoordinate(const std::vector<TIEMPos>& list, double value, bool& found) {
    found = false;
    int lo = 0, hi = static_cast<int>(list.size()) - 1;
    while (hi >= lo) {
        const int mid = (lo + hi) / 2;
        const double d = list[static_cast<std::size_t>(mid)].Value - value;
        if (d < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (d == 0) {
                lo = mid;
                found = true;
            }
        }
    }
    return lo;
}

void TIEMatrix::MapObjectsToCells() {
    // An object spans from the first edge not before its start up to the
    // first edge not before its end.
    auto map = [](const std::vector<TIEMPos>& list, double start, double size, int& origin,
                  int& span) {
        bool found = false;
        const int count = static_cast<int>(list.size());
        // With the edges 0, 10, 20 and 30, an object at 10 with size 15 gets origin 1 and span 2.
        // The loop steps past 20, which is below the end of 25, and stops at 30. A size of 0 gives
        // span 0, so the object fills no cell.
        const int i = FindCoordinate(list, start, found);
        // A start past every edge leaves the entry's origin and span as they were.
        if (i >= count)
            return;
        origin = i;
        int n = 0, j = i;
        double a = start;
        const double end = start + size;
        while (a < end && j < count - 1) {
            ++j;
            a = list[static_cast<std::size_t>(j)].Value;
            ++n;
        }
        span = n;
    };
    for (TIEMObjectList& e : FIEMObjectList) {
        map(FXPos, e.Obj->Left, e.Obj->Width, e.X, e.Dx);
        map(FYPos, e.Obj->Top, e.Obj->Height, e.Y, e.Dy);
    }
    Tick();
}

void TIEMatrix::BuildCellGrid() {
    // Each cell holds an index into FIEMObjectList, or -1 when empty. Because objects are filled
    // in list order, a later object wins a shared cell.
    FMatrix.assign(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight), -1);
    for (int i = 0; i < GetObjectsCount(); ++i) {
        const TIEMObjectList& e = FIEMObjectList[static_cast<std::size_t>(i)];
        TIEMObject& o = *e.Obj;
        // A transparent object takes the fill of the object it lies on,
        // unless that fill would hide its text.
        if (o.Style && o.Style->Color == clNone) {
            // The origin cell is read before this object is filled, so it shows only an earlier
            // object. The fill is not borrowed when its colour equals the font colour, since the
            // text would then not show.
            const int c = GetCell(e.X, e.Y);
            const TIEMStyle* under =
                c == -1 ? nullptr : FIEMObjectList[static_cast<std::size_t>(c)].Obj->Style;
            if (under && under->Color != clNone && under->Color != o.Style->Font.Color) {
                auto style = std::make_unique<TIEMStyle>();
                style->Assign(*o.Style);
                style->Color = under->Color;
                SetStyle(o, FindOrAddStyle(std::move(style)));
            }
        }
        FillCells(e.X, e.Y, e.Dx, e.Dy, i);
    }
    Tick();
}

void TIEMatrix::FillCells(int x, int y, int dx, int dy, int value) {
    for (int row = y; row < y + dy; ++row)
        for (int col = x; col < x + dx; ++col)
            PutCell(col, row, value);
}

void TIEMatrix::PutCell(int x, int y, int value) {
    // Writes outside the grid are ignored, so FillCells needs no clipping.
    if (x >= 0 && x < FWidth && y >= 0 && y < FHeight)
        FMatrix[CellIndex(x, y)] = value;
}

void TIEMatrix::DeleteMatrixLine(int y) {
    if (y < 0 || y >= FHeight)
        return;
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    // With the edges 0, 10, 25 and 40, deleting row 1 gives d = 15, and the list becomes 0, 10 and
    // 25. Each edge below moves up by the removed row's height. For the last row, d is 0.
    const double d = y < FHeight - 1 ? FYPos[at(y + 1)].Value - FYPos[at(y)].Value : 0;
    for (int k = y + 1; k < FHeight; ++k)
        FYPos[at(k)].Value -= d;
    // FYPos and FMatrix each lose one row, so the number of edges still equals FHeight.
    FYPos.erase(FYPos.begin() + y);
    const auto row = FMatrix.begin() + static_cast<std::ptrdiff_t>(y) * FWidth;
    FMatrix.erase(row, row + FWidth);
    --FHeight;
    // Entries below move up with their cells, so that their origins stay
    // right also when a reader deletes a row after Prepare.
    for (TIEMObjectList& e : FIEMObjectList)
        if (e.Y > y)
            --e.Y;
}

// The scan is row by row, and it stops at the first cell of an object not yet marked Exist. If the
// rectangle of that object's cells from there matches its whole span, the object is kept as it is.
// Otherwise a piece is cut, and the cells left over keep the old index, to be met again further on
// in the scan.
void TIEMatrix::SplitCoveredObjects() {
    for (int y = 0; y < FHeight; ++y) {
        for (int x = 0; x < FWidth; ++x) {
            const int i = GetCell(x, y);
            if (i == -1 || FIEMObjectList[static_cast<std::size_t>(i)].Exist)
                continue;
            int dx = 0, dy = 0;
            MeasureRect(x, y, dx, dy);
            TIEMObjectList& e = FIEMObjectList[static_cast<std::size_t>(i)];
            if (dx == e.Dx && dy == e.Dy) {
                e.X = x;
                e.Y = y;
                e.Exist = true;
            } else {
                CutPiece(i, x, y, dx, dy);
            }
        }
    }
    Tick();
}

// dx is the run of equal cells along row y. dy counts the rows below in which that whole run still
// holds the same index.
void TIEMatrix::MeasureRect(int x, int y, int& dx, int& dy) const {
    const int c = GetCell(x, y);
    dx = 0;
    while (x + dx < FWidth && GetCell(x + dx, y) == c)
        ++dx;
    dy = 0;
    for (int row = y; row < FHeight; ++row) {
        int run = 0;
        while (run < dx && x + run < FWidth && GetCell(x + run, row) == c)
            ++run;
        if (run < dx)
            break;
        ++dy;
    }
}

void TIEMatrix::CutPiece(int i, int x, int y, int dx, int dy) {
    // o refers to the heap object, not to the list entry. The reference therefore stays valid when
    // AppendObjectEntry grows FIEMObjectList.
    TIEMObject& o = *FIEMObjectList[static_cast<std::size_t>(i)].Obj;
    auto piece = std::make_unique<TIEMObject>(&FPictureCache);
    TIEMObject& p = *piece;
    p.StyleIndex = o.StyleIndex;
    p.Style = o.Style;
    p.Left = GetXPosById(x);
    p.Top = GetYPosById(y);
    p.Width = GetXPosById(x + dx) - p.Left;
    p.Height = GetYPosById(y + dy) - p.Top;
    p.Parent = &o;
    p.IsText = o.IsText;
    p.IsRichText = o.IsRichText;
    p.HTMLTags = o.HTMLTags;

    // The first piece that reaches more than a third into the object from
    // its top-left corner takes the content over; the link and the reading
    // and spacing of the text go with it.
    bool takesText = false;
    // For an object with Top 0 and Height 30, a piece at Top 5 passes, because 25 is more than 10.
    // A piece at Top 25 fails, because 5 is not. A later piece that passes gets the memo and URL
    // already emptied, so takesText stays false for it.
    if (o.Top + o.Height - p.Top > o.Height / 3 && o.Left + o.Width - p.Left > o.Width / 3) {
        takesText = !o.Memo.isEmpty();
        p.Memo = std::move(o.Memo);
        o.Memo.clear();
        p.Link = o.Link;
        p.IsText = o.IsText;
        p.URL = std::move(o.URL);
        o.URL.clear();
        p.RTL = o.RTL;
        p.LineSpacing = o.LineSpacing;
        o.MovePictureTo(p);
        o.IsText = true;
        o.Link = nullptr;
    }

    const int j = AppendObjectEntry(std::move(piece), x, y, dx, dy);
    // Only cells still holding i are changed. TrimPieceFrames then compares the new entry with the
    // old entry's origin and span, which stay as mapped because a cut object's entry is never
    // updated.
    ReplaceInCells(x, y, dx, dy, i, j);
    TrimPieceFrames(i, j);
    if (takesText)
        KeepTextInPlace(i, j);
    // Marking the piece as Exist makes the scan skip its cells.
    FIEMObjectList[static_cast<std::size_t>(j)].Exist = true;
}

void TIEMatrix::KeepTextInPlace(int i, int j) {
    const TIEMObject& o = *FIEMObjectList[static_cast<std::size_t>(i)].Obj;
    TIEMObject& p = *FIEMObjectList[static_cast<std::size_t>(j)].Obj;
    const double cut = p.Left - o.Left;
    // cut is how far the piece's left edge lies right of the object's left edge. If the gap is 20
    // and the cut is 12, the gap becomes 8. A cut of 30 gives 0.
    if (cut <= 0 || !p.Style || p.Style->ParagraphGap <= 0)
        return;
    auto style = std::make_unique<TIEMStyle>();
    style->Assign(*p.Style);
    style->ParagraphGap = std::max(0.0, style->ParagraphGap - cut);
    SetStyle(p, FindOrAddStyle(std::move(style)));
}

void TIEMatrix::ReplaceInCells(int x, int y, int dx, int dy, int from, int to) {
    for (int row = y; row < y + dy; ++row)
        for (int col = x; col < x + dx; ++col)
            if (GetCell(col, row) == from)
                PutCell(col, row, to);
}

void TIEMatrix::TrimPieceFrames(int i, int j) {
    const TIEMObjectList& e = FIEMObjectList[static_cast<std::size_t>(i)];
    const TIEMObjectList& q = FIEMObjectList[static_cast<std::size_t>(j)];
    const TIEMObject& o = *e.Obj;
    TIEMObject& p = *q.Obj;
    if (!o.Style || !p.Style)
        return;
    // A piece keeps only the borders that lie on the covered object's
    // outline: the edges of its cells that are the object's edges. Compared
    // by cell, as an edge of the object may have been merged with a nearby
    // one (Inaccuracy) and lie a little apart from the grid's.
    const TFrameTypes sides = o.Style->FrameTyp;
    TFrameTypes f = 0;
    // For an object with X 2, Dx 3 and every side framed, a piece with X 2 and Dx 1 keeps its left
    // side. It loses its right side, because 3 is not 5.
    if ((sides & ftTop) && q.Y == e.Y)
        f |= ftTop;
    if ((sides & ftLeft) && q.X == e.X)
        f |= ftLeft;
    if ((sides & ftBottom) && q.Y + q.Dy == e.Y + e.Dy)
        f |= ftBottom;
    if ((sides & ftRight) && q.X + q.Dx == e.X + e.Dx)
        f |= ftRight;
    if (f == p.Style->FrameTyp)
        return;
    auto style = std::make_unique<TIEMStyle>();
    style->Assign(*o.Style);
    style->FrameTyp = f;
    SetStyle(p, FindOrAddStyle(std::move(style)));
}

// Each cell is visited, so a multi-cell object is checked against every neighbour cell along its
// top and left sides. Once any one of them matches, that side stays dropped, because s only loses
// bits. Bottom and right sides are never removed, so a shared edge is drawn by the upper or left
// object.
void TIEMatrix::MergeSharedBorders() {
    for (int y = 0; y < FHeight; ++y) {
        for (int x = 0; x < FWidth; ++x) {
            TIEMObject* a = GetObject(x, y);
            if (!a || !a->Style)
                continue;
            TFrameTypes s = a->Style->FrameTyp;
            // A top (left) border drawn already as the bottom (right)
            // border of the neighbour is dropped.
            if ((s & ftTop) && y > 0) {
                const TIEMObject* b = GetObject(x, y - 1);
                if (b && b != a && b->Style && (b->Style->FrameTyp & ftBottom) &&
                    b->Style->BottomLine.Width == a->Style->TopLine.Width &&
                    b->Style->BottomLine.Color == a->Style->TopLine.Color)
                    s &= ~TFrameTypes(ftTop);
            }
            if ((s & ftLeft) && x > 0) {
                const TIEMObject* b = GetObject(x - 1, y);
                if (b && b != a && b->Style && (b->Style->FrameTyp & ftRight) &&
                    b->Style->RightLine.Width == a->Style->LeftLine.Width &&
                    b->Style->RightLine.Color == a->Style->LeftLine.Color)
                    s &= ~TFrameTypes(ftLeft);
            }
            if (s != a->Style->FrameTyp) {
                auto style = std::make_unique<TIEMStyle>();
                style->Assign(*a->Style);
                style->FrameTyp = s;
                SetStyle(*a, FindOrAddStyle(std::move(style)));
            }
        }
    }
}

} // namespace docx
