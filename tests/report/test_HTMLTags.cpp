/*
 * Tests how inline HTML tags are turned into per-character formatting. ExpandHTMLTags strips the
 * tags from the text in place and keeps one style record per remaining character, starting from
 * the style and colour given to SetDefaults. Runs joins equal neighbouring records so that each
 * case can state its expected formatting briefly. Colour values are also checked on their own
 * through ParseHTMLColor.
 */
#include "report/HTMLTags.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// A stretch of text whose characters all share one formatting record.
struct TextRun {
    QString text;
    THTMLTag format;
};

// Groups the expanded characters into runs of equal formatting.
std::vector<TextRun> Runs(QString text, TFontStyles style = 0, TColor color = clBlack) {
    THTMLTagsList tags;
    // Defaults must be set before expanding, because text outside every tag takes them.
    tags.SetDefaults(style, color);
    tags.ExpandHTMLTags(text);
    // Single-line input gives one list of records.
    EXPECT_EQ(tags.Count(), 1);
    const auto& records = tags[0];
    // The text was changed in place: tags are gone and entities are decoded, so it has exactly one
    // record per character.
    EXPECT_EQ(records.size(), static_cast<std::size_t>(text.size()));
    std::vector<TextRun> runs;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A new run starts whenever a record differs from the previous one. Only == is used on
        // THTMLTag, hence the negation.
        if (runs.empty() || !(runs.back().format == records[i]))
            runs.push_back({{}, records[i]});
        runs.back().text += text[i];
    }
    return runs;
}

constexpr TColor Red = MakeColor(255, 0, 0);
constexpr TColor Blue = MakeColor(0, 0, 255);

} // namespace

TEST(HTMLTags, ExpandsTagsIntoPerCharacterFormatting) {
    // The cases expect a value-initialised tag to equal the records made under the defaults 0 and
    // clBlack.
    const THTMLTag plain{};
    const THTMLTag bold{fsBold, clBlack, TSubStyle::ssNormal};
    struct Case {
        const char* input;
        std::vector<TextRun> expected;
    };
    // Tag names match in any case ("<B>"). Colour values may be in double, single or no quotes.
    // Closing an inner font restores the outer colour, as in blue-red-blue.
    const Case cases[] = {
        {"plain", {{"plain", plain}}},
        {"a<b>b</b>", {{"a", plain}, {"b", bold}}},
        {"<B>x</B>y", {{"x", bold}, {"y", plain}}},
        {"<b><i>x</i></b>", {{"x", {fsBold | fsItalic, clBlack, TSubStyle::ssNormal}}}},
        {"<u>x</u><s>y</s>",
         {{"x", {fsUnderline, clBlack, TSubStyle::ssNormal}},
          {"y", {fsStrikeOut, clBlack, TSubStyle::ssNormal}}}},
        {"H<sub>2</sub>O",
         {{"H", plain}, {"2", {0, clBlack, TSubStyle::ssSubscript}}, {"O", plain}}},
        {"x<sup>2</sup>", {{"x", plain}, {"2", {0, clBlack, TSubStyle::ssSuperscript}}}},
        {"<font color=\"#FF0000\">r</font>k", {{"r", {0, Red, TSubStyle::ssNormal}}, {"k", plain}}},
        {"<font color=blue>b<font color='#f00'>r</font>b</font>",
         {{"b", {0, Blue, TSubStyle::ssNormal}},
          {"r", {0, Red, TSubStyle::ssNormal}},
          {"b", {0, Blue, TSubStyle::ssNormal}}}},
        // A tag left open runs to the end; a stray closing tag changes nothing.
        {"a<b>bc", {{"a", plain}, {"bc", bold}}},
        {"a</b>b", {{"ab", plain}}},
        // Nested equal tags close one level at a time.
        {"<b><b>x</b>y</b>z", {{"xy", bold}, {"z", plain}}},
        // Unknown tags, a lone "<" and entities stay text.
        {"1 < 2 <x> 3", {{"1 < 2 <x> 3", plain}}},
        {"&lt;b&gt; &amp;", {{"<b> &", plain}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const auto runs = Runs(QString::fromUtf8(c.input));
        ASSERT_EQ(runs.size(), c.expected.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.expected[i].text);
            EXPECT_EQ(runs[i].format, c.expected[i].format) << "run " << i;
        }
    }
}

TEST(HTMLTags, DefaultsApplyOutsideTags) {
    // Tags add to the defaults rather than replace them: bold joins italic, and the red default
    // colour stays.
    const auto runs = Runs("a<b>b</b>", fsItalic, Red);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].format, (THTMLTag{fsItalic, Red, TSubStyle::ssNormal}));
    EXPECT_EQ(runs[1].format, (THTMLTag{fsItalic | fsBold, Red, TSubStyle::ssNormal}));
}

// A leading "#" is optional. Three digits double each one ("#0f0" is 00FF00). Colour names are
// accepted. Five digits fail. On failure the colour is not checked.
TEST(HTMLTags, ParsesColours) {
    struct Case {
        const char* text;
        bool ok;
        TColor color;
    };
    const Case cases[] = {
        {"#00FF00", true, MakeColor(0, 255, 0)},
        {"00ff00", true, MakeColor(0, 255, 0)},
        {"#0f0", true, MakeColor(0, 255, 0)},
        {"Navy", true, MakeColor(0, 0, 128)},
        {"#12345", false, 0},
        {"nocolour", false, 0},
    };
    for (const Case& c : cases) {
        TColor color = 0;
        EXPECT_EQ(ParseHTMLColor(c.text, color), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(color, c.color) << c.text;
        }
    }
}
