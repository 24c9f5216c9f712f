// What the CLI takes from the system: the locale (LC_ALL, LC_NUMERIC, LANG)
// and the time of the pages' footer (TALLOWICK_SHEET_EPOCH or the clock).
#pragma once

#include <QDateTime>

#include <functional>
#include <string>

// The decimal separator of the system locale, UTF-8.
std::string SystemDecimalSeparator();

// The time the footer's date shows: the moment TALLOWICK_SHEET_EPOCH gives (whole
// seconds since 1970-01-01 UTC, read as a UTC time, so that a run shows the
// same date on every machine) when it is set and valid; otherwise the clock's
// time when the clock is asked.
std::function<QDateTime()> FooterClock();
