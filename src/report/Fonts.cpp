#include "report/Fonts.h"

#include <QFontInfo>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// The installed family that stands for `name`, looked up once per name.
QString ResolvedFamily(const QString& name) {
    static QHash<QString, QString> resolved;
    auto it = resolved.constFind(name);
    if (it == resolved.constEnd())
        it = resolved.insert(name, QFontInfo(QFont(name)).family());
    return *it;
}

} // namespace

QString CjkFamily() {
    return QStringLiteral("Noto Sans CJK SC");
}

double CharacterHeight(const TFont& font) {
    // 1 pt is 96/72 page units; the height is a whole number of units, so
    // 14 pt is 19 units, 18 pt 24 and 10 pt 13.
    return std::max(1.0, std::round(font.Size * 96.0 / 72.0));
}

QFont ToQFont(const TFont& font, double scale) {
    QFont result;
    // The family as the system resolves it (Arial: its metric twin), then,
    // for characters it lacks, the simplified-Chinese forms of the CJK font
    // that scripts/setup installs, whatever the system's language.
    result.setFamilies(QStringList{ResolvedFamily(font.Name), CjkFamily()});
    result.setStyleStrategy(QFont::PreferOutline);
    // Hinting only across lines keeps advances proportional to the size, so
    // text breaks alike at every resolution.
    result.setHintingPreference(QFont::PreferVerticalHinting);
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(CharacterHeight(font) * scale))));
    result.setBold(font.Style & fsBold);
    result.setItalic(font.Style & fsItalic);
    result.setUnderline(font.Style & fsUnderline);
    result.setStrikeOut(font.Style & fsStrikeOut);
    return result;
}

} // namespace report
