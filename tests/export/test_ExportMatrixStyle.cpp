// Matrix styles: how a page object's style is derived, which fields make
// two styles different, and the character set of a font.
#include "export/ExportMatrix.h"

#include "report/PictureView.h"
#include "report/ShapeView.h"
#include "support/MatrixTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace report;
using namespace docx;
using testsupport::Line;
using testsupport::Memo;

namespace {

class ExportMatrixStyleTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so that style building and font lookups such as
    // GetFontCharset run with a GUI application present.
    static void SetUpTestSuite() { testsupport::EnsureGuiApplication(); }
};

// Builds a font that differs from a default TFont only in its name, so GetFontCharset is asked
// about that name alone.
TFont FontNamed(const QString& name) {
    TFont font;
    font.Name = name;
    return font;
}

} // namespace

// Each case changes one field of a default style. A case not marked shared must be added as a
// second style at index 1; a shared one must be found equal to the default at index 0. Repeating
// the change must return the same index without growing the list.
TEST_F(ExportMatrixStyleTest, EveryComparedFieldSeparatesStylesAndOnlyThose) {
    struct Case {
        const char* field;
        std::function<void(TIEMStyle&)> change;
        // True where the change must leave the style equal to the default: here the thousand
        // separator and the charset inside the font.
        bool shared;
    };
    // Font.Charset and the style's own Charset are separate fields. Setting the style's Charset to
    // 134 separates the styles; setting the same number inside the font does not.
    const Case cases[] = {
        {"font size", [](TIEMStyle& s) { s.Font.Size = 11; }, false},
        {"HAlign", [](TIEMStyle& s) { s.HAlign = THAlign::haCenter; }, false},
        {"VAlign", [](TIEMStyle& s) { s.VAlign = TVAlign::vaBottom; }, false},
        {"font colour", [](TIEMStyle& s) { s.Font.Color = clWhite; }, false},
        {"font name", [](TIEMStyle& s) { s.Font.Name = "Liberation Serif"; }, false},
        {"font style", [](TIEMStyle& s) { s.Font.Style = fsBold; }, false},
        {"frame sides", [](TIEMStyle& s) { s.FrameTyp = ftLeft; }, false},
        {"left line width", [](TIEMStyle& s) { s.LeftLine.Width = 2; }, false},
        {"top line colour", [](TIEMStyle& s) { s.TopLine.Color = clWhite; }, false},
        {"right line style", [](TIEMStyle& s) { s.RightLine.Style = TFrameStyle::fsDash; }, false},
        {"bottom line width", [](TIEMStyle& s) { s.BottomLine.Width = 3; }, false},
        {"fill", [](TIEMStyle& s) { s.Color = clWhite; }, false},
        {"format kind",
         [](TIEMStyle& s) {
             // Edits a copy of the display format and writes it back with SetDisplayFormat, so
             // only the one format field differs from the default.
             TFormat f = s.DisplayFormat();
             f.Kind = TFormatKind::fkNumeric;
             s.SetDisplayFormat(f);
         },
         false},
        {"decimal separator",
         [](TIEMStyle& s) {
             TFormat f = s.DisplayFormat();
             f.DecimalSeparator = ",";
             s.SetDisplayFormat(f);
         },
         false},
        {"format string",
         [](TIEMStyle& s) {
             TFormat f = s.DisplayFormat();
             f.FormatStr = "%2.2f";
             s.SetDisplayFormat(f);
         },
         false},
        {"line spacing", [](TIEMStyle& s) { s.LineSpacing = 1; }, false},
        {"GapX", [](TIEMStyle& s) { s.GapX = 1; }, false},
        {"GapY", [](TIEMStyle& s) { s.GapY = 1; }, false},
        {"paragraph gap", [](TIEMStyle& s) { s.ParagraphGap = 1; }, false},
        {"char spacing", [](TIEMStyle& s) { s.CharSpacing = 1; }, false},
        {"charset", [](TIEMStyle& s) { s.Charset = 134; }, false},
        {"word break", [](TIEMStyle& s) { s.WordBreak = true; }, false},
        {"rotation", [](TIEMStyle& s) { s.Rotation = 90; }, false},
        {"word wrap", [](TIEMStyle& s) { s.WordWrap = true; }, false},
        {"brush", [](TIEMStyle& s) { s.BrushStyle = TBrushStyle::bsCross; }, false},
        {"thousand separator",
         [](TIEMStyle& s) {
             // Written back the same way, but this separator is not among the compared fields, so
             // the style still matches the default.
             TFormat f = s.DisplayFormat();
             f.ThousandSeparator = ".";
             s.SetDisplayFormat(f);
         },
         true},
        {"charset inside the font", [](TIEMStyle& s) { s.Font.Charset = 134; }, true},
    };
    // Each case starts from a fresh matrix, so indices begin at 0. For "rotation", the default
    // goes in at 0, the rotated style at 1, and the count becomes 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TIEMatrix m;
        // The first style put into an empty matrix gets index 0.
        EXPECT_EQ(m.FindOrAddStyle(std::make_unique<TIEMStyle>()), 0);
        auto changed = std::make_unique<TIEMStyle>();
        c.change(*changed);
        // FindOrAddStyle takes the style by unique_ptr and returns an index: that of an equal
        // stored style if one exists, otherwise that of the one just appended.
        const int index = m.FindOrAddStyle(std::move(changed));
        EXPECT_EQ(index, c.shared ? 0 : 1);
        EXPECT_EQ(m.GetStylesCount(), c.shared ? 1 : 2);
        // The same again is found, never added twice.
        auto again = std::make_unique<TIEMStyle>();
        c.change(*again);
        // A second style built by the same change compares equal to the stored one, so its index
        // comes back and the count stays unchanged.
        EXPECT_EQ(m.FindOrAddStyle(std::move(again)), index);
        EXPECT_EQ(m.GetStylesCount(), c.shared ? 1 : 2);
    }
}

// A default style has no fill, no frame sides, four solid black lines of width 1, and a text
// format with an empty format string.
TEST_F(ExportMatrixStyleTest, NewStyleDefaults) {
    const TIEMStyle s;
    EXPECT_EQ(s.Color, 0);
    EXPECT_EQ(s.FrameTyp, 0u);
    for (const TFrameLine* line : {&s.LeftLine, &s.TopLine, &s.RightLine, &s.BottomLine}) {
        EXPECT_EQ(line->Color, clBlack);
        EXPECT_EQ(line->Style, TFrameStyle::fsSolid);
        EXPECT_EQ(line->Width, 1);
    }
    EXPECT_EQ(s.DisplayFormat().Kind, TFormatKind::fkText);
    EXPECT_TRUE(s.DisplayFormat().FormatStr.isEmpty());
    // Only GapX and TopLine.Width are set on changed, so SameAs holds only if Assign carries both
    // over.
    TIEMStyle copy;
    TIEMStyle changed;
    changed.GapX = 7;
    changed.TopLine.Width = 3;
    copy.Assign(changed);
    EXPECT_TRUE(copy.SameAs(changed));
}

// A memo's style copies its alignment, gaps, spacing, wrapping, rotation, frame and format. Its
// font name and fill come from the highlight when the highlight is active, and from the memo
// itself otherwise.
TEST_F(ExportMatrixStyleTest, MemoStyleTakesItsSettingsOrItsActiveHighlight) {
    auto memo = Memo(0, 0, 10, 10, "x");
    memo->Font.Name = "Liberation Serif";
    memo->Font.Size = 14;
    memo->FillColor = clWhite;
    memo->HAlign = THAlign::haRight;
    memo->VAlign = TVAlign::vaCenter;
    memo->GapX = 3;
    memo->GapY = 4;
    memo->LineSpacing = 5;
    memo->CharSpacing = 6;
    memo->ParagraphGap = 7;
    memo->WordBreak = true;
    memo->WordWrap = false;
    memo->Rotation = 90;
    memo->Frame.Typ = ftTop | ftBottom;
    memo->Frame.BottomLine.Width = 2;
    memo->DisplayFormat.FormatStr = "0.00";
    memo->Highlight.Font.Name = "Liberation Mono";
    memo->Highlight.Color = MakeColor(255, 255, 0);

    // The same memo is checked in both states. Inactive gives "Liberation Serif" on white; active
    // gives "Liberation Mono" on yellow. Every other checked field stays the same.
    for (bool active : {false, true}) {
        SCOPED_TRACE(active);
        memo->Highlight.Active = active;
        // A fresh matrix for each state, so the first pass's style cannot be found and reused.
        TIEMatrix m;
        // MakeStyleFor returns a style index, which GetStyleById turns back into the stored style.
        const TIEMStyle& s = *m.GetStyleById(m.MakeStyleFor(*memo));
        EXPECT_EQ(s.Font.Name, active ? "Liberation Mono" : "Liberation Serif");
        EXPECT_EQ(s.Color, active ? MakeColor(255, 255, 0) : clWhite);
        EXPECT_EQ(s.HAlign, THAlign::haRight);
        EXPECT_EQ(s.VAlign, TVAlign::vaCenter);
        EXPECT_EQ(s.GapX, 3);
        EXPECT_EQ(s.GapY, 4);
        EXPECT_EQ(s.LineSpacing, 5);
        EXPECT_EQ(s.CharSpacing, 6);
        EXPECT_EQ(s.ParagraphGap, 7);
        EXPECT_TRUE(s.WordBreak);
        EXPECT_FALSE(s.WordWrap);
        EXPECT_EQ(s.Rotation, 90);
        EXPECT_EQ(s.FrameTyp, ftTop | ftBottom);
        EXPECT_EQ(s.BottomLine.Width, 2);
        EXPECT_EQ(s.DisplayFormat().FormatStr, "0.00");
    }
}

// Non-text objects: a line's frame sides follow its direction, a picture keeps its own sides, and
// none of them gets a fill (clNone).
TEST_F(ExportMatrixStyleTest, StylesOfLinesShapesAndPictures) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TView>()> make;
        TFrameTypes frame;
        QString font;
        double size;
    };
    const Case cases[] = {
        {"vertical line", [] { return Line(0, 0, 0, 10); }, ftLeft, "Arial", 1},
        {"horizontal line", [] { return Line(0, 0, 10, 0); }, ftTop, "Arial", 1},
        {"diagonal line has no sides",
         [] {
             // A diagonal line gets no sides even though its frame has all of them. Its font name
             // passes through, and its expected size is 10.
             auto l = Line(0, 0, 10, 10);
             l->Frame.Typ = ftAll;
             l->Font.Name = "Liberation Mono";
             return l;
         },
         0, "Liberation Mono", 10},
        {"picture keeps its frame",
         [] {
             // A picture's frame sides and font size pass through unchanged. Its font name stays
             // Arial.
             auto p = std::make_unique<TPictureView>();
             p->Frame.Typ = ftLeft | ftRight;
             p->Font.Size = 12;
             return p;
         },
         ftLeft | ftRight, "Arial", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIEMatrix m;
        auto view = c.make();
        // Set on every case, so line widths and colours are copied whatever the sides are. A
        // vertical line with only ftLeft still gets TopLine width 2.5.
        view->Frame.TopLine.Width = 2.5;
        view->Frame.LeftLine.Color = MakeColor(1, 2, 3);
        const TIEMStyle& s = *m.GetStyleById(m.MakeStyleFor(*view));
        EXPECT_EQ(s.FrameTyp, c.frame);
        EXPECT_EQ(s.Font.Name, c.font);
        EXPECT_EQ(s.Font.Size, c.size);
        EXPECT_EQ(s.TopLine.Width, 2.5);
        EXPECT_EQ(s.LeftLine.Color, MakeColor(1, 2, 3));
        EXPECT_EQ(s.Color, clNone);
    }
}

// With DotMatrix set, each style built here gets font size 9, whether the size came from a memo,
// from its active highlight, or from an ellipse shape.
TEST_F(ExportMatrixStyleTest, DotMatrixMakesEveryFontSizeNine) {
    TIEMatrix m;
    m.DotMatrix = true;
    auto memo = Memo(0, 0, 10, 10, "x");
    memo->Font.Size = 20;
    auto highlighted = Memo(0, 0, 10, 10, "y");
    highlighted->Highlight.Active = true;
    highlighted->Highlight.Font.Size = 30;
    TShapeView ellipse;
    ellipse.Shape = TShapeKind::skEllipse;
    ellipse.Font.Size = 40;
    // The sizes 20, 30 and 40 all come out as 9.
    for (const TView* v :
         std::initializer_list<const TView*>{memo.get(), highlighted.get(), &ellipse})
        EXPECT_EQ(m.GetStyleById(m.MakeStyleFor(*v))->Font.Size, 9);
}

// A font's explicit charset passes into the style. DEFAULT_CHARSET is replaced by a measured
// number, and names differing only in letter case give the same number.
TEST_F(ExportMatrixStyleTest, CharacterSetsAreMeasuredPerNameOrTakenFromTheFont) {
    TIEMatrix m;
    auto memo = [](const QString& font, int charset) {
        auto v = Memo(0, 0, 10, 10, "x");
        v->Font.Name = font;
        v->Font.Charset = charset;
        return v;
    };
    // Two fonts that name different character sets give two styles.
    auto greek = memo("Arial", 161), cyrillic = memo("Arial", 204);
    // Both memos use Arial, but charsets 161 and 204 give separate styles because the style's
    // charset is compared.
    const int g = m.MakeStyleFor(*greek), c = m.MakeStyleFor(*cyrillic);
    EXPECT_NE(g, c);
    EXPECT_EQ(m.GetStyleById(g)->Charset, 161);
    EXPECT_EQ(m.GetStyleById(c)->Charset, 204);

    // DEFAULT_CHARSET is measured: Latin fonts are ANSI (0), the Chinese
    // font GB2312 (134); the same name shares the measured number.
    auto a1 = memo("Arial", DEFAULT_CHARSET), a2 = memo("ARIAL", DEFAULT_CHARSET);
    // "Arial" with DEFAULT_CHARSET measures as 0, and "ARIAL" afterwards gets the same 0.
    const int s1 = m.MakeStyleFor(*a1);
    EXPECT_EQ(m.GetStyleById(s1)->Charset, 0);
    EXPECT_EQ(m.GetStyleById(m.MakeStyleFor(*a2))->Charset, 0);
    EXPECT_EQ(m.GetFontCharset(FontNamed("Noto Sans CJK SC")), 134);
    EXPECT_EQ(m.GetFontCharset(FontNamed("noto sans cjk sc")), 134);
    // Even a font that cannot be found yields a value from 0 to 255, and asking again returns the
    // same value.
    const int first = m.GetFontCharset(FontNamed("No Such Font Anywhere"));
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 255);
    EXPECT_EQ(m.GetFontCharset(FontNamed("No Such Font Anywhere")), first);
}
