// Fitting a memo's font to its text: a text too wide for the memo shows
// smaller, on one line, in steps of one unit of character height; a text
// that fits keeps its font; what fits nowhere wraps from the top.
#include "report/MemoView.h"

#include "report/Fonts.h"
#include "support/GuiApplication.h"

#include <QFontMetricsF>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace report;

namespace {

// The width of `text` in the memo's font at `size` points, in page units.
double TextWidthAt(const QString& text, double size) {
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.Size = size;
    return QFontMetricsF(ToQFont(font, 1)).horizontalAdvance(text);
}

std::unique_ptr<TMemoView> Memo(const QStringList& lines, double width) {
    auto memo = std::make_unique<TMemoView>();
    memo->Memo = lines;
    memo->Width = width;
    memo->Height = 30;
    memo->GapX = 2;
    memo->Font.Name = QStringLiteral("Arial");
    memo->Font.Size = 14;
    memo->VAlign = TVAlign::vaCenter;
    memo->MinFontSize = 6;
    return memo;
}

const QString Problem = QStringLiteral("  1234.5678 × 98.7654 + 12.3456 ÷ 0.0001 =");

} // namespace

TEST(MemoFit, ShrinksOnlyWhatDoesNotFitToTheLargestSizeThatFits) {
    const double at14 = TextWidthAt(Problem, 14);
    const struct {
        const char* what;
        QStringList lines;
        double room; // between the gaps
        double minFontSize;
        double size; // expected
        TVAlign align;
    } cases[] = {
        {"fits exactly", {Problem}, at14, 6, 14, TVAlign::vaCenter},
        {"a little too wide", {Problem}, at14 - 0.5, 6, 13.5, TVAlign::vaCenter},
        // A shrunk text leaves a unit free: 18 units would fit, but only just.
        {"just fits at 18 units",
         {Problem},
         TextWidthAt(Problem, 13.5),
         6,
         12.5,
         TVAlign::vaCenter},
        {"a third narrower", {Problem}, at14 * 2 / 3, 6, 9, TVAlign::vaCenter},
        {"the second line is too wide",
         {QStringLiteral("1"), Problem},
         at14 - 0.5,
         6,
         13.5,
         TVAlign::vaCenter},
        {"not even at the floor", {Problem}, at14 / 3, 6, 6, TVAlign::vaTop},
        {"fitting switched off", {Problem}, at14 / 3, 0, 14, TVAlign::vaCenter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto owner = Memo(c.lines, c.room + 4);
        TMemoView& memo = *owner;
        memo.MinFontSize = c.minFontSize;
        const bool changed = memo.FitFontToText();
        EXPECT_EQ(memo.Font.Size, c.size);
        EXPECT_EQ(changed, c.size != 14);
        EXPECT_EQ(memo.VAlign, c.align);
        if (c.size != 14 && c.align == TVAlign::vaCenter) {
            // On one line with a unit to spare, and one unit of character
            // height more would not be.
            EXPECT_TRUE(memo.TextFitsOnOneLine(1));
            const auto larger = memo.Clone();
            auto& largerMemo = static_cast<TMemoView&>(*larger);
            largerMemo.Font.Size = (CharacterHeight(memo.Font) + 1) * 72.0 / 96.0;
            EXPECT_FALSE(largerMemo.TextFitsOnOneLine(1));
        }
    }
}

TEST(MemoFit, EverySizeTriedIsAHalfPointSizeOfItsOwnCharacterHeight) {
    // From 14 pt (19 units) down to 6 pt (8 units), one unit at a time.
    double previous = 19;
    for (double room = TextWidthAt(Problem, 14) - 0.5; room > TextWidthAt(Problem, 6); room -= 7) {
        const auto memo = Memo({Problem}, room + 4);
        ASSERT_TRUE(memo->FitFontToText());
        EXPECT_EQ(memo->Font.Size * 2, std::round(memo->Font.Size * 2)) << room;
        const double height = CharacterHeight(memo->Font);
        EXPECT_EQ(height, std::round(memo->Font.Size * 96 / 72)) << memo->Font.Size;
        EXPECT_LE(height, previous);
        previous = height;
    }
    EXPECT_EQ(previous, 8);
}
