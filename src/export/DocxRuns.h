// Text runs of the DOCX page tables: run properties from a font, the
// paragraph properties of a table cell, text elements, and the runs of a
// memo whose text carries HTML-like tags, cut wherever the formatting of
// the characters changes.
#pragma once

#include "report/HTMLTags.h"
#include "report/ReportTypes.h"

#include <QString>

namespace docx {

class TIEMObject;
class TIEMStyle;

// The w:vertAlign value of a sub-style: "baseline", "subscript" or
// "superscript".
QString VertAlignName(report::TSubStyle value);

// A complete w:rPr element: fonts, bold, w:bCs (always), italic, strike,
// colour, character width (100 %), size in half points, underline and the
// vertical alignment.
QString RunProperties(const report::TFont& font, report::TSubStyle vertAlign);

// The w:jc value of a horizontal alignment: "left", "right", "center" or
// "both".
QString HAlignName(report::THAlign value);

// The content of a cell paragraph's w:pPr up to the indent. Text
// objects get an exact line height from the font size and line spacing and
// a first-line indent from the paragraph gap; empty cells get automatic
// spacing, pictures automatic spacing with no space before and no indent,
// so that they fill their rows. A text object with several paragraphs
// repeats it.
QString CellParagraphStart(const TIEMObject* obj, const TIEMStyle* style);

// The formatting of a cell paragraph: the content of its w:pPr (the start
// above, then for an object its alignment) and, for an object, the run
// properties of its text and paragraph mark, empty for an empty cell.
struct TParagraphFormat {
    QString Paragraph;
    QString Run;
};
TParagraphFormat CellParagraphFormat(const TIEMObject* obj, const TIEMStyle* style);

// The text with a word joiner (U+2060) wherever a Latin letter or digit
// meets an East Asian character. Some readers add a gap of a fifth of the
// font's height at every such change of script unless the paragraph asks
// them not to, and ignore the document's w:autoSpaceDE/w:autoSpaceDN; the
// joiner, neither letter nor digit, takes that gap away while it draws
// nothing and keeps the text as it reads.
QString JoinScripts(const QString& text);

// A w:t element holding the escaped text, with xml:space="preserve" when
// it begins or ends with a blank; nothing for an empty text.
QString PlainTextElement(const QString& text);
// The same with xml:space="preserve".
QString PreservedTextElement(const QString& text);

// The character formatting while the runs of a tagged memo are written:
// a working copy of the style's font and the current vertical alignment.
class THTMLRunFormat {
public:
    explicit THTMLRunFormat(const report::TFont& font) : Font(font) {}

    // Takes a character's formatting: its style set replaces the font's,
    // its colour the font colour, its sub-type the vertical alignment.
    void ApplyHTMLTag(const report::THTMLTag& tag);

    report::TFont Font;
    report::TSubStyle VertAlign = report::TSubStyle::ssNormal;
};

// Appends the runs of a tagged memo to `out`: one run per stretch of equal
// formatting, and a run in the bold break font with w:br between lines.
// False when the object carries no tags or its text expands to nothing;
// then nothing was appended and the plain form applies. The style's font
// is not changed.
bool WriteHTMLRuns(const TIEMObject& object, const TIEMStyle& style, QString& out);

} // namespace docx
