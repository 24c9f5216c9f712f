// Square-bracket expressions in memo texts: the page number, the number of
// pages and dates formatted with date-format codes. The number of pages is
// known only when preparation ends, so it is left in place and filled in
// by a second pass.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace report {

// What expressions read while a page is prepared.
struct TExpressionContext {
    int Page = 1; // the page being prepared, counting from 1
    QDateTime Now;
    QLocale Locale;
};

// How "[TotalPages#]" stands in a text until FillTotalPages replaces it.
inline constexpr char16_t TotalPagesExpression[] = u"[TotalPages#]";

// The text with every [expression] replaced by its value. "[TotalPages#]" is
// kept (and `totalPagesPending` set) for FillTotalPages. An expression that
// cannot be evaluated stays as written and a message is appended to `errors`.
QString EvaluateExpressions(const QString& text, const TExpressionContext& context,
                            bool& totalPagesPending, QStringList& errors);

// Replaces every "[TotalPages#]" left by EvaluateExpressions.
QString FillTotalPages(const QString& text, int totalPages);

// A date and time written with date-format codes: d, dd, ddd, dddd, ddddd
// (short date), dddddd (long date), m, mm, mmm, mmmm (minutes right after an
// hour code), yy, yyyy, h, hh, n, nn, s, ss, z, zzz, t, tt, c, and text in
// quotes, which is copied. Names and the two date formats follow `locale`.
QString FormatDateTime(const QString& format, const QDateTime& when, const QLocale& locale);

} // namespace report
