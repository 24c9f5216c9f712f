// The page body writer's pieces as tables of cases: unit conversions,
// border values, alignment names and the vertical merge marks.
#include "export/DocxPageBody.h"

#include "export/ExportMatrix.h"
#include "support/MatrixTestSupport.h"

#include <gtest/gtest.h>

using namespace docx;
using testsupport::Line;
using testsupport::Memo;

TEST(DocxPageBody, UnitConversionsUseTheirOwnFactorsAndRounding) {
    // One unit is 15 twips across and down; a span is the difference of its
    // rounded ends, so that spans add up to the rounded whole.
    const struct {
        long double from, to;
        std::int64_t twips;
    } spans[] = {
        {0, 1, 15},          {0, 3, 45},      {0, 0, 0},          {0, 0.1L, 2},
        {0.1L, 0.2L, 1},     {0.2L, 0.3L, 1}, {0, 37.7953L, 567}, {31.57483L, 69.37013L, 567},
        {0, 1045.52L, 15683}};
    // Spans are checked on their own first; the sum check below shows the rounding of ends. For
    // example, 0 to 0.1 gives 2 and 0.1 to 0.2 gives 1, so the three tenths add up to the same 4
    // as the single span 0 to 0.3.
    for (const auto& span : spans)
        EXPECT_EQ(SpanTwips(span.from, span.to), span.twips)
            << static_cast<double>(span.from) << " to " << static_cast<double>(span.to);
    EXPECT_EQ(SpanTwips(0, 0.1L) + SpanTwips(0.1L, 0.2L) + SpanTwips(0.2L, 0.3L),
              SpanTwips(0, 0.3L));

    // Margins never go below 0.
    const std::pair<double, std::int64_t> topBottom[] = {{1, 0}, {0, 0}, {2, 15}, {1.1, 1}};
    // A gap of 1 gives the same 0 as a gap of 0, and a gap of 2 gives 15, so top and bottom
    // margins only count what lies past the first unit.
    for (const auto& [gap, twips] : topBottom)
        EXPECT_EQ(CellMarginTopBottom(gap), twips) << gap;
    // A negative gap is held at 0, and 0.1 gives 1 rather than 2.
    const std::pair<double, std::int64_t> leftRight[] = {{2, 30}, {0, 0}, {0.1, 1}, {-1, 0}};
    for (const auto& [gap, twips] : leftRight)
        EXPECT_EQ(CellMarginLeftRight(gap), twips) << gap;
    // Border widths go four to the unit, and fractions are dropped rather than rounded: 1.9 gives
    // 7, not 8, and 0.3 gives 1.
    const std::pair<double, std::int64_t> borders[] = {{1, 4}, {0.3, 1}, {1.9, 7}, {2, 8}};
    for (const auto& [width, eighths] : borders)
        EXPECT_EQ(BorderEighths(width), eighths) << width;
    // 19 units are 180974.88 EMU, 38 units 361949.77, 1 unit 9524.99.
    const std::pair<double, std::int64_t> extents[] = {
        {19, 180975}, {38, 361950}, {1, 9525}, {0, 0}, {10000, 95249938}, {37.7953, 360000}};
    for (const auto& [size, emu] : extents)
        EXPECT_EQ(PictureEmu(size), emu) << size;
}

TEST(DocxPageBody, BorderValues) {
    using report::TFrameStyle;
    // Two styles have no value of their own: fsAltDot shares "dotDash" and fsSquare shares
    // "single".
    const std::pair<TFrameStyle, const char*> names[] = {{TFrameStyle::fsSolid, "single"},
                                                         {TFrameStyle::fsDash, "dashed"},
                                                         {TFrameStyle::fsDot, "dotted"},
                                                         {TFrameStyle::fsDashDot, "dotDash"},
                                                         {TFrameStyle::fsDashDotDot, "dotDotDash"},
                                                         {TFrameStyle::fsDouble, "double"},
                                                         {TFrameStyle::fsAltDot, "dotDash"},
                                                         {TFrameStyle::fsSquare, "single"}};
    for (const auto& [style, name] : names)
        EXPECT_EQ(BorderStyleName(style), QLatin1String(name)) << name;

    struct Case {
        report::TFrameLine line;
        bool enabled;
        const char* expected;
    };
    // When disabled, only the "nil" value is written and the line's colour and width are ignored.
    // A width of 2.5 gives size 10 by the four-per-unit rule.
    const Case cases[] = {
        {{report::clBlack, TFrameStyle::fsSolid, 1},
         true,
         "w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\""},
        {{report::clBlack, TFrameStyle::fsSolid, 1}, false, "w:val=\"nil\""},
        // Lower-case digits, red first, with no system-colour lookup.
        {{report::MakeColor(0xAB, 0x12, 0xCD), TFrameStyle::fsDouble, 2.5},
         true,
         "w:val=\"double\" w:sz=\"10\" w:space=\"0\" w:color=\"ab12cd\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BorderAttributes(c.line, c.enabled), QLatin1String(c.expected));
}

TEST(DocxPageBody, AlignmentAndDirectionNames) {
    using report::TVAlign;
    const std::pair<TVAlign, const char*> vertical[] = {
        {TVAlign::vaTop, "top"}, {TVAlign::vaBottom, "bottom"}, {TVAlign::vaCenter, "center"}};
    for (const auto& [value, name] : vertical)
        EXPECT_EQ(VAlignName(value), QLatin1String(name));
    const std::pair<int, const char*> directions[] = {
        {90, "btLr"}, {270, "tbRlV"}, {180, "lrTb"}, {45, "lrTb"}, {-90, "lrTb"}};
    for (const auto& [rotation, name] : directions)
        EXPECT_EQ(TextDirectionName(rotation), QLatin1String(name)) << rotation;
}

TEST(DocxPageBody, VerticalMergeMarksOfAnObjectOverSeveralRows) {
    // The application object is made before any memo is built, as the fixture files do it.
    testsupport::EnsureGuiApplication();
    // The tall memo covers rows 0 to 2 of column 0. Each short memo covers one row of column 1, so
    // it gets no mark. Column 2 lies past the right edge at 80 and gets none either.
    TIEMatrix matrix;
    // A tall object in column 0 beside three short ones in column 1.
    auto tall = Memo(0, 0, 40, 120);
    matrix.AddObject(*tall);
    std::vector<std::unique_ptr<report::TMemoView>> shorts;
    for (int row = 0; row < 3; ++row) {
        shorts.push_back(Memo(40, row * 40, 40, 40));
        matrix.AddObject(*shorts.back());
    }
    matrix.Prepare();
    // The edges down at 0, 40, 80 and 120 give three rows plus the closing row after the last
    // edge, so the height is 4.
    ASSERT_EQ(matrix.Height(), 4);
    const char* const expected[3][3] = {{"<w:vMerge w:val=\"restart\"/>", "", ""},
                                        {"<w:vMerge/>", "", ""},
                                        {"<w:vMerge/>", "", ""}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(VerticalMergeMark(matrix, row, column), QLatin1String(expected[row][column]))
                << row << ", " << column;
    // The closing row yields a null string, not "restart" or a continuation mark.
    EXPECT_EQ(VerticalMergeMark(matrix, 3, 0), QString()); // the closing row is empty
}
