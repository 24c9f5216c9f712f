// The export matrix on real pages: the first prepared page of each of the
// four worksheets, handed over by the export loop as the DOCX filter takes
// it, gives a grid whose edges are the page objects' edges after merging,
// holds every grid cell with its problem, and in the decomposition
// worksheet every line of the figures as a picture and every box framed.
#include "export/ExportDOCX.h"
#include "export/ExportMatrix.h"

#include "report/ExportFilter.h"
#include "report/LineView.h"
#include "report/TableObject.h"
#include "support/MatrixTestSupport.h"
#include "worksheets/GenerateJob.h"
#include "worksheets/WorksheetTemplates.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace report;
using namespace docx;
using namespace worksheets;

namespace {

// The matrix settings of the DOCX filter's page start, as the expected grids
// are worked out.
constexpr double MergeDistance = 2;
constexpr double MaxCell = 500;

// The DOCX filter, which sets up the page's export matrix and hands it the
// objects in the order the export loop passes them (tables cell by cell);
// at the end of the page it prepares the matrix and keeps it instead of
// writing the page's table. The package goes to memory.
class TMatrixFilter : public TDOCXExport {
public:
    TMatrixFilter() {
        ShowDialog = false;
        FOutput.open(QIODevice::WriteOnly);
        Stream = &FOutput;
    }

    std::unique_ptr<TIEMatrix> Matrix;

protected:
    void WritePageBody(const TReportPage& /*page*/, int /*index*/) override {
        FMatrix->Prepare();
        Matrix = std::move(FMatrix);
    }

private:
    QBuffer FOutput;
};

struct TSheetCase {
    TWorksheetKind Kind;
    ProblemType Type;
    bool TopStudent;
    TColor CellFrameColor; // the colour of the grid's cell borders
};

const TSheetCase SheetCases[] = {
    {TWorksheetKind::wkJiajian, ProblemType::ptAdd, false, clBlack},
    {TWorksheetKind::wkChengchu, ProblemType::ptMultiply, false, clBlack},
    {TWorksheetKind::wkFenjie, ProblemType::ptDecompose, false, clBlack},
    {TWorksheetKind::wkFengkuang, ProblemType::ptFourOpMix, true, clNone},
};

const TSheetCase& CaseOf(TWorksheetKind kind) {
    return *std::find_if(std::begin(SheetCases), std::end(SheetCases),
                         [&](const TSheetCase& c) { return c.Kind == kind; });
}

// A rectangle in page units by its four edges.
struct TEdges {
    double Left, Top, Right, Bottom;
};

// Where a page object lies in the matrix, judged from the page alone: a
// place left of or above the page is moved to its edge; a line runs either
// way and one without extent is 1 unit thick.
TEdges PlacedEdges(const TView& view) {
    double left = std::max(0.0, view.GetAbsLeft()), top = std::max(0.0, view.GetAbsTop());
    double width = view.Width, height = view.Height;
    if (dynamic_cast<const TCustomLineView*>(&view)) {
        if (width < 0) {
            left += width;
            width = -width;
        }
        if (height < 0) {
            top += height;
            height = -height;
        }
        width = width == 0 ? 1 : width;
        height = height == 0 ? 1 : height;
    }
    return {left, top, left + width, top + height};
}

// Sorted edges with every edge closer than the merge distance to the next
// one dropped, so that of a run of near edges the largest stays.
std::vector<double> MergedEdges(std::vector<double> edges) {
    std::sort(edges.begin(), edges.end());
    std::vector<double> merged;
    for (std::size_t i = 0; i < edges.size(); ++i)
        if (i + 1 == edges.size() || edges[i + 1] - edges[i] >= MergeDistance)
            merged.push_back(edges[i]);
    return merged;
}

// The first edge not below `value`: where an object edge lands in the grid.
double Snapped(const std::vector<double>& edges, double value) {
    const auto it = std::lower_bound(edges.begin(), edges.end(), value);
    return it == edges.end() ? edges.back() : *it;
}

// Every object the page hands over: the table's cells with what they hold,
// and everything else; the table itself is not handed over whole, nor a
// hidden object (a sheet's unused numbers and code) with what it holds.
void CollectHandedOver(const TView& view, std::vector<const TView*>& objects) {
    for (const auto& child : view.Objects()) {
        if (!child->Visible)
            continue;
        if (!dynamic_cast<const TTableObject*>(child.get()))
            objects.push_back(child.get());
        CollectHandedOver(*child, objects);
    }
}

// Generates one page of problems for a worksheet with a fixed seed,
// prepares it and runs its page through the matrix filter.
class RealPage : public testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureGuiApplication(); }

    void Load(const TSheetCase& sheetCase) {
        Case = sheetCase;
        TGenerateRequest request;
        request.StartText = "1";
        request.EndText = "100";
        request.CountText = std::to_string(WorksheetCapacity(Case.Kind));
        request.Type = Case.Type;
        request.TopStudent = Case.TopStudent;
        TRandomSource random{DeterministicClock(20240611)};
        const TGenerateResult result = RunGenerateJob(sheets, request, random, QStringLiteral("."));
        ASSERT_TRUE(result.Ok()) << result.Error().Message;
        ASSERT_EQ(result->Worksheet, Case.Kind);
        ASSERT_EQ(result->PageCount, 1);

        TReport& sheet = sheets.Worksheet(Case.Kind);
        sheet.Now = [] { return QDateTime(QDate(2024, 6, 11), QTime(8, 0)); };
        sheet.Locale = QLocale(QLocale::Chinese, QLocale::China);
        sheet.PrepareReport();
        ASSERT_EQ(sheet.PreparedPages().Count(), 1);
        page = sheet.PreparedPages().Page(0);
        ASSERT_TRUE(ExportReport(sheet, filter));
        ASSERT_NE(filter.Matrix, nullptr);
        m = filter.Matrix.get();

        for (int i = 0; i < m->GetObjectsCount(); ++i) {
            TIEMObject* o = m->GetObjectById(i);
            index[o] = i;
            if (!o->Name.isEmpty())
                byName[o->Name].push_back(i);
        }

        std::vector<const TView*> objects;
        CollectHandedOver(*page, objects);
        std::vector<double> x, y;
        for (const TView* view : objects) {
            const TEdges e = PlacedEdges(*view);
            x.insert(x.end(), {e.Left, e.Right});
            y.insert(y.end(), {e.Top, e.Bottom});
        }
        expectedX = MergedEdges(x);
        expectedY = MergedEdges(y);
    }

    // The object entry named `name`; fails unless there is exactly one.
    int Named(const QString& name) {
        const auto it = byName.find(name);
        const std::size_t count = it == byName.end() ? 0 : it->second.size();
        EXPECT_EQ(count, 1u) << name.toStdString();
        return count == 1 ? it->second.front() : -1;
    }

    // The rectangle of grid lines that entry `i` spans.
    TEdges GridEdges(int i) const {
        int x = 0, y = 0, dx = 0, dy = 0;
        m->GetObjectPos(i, x, y, dx, dy);
        return {m->GetXPosById(x), m->GetYPosById(y), m->GetXPosById(x + dx),
                m->GetYPosById(y + dy)};
    }

    // The grid lines a page object's edges land on.
    TEdges SnappedEdges(const TView& view) const {
        const TEdges e = PlacedEdges(view);
        return {Snapped(expectedX, e.Left), Snapped(expectedY, e.Top), Snapped(expectedX, e.Right),
                Snapped(expectedY, e.Bottom)};
    }

    // Expects entry `i` to span exactly the grid lines of `view` and to own
    // every grid cell inside them.
    void ExpectOwnsWhole(int i, const TView& view) {
        SCOPED_TRACE(view.Name.toStdString());
        ExpectSameEdges(GridEdges(i), SnappedEdges(view));
        int x = 0, y = 0, dx = 0, dy = 0;
        m->GetObjectPos(i, x, y, dx, dy);
        for (int row = y; row < y + dy; ++row)
            for (int column = x; column < x + dx; ++column)
                EXPECT_EQ(m->GetCell(column, row), i) << column << ", " << row;
    }

    static void ExpectSameEdges(const TEdges& a, const TEdges& b) {
        EXPECT_NEAR(a.Left, b.Left, 1e-9);
        EXPECT_NEAR(a.Top, b.Top, 1e-9);
        EXPECT_NEAR(a.Right, b.Right, 1e-9);
        EXPECT_NEAR(a.Bottom, b.Bottom, 1e-9);
    }

    // The grid column or row index of a coordinate that is one of the grid's.
    static int IndexOf(const std::vector<double>& edges, double value) {
        return static_cast<int>(std::lower_bound(edges.begin(), edges.end(), value - 1e-9) -
                                edges.begin());
    }

    const TTableCell& Cell(int k) const {
        const auto* cell =
            dynamic_cast<const TTableCell*>(page->FindObject(QStringLiteral("TableCell%1").arg(k)));
        EXPECT_NE(cell, nullptr) << k;
        return *cell;
    }

    TSheetCase Case{};
    TWorksheets sheets;
    std::unique_ptr<TPreparedPage> page;
    TMatrixFilter filter;
    TIEMatrix* m = nullptr;
    std::map<const TIEMObject*, int> index;
    std::map<QString, std::vector<int>> byName;
    std::vector<double> expectedX, expectedY;
};

class WorksheetPage : public RealPage, public testing::WithParamInterface<TSheetCase> {
protected:
    void SetUp() override { Load(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Worksheets, WorksheetPage, testing::ValuesIn(SheetCases),
                         [](const auto& info) {
                             return WorksheetName(info.param.Kind).toStdString();
                         });

} // namespace

TEST_P(WorksheetPage, GridLinesAreThePageEdgesAfterMerging) {
    // No gap on these pages is wide or tall enough to be split.
    for (const auto* edges : {&expectedX, &expectedY})
        for (std::size_t i = 1; i < edges->size(); ++i)
            ASSERT_LE((*edges)[i] - (*edges)[i - 1], MaxCell);

    ASSERT_EQ(m->Width(), static_cast<int>(expectedX.size()));
    ASSERT_EQ(m->Height(), static_cast<int>(expectedY.size()));
    for (int i = 0; i < m->Width(); ++i)
        EXPECT_NEAR(m->GetXPosById(i), expectedX[static_cast<std::size_t>(i)], 1e-9) << "x " << i;
    for (int i = 0; i < m->Height(); ++i)
        EXPECT_NEAR(m->GetYPosById(i), expectedY[static_cast<std::size_t>(i)], 1e-9) << "y " << i;

    // The grid's own column and row lines, as the template gives them, are
    // among the grid lines, or merged into one less than the merge distance
    // beyond them.
    const auto* table =
        dynamic_cast<const TTableObject*>(page->FindObject(QStringLiteral("MyTable")));
    ASSERT_NE(table, nullptr);
    std::vector<double> columns{table->GetAbsLeft()}, rows{table->GetAbsTop()};
    for (const double width : table->ColumnWidths)
        columns.push_back(columns.back() + width);
    for (const double height : table->RowHeights)
        rows.push_back(rows.back() + height);
    for (const auto& [lines, edges] :
         {std::pair{&columns, &expectedX}, std::pair{&rows, &expectedY}})
        for (const double line : *lines) {
            // Summed here in another order than the cells' places: allow
            // for the last bits.
            const double grid = Snapped(*edges, line - 1e-9);
            EXPECT_LT(grid - line, MergeDistance) << line;
        }

    RecordProperty("columns", m->Width() - 1);
    RecordProperty("rows", m->Height() - 1);
}

TEST_P(WorksheetPage, EveryGridCellHoldsItsProblemInsideItsOutline) {
    const TTableObject& table =
        dynamic_cast<const TTableObject&>(*page->FindObject(QStringLiteral("MyTable")));
    const int capacity = WorksheetCapacity(Case.Kind);
    const QStringList& problems = sheets.Problems();
    ASSERT_EQ(problems.size(), capacity);
    const bool figures = Case.Kind == TWorksheetKind::wkFenjie;

    // How many objects carry each problem text: as many as cells show it.
    std::map<QString, int> shown, carried;
    for (const QString& problem : problems)
        ++shown[problem];
    for (int i = 0; i < m->GetObjectsCount(); ++i)
        if (const TIEMObject* o = m->GetObjectById(i); shown.count(o->Memo.join(QLatin1Char('\n'))))
            ++carried[o->Memo.join(QLatin1Char('\n'))];
    EXPECT_EQ(carried, shown);

    for (int row = 0; row < table.RowCount(); ++row)
        for (int column = 0; column < table.ColumnCount(); ++column) {
            const TTableCell& cell = *table.Cell(column, row);
            SCOPED_TRACE(cell.Name.toStdString());
            const int k = cell.Name.mid(9).toInt();
            const QString text = k <= capacity ? problems[k - 1] : QString();
            const int i = Named(cell.Name);
            ASSERT_GE(i, 0);
            TIEMObject* o = m->GetObjectById(i);
            const TEdges outline = SnappedEdges(cell);

            // The cell's own object, the pieces cut from it, and in fenjie
            // the figure on it fill the cell's grid rectangle.
            std::vector<int> pieces{i};
            for (const auto& [piece, j] : index)
                if (piece->Parent == o)
                    pieces.push_back(j);
            std::vector<int> figure;
            if (figures)
                for (const char* part : {"LeftLine", "RightLine", "LeftBox", "RightBox"})
                    figure.push_back(Named(QLatin1String(part) + QString::number(k)));
            const int x0 = IndexOf(expectedX, outline.Left), x1 = IndexOf(expectedX, outline.Right);
            const int y0 = IndexOf(expectedY, outline.Top), y1 = IndexOf(expectedY, outline.Bottom);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const int c = m->GetCell(x, y);
                    const bool fromCell = std::count(pieces.begin(), pieces.end(), c) > 0;
                    EXPECT_TRUE(fromCell || std::count(figure.begin(), figure.end(), c))
                        << x << ", " << y << " holds " << c;
                    // The cell's border stays on its outline, in its colour.
                    if (!fromCell)
                        continue;
                    const TIEMStyle* s = m->GetStyle(x, y);
                    ASSERT_NE(s, nullptr);
                    const std::pair<bool, std::pair<TFrameType, const TFrameLine*>> sides[] = {
                        {x == x0, {ftLeft, &s->LeftLine}},
                        {y == y0, {ftTop, &s->TopLine}},
                        {x == x1 - 1, {ftRight, &s->RightLine}},
                        {y == y1 - 1, {ftBottom, &s->BottomLine}},
                    };
                    for (const auto& [onOutline, side] : sides)
                        if (onOutline) {
                            EXPECT_TRUE(s->FrameTyp & side.first) << x << ", " << y;
                            EXPECT_EQ(side.second->Color, Case.CellFrameColor);
                        }
                }

            // The text stands in one of them, starting at the cell's corner
            // and as wide as the cell: the whole cell, or in fenjie the strip
            // above the figure.
            std::vector<int> holders;
            for (const int j : pieces)
                if (!m->GetObjectById(j)->Memo.isEmpty())
                    holders.push_back(j);
            if (text.isEmpty()) {
                EXPECT_TRUE(holders.empty());
                continue;
            }
            ASSERT_EQ(holders.size(), 1u);
            EXPECT_EQ(m->GetObjectById(holders.front())->Memo, QStringList{text});
            if (!figures) {
                EXPECT_EQ(pieces.size(), 1u);
                ExpectOwnsWhole(i, cell);
                continue;
            }
            const TView& leftLine = *cell.FindObject(QStringLiteral("LeftLine%1").arg(k));
            TEdges strip = outline;
            strip.Bottom = SnappedEdges(leftLine).Top;
            ExpectSameEdges(GridEdges(holders.front()), strip);
        }
}

TEST_F(RealPage, FenjieFiguresHaveTheirLinesAsPicturesAndTheirBoxesFramed) {
    ASSERT_NO_FATAL_FAILURE(Load(CaseOf(TWorksheetKind::wkFenjie)));
    for (int k = 1; k <= 24; ++k) {
        const TTableCell& cell = Cell(k);
        for (const bool left : {true, false}) {
            const QString name =
                QLatin1String(left ? "LeftLine" : "RightLine") + QString::number(k);
            const int i = Named(name);
            ASSERT_GE(i, 0);
            ExpectOwnsWhole(i, *cell.FindObject(name));
            TIEMObject* o = m->GetObjectById(i);
            EXPECT_FALSE(o->IsText) << name.toStdString();
            const TMetafile& picture = o->GetMetafile();
            ASSERT_EQ(picture.Width, 19) << name.toStdString();
            ASSERT_EQ(picture.Height, 38) << name.toStdString();
            // The picture shows the line from under the number down and
            // outwards: top-right to bottom-left on the left, top-left to
            // bottom-right on the right.
            QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                painter.drawPicture(0, 0, picture.Picture);
            }
            const auto darkNear = [&](int x, int y) {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint p(std::clamp(x + dx, 0, image.width() - 1),
                                       std::clamp(y + dy, 0, image.height() - 1));
                        if (qGray(image.pixel(p)) < 128)
                            return true;
                    }
                return false;
            };
            const int w = image.width() - 1, h = image.height() - 1;
            EXPECT_TRUE(darkNear(left ? w : 0, 0)) << name.toStdString();
            EXPECT_TRUE(darkNear(w / 2, h / 2)) << name.toStdString();
            EXPECT_TRUE(darkNear(left ? 0 : w, h)) << name.toStdString();
            EXPECT_FALSE(darkNear(left ? 0 : w, 0)) << name.toStdString();
        }
        for (const char* box : {"LeftBox", "RightBox"}) {
            const QString name = QLatin1String(box) + QString::number(k);
            const int i = Named(name);
            ASSERT_GE(i, 0);
            ExpectOwnsWhole(i, *cell.FindObject(name));
            const TIEMObject* o = m->GetObjectById(i);
            EXPECT_TRUE(o->IsText);
            EXPECT_TRUE(o->Memo.isEmpty());
            ASSERT_NE(o->Style, nullptr);
            EXPECT_EQ(o->Style->FrameTyp, ftAll) << name.toStdString();
            for (const TFrameLine* line : {&o->Style->LeftLine, &o->Style->TopLine,
                                           &o->Style->RightLine, &o->Style->BottomLine}) {
                EXPECT_EQ(line->Color, clBlack);
                EXPECT_EQ(line->Width, 1);
            }
        }
    }
}

TEST_F(RealPage, FengkuangDrawsNoBorders) {
    ASSERT_NO_FATAL_FAILURE(Load(CaseOf(TWorksheetKind::wkFengkuang)));
    for (int s = 0; s < m->GetStylesCount(); ++s) {
        const TIEMStyle& style = *m->GetStyleById(s);
        const std::pair<TFrameType, const TFrameLine*> sides[] = {{ftLeft, &style.LeftLine},
                                                                  {ftTop, &style.TopLine},
                                                                  {ftRight, &style.RightLine},
                                                                  {ftBottom, &style.BottomLine}};
        for (const auto& [side, line] : sides)
            if (style.FrameTyp & side) {
                EXPECT_EQ(line->Color, clNone) << "style " << s << " side " << side;
            }
    }
}
