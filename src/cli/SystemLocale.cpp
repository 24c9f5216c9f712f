/*
 * Supplies the system locale's decimal separator and the clock for page footers, fixed when
 * TALLOWICK_SHEET_EPOCH is valid.
 */
#include "cli/SystemLocale.h"

#include "report/DocumentTime.h"

#include <QLocale>

std::string SystemDecimalSeparator() {
    return QLocale::system().decimalPoint().toStdString();
}

std::function<QDateTime()> FooterClock() {
    const std::optional<QDateTime> fixed = report::EpochVariable("TALLOWICK_SHEET_EPOCH");
    if (!fixed)
        return [] { return QDateTime::currentDateTime(); };
    return [when = *fixed] { return when; };
}
