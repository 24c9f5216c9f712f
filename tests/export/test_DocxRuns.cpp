// Text runs of the page tables: run and paragraph properties, text
// elements and the runs of tagged memos, as exact fragments.
#include "export/DocxRuns.h"

#include "export/ExportMatrix.h"

#include <gtest/gtest.h>

using namespace docx;
using report::TSubStyle;

namespace {

// Wraps ready-made run-property children in an rPr element, so each expected fragment can spell
// out the exact child sequence that RunProperties writes.
QString Rpr(const QString& inner) {
    return QStringLiteral("<w:rPr>") + inner + QStringLiteral("</w:rPr>");
}

// The run properties of a plain font, as most cells carry them: East Asian
// text in the CJK font whatever the cell's font.
QString PlainRpr(const char* name, int halfPoints, const char* color = "000000",
                 const char* vertAlign = "baseline") {
    const QString n = QString::fromUtf8(name);
    // The size is written in half-points into both sz and szCs, so a 14 pt font is passed in as
    // 28. A plain font writes only the bCs flag, with no b, i, strike or u element.
    return Rpr(QStringLiteral("<w:rFonts w:ascii=\"%1\" w:hAnsi=\"%1\" w:cs=\"%1\" "
                              "w:eastAsia=\"Noto Sans CJK SC\"/><w:bCs/><w:color w:val=\"%2\"/>"
                              "<w:w w:val=\"100\"/><w:sz w:val=\"%3\"/><w:szCs w:val=\"%3\"/>"
                              "<w:vertAlign w:val=\"%4\"/>")
                   .arg(n, QLatin1String(color))
                   .arg(halfPoints)
                   .arg(QLatin1String(vertAlign)));
}

// Builds a font with no style flags and black colour unless the caller says otherwise, setting
// exactly the fields that RunProperties reads.
report::TFont Font(const char* name, double size, report::TFontStyles style = 0,
                   report::TColor color = report::clBlack) {
    report::TFont font;
    font.Name = QString::fromUtf8(name);
    font.Size = size;
    font.Style = style;
    font.Color = color;
    return font;
}

// The paragraph start expected for a cell with no object: an automatic line rule, a fixed line
// value and a 15-twip left indent.
const QString AutoStart = QStringLiteral(
    "<w:widowControl w:val=\"0\"/><w:autoSpaceDE w:val=\"0\"/><w:autoSpaceDN "
    "w:val=\"0\"/><w:adjustRightInd w:val=\"0\"/><w:spacing w:before=\"29\" w:after=\"0\" "
    "w:line=\"213\" w:lineRule=\"auto\"/><w:ind w:left=\"15\"/>");

// A picture fills its row: no space before it, no indent.
const QString PictureStart = QStringLiteral(
    "<w:widowControl w:val=\"0\"/><w:autoSpaceDE w:val=\"0\"/><w:autoSpaceDN "
    "w:val=\"0\"/><w:adjustRightInd w:val=\"0\"/><w:spacing w:before=\"0\" w:after=\"0\" "
    "w:line=\"240\" w:lineRule=\"auto\"/><w:ind w:left=\"0\"/>");

// The paragraph start for text cells: an exact line height in twips, followed by one indent
// attribute (firstLine or hanging) placed after left="0".
QString ExactStart(int line, const char* indent) {
    return QStringLiteral("<w:widowControl w:val=\"0\"/><w:autoSpaceDE w:val=\"0\"/>"
                          "<w:autoSpaceDN w:val=\"0\"/><w:adjustRightInd w:val=\"0\"/>"
                          "<w:spacing w:before=\"29\" w:after=\"0\" w:line=\"%1\" "
                          "w:lineRule=\"exact\"/><w:ind w:left=\"0\" %2/>")
        .arg(line)
        .arg(QLatin1String(indent));
}

} // namespace

TEST(DocxRuns, RunPropertiesOfFonts) {
    using namespace report;
    struct Case {
        TFont font;
        TSubStyle vertAlign;
        QString expected;
    };
    // Sizes double into half-points: 14 gives 28, 10.5 gives 21 and 9 gives 18. The fully styled
    // font adds b, i, strike and u in a fixed order around the colour, w and size elements.
    const Case cases[] = {
        {Font("Arial", 14), TSubStyle::ssNormal, PlainRpr("Arial", 28)},
        {Font("Arial", 14, fsBold | fsItalic | fsUnderline | fsStrikeOut), TSubStyle::ssNormal,
         Rpr("<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\" "
             "w:eastAsia=\"Noto Sans CJK SC\"/>"
             "<w:b/><w:bCs/><w:i/><w:strike/><w:color w:val=\"000000\"/><w:w w:val=\"100\"/>"
             "<w:sz w:val=\"28\"/><w:szCs w:val=\"28\"/><w:u w:val=\"single\"/>"
             "<w:vertAlign w:val=\"baseline\"/>")},
        // Colours are written red first from the BGR value.
        {Font("Arial", 10, 0, MakeColor(0x12, 0x34, 0x56)), TSubStyle::ssSubscript,
         PlainRpr("Arial", 20, "123456", "subscript")},
        {Font("宋体", 10.5), TSubStyle::ssSuperscript,
         PlainRpr("宋体", 21, "000000", "superscript")},
        // A system colour is looked up in the system colour table.
        {Font("Arial", 9, 0, clWindowText), TSubStyle::ssNormal, PlainRpr("Arial", 18)},
        // A font name that XML cannot hold as it is stays well-formed.
        {Font("A&B", 12), TSubStyle::ssNormal, PlainRpr("A&amp;B", 24)},
    };
    // Asked again, in the other order, and after more fonts than are kept
    // between two asks, each font still gets its own properties.
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            // Pass 1 walks the table backwards, using index size-1-i. Pass 2 walks it forwards
            // again but follows each case with ten fresh Arial sizes, 30 to 39, each expected at
            // twice its size in half-points.
            const Case& c = cases[pass == 1 ? std::size(cases) - 1 - i : i];
            EXPECT_EQ(RunProperties(c.font, c.vertAlign), c.expected) << c.font.Name.toStdString();
            if (pass == 2) {
                for (int size = 30; size < 40; ++size) {
                    EXPECT_EQ(RunProperties(Font("Arial", size), TSubStyle::ssNormal),
                              PlainRpr("Arial", 2 * size));
                }
            }
        }
    }
}

TEST(DocxRuns, AlignmentNames) {
    using report::THAlign;
    // Justified text is named "both", the WordprocessingML name for block alignment.
    const std::pair<THAlign, const char*> horizontal[] = {{THAlign::haLeft, "left"},
                                                          {THAlign::haRight, "right"},
                                                          {THAlign::haCenter, "center"},
                                                          {THAlign::haBlock, "both"}};
    for (const auto& [value, name] : horizontal)
        EXPECT_EQ(HAlignName(value), QLatin1String(name));
    const std::pair<TSubStyle, const char*> vertical[] = {
        {TSubStyle::ssNormal, "baseline"},
        {TSubStyle::ssSubscript, "subscript"},
        {TSubStyle::ssSuperscript, "superscript"}};
    for (const auto& [value, name] : vertical)
        EXPECT_EQ(VertAlignName(value), QLatin1String(name));
}

TEST(DocxRuns, CellParagraphPropertiesByKindOfCell) {
    report::TPictureCache cache;
    struct Case {
        const char* what;
        bool hasObject;
        bool isText;
        double size, lineSpacing, paragraphGap;
        QString start;
    };
    // Line heights follow the font at 20 twips a point: size 14 at spacing 1 gives 280. Both
    // spacing-2 rows come out 14 twips above that base (size 12: 240 + 14 = 254; size 10: 200 + 14
    // = 214). The gap counts 15 twips a unit: a positive gap becomes firstLine (10 gives 150), a
    // negative one becomes hanging (-2 gives 30), and zero writes firstLine="0". The picture row's
    // gap of 10 does not show in its start.
    const Case cases[] = {
        {"empty cell", false, true, 10, 2, 0, AutoStart},
        {"picture", true, false, 10, 2, 10, PictureStart},
        {"size 12, spacing 2", true, true, 12, 2, 0, ExactStart(254, "w:firstLine=\"0\"")},
        {"size 10, spacing 2", true, true, 10, 2, 0, ExactStart(214, "w:firstLine=\"0\"")},
        {"size 14, spacing 1", true, true, 14, 1, 0, ExactStart(280, "w:firstLine=\"0\"")},
        {"paragraph gap 10", true, true, 14, 1, 10, ExactStart(280, "w:firstLine=\"150\"")},
        {"negative gap", true, true, 14, 1, -2, ExactStart(280, "w:hanging=\"30\"")},
    };
    for (const Case& c : cases) {
        // A fresh object for each case keeps IsText and LineSpacing from one case out of the next;
        // the cache declared above must outlive it.
        TIEMObject obj(&cache);
        obj.IsText = c.isText;
        obj.LineSpacing = c.lineSpacing;
        TIEMStyle style;
        style.Font = Font("Arial", c.size);
        style.ParagraphGap = c.paragraphGap;
        style.HAlign = report::THAlign::haCenter;
        // Without an object both pointers are null, which is the empty-cell path checked against
        // AutoStart.
        const TIEMObject* o = c.hasObject ? &obj : nullptr;
        const TIEMStyle* s = c.hasObject ? &style : nullptr;
        EXPECT_EQ(CellParagraphStart(o, s), c.start) << c.what;
        // An object's paragraph is aligned, and its runs and mark take the
        // style's font; an empty cell's has no run properties.
        const TParagraphFormat format = CellParagraphFormat(o, s);
        EXPECT_EQ(format.Paragraph,
                  c.start + (c.hasObject ? QStringLiteral("<w:jc w:val=\"center\"/>") : QString()))
            << c.what;
        EXPECT_EQ(format.Run,
                  c.hasObject ? RunProperties(style.Font, TSubStyle::ssNormal) : QString())
            << c.what;
    }
}

TEST(DocxRuns, TextElements) {
    struct Case {
        QString text;
        const char* plain;
        const char* preserved;
    };
    // The plain form adds xml:space only when the text starts or ends with a blank; a tab or blank
    // inside, as in "a\tb", does not trigger it. The preserved form always adds it. Empty text
    // yields no element at all, and <, & and double quotes are escaped.
    const Case cases[] = {
        {QStringLiteral("1 < 2 & 3"), "<w:t>1 &lt; 2 &amp; 3</w:t>",
         "<w:t xml:space=\"preserve\">1 &lt; 2 &amp; 3</w:t>"},
        {QString(), "", ""},
        // Blanks at either end are kept by readers only when marked.
        {QStringLiteral("  12 × 3 ="), "<w:t xml:space=\"preserve\">  12 × 3 =</w:t>",
         "<w:t xml:space=\"preserve\">  12 × 3 =</w:t>"},
        {QStringLiteral("(          ) - 11 = 7 "),
         "<w:t xml:space=\"preserve\">(          ) - 11 = 7 </w:t>",
         "<w:t xml:space=\"preserve\">(          ) - 11 = 7 </w:t>"},
        {QStringLiteral(" "), "<w:t xml:space=\"preserve\"> </w:t>",
         "<w:t xml:space=\"preserve\"> </w:t>"},
        {QStringLiteral("a\tb \"c\""), "<w:t>a\tb &quot;c&quot;</w:t>",
         "<w:t xml:space=\"preserve\">a\tb &quot;c&quot;</w:t>"},

        // A word joiner wherever a Latin letter or digit meets an East
        // Asian character, in either order; none across a blank or a sign,
        // nor between full-width digits and ideographs.
        {QStringLiteral("2026年12月1日 x"),
         "<w:t>2026\u2060年\u206012\u2060月\u20601\u2060日 x</w:t>",
         "<w:t xml:space=\"preserve\">2026\u2060年\u206012\u2060月\u20601\u2060日 x</w:t>"},
        {QStringLiteral("A级 第１题 7 页 (3)号"), "<w:t>A\u2060级 第１题 7 页 (3)号</w:t>",
         "<w:t xml:space=\"preserve\">A\u2060级 第１题 7 页 (3)号</w:t>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlainTextElement(c.text), QString::fromUtf8(c.plain));
        EXPECT_EQ(PreservedTextElement(c.text), QString::fromUtf8(c.preserved));
    }
}

namespace {

// One memo case: the memo's lines and the runs that WriteHTMLRuns must write for them, joined in
// order before the comparison.
struct TaggedCase {
    const char* what;
    QStringList memo;
    std::vector<QString> runs; // expected, in order
};

QString TextRun(const QString& rpr, const QString& content) {
    return QStringLiteral("<w:r>") + rpr + content + QStringLiteral("</w:r>");
}

// Expected text elements always carry xml:space="preserve", since tagged runs are written in the
// preserved form.
QString Text(const char* text) {
    return QStringLiteral("<w:t xml:space=\"preserve\">") + QString::fromUtf8(text) +
           QStringLiteral("</w:t>");
}

} // namespace

TEST(DocxRuns, TaggedMemosAreCutWhereTheFormattingChanges) {
    // Only the plain variants are spelled out here; the bold properties are taken from
    // RunProperties itself.
    const QString regular = PlainRpr("Arial", 20);
    const QString bold = RunProperties(Font("Arial", 10, report::fsBold), TSubStyle::ssNormal);
    const QString red = PlainRpr("Arial", 20, "FF0000");
    const QString sub = PlainRpr("Arial", 20, "000000", "subscript");
    const QString sup = PlainRpr("Arial", 20, "000000", "superscript");
    const QString lastBreak = TextRun(bold, {});
    const QString lineBreak = TextRun(bold, QStringLiteral("<w:br/>"));
    // Lines are joined by one lineBreak run each, and the output always ends with lastBreak, so an
    // empty memo line shows as two breaks in a row. An entity already escaped, such as &lt;,
    // passes through unchanged, and an unclosed tag keeps its format to the end of the memo.
    const TaggedCase cases[] = {
        {"bold b",
         {QStringLiteral("a<b>b</b>")},
         {TextRun(regular, Text("a")), TextRun(bold, Text("b")), lastBreak}},
        {"two lines",
         {QStringLiteral("one"), QStringLiteral("<i>two</i>")},
         {TextRun(regular, Text("one")), lineBreak,
          TextRun(RunProperties(Font("Arial", 10, report::fsItalic), TSubStyle::ssNormal),
                  Text("two")),
          lastBreak}},
        {"colour, sub and superscript, escaping",
         {QStringLiteral("<font color=\"#FF0000\">x</font>H<sub>2</sub>O m<sup>2</sup> &lt;")},
         {TextRun(red, Text("x")), TextRun(regular, Text("H")), TextRun(sub, Text("2")),
          TextRun(regular, Text("O m")), TextRun(sup, Text("2")), TextRun(regular, Text(" &lt;")),
          lastBreak}},
        {"empty line between",
         {QStringLiteral("a"), QString(), QStringLiteral("b")},
         {TextRun(regular, Text("a")), lineBreak, lineBreak, TextRun(regular, Text("b")),
          lastBreak}},
        {"unclosed bold", {QStringLiteral("<b>x")}, {TextRun(bold, Text("x")), lastBreak}},
    };
    report::TPictureCache cache;
    TIEMStyle style;
    style.Font = Font("Arial", 10);
    for (const TaggedCase& c : cases) {
        // A fresh object for each case, so that Memo and HTMLTags are set only for the case under
        // test.
        TIEMObject obj(&cache);
        obj.HTMLTags = true;
        obj.Memo = c.memo;
        QString out;
        // A tagged memo with text returns true and appends its runs to out, which starts empty
        // here.
        ASSERT_TRUE(WriteHTMLRuns(obj, style, out)) << c.what;
        QString expected;
        for (const QString& run : c.runs)
            expected += run;
        EXPECT_EQ(out, expected) << c.what;
        // The style's own font is never changed by the tags.
        EXPECT_EQ(style.Font, Font("Arial", 10)) << c.what;
    }
}

TEST(DocxRuns, MemosWithoutTagsOrTextAreLeftToThePlainForm) {
    report::TPictureCache cache;
    TIEMStyle style;
    TIEMObject untagged(&cache);
    untagged.Memo = {QStringLiteral("<b>x</b>")};
    TIEMObject empty(&cache);
    empty.HTMLTags = true;
    // Both cases return false and leave out untouched, so the caller can fall back to writing the
    // plain form.
    for (const TIEMObject* obj : {&untagged, &empty}) {
        QString out = QStringLiteral("kept");
        EXPECT_FALSE(WriteHTMLRuns(*obj, style, out));
        EXPECT_EQ(out, QStringLiteral("kept"));
    }
}

TEST(DocxRuns, ApplyingATagReplacesStyleColourAndVerticalAlignment) {
    THTMLRunFormat format(Font("Arial", 10, report::fsItalic | report::fsUnderline));
    // The tag's style replaces the italic and underline flags outright instead of adding bold to
    // them, while the font name and size are kept.
    format.ApplyHTMLTag({report::fsBold, report::MakeColor(0, 0, 255), TSubStyle::ssSubscript});
    EXPECT_EQ(format.Font.Style, report::fsBold);
    EXPECT_EQ(format.Font.Color, report::MakeColor(0, 0, 255));
    EXPECT_EQ(format.VertAlign, TSubStyle::ssSubscript);
    EXPECT_EQ(format.Font.Name, QStringLiteral("Arial"));
    EXPECT_EQ(format.Font.Size, 10);
}
