// Keeps the text of written PDFs searchable as the characters drawn. The
// PDF writer tells readers which character each glyph stands for by the
// lowest code point the font maps to that glyph; the CJK font maps radicals
// (⻓ U+2ED3, ⽉ U+2F49, ...) to the glyphs of ideographs (长, 月), so
// readers would extract radicals. A filter between the writer and the file
// names the ideographs instead.
#pragma once

#include "report/PdfFilter.h"

#include <QByteArray>

namespace report {

// The ideograph that a radical stands for in the CJK font (its
// compatibility form, or the ideograph drawn with the same glyph); 0 for a
// code point that is no radical or has no ideograph.
char32_t IdeographOfRadical(char32_t code);

// Passes a PDF through to `target`, rewriting the character codes of the
// character maps (between "beginbfchar"/"beginbfrange" and their end) that
// name a radical into its ideograph. Each code keeps its length, so the
// file's offsets stay valid. Close it (or call Finish) to write the rest.
class TPdfTextMapFilter : public TPdfFilter {
public:
    explicit TPdfTextMapFilter(QIODevice& target);
    ~TPdfTextMapFilter() override;

protected:
    // Rewrites and passes on the held bytes, all of them when `all`, else
    // all but a tail that may hold the start of a keyword or code.
    bool Pass(bool all) override;

private:
    enum class TMap { mpNone, mpChars, mpRanges };

    // Takes the four hex digits of a code within a map, rewriting a radical
    // the entry maps to into its ideograph.
    void TakeCode(char* digits);

    TMap FMap = TMap::mpNone; // inside which kind of character map
    int FToken = 0;           // codes seen in the current entry
    bool FInArray = false;    // inside the list of a range entry
};

} // namespace report
