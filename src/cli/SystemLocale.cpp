#include "cli/SystemLocale.h"

#include <QLocale>

#include <charconv>
#include <cstdint>

std::string SystemDecimalSeparator() {
    return QLocale::system().decimalPoint().toStdString();
}

std::function<QDateTime()> FooterClock() {
    const QByteArray given = qgetenv("TALLOWICK_SHEET_EPOCH");
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(given.cbegin(), given.cend(), seconds);
    if (given.isEmpty() || error != std::errc{} || end != given.cend() || seconds < 0)
        return [] { return QDateTime::currentDateTime(); };
    const QDateTime fixed = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return [fixed] { return fixed; };
}
