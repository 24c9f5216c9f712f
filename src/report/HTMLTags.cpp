/*
 * Strips formatting tags and character entities from memo text and records the style, colour and
 * sub- or superscript in force for each remaining character. ExpandHTMLTags scans the text once: a
 * '<' whose contents TFormatting::Apply accepts is dropped up to its '>', a known entity becomes
 * its character, and every other character is copied with a snapshot from TFormatting::Current.
 * TFormatting keeps a nesting count per style and stacks for colour and sub type, starting from
 * the defaults given to SetDefaults. ParseHTMLColor reads colour names and hex values for font
 * tags and for outside callers.
 */
#include "report/HTMLTags.h"

#include <QRegularExpression>
#include <array>
#include <utility>

namespace report {

namespace {

struct TNamedColor {
    const char* Name;
    TColor Color;
};

// Names are tried case-insensitively before hex, so "Red" is read as a name.
constexpr std::array<TNamedColor, 16> HTMLColorNames = {{
    {"black", MakeColor(0, 0, 0)},
    {"silver", MakeColor(192, 192, 192)},
    {"gray", MakeColor(128, 128, 128)},
    {"white", MakeColor(255, 255, 255)},
    {"maroon", MakeColor(128, 0, 0)},
    {"red", MakeColor(255, 0, 0)},
    {"purple", MakeColor(128, 0, 128)},
    {"fuchsia", MakeColor(255, 0, 255)},
    {"green", MakeColor(0, 128, 0)},
    {"lime", MakeColor(0, 255, 0)},
    {"olive", MakeColor(128, 128, 0)},
    {"yellow", MakeColor(255, 255, 0)},
    {"navy", MakeColor(0, 0, 128)},
    {"blue", MakeColor(0, 0, 255)},
    {"teal", MakeColor(0, 128, 128)},
    {"aqua", MakeColor(0, 255, 255)},
}};

// Matched case-insensitively at each '&', so "&AMP;" decodes too; any other entity such as
// "&copy;" stays as text.
constexpr std::array<std::pair<const char*, char16_t>, 5> Entities = {
    {{"&lt;", u'<'}, {"&gt;", u'>'}, {"&amp;", u'&'}, {"&quot;", u'"'}, {"&nbsp;", u'\u00A0'}}};

// The running formatting while a text is read: a depth per style so that
// nested equal tags close properly, and stacks for colour and sub-type.
class TFormatting {
public:
    // The colour stack starts with the default, and "</font>" never pops it, so extra closing tags
    // leave the default colour.
    TFormatting(TFontStyles style, TColor color) : FBaseStyle(style), FColors{color} {}

    THTMLTag Current() const {
        THTMLTag tag;
        tag.Style = FBaseStyle;
        // The index in FDepth is the bit number in Style; the base style is ORed in, so "</b>"
        // cannot remove bold that the default already has.
        for (std::size_t bit = 0; bit < FDepth.size(); ++bit)
            if (FDepth[bit] > 0)
                tag.Style |= 1u << bit;
        tag.Color = FColors.back();
        tag.SubType = FSubTypes.empty() ? TSubStyle::ssNormal : FSubTypes.back();
        return tag;
    }

    // Applies one tag; false when the tag is not one of ours.
    bool Apply(const QString& tag) {
        static const QRegularExpression FontTag(
            QStringLiteral(R"(^font\s+color\s*=\s*["']?([#\w]+)["']?\s*$)"),
            QRegularExpression::CaseInsensitiveOption);
        const QString t = tag.trimmed().toLower();
        if (t == u"b" || t == u"i" || t == u"u" || t == u"s" || t == u"/b" || t == u"/i" ||
            t == u"/u" || t == u"/s") {
            const bool closing = t.startsWith(u'/');
            const QChar letter = t.back();
            // Letters map to b, i, u, s in FDepth order.
            const int bit = letter == u'b' ? 0 : letter == u'i' ? 1 : letter == u'u' ? 2 : 3;
            if (closing)
                FDepth[bit] = std::max(0, FDepth[bit] - 1);
            else
                ++FDepth[bit];
            return true;
        }
        if (t == u"sub" || t == u"sup") {
            FSubTypes.push_back(t == u"sub" ? TSubStyle::ssSubscript : TSubStyle::ssSuperscript);
            return true;
        }
        if (t == u"/sub" || t == u"/sup") {
            if (!FSubTypes.empty())
                FSubTypes.pop_back();
            return true;
        }
        if (t == u"/font") {
            if (FColors.size() > 1)
                FColors.pop_back();
            return true;
        }
        // Quotes are optional, so <font color="#f00"> and <font color=red> both match; a colour
        // ParseHTMLColor rejects makes the whole tag stay as text.
        const auto match = FontTag.match(tag.trimmed());
        TColor color;
        if (match.hasMatch() && ParseHTMLColor(match.captured(1), color)) {
            FColors.push_back(color);
            return true;
        }
        return false;
    }

private:
    TFontStyles FBaseStyle;
    std::array<int, 4> FDepth{}; // bold, italic, underline, strike-out
    std::vector<TColor> FColors;
    std::vector<TSubStyle> FSubTypes;
};

} // namespace

bool ParseHTMLColor(const QString& text, TColor& color) {
    QString value = text.trimmed();
    for (const auto& named : HTMLColorNames)
        if (value.compare(QLatin1String(named.Name), Qt::CaseInsensitive) == 0) {
            color = named.Color;
            return true;
        }
    if (value.startsWith(u'#'))
        value.remove(0, 1);
    // Three digits are doubled: "#f80" becomes "ff8800", which is 255, 136, 0.
    if (value.size() == 3)
        value = QString(value[0]) + value[0] + value[1] + value[1] + value[2] + value[2];
    if (value.size() != 6)
        return false;
    bool ok = false;
    const uint rgb = value.toUInt(&ok, 16);
    if (!ok)
        return false;
    // The high byte is red, the middle green and the low blue.
    color = MakeColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                      static_cast<int>(rgb & 0xFF));
    return true;
}

void THTMLTagsList::SetDefaults(TFontStyles style, TColor color) {
    FDefaultStyle = style;
    FDefaultColor = color;
}

void THTMLTagsList::ExpandHTMLTags(QString& text) {
    TFormatting formatting(FDefaultStyle, FDefaultColor);
    std::vector<THTMLTag> records;
    QString plain;
    plain.reserve(text.size());
    records.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'<') {
            const qsizetype close = text.indexOf(u'>', i + 1);
            // With no '>' or a tag Apply rejects, the '<' is copied as text and the scan goes on
            // at the next character, so "<br>" stays whole.
            if (close > i && formatting.Apply(text.mid(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        } else if (text[i] == u'&') {
            bool decoded = false;
            for (const auto& [entity, character] : Entities) {
                const QLatin1String name(entity);
                if (QStringView(text).mid(i, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
                    plain += QChar(character);
                    records.push_back(formatting.Current());
                    i += name.size();
                    decoded = true;
                    break;
                }
            }
            if (decoded)
                continue;
        }
        plain += text[i];
        records.push_back(formatting.Current());
        ++i;
    }
    // records holds one entry per character of plain; FLists is replaced by this single list, so
    // Count is 1 afterwards.
    text = plain;
    FLists.clear();
    FLists.push_back(std::move(records));
}

} // namespace report
