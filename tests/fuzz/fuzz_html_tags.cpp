// The parser of HTML-like tags in memo texts: any text, tags or not,
// expands to a text with one formatting record per remaining character,
// and colours are read or refused without harm.
#include "FuzzInput.h"
#include "report/HTMLTags.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::TInput input(data, size);
    report::THTMLTagsList tags;
    const auto style = static_cast<report::TFontStyles>(input.Int(0, 15));
    const auto color = static_cast<report::TColor>(input.Int(0, 0xFFFF) << 8);
    tags.SetDefaults(style, color);
    const QString original = QString::fromStdString(input.Rest());
    QString text = original;
    tags.ExpandHTMLTags(text);
    if (tags.Count() < 1)
        fuzz::Fault("no formatting list");
    if (static_cast<qsizetype>(tags[0].size()) != text.size())
        fuzz::Fault("formatting records do not match the characters");
    if (text.size() > original.size())
        fuzz::Fault("expansion made the text longer");
    if (!original.contains(QLatin1Char('<')) && !original.contains(QLatin1Char('&')) &&
        text != original)
        fuzz::Fault("a text without tags or entities changed");
    report::TColor parsed = 0;
    report::ParseHTMLColor(original.left(16), parsed);
    return 0;
}
