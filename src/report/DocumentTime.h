// The time written into a document's own records (a PDF's creation date, a
// DOCX's properties and archive entries): SOURCE_DATE_EPOCH when it is set,
// so that the same request gives the same file, else the clock's time. The
// date printed on a sheet is not this time: it stays the day's.
#pragma once

#include <QDateTime>

#include <optional>

namespace report {

// The moment the environment variable `name` gives as whole seconds since
// 1970-01-01 UTC, as a UTC time; none when it is not set or not such a number.
std::optional<QDateTime> EpochVariable(const char* name);

// EpochVariable("SOURCE_DATE_EPOCH").
std::optional<QDateTime> SourceDateEpoch();

// SourceDateEpoch() when there is one, else the current time.
QDateTime DocumentTime();

// When SOURCE_DATE_EPOCH is set, makes the order of Qt's hashes the same in
// every run (the PDF writer embeds its fonts in such an order). Called first
// thing in main, before any hash is made.
void MakeHashOrderReproducible();

} // namespace report
