/*
 * Makes random sheet codes from the alphabet and checks typed codes against it.
 */
#include "records/SheetCode.h"

#include <QRandomGenerator>

namespace records {

QString RandomSheetCode() {
    QString code;
    code.reserve(SheetCodeLength);
    for (int i = 0; i < SheetCodeLength; ++i)
        code += QLatin1Char(SheetCodeAlphabet[QRandomGenerator::system()->bounded(
            static_cast<quint32>(SheetCodeAlphabet.size()))]);
    return code;
}

std::optional<QString> NormalSheetCode(const QString& typed) {
    // simplified collapses whitespace to single spaces, which remove then drops: " ab c def "
    // becomes "ABCDEF".
    const QString code = typed.simplified().remove(QLatin1Char(' ')).toUpper();
    if (code.size() != SheetCodeLength)
        return std::nullopt;
    for (const QChar c : code)
        if (c.unicode() > 0x7f ||
            SheetCodeAlphabet.find(static_cast<char>(c.unicode())) == std::string_view::npos)
            return std::nullopt;
    return code;
}

} // namespace records
