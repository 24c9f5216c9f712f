#include "export/DocxRuns.h"

#include "export/ExportMatrix.h"
#include "export/OfficeOpen.h"
#include "report/Fonts.h"
#include "report/RecentList.h"

#include <cmath>

namespace docx {

using report::TSubStyle;

namespace {

// Exact line height of a text object in twips: the font size plus the
// extra line spacing (page units at 0.95 of a point each), cut toward zero.
std::int64_t LineTwips(double fontSize, double lineSpacing) {
    const long double points = static_cast<long double>(fontSize) +
                               (static_cast<long double>(lineSpacing) - 1) * 0.95L / 96 * 72;
    return static_cast<std::int64_t>(std::trunc(points * 20));
}

// First-line indent in twips of a paragraph gap in page units.
std::int64_t IndentTwips(double paragraphGap) {
    return static_cast<std::int64_t>(
        std::trunc(static_cast<long double>(paragraphGap) / 96 * 72 * 20));
}

// The character width of every run, in percent. Text keeps the width it
// was measured with: the reader draws it with the fonts the page was laid
// out with, and cells sized to a text (a heading as wide as its words)
// would wrap it, and cut off its last line, if it were drawn wider.
constexpr int CharacterWidth = 100;

const QString ParagraphStartCommon = QStringLiteral(
    "<w:widowControl w:val=\"0\"/><w:autoSpaceDE w:val=\"0\"/><w:autoSpaceDN "
    "w:val=\"0\"/><w:adjustRightInd w:val=\"0\"/><w:spacing w:before=\"29\" w:after=\"0\" "
    "w:line=\"");

const QString ParagraphStartPicture = QStringLiteral(
    "<w:widowControl w:val=\"0\"/><w:autoSpaceDE w:val=\"0\"/><w:autoSpaceDN "
    "w:val=\"0\"/><w:adjustRightInd w:val=\"0\"/><w:spacing w:before=\"0\" w:after=\"0\" "
    "w:line=\"240\" w:lineRule=\"auto\"/><w:ind w:left=\"0\"/>");

QString MakeRunProperties(const report::TFont& font, TSubStyle vertAlign) {
    // The name is escaped so that any font name leaves the part well-formed.
    // East Asian text names the CJK font the pages are drawn with; the font
    // table gives readers without it the script to choose another by.
    const QString name = EscapeXMLText(font.Name);
    const QString eastAsian = EscapeXMLText(report::CjkFamily());
    const auto halfPoints = static_cast<std::int64_t>(std::nearbyint(font.Size * 2));
    return Format(
        "<w:rPr><w:rFonts w:ascii=\"%s\" w:hAnsi=\"%s\" w:cs=\"%s\" "
        "w:eastAsia=\"%s\"/>%s<w:bCs/>%s%s<w:color w:val=\"%.6X\"/><w:w w:val=\"%d\"/>"
        "<w:sz w:val=\"%d\"/><w:szCs w:val=\"%d\"/>%s<w:vertAlign w:val=\"%s\"/></w:rPr>",
        {name, name, name, eastAsian,
         (font.Style & report::fsBold) ? QStringLiteral("<w:b/>") : QString(),
         (font.Style & report::fsItalic) ? QStringLiteral("<w:i/>") : QString(),
         (font.Style & report::fsStrikeOut) ? QStringLiteral("<w:strike/>") : QString(),
         RGBFromColor(font.Color), CharacterWidth, halfPoints, halfPoints,
         (font.Style & report::fsUnderline) ? QStringLiteral("<w:u w:val=\"single\"/>") : QString(),
         VertAlignName(vertAlign)});
}

} // namespace

QString VertAlignName(TSubStyle value) {
    switch (value) {
    case TSubStyle::ssSubscript:
        return QStringLiteral("subscript");
    case TSubStyle::ssSuperscript:
        return QStringLiteral("superscript");
    case TSubStyle::ssNormal:
        break;
    }
    return QStringLiteral("baseline");
}

QString RunProperties(const report::TFont& font, TSubStyle vertAlign) {
    // A page's runs use a few fonts over and over; the texts made for the
    // last ones are kept.
    struct TMade {
        report::TFont Font;
        TSubStyle VertAlign;
        QString Text;
    };
    thread_local report::TRecentList<TMade, 8> made;
    if (const TMade* known =
            made.Use([&](const TMade& m) { return m.VertAlign == vertAlign && m.Font == font; }))
        return known->Text;
    return made.Add({font, vertAlign, MakeRunProperties(font, vertAlign)}).Text;
}

QString HAlignName(report::THAlign value) {
    switch (value) {
    case report::THAlign::haRight:
        return QStringLiteral("right");
    case report::THAlign::haCenter:
        return QStringLiteral("center");
    case report::THAlign::haBlock:
        return QStringLiteral("both");
    case report::THAlign::haLeft:
        break;
    }
    return QStringLiteral("left");
}

QString CellParagraphStart(const TIEMObject* obj, const TIEMStyle* style) {
    if (!obj || !style)
        return ParagraphStartCommon +
               QStringLiteral("213\" w:lineRule=\"auto\"/><w:ind w:left=\"15\"/>");
    // A picture fills its row: no space above it, which would push its
    // lower part out of a row of exact height.
    if (!obj->IsText)
        return ParagraphStartPicture;
    // One w:ind carries both the left indent and the first line's; a
    // negative first-line indent is a hanging one. The text starts after
    // the cell's margin, as on the page: no indent of its own, which would
    // leave it less room than it was measured with.
    const std::int64_t indent = IndentTwips(style->ParagraphGap);
    const QString firstLine =
        indent < 0 ? Format("w:hanging=\"%d\"", {-indent}) : Format("w:firstLine=\"%d\"", {indent});
    return ParagraphStartCommon + QString::number(LineTwips(style->Font.Size, obj->LineSpacing)) +
           QStringLiteral("\" w:lineRule=\"exact\"/><w:ind w:left=\"0\" ") + firstLine +
           QStringLiteral("/>");
}

TParagraphFormat CellParagraphFormat(const TIEMObject* obj, const TIEMStyle* style) {
    TParagraphFormat format{CellParagraphStart(obj, style), {}};
    if (obj && style) {
        format.Paragraph += Format("<w:jc w:val=\"%s\"/>", {HAlignName(style->HAlign)});
        format.Run = RunProperties(style->Font, TSubStyle::ssNormal);
    }
    return format;
}

namespace {

bool IsLatinAlphanumeric(QChar c) {
    return c.unicode() < 0x80 && c.isLetterOrNumber();
}

// CJK radicals to the ideographs, Hangul syllables, compatibility
// ideographs, full-width forms.
bool IsEastAsian(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7AF) ||
           (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF);
}

} // namespace

QString JoinScripts(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0 && ((IsLatinAlphanumeric(text[i - 1]) && IsEastAsian(text[i])) ||
                      (IsEastAsian(text[i - 1]) && IsLatinAlphanumeric(text[i]))))
            out.append(QChar(0x2060));
        out.append(text[i]);
    }
    return out;
}

QString PlainTextElement(const QString& text) {
    if (text.isEmpty())
        return {};
    // Readers drop blanks at either end of a text unless told to keep them.
    if (text.front().isSpace() || text.back().isSpace())
        return PreservedTextElement(text);
    return QStringLiteral("<w:t>") + EscapeXMLText(JoinScripts(text)) + QStringLiteral("</w:t>");
}

QString PreservedTextElement(const QString& text) {
    if (text.isEmpty())
        return {};
    return QStringLiteral("<w:t xml:space=\"preserve\">") + EscapeXMLText(JoinScripts(text)) +
           QStringLiteral("</w:t>");
}

void THTMLRunFormat::ApplyHTMLTag(const report::THTMLTag& tag) {
    Font.Style = tag.Style;
    Font.Color = tag.Color;
    VertAlign = tag.SubType;
}

bool WriteHTMLRuns(const TIEMObject& object, const TIEMStyle& style, QString& out) {
    if (!object.HTMLTags)
        return false;
    THTMLRunFormat current(style.Font);
    report::TFont breakFont = style.Font;
    breakFont.Style = report::fsBold;

    QString s;
    for (const QString& line : object.Memo)
        s += line + QStringLiteral("\r\n");
    report::THTMLTagsList tags;
    tags.SetDefaults(style.Font.Style, style.Font.Color);
    tags.ExpandHTMLTags(s);
    if (tags.Count() == 0 || tags[0].empty())
        return false;
    const std::vector<report::THTMLTag>& records = tags[0];
    const qsizetype length = s.size();

    // Positions count from 1, as the characters of s: character i is s[i - 1]
    // and has the record records[i - 1].
    report::THTMLTag prev = records[0];
    current.ApplyHTMLTag(prev);
    qsizetype start = 1;
    for (qsizetype i = 1;; ++i) {
        const report::THTMLTag& cur = records[static_cast<std::size_t>(i - 1)];
        const bool atEnd = i == length;
        const bool changed = !(cur == prev);
        const bool isBreak =
            i < length && s[i - 1] == QLatin1Char('\r') && s[i] == QLatin1Char('\n');
        if (isBreak || changed || atEnd) {
            const QString piece = start <= i - 1 ? s.mid(start - 1, i - start) : QString();
            start = i;
            const QString text = PreservedTextElement(piece);
            if (!text.isEmpty())
                out += QStringLiteral("<w:r>") + RunProperties(current.Font, current.VertAlign) +
                       text + QStringLiteral("</w:r>");
        }
        if (isBreak) {
            start = i + 2;
            out += QStringLiteral("<w:r>") + RunProperties(breakFont, TSubStyle::ssNormal) +
                   (i < length - 1 ? QStringLiteral("<w:br/>") : QString()) +
                   QStringLiteral("</w:r>");
        }
        if (changed)
            current.ApplyHTMLTag(cur);
        prev = cur;
        if (atEnd)
            break;
    }
    return true;
}

} // namespace docx
