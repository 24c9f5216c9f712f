// Whole page tables of small pages exported through the DOCX filter and
// read back with libzip, a real XML parser and the schema validator.
#include "export/DocxPageBody.h"

#include "export/DocxRuns.h"
#include "export/ExportDOCX.h"
#include "export/ExportMatrix.h"
#include "support/DocxTestSupport.h"
#include "support/MatrixTestSupport.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace docx;
using report::TSubStyle;
using testing::HasSubstr;
using testsupport::Line;
using testsupport::Memo;

namespace {

// Exports hand-made pages through the DOCX filter into memory.
class PageTables : public testing::Test {
protected:
    // The filter writes into Bytes through Output without showing a dialog. The engine runs
    // silent, uses Staging for temporary files and collects its error messages in Errors, which
    // the tests check are empty or count.
    PageTables() {
        testsupport::EnsureGuiApplication();
        Filter.ShowDialog = false;
        Filter.Stream = &Output;
        Info.EngineOptions.SilentMode = report::TSilentMode::simSilent;
        Info.EngineOptions.TempDir = Staging.path();
        Info.Errors = &Errors;
        // The buffer must be open before Run hands it to the filter; Run only rewinds it.
        Output.open(QIODevice::ReadWrite);
    }

    report::TReportPage& NewPage() {
        // The page is 210 by 297 units. The returned reference stays valid as Pages grows, because
        // each page lives behind its own unique_ptr.
        Pages.push_back(testsupport::MakePage(210, 297));
        return *Pages.back();
    }
    report::TMemoView* AddMemo(report::TReportPage& page, double left, double top, double width,
                               double height, const QString& text = {}) {
        // The page takes the new memo; the cast is back to the type that Memo built, so setters
        // can be applied after adding.
        return static_cast<report::TMemoView*>(page.AddChild(Memo(left, top, width, height, text)));
    }
    // Exports the pages and reads the package back.
    testsupport::TZipContents Run() {
        // Clearing the bytes and rewinding makes each Run read back only the package of this
        // export, even when a test calls Run again.
        Bytes.clear();
        Output.seek(0);
        report::TPreparedPages prepared;
        // Pages are handed over in order, so page order here is page order in the document; Pages
        // is left empty for the next case.
        for (auto& page : Pages)
            prepared.Append(std::move(page));
        Pages.clear();
        // EXPECT rather than ASSERT is used because the function returns a value; a failed export
        // still falls through to reading whatever bytes were written.
        EXPECT_TRUE(Filter.Export(prepared, Info));
        const auto package = testsupport::ReadZip(Bytes);
        EXPECT_TRUE(package.Opened) << package.Error;
        return package;
    }
    static QString Part(const testsupport::TZipContents& package, const char* name) {
        const auto* entry = package.Find(name);
        // A missing part gives a null string, so checks on it fail by content rather than
        // crashing.
        return entry ? QString::fromUtf8(entry->Data) : QString();
    }
    // The w:tbl elements of word/document.xml.
    static QStringList Tables(const testsupport::TZipContents& package) {
        QStringList tables;
        // The lazy match ends each table at its first closing tag, so consecutive tables come back
        // as separate strings in document order.
        static const QRegularExpression table(QStringLiteral("<w:tbl>.*?</w:tbl>"));
        for (const auto& m : table.globalMatch(Part(package, "word/document.xml")))
            tables << m.captured();
        return tables;
    }
    // The cells of every row of a table, each cell's whole text.
    static std::vector<QStringList> Rows(const QString& table) {
        std::vector<QStringList> rows;
        static const QRegularExpression row(QStringLiteral("<w:tr>.*?</w:tr>"));
        static const QRegularExpression cell(QStringLiteral("<w:tc>.*?</w:tc>"));
        // Rows and cells are cut the same lazy way. A row that has no cells still adds an empty
        // list, so row counts match the table's w:tr elements.
        for (const auto& r : row.globalMatch(table)) {
            rows.emplace_back();
            for (const auto& c : cell.globalMatch(r.captured()))
                rows.back() << c.captured();
        }
        return rows;
    }
    std::vector<QStringList> OnlyTableRows() {
        const auto package = Run();
        const QStringList tables = Tables(package);
        EXPECT_EQ(tables.size(), 1);
        // When the table count is wrong, an empty vector makes the callers' row-count ASSERT fail
        // instead of indexing a missing table.
        return tables.isEmpty() ? std::vector<QStringList>{} : Rows(tables[0]);
    }

    QTemporaryDir Staging;
    // Bytes is declared before Output because Output's initialiser takes its address. Members are
    // destroyed in reverse order, so the buffer goes before the array it writes into.
    QByteArray Bytes;
    QBuffer Output{&Bytes};
    TDOCXExport Filter;
    report::TExportReportInfo Info;
    QStringList Errors;
    // The pages of the next export, handed over by Run.
    std::vector<std::unique_ptr<report::TReportPage>> Pages;
};

// The run properties of a memo's default font.
const QString Arial10 = RunProperties(report::TFont(), TSubStyle::ssNormal);

// A cell paragraph of the named style `id` holding `runs`.
QString StyledParagraph(const char* id, const QString& runs = {}) {
    // With no runs the result is a styled but empty paragraph, which is how continuation cells and
    // empty cells appear.
    return QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"%1\"/></w:pPr>").arg(QLatin1String(id)) +
           runs + QStringLiteral("</w:p>");
}

// A run of plain text: its properties are the paragraph style's.
QString TextRun(const char* text) {
    // No w:rPr is written, so the run takes its font from the paragraph style; tagged runs that
    // carry their own properties are compared differently.
    return QStringLiteral("<w:r>") + PlainTextElement(QString::fromUtf8(text)) +
           QStringLiteral("</w:r>");
}

// The paragraph style of a default memo and that of an empty cell, as
// word/styles.xml defines them.
QString StyleDefinition(const char* id, const QString& paragraph, const QString& run) {
    // The style's display name repeats its id, for example "Cell P1" for id P1, and an empty run
    // gives a style with no run properties.
    return QStringLiteral("<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"%1\">"
                          "<w:name w:val=\"Cell %1\"/><w:pPr>")
               .arg(QLatin1String(id)) +
           paragraph + QStringLiteral("</w:pPr>") + run + QStringLiteral("</w:style>");
}
// Memo cells use an exact line height of 214 and left justification.
const QString MemoParagraphProperties = QStringLiteral(
    "<w:widowControl w:val=\"0\"/><w:autoSpaceDE w:val=\"0\"/><w:autoSpaceDN w:val=\"0\"/>"
    "<w:adjustRightInd w:val=\"0\"/><w:spacing w:before=\"29\" w:after=\"0\" w:line=\"214\" "
    "w:lineRule=\"exact\"/><w:ind w:left=\"0\" w:firstLine=\"0\"/><w:jc w:val=\"left\"/>");
// Empty cells use an automatic line rule of 213, a left indent of 15 and no justification element.
const QString EmptyParagraphProperties = QStringLiteral(
    "<w:widowControl w:val=\"0\"/><w:autoSpaceDE w:val=\"0\"/><w:autoSpaceDN w:val=\"0\"/>"
    "<w:adjustRightInd w:val=\"0\"/><w:spacing w:before=\"29\" w:after=\"0\" w:line=\"213\" "
    "w:lineRule=\"auto\"/><w:ind w:left=\"15\"/>");

} // namespace

TEST_F(PageTables, OneMemoIsATableOfOneCellWithItsTextAndProperties) {
    // A width of 100 units is 1500 twips and a height of 50 is 750, which are the gridCol, tcW and
    // exact row height expected below. The leading spaces of the text must survive into the run.
    AddMemo(NewPage(), 0, 0, 100, 50, QStringLiteral("  3 + 4 ="));
    const auto package = Run();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    const QStringList tables = Tables(package);
    ASSERT_EQ(tables.size(), 1);
    // The default memo's cell has the table's default margins, no borders
    // and a white fill (the paper): nothing but its width.
    EXPECT_EQ(
        tables[0],
        QStringLiteral(
            "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblInd w:w=\"30\" "
            "w:type=\"dxa\"/><w:tblLayout w:type=\"fixed\"/><w:tblCellMar><w:top w:w=\"0\" "
            "w:type=\"dxa\"/><w:left w:w=\"30\" w:type=\"dxa\"/><w:bottom w:w=\"0\" "
            "w:type=\"dxa\"/><w:right w:w=\"30\" w:type=\"dxa\"/></w:tblCellMar><w:tblLook "
            "w:val=\"0000\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"1500\"/></w:tblGrid>"
            "<w:tr><w:trPr><w:trHeight w:hRule=\"exact\" w:val=\"750\"/></w:trPr><w:tc><w:tcPr>"
            "<w:tcW w:w=\"1500\" w:type=\"dxa\"/></w:tcPr>") +
            StyledParagraph("P1", TextRun("  3 + 4 =")) + QStringLiteral("</w:tc></w:tr></w:tbl>"));
    // The table comes before the final section's paragraph, one point high;
    // nothing else is in the body.
    EXPECT_THAT(Part(package, "word/document.xml").toStdString(),
                HasSubstr("</w:tbl><w:p><w:pPr><w:widowControl w:val=\"0\"/>"
                          "<w:autoSpaceDE w:val=\"0\"/><w:autoSpaceDN w:val=\"0\"/>"
                          "<w:adjustRightInd w:val=\"0\"/><w:spacing w:before=\"0\" "
                          "w:after=\"0\" w:line=\"20\" w:lineRule=\"exact\"/><w:rPr><w:sz "
                          "w:val=\"2\"/><w:szCs w:val=\"2\"/></w:rPr></w:pPr></w:p><w:sectPr>"));
    // The style sheet ends with the memo's paragraph style: its paragraph
    // properties, and its font for the runs and the paragraph mark.
    EXPECT_TRUE(Part(package, "word/styles.xml")
                    .endsWith(StyleDefinition("P1", MemoParagraphProperties,
                                              RunProperties(report::TFont(), TSubStyle::ssNormal)) +
                              QStringLiteral("</w:styles>")));
}

TEST_F(PageTables, EmptyGridCellsInARowBecomeOneSpanningCell) {
    report::TReportPage& page = NewPage();
    // The top row is filled with four 40-unit memos, so the grid has four columns, and the second
    // row has a memo only in column 0.
    for (int column = 0; column < 4; ++column)
        AddMemo(page, column * 40, 0, 40, 40);
    AddMemo(page, 0, 40, 40, 40);
    const auto package = Run();
    const QStringList tables = Tables(package);
    ASSERT_EQ(tables.size(), 1);
    const auto rows = Rows(tables[0]);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].size(), 4);
    ASSERT_EQ(rows[1].size(), 2);
    // Columns 1 to 3 of the second row merge into one cell of 3 × 40 × 15 = 1800 twips, with the
    // empty-cell style P2.
    EXPECT_EQ(rows[1][1], QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"1800\" w:type=\"dxa\"/>"
                                         "<w:gridSpan w:val=\"3\"/></w:tcPr>") +
                              StyledParagraph("P2") + QStringLiteral("</w:tc>"));
    // Five memos share one style; the empty cell has its own.
    const QString styles = Part(package, "word/styles.xml");
    // Two paragraph styles in all: P1 is shared by all five identical memos and P2 belongs to the
    // spanning empty cell.
    EXPECT_EQ(styles.count(QStringLiteral("<w:style w:type=\"paragraph\" w:customStyle")), 2);
    EXPECT_TRUE(styles.contains(StyleDefinition("P2", EmptyParagraphProperties, {})));
}

TEST_F(PageTables, AnObjectOverTwoColumnsAndThreeRowsIsMergedVertically) {
    report::TReportPage& page = NewPage();
    // At 80 units wide and 120 high, the tall memo spans the column edge at 40 made by the bottom
    // memos, and the three row edges made by the short memos.
    AddMemo(page, 0, 0, 80, 120, QStringLiteral("tall"));
    for (int row = 0; row < 3; ++row)
        AddMemo(page, 80, row * 40, 40, 40);
    AddMemo(page, 0, 120, 40, 40);
    AddMemo(page, 40, 120, 40, 40);
    const auto rows = OnlyTableRows();
    // Edges at 0, 40, 80, 120 and 160 give four rows.
    ASSERT_EQ(rows.size(), 4u);
    // Each piece of the tall memo is 80 × 15 = 1200 twips wide over two grid columns.
    const QString head = QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"1200\" w:type=\"dxa\"/>"
                                        "<w:gridSpan w:val=\"2\"/>");
    EXPECT_EQ(rows[0][0], head + QStringLiteral("<w:vMerge w:val=\"restart\"/></w:tcPr>") +
                              StyledParagraph("P1", TextRun("tall")) + QStringLiteral("</w:tc>"));
    for (int row : {1, 2})
        EXPECT_EQ(rows[row][0], head + QStringLiteral("<w:vMerge/></w:tcPr>") +
                                    StyledParagraph("P1") + QStringLiteral("</w:tc>"))
            << row;
    // The last row holds the two small memos and an empty cell under the short memos' column.
    EXPECT_EQ(rows[3].size(), 3);
}

TEST_F(PageTables, CellPropertiesFromTheMemosStyleWhereTheyDifferFromTheTables) {
    struct Case {
        const char* what;
        std::function<void(report::TMemoView&)> set;
        const char* properties; // between the width and the end of w:tcPr
    };
    // The memos start from the table's own settings. Left and right gaps of 2 give the table's 30
    // and top and bottom gaps of at most 1 give its 0, so the defaults and "no vertical gap" write
    // no tcMar. GapX 4 gives 60 and GapY 3 gives (3 − 1) × 15 = 30. Black fill and no fill, like
    // the default, write no w:shd. Rotation 180 still writes "lrTb". The horizontal centring does
    // not appear in the cell's properties.
    const Case cases[] = {
        {"default memo", [](report::TMemoView&) {}, ""},
        {"gaps", [](report::TMemoView& m) { m.GapX = 4, m.GapY = 3; },
         "<w:tcMar><w:top w:w=\"30\" w:type=\"dxa\"/><w:left w:w=\"60\" w:type=\"dxa\"/>"
         "<w:bottom w:w=\"30\" w:type=\"dxa\"/><w:right w:w=\"60\" w:type=\"dxa\"/></w:tcMar>"},
        {"no vertical gap", [](report::TMemoView& m) { m.GapY = 0; }, ""},
        {"top border only",
         [](report::TMemoView& m) {
             m.Frame.Typ = report::ftTop;
             // A width of 1 gives size 4. The left-and-bottom case sets no width and still gets 4.
             m.Frame.SetWidth(1);
         },
         "<w:tcBorders><w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>"
         "</w:tcBorders>"},
        {"left and bottom",
         [](report::TMemoView& m) { m.Frame.Typ = report::ftLeft | report::ftBottom; },
         "<w:tcBorders><w:left w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>"
         "<w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>"
         "</w:tcBorders>"},
        {"red fill", [](report::TMemoView& m) { m.FillColor = report::MakeColor(255, 0, 0); },
         "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"FF0000\"/>"},
        {"black fill", [](report::TMemoView& m) { m.FillColor = report::clBlack; }, ""},
        {"no fill", [](report::TMemoView& m) { m.FillColor = report::clNone; }, ""},
        {"rotated 90", [](report::TMemoView& m) { m.Rotation = 90; },
         "<w:textDirection w:val=\"btLr\" />"},
        {"rotated 270", [](report::TMemoView& m) { m.Rotation = 270; },
         "<w:textDirection w:val=\"tbRlV\" />"},
        {"rotated 180", [](report::TMemoView& m) { m.Rotation = 180; },
         "<w:textDirection w:val=\"lrTb\" />"},
        {"centred at the bottom",
         [](report::TMemoView& m) {
             m.VAlign = report::TVAlign::vaBottom;
             m.HAlign = report::THAlign::haCenter;
         },
         "<w:vAlign w:val=\"bottom\"/>"},
    };
    for (const Case& c : cases) {
        Pages.clear();
        // Each case exports a single page holding only this memo, so its row has exactly one cell.
        c.set(*AddMemo(NewPage(), 0, 0, 100, 50, QStringLiteral("x")));
        const auto rows = OnlyTableRows();
        ASSERT_EQ(rows.size(), 1u) << c.what;
        EXPECT_EQ(rows[0][0], QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"1500\" w:type=\"dxa\"/>") +
                                  QString::fromUtf8(c.properties) + QStringLiteral("</w:tcPr>") +
                                  StyledParagraph("P1", TextRun("x")) + QStringLiteral("</w:tc>"))
            << c.what;
    }
}

TEST_F(PageTables, NoCellStartsAtColumn63OrFurtherWhileTheGridListsAll) {
    report::TReportPage& page = NewPage();
    // Seventy memos, each 10 units wide, make seventy grid columns of 150 twips.
    for (int column = 0; column < 70; ++column)
        AddMemo(page, column * 10, 0, 10, 30, QString::number(column));
    const auto package = Run();
    const QStringList tables = Tables(package);
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables[0].count(QStringLiteral("<w:gridCol w:w=\"150\"/>")), 70);
    const auto rows = Rows(tables[0]);
    ASSERT_EQ(rows.size(), 1u);
    // Only cells 0 to 62 are written, and cell 62 is the memo with text "62". The grid still lists
    // all seventy columns.
    ASSERT_EQ(rows[0].size(), 63);
    EXPECT_THAT(rows[0][62].toStdString(), HasSubstr("<w:t>62</w:t>"));
}

TEST_F(PageTables, LinesOfAMemoAreBreaksOrParagraphs) {
    struct Case {
        const char* what;
        double paragraphGap;
        QStringList memo;
        QString runs;
    };
    // A further paragraph has the cell's style.
    const QString secondParagraph =
        QStringLiteral("</w:p><w:p><w:pPr><w:pStyle w:val=\"P1\"/></w:pPr>");
    // With a paragraph gap of 0, lines become breaks inside one paragraph; a gap of 10 starts a
    // new paragraph for each line. An empty line still writes a break run but no text element.
    const Case cases[] = {
        {"breaks",
         0,
         {QStringLiteral("a"), QStringLiteral("b")},
         TextRun("a") + QStringLiteral("<w:r><w:br/><w:t>b</w:t></w:r>")},
        {"paragraphs",
         10,
         {QStringLiteral("a"), QStringLiteral("b")},
         TextRun("a") + secondParagraph + TextRun("b")},
        {"an empty line",
         0,
         {QStringLiteral("a"), QString()},
         TextRun("a") + QStringLiteral("<w:r><w:br/></w:r>")},
    };
    for (const Case& c : cases) {
        Pages.clear();
        auto* memo = AddMemo(NewPage(), 0, 0, 100, 50);
        memo->Memo = c.memo;
        memo->ParagraphGap = c.paragraphGap;
        const auto rows = OnlyTableRows();
        ASSERT_EQ(rows.size(), 1u) << c.what;
        const QString cell = rows[0][0];
        // Adding 8 skips the length of "</w:pPr>", so the comparison covers the cell's runs and
        // closing tags only.
        const qsizetype runs = cell.indexOf(QStringLiteral("</w:pPr>")) + 8;
        EXPECT_EQ(cell.mid(runs), c.runs + QStringLiteral("</w:p></w:tc>")) << c.what;
    }
}

TEST_F(PageTables, LinkedMemosGetAHyperlinkPerParagraphWithItsRelationship) {
    struct Case {
        const char* what;
        double paragraphGap;
        int links;
    };
    // Each paragraph gets its own hyperlink and relationship: with a gap of 10 the two lines
    // become two paragraphs and so two links.
    for (const Case& c : {Case{"one paragraph", 0, 1}, Case{"two paragraphs", 10, 2}}) {
        Pages.clear();
        auto* memo = AddMemo(NewPage(), 0, 0, 100, 50);
        memo->Memo = {QStringLiteral("a"), QStringLiteral("b")};
        memo->ParagraphGap = c.paragraphGap;
        // The "&" in the address must come out as "&amp;" in the relationship part.
        memo->URL = QStringLiteral("http://example.com/?a=1&b=2");
        const auto package = Run();
        const QString body = Part(package, "word/document.xml");
        const QString rels = Part(package, "word/_rels/document.xml.rels");
        EXPECT_EQ(body.count(QStringLiteral("<w:hyperlink ")), c.links) << c.what;
        EXPECT_EQ(body.count(QStringLiteral("</w:hyperlink>")), c.links) << c.what;
        for (int n = 1; n <= c.links; ++n) {
            const QString id = QStringLiteral("rURLId%1").arg(n);
            EXPECT_TRUE(body.contains(QStringLiteral("<w:hyperlink r:id=\"%1\"><w:r>").arg(id)))
                << c.what << n;
            EXPECT_TRUE(rels.contains(QStringLiteral("<Relationship Id=\"%1\" Type=\"http://"
                                                     "schemas.openxmlformats.org/officeDocument/"
                                                     "2006/relationships/hyperlink\" "
                                                     "Target=\"http://example.com/?a=1&amp;b=2\" "
                                                     "TargetMode=\"External\"/>")
                                          .arg(id)))
                << c.what << n;
        }
        // Ids run from rURLId1 without gaps, so the first unused number must not appear.
        EXPECT_FALSE(rels.contains(QStringLiteral("rURLId%1").arg(c.links + 1))) << c.what;
        // The body must parse as XML, so the hyperlink elements are properly nested within the
        // paragraphs.
        EXPECT_EQ(testsupport::XmlError(body.toUtf8()), QString()) << c.what;
    }
}

TEST_F(PageTables, ATaggedMemoDoesNotChangeTheFontOfTheNextCell) {
    report::TReportPage& page = NewPage();
    // The bold tag is opened and never closed inside the memo.
    auto* tagged = AddMemo(page, 0, 0, 100, 50, QStringLiteral("a<b>b"));
    tagged->AllowHTMLTags = true;
    AddMemo(page, 100, 0, 100, 50, QStringLiteral("plain"));
    const auto rows = OnlyTableRows();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 2);
    // The expected bold properties are those of the default font with only the style changed to
    // bold.
    const QString bold = RunProperties(
        [] {
            report::TFont font;
            font.Style = report::fsBold;
            return font;
        }(),
        TSubStyle::ssNormal);
    // After "b" a bold run with no text closes the paragraph, so the open tag ends inside this
    // cell.
    EXPECT_THAT(rows[0][0].toStdString(),
                HasSubstr((QStringLiteral("<w:r>") + Arial10 +
                           QStringLiteral("<w:t xml:space=\"preserve\">a</w:t></w:r><w:r>") + bold +
                           QStringLiteral("<w:t xml:space=\"preserve\">b</w:t></w:r><w:r>") + bold +
                           QStringLiteral("</w:r></w:p>"))
                              .toStdString()));
    // The next cell's runs carry no properties of their own, so the bold state did not carry over.
    EXPECT_EQ(rows[0][1].mid(rows[0][1].indexOf(QStringLiteral("</w:pPr>")) + 8),
              TextRun("plain") + QStringLiteral("</w:p></w:tc>"));
}

TEST_F(PageTables, PicturesAreNumberedAcrossPagesWithTheirMediaAndRelationships) {
    // A diagonal line cannot be text: it becomes a picture; the two differ.
    for (int i = 0; i < 2; ++i) {
        report::TReportPage& page = NewPage();
        AddMemo(page, 0, 0, 100, 50, QStringLiteral("x"));
        // The lines are 19 and 25 units wide by 38 high, so the two pictures differ and each gets
        // its own media part.
        auto* line = static_cast<report::TLineView*>(page.AddChild(Line(100, 0, 19 + 6 * i, 38)));
        line->Frame.SetWidth(1);
    }
    // The line is the page's last child, so only the second page's picture gets a link.
    Pages[1]->Objects().back()->URL = QStringLiteral("http://example.com/");
    const auto package = Run();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    ASSERT_NE(package.Find("word/media/image1.png"), nullptr);
    ASSERT_NE(package.Find("word/media/image2.png"), nullptr);
    // Only two pictures exist across the two pages, so numbering stops at image2.
    EXPECT_EQ(package.Find("word/media/image3.png"), nullptr);
    // Drawn at print resolution: four pixels a unit.
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(package.Find("word/media/image2.png")->Data, "PNG"));
    EXPECT_EQ(picture.size(), QSize(25, 38) * PicturePixelsPerUnit);

    const QString rels = Part(package, "word/_rels/document.xml.rels");
    for (int n : {1, 2})
        EXPECT_TRUE(rels.contains(QStringLiteral("<Relationship Id=\"picId%1\" Type=\"http://"
                                                 "schemas.openxmlformats.org/officeDocument/2006/"
                                                 "relationships/image\" "
                                                 "Target=\"media/image%1.png\"/>")
                                      .arg(n)))
            << n;
    const QStringList tables = Tables(package);
    ASSERT_EQ(tables.size(), 2);
    // On the page the picture keeps the line's size; the second drawing of
    // the document has id 2.
    const qint64 cx = PictureEmu(25), cy = PictureEmu(38);
    const QString drawing =
        QStringLiteral(
            "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent "
            "cx=\"%1\" cy=\"%2\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:docPr "
            "id=\"2\" name=\"Picture\"><a:hlinkClick "
            "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
            "r:id=\"rURLId1\"/></wp:docPr><wp:cNvGraphicFramePr><a:graphicFrameLocks "
            "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
            "noChangeAspect=\"1\"/></wp:cNvGraphicFramePr><a:graphic "
            "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:graphicData "
            "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic "
            "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
            "<pic:nvPicPr><pic:cNvPr id=\"0\" name=\"Picture\"/><pic:cNvPicPr><a:picLocks "
            "noChangeAspect=\"1\" noChangeArrowheads=\"1\"/></pic:cNvPicPr></pic:nvPicPr>"
            "<pic:blipFill><a:blip r:embed=\"picId2\"/><a:srcRect/><a:stretch><a:fillRect/>"
            "</a:stretch></pic:blipFill><pic:spPr bwMode=\"auto\"><a:xfrm><a:off x=\"0\" "
            "y=\"0\"/><a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/>"
            "</a:prstGeom><a:noFill/><a:ln w=\"9525\"><a:noFill/><a:miter lim=\"800000\"/>"
            "<a:headEnd/><a:tailEnd/></a:ln></pic:spPr></pic:pic></a:graphicData></a:graphic>"
            "</wp:inline></w:drawing>")
            .arg(cx)
            .arg(cy);
    EXPECT_THAT(
        tables[1].toStdString(),
        HasSubstr((QStringLiteral("<w:r>") + drawing + QStringLiteral("</w:r>")).toStdString()));
    // The first page's drawing has no link, so its docPr element is empty; the link on the second
    // is the document's only hyperlink, rURLId1.
    EXPECT_TRUE(tables[0].contains(QStringLiteral("<wp:docPr id=\"1\" name=\"Picture\"/>"
                                                  "<wp:cNvGraphicFramePr>")));
    EXPECT_TRUE(rels.contains(QStringLiteral("Id=\"rURLId1\"")));
}

TEST_F(PageTables, EqualPicturesShareOneMediaPartAcrossPages) {
    // The figures of a worksheet: the same two lines over and over.
    for (int i = 0; i < 2; ++i) {
        report::TReportPage& page = NewPage();
        for (int figure = 0; figure < 3; ++figure) {
            // The lines slope one way with −19 and the other with 19, so there are two distinct
            // pictures, each drawn three times on each of the two pages.
            page.AddChild(Line(figure * 100, 0, -19, 38))->Frame.SetWidth(1);
            page.AddChild(Line(figure * 100 + 40, 0, 19, 38))->Frame.SetWidth(1);
        }
    }
    // The last figure line carries a link: the same picture, its own link.
    Pages[1]->Objects().back()->URL = QStringLiteral("http://example.com/");
    const auto package = Run();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    std::vector<std::string> media;
    for (const std::string& name : package.Names())
        if (name.starts_with("word/media/"))
            media.push_back(name);
    // Only two media parts are written, in order of first appearance, though twelve drawings use
    // them.
    EXPECT_EQ(media, (std::vector<std::string>{"word/media/image1.png", "word/media/image2.png"}));
    const QString rels = Part(package, "word/_rels/document.xml.rels");
    EXPECT_EQ(rels.count(QStringLiteral("relationships/image")), 2);
    const QString body = Part(package, "word/document.xml");
    EXPECT_EQ(body.count(QStringLiteral("<a:blip r:embed=\"picId1\"/>")), 6);
    EXPECT_EQ(body.count(QStringLiteral("<a:blip r:embed=\"picId2\"/>")), 6);
    // The link belongs to the drawing, not the shared media, so exactly one drawing carries a
    // hyperlink.
    EXPECT_EQ(body.count(QStringLiteral("<a:hlinkClick ")), 1);
    // Each drawing has an id of its own, shared drawings too.
    QStringList ids;
    for (const auto& match :
         QRegularExpression(QStringLiteral("<wp:docPr id=\"(\\d+)\"")).globalMatch(body))
        ids << match.captured(1);
    QStringList expected;
    for (int id = 1; id <= 12; ++id)
        expected << QString::number(id);
    // The drawing ids are 1 to 12 in document order, one per drawing across both pages, whether or
    // not its media part is shared.
    EXPECT_EQ(ids, expected);
}

TEST_F(PageTables, APictureSeenLongBeforeStillSharesItsMediaPart) {
    // Ten different lines between two copies of the first one.
    report::TReportPage& page = NewPage();
    page.AddChild(Line(0, 0, 19, 38))->Frame.SetWidth(1);
    for (int i = 0; i < 10; ++i)
        page.AddChild(Line(40 + 40 * i, 0, 20 + i, 38))->Frame.SetWidth(1);
    page.AddChild(Line(500, 0, 19, 38))->Frame.SetWidth(1);
    const auto package = Run();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    // One picture for the first line and ten for the others makes eleven parts; the last line
    // reuses image1 rather than adding image12.
    EXPECT_NE(package.Find("word/media/image11.png"), nullptr);
    EXPECT_EQ(package.Find("word/media/image12.png"), nullptr);
    const QString body = Part(package, "word/document.xml");
    EXPECT_EQ(body.count(QStringLiteral("<a:blip r:embed=\"picId1\"/>")), 2);
}

TEST_F(PageTables, AnErrorInsideATableClosesItAndTheNextPageIsWritten) {
    // Pictures cannot be written as EMF here: the second cell of the first
    // page fails.
    Filter.PictureType = TPictureType::gpEMF;
    report::TReportPage& first = NewPage();
    AddMemo(first, 0, 0, 100, 50, QStringLiteral("before"));
    first.AddChild(Line(100, 0, 19, 38))->Frame.SetWidth(1);
    AddMemo(first, 0, 50, 100, 50, QStringLiteral("skipped"));
    AddMemo(NewPage(), 0, 0, 100, 50, QStringLiteral("next page"));
    const auto package = Run();
    // Exactly one error is collected, and the export as a whole still succeeds and returns a
    // package.
    ASSERT_EQ(Errors.size(), 1);
    const QString body = Part(package, "word/document.xml");
    EXPECT_EQ(testsupport::XmlError(body.toUtf8()), QString());
    const QStringList tables = Tables(package);
    ASSERT_EQ(tables.size(), 2);
    EXPECT_TRUE(tables[0].contains(QStringLiteral("<w:t>before</w:t>")));
    // Nothing after the failure on that page is written, including the memo in the row below.
    EXPECT_FALSE(tables[0].contains(QStringLiteral("skipped")));
    EXPECT_TRUE(tables[1].contains(QStringLiteral("<w:t>next page</w:t>")));
    // The failed row is closed with one empty cell over the rest of the grid.
    const auto rows = Rows(tables[0]);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 2);
    // The closing cell holds only an empty paragraph, with no style.
    EXPECT_TRUE(rows[0][1].endsWith(QStringLiteral("</w:tcPr><w:p/></w:tc>")));
    QTemporaryDir dir;
    // Besides being well-formed, the table closed after the error must still satisfy the
    // WordprocessingML schema.
    EXPECT_EQ(testsupport::WordSchemaErrors(package, dir.path()), QString());
}

TEST_F(PageTables, EveryKindOfCellValidatesAgainstTheSchema) {
    report::TReportPage& page = NewPage();
    // The text needs escaping for "<" and "&". The cell also has all four borders in a
    // dash-dot-dot style, a custom fill and no vertical gap.
    auto* framed = AddMemo(page, 0, 0, 100, 50, QStringLiteral("1 < 2 & 3"));
    framed->Frame.Typ = report::ftAll;
    framed->Frame.SetStyle(report::TFrameStyle::fsDashDotDot);
    framed->FillColor = report::MakeColor(0, 128, 255);
    framed->GapY = 0;
    auto* rotated = AddMemo(page, 100, 0, 50, 100, QStringLiteral("up"));
    rotated->Rotation = 90;
    rotated->Frame.Typ = report::ftLeft | report::ftBottom;
    rotated->Frame.SetStyle(report::TFrameStyle::fsSquare);
    auto* tagged = AddMemo(page, 0, 50, 100, 50);
    // The tags cover italic, superscript and underline across two paragraphs' worth of lines, with
    // a link.
    tagged->Memo = {QStringLiteral("<i>x</i><sup>2</sup>"), QStringLiteral("<u>y</u>")};
    tagged->AllowHTMLTags = true;
    tagged->URL = QStringLiteral("http://example.com/");
    auto* paragraphs = AddMemo(page, 150, 0, 100, 50);
    // An empty middle line with a negative paragraph gap and a mailto link make up the last memo
    // case.
    paragraphs->Memo = {QStringLiteral("p1"), QString(), QStringLiteral("p3")};
    paragraphs->ParagraphGap = -3;
    paragraphs->URL = QStringLiteral("mailto:a@example.com");
    // A linked picture completes the set of cell kinds checked against the schema.
    page.AddChild(Line(150, 50, 30, 40))->URL = QStringLiteral("http://example.com/p");
    const auto package = Run();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    QTemporaryDir dir;
    EXPECT_EQ(testsupport::WordSchemaErrors(package, dir.path()), QString());
}
