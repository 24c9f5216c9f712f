/*
 * Reads a non-negative whole number of seconds from an environment variable as a UTC time. When
 * SOURCE_DATE_EPOCH gives such a time, it becomes the document time and Qt's hash seed is made
 * fixed; otherwise the clock's time is used.
 */
#include "report/DocumentTime.h"

#include <QHashSeed>

#include <charconv>
#include <cstdint>

namespace report {

std::optional<QDateTime> EpochVariable(const char* name) {
    const QByteArray given = qgetenv(name);
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(given.cbegin(), given.cend(), seconds);
    // "12abc", "-5", " 5" and an unset variable all give none; "0" gives 1970-01-01 00:00 UTC.
    if (given.isEmpty() || error != std::errc{} || end != given.cend() || seconds < 0)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

std::optional<QDateTime> SourceDateEpoch() {
    return EpochVariable("SOURCE_DATE_EPOCH");
}

QDateTime DocumentTime() {
    return SourceDateEpoch().value_or(QDateTime::currentDateTime());
}

void MakeHashOrderReproducible() {
    if (SourceDateEpoch())
        QHashSeed::setDeterministicGlobalSeed();
}

} // namespace report
