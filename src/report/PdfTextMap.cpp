#include "report/PdfTextMap.h"

#include "report/Fonts.h"

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QString>

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace report {

namespace {

constexpr char32_t RadicalsFirst = 0x2E80; // CJK radicals supplement
constexpr char32_t RadicalsLast = 0x2FDF;  // to the end of the Kangxi radicals
constexpr char32_t IdeographsFirst = 0x4E00;
constexpr char32_t IdeographsLast = 0x9FFF;

// Radical -> ideograph for every radical of the range that has one.
std::unordered_map<char32_t, char32_t> MakeRadicalTable() {
    std::unordered_map<char32_t, char32_t> table;
    // The ideograph of each glyph of the CJK font, the lowest one first.
    const QRawFont font = QRawFont::fromFont(QFont(CjkFamily()));
    QHash<quint32, char32_t> ideographOfGlyph;
    if (font.isValid()) {
        QString ideographs;
        for (char32_t c = IdeographsFirst; c <= IdeographsLast; ++c)
            ideographs += QChar(static_cast<char16_t>(c));
        const QList<quint32> glyphs = font.glyphIndexesForString(ideographs);
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            if (glyphs[i] != 0 && !ideographOfGlyph.contains(glyphs[i]))
                ideographOfGlyph.insert(glyphs[i], IdeographsFirst + static_cast<char32_t>(i));
    }
    for (char32_t code = RadicalsFirst; code <= RadicalsLast; ++code) {
        const QChar radical(static_cast<char16_t>(code));
        const QString decomposition = radical.decomposition();
        if (decomposition.size() == 1) {
            table.emplace(code, decomposition[0].unicode());
            continue;
        }
        if (!font.isValid())
            continue;
        const QList<quint32> glyph = font.glyphIndexesForString(QString(radical));
        if (glyph.size() == 1 && glyph[0] != 0)
            if (const auto it = ideographOfGlyph.constFind(glyph[0]);
                it != ideographOfGlyph.constEnd())
                table.emplace(code, *it);
    }
    return table;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The longest stretch that must be seen whole: "beginbfrange".
constexpr qsizetype HeldTail = 12;

} // namespace

char32_t IdeographOfRadical(char32_t code) {
    if (code < RadicalsFirst || code > RadicalsLast)
        return 0;
    static std::unordered_map<char32_t, char32_t> table;
    static std::once_flag made;
    std::call_once(made, [] { table = MakeRadicalTable(); });
    const auto it = table.find(code);
    return it == table.end() ? 0 : it->second;
}

TPdfTextMapFilter::TPdfTextMapFilter(QIODevice& target) : TPdfFilter(target) {}

TPdfTextMapFilter::~TPdfTextMapFilter() = default;

// A code of four hex digits, <2F49>. Only the characters an entry maps to
// are rewritten, never the codes it maps from: the second of a character
// entry, the third of a range entry or those of a range's list.
void TPdfTextMapFilter::TakeCode(char* digits) {
    const bool target = FInArray || FToken == (FMap == TMap::mpChars ? 1 : 2);
    if (!FInArray)
        ++FToken;
    char32_t code = 0;
    bool hex = true;
    for (int k = 0; k < 4 && hex; ++k) {
        const int digit = HexValue(digits[k]);
        hex = digit >= 0;
        code = code << 4 | static_cast<char32_t>(digit);
    }
    if (!target || !hex)
        return;
    if (const char32_t ideograph = IdeographOfRadical(code)) {
        const QByteArray text = QByteArray::number(static_cast<uint>(ideograph), 16).toUpper();
        std::memcpy(digits, text.constData(), 4);
    }
}

bool TPdfTextMapFilter::Pass(bool all) {
    static const char Begin[] = "beginbf";
    static const char End[] = "endbf";
    constexpr qsizetype BeginLength = sizeof Begin - 1;
    constexpr qsizetype EndLength = sizeof End - 1;
    const qsizetype n = FHeld.size();
    const qsizetype stop = all ? n : n - HeldTail;
    char* bytes = FHeld.data();
    qsizetype i = 0;
    while (i < stop) {
        if (FMap == TMap::mpNone) {
            const qsizetype at = FHeld.indexOf(Begin, i);
            if (at < 0 || at >= stop) {
                i = stop;
                break;
            }
            i = at + BeginLength;
            FMap = i < n && bytes[i] == 'c' ? TMap::mpChars : TMap::mpRanges;
            FToken = 0;
            FInArray = false;
            continue;
        }
        const char c = bytes[i];
        if (c == 'e' && n - i >= EndLength && std::memcmp(bytes + i, End, EndLength) == 0) {
            FMap = TMap::mpNone;
            i += EndLength;
            continue;
        }
        if (c == '\n' || c == '\r') {
            FToken = 0; // each entry is a line of its own
        } else if (c == '[') {
            FInArray = true;
        } else if (c == ']') {
            FInArray = false;
        } else if (c == '<' && n - i >= 6 && bytes[i + 5] == '>') {
            TakeCode(bytes + i + 1);
            i += 6;
            continue;
        }
        ++i;
    }
    i = std::min(i, n);
    // Every byte, or the system's reason kept for Finish.
    if (!PassOn(bytes, i))
        return false;
    FHeld.remove(0, i);
    return true;
}

} // namespace report
