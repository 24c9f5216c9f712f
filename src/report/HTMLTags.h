// The parser of the HTML-like tags a memo may carry: it removes the tags
// from a text and gives every remaining character its font style, colour
// and sub- or superscript. Known tags: <b> <i> <u> <s> <sub> <sup>
// <font color=...> and their closing forms; the entities &lt; &gt; &amp;
// &quot; &nbsp; stand for their characters. Anything else stays text.
#pragma once

#include "report/ReportTypes.h"

#include <QString>
#include <vector>

namespace report {

enum class TSubStyle { ssNormal, ssSubscript, ssSuperscript };

// The formatting of one character of an expanded text.
struct THTMLTag {
    TFontStyles Style = 0;
    TColor Color = clBlack;
    TSubStyle SubType = TSubStyle::ssNormal;

    bool operator==(const THTMLTag&) const = default;
};

class THTMLTagsList {
public:
    // The formatting of text outside every tag.
    void SetDefaults(TFontStyles style, TColor color);

    // Removes the tags from `text` and fills the first list with one record
    // per remaining character. Tags left open run to the end of the text.
    void ExpandHTMLTags(QString& text);

    int Count() const { return static_cast<int>(FLists.size()); }
    const std::vector<THTMLTag>& operator[](int index) const { return FLists[index]; }

private:
    TFontStyles FDefaultStyle = 0;
    TColor FDefaultColor = clBlack;
    std::vector<std::vector<THTMLTag>> FLists;
};

// A colour written in a tag: "#RRGGBB", "#RGB", "RRGGBB" or a basic HTML
// colour name; false when it is none of these.
bool ParseHTMLColor(const QString& text, TColor& color);

} // namespace report
