/*
 * Replaces bracketed expressions in a text with their values and formats dates with letter codes.
 * EvaluateExpressions finds each top-level [...] group, Unwrapped strips enclosing parentheses,
 * and Evaluate matches the page number, the total-pages marker, Date, Time, Now or a
 * FormatDateTime(...) call. The total-pages marker goes back into the text unchanged and is
 * reported through totalPagesPending, so FillTotalPages has to run later with the final count.
 * FormatDateTime walks its format from left to right. For each run of one letter, AppendCode uses
 * as many letters as it needs, and FormatDateTime remembers whether the last code was an hour so
 * that m can mean minutes.
 */
#include "report/Expressions.h"

namespace report {

namespace {

// The count of `c` repeated from position i on.
qsizetype RunLength(const QString& s, qsizetype i, QChar c) {
    // The text's letters are lowered but `c` is compared as given, so callers pass it in lower
    // case; for "DDmm" from 0 with 'd' the count is 2.
    qsizetype n = 0;
    while (i + n < s.size() && s[i + n].toLower() == c)
        ++n;
    return n;
}

QString Padded(int value, int width) {
    // Left-pads with zeros to `width` digits: Padded(7, 2) is "07", Padded(2024, 4) is "2024"; a
    // wider value is not cut.
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Strips blanks and balanced parentheses that enclose the whole expression.
QString Unwrapped(QString expr) {
    // Loops so that several layers come off: "((Page#))" becomes "Page#".
    for (;;) {
        expr = expr.trimmed();
        if (!expr.startsWith(QLatin1Char('(')) || !expr.endsWith(QLatin1Char(')')))
            return expr;
        int depth = 0;
        bool quoted = false;
        for (qsizetype i = 0; i < expr.size(); ++i) {
            const QChar c = expr[i];
            // Parentheses inside single quotes are not counted, so "('a)')" still loses its outer
            // pair and becomes "'a)'".
            if (c == QLatin1Char('\''))
                quoted = !quoted;
            else if (!quoted && c == QLatin1Char('('))
                ++depth;
            else if (!quoted && c == QLatin1Char(')') && --depth == 0 && i != expr.size() - 1)
                return expr; // "(a) + (b)": the outer pair is not one group
        }
        // Reached only when the first '(' closes at the last character.
        expr = expr.mid(1, expr.size() - 2);
    }
}

// FormatDateTime('format', now | date | time): the format and the argument.
bool ParseFormatDateTime(const QString& expr, QString& format, QString& argument) {
    static const QString Name = QStringLiteral("FormatDateTime");
    if (!expr.startsWith(Name, Qt::CaseInsensitive))
        return false;
    // The name is matched case-insensitively and blanks may surround the parentheses, so
    // "formatdatetime ( 'hh' , now )" is accepted.
    QString rest = expr.mid(Name.size()).trimmed();
    if (!rest.startsWith(QLatin1Char('(')) || !rest.endsWith(QLatin1Char(')')))
        return false;
    rest = rest.mid(1, rest.size() - 2).trimmed();
    if (!rest.startsWith(QLatin1Char('\'')))
        return false;
    // Reads the quoted format: a doubled quote is one literal quote, so 'h''x' gives h'x; with no
    // closing quote the call is rejected.
    qsizetype i = 1;
    format.clear();
    for (;; ++i) {
        if (i >= rest.size())
            return false;
        if (rest[i] == QLatin1Char('\'')) {
            if (i + 1 < rest.size() && rest[i + 1] == QLatin1Char('\'')) {
                format += QLatin1Char('\'');
                ++i;
                continue;
            }
            break;
        }
        format += rest[i];
    }
    // After the closing quote only a comma and one argument word may follow; the word is lowered
    // so "NOW" is accepted too.
    rest = rest.mid(i + 1).trimmed();
    if (!rest.startsWith(QLatin1Char(',')))
        return false;
    argument = rest.mid(1).trimmed().toLower();
    return argument == QLatin1String("now") || argument == QLatin1String("date") ||
           argument == QLatin1String("time");
}

// The value of one expression (the text between the brackets); false when
// it is not understood.
bool Evaluate(const QString& source, const TExpressionContext& context, QString& value,
              bool& totalPagesPending) {
    // Names are compared case-insensitively after unwrapping, so "(page#)" gives the page number.
    const QString expr = Unwrapped(source);
    if (expr.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0) {
        value = QString::number(context.Page);
        return true;
    }
    if (expr.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0) {
        // The marker itself is the value, so the text keeps it until FillTotalPages replaces it.
        value = QString::fromUtf16(TotalPagesExpression);
        totalPagesPending = true;
        return true;
    }
    if (expr.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) {
        // "ddddd" is the short date, "tt" below the long time and "c" the short date plus the long
        // time when that is not midnight.
        value = FormatDateTime(QStringLiteral("ddddd"), context.Now, context.Locale);
        return true;
    }
    if (expr.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0) {
        value = FormatDateTime(QStringLiteral("tt"), context.Now, context.Locale);
        return true;
    }
    if (expr.compare(QLatin1String("Now"), Qt::CaseInsensitive) == 0) {
        value = FormatDateTime(QStringLiteral("c"), context.Now, context.Locale);
        return true;
    }
    QString format, argument;
    if (ParseFormatDateTime(expr, format, argument)) {
        // For "date" the time becomes midnight, so a "c" format then shows the date alone; for
        // "time" the date becomes 1899-12-30.
        QDateTime when = context.Now;
        if (argument == QLatin1String("date"))
            when.setTime(QTime(0, 0));
        else if (argument == QLatin1String("time"))
            when.setDate(QDate(1899, 12, 30)); // the zero day of date values
        value = FormatDateTime(format, when, context.Locale);
        return true;
    }
    return false;
}

} // namespace

QString EvaluateExpressions(const QString& text, const TExpressionContext& context,
                            bool& totalPagesPending, QStringList& errors) {
    // With no '[' at all the text is returned untouched.
    if (!text.contains(QLatin1Char('[')))
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    // Example: "Page [Page#] of [TotalPages#]" on page 3 gives "Page 3 of [TotalPages#]" and sets
    // totalPagesPending; FillTotalPages(…, 5) later gives "Page 3 of 5".
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), i);
        if (open < 0)
            break;
        // The matching bracket: nested brackets and quoted text are skipped.
        qsizetype close = -1;
        int depth = 0;
        bool quoted = false;
        // The depth count starts with the opening bracket itself, so "[a[b]c]" closes at its last
        // ']'; each apostrophe toggles quoting.
        for (qsizetype j = open; j < text.size(); ++j) {
            const QChar c = text[j];
            if (c == QLatin1Char('\''))
                quoted = !quoted;
            else if (!quoted && c == QLatin1Char('['))
                ++depth;
            else if (!quoted && c == QLatin1Char(']') && --depth == 0) {
                close = j;
                break;
            }
        }
        // An unmatched '[' stops the scan; the rest of the text is copied verbatim below and no
        // error is added.
        if (close < 0)
            break;
        result += QStringView(text).mid(i, open - i);
        const QString source = text.mid(open + 1, close - open - 1);
        QString value;
        if (Evaluate(source, context, value, totalPagesPending)) {
            result += value;
        } else {
            result += QStringView(text).mid(open, close - open + 1);
            errors << QStringLiteral("Unknown expression: [%1]").arg(source);
        }
        i = close + 1;
    }
    result += QStringView(text).mid(i);
    return result;
}

QString FillTotalPages(const QString& text, int totalPages) {
    QString result = text;
    // The count is written in plain decimal at every marker.
    return result.replace(QString::fromUtf16(TotalPagesExpression), QString::number(totalPages));
}

namespace {

// The text of a run of 1 to 6 "d": the day, padded to two digits, its
// short or long name, the short or long date.
QString DayCodeText(qsizetype run, const QDate& date, const QLocale& locale) {
    // Runs longer than 6 are clamped by AppendCode, so seven "d" give a long date followed by a
    // day number.
    switch (run) {
    case 1:
        return QString::number(date.day());
    case 2:
        return Padded(date.day(), 2);
    case 3:
        return locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
    case 4:
        return locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
    case 5:
        return locale.toString(date, QLocale::ShortFormat);
    default:
        return locale.toString(date, QLocale::LongFormat);
    }
}

// Appends the text of a run of `n` format letters `c` (lower case) and
// returns how many of them it took; 0 when `c` is no date or time code.
qsizetype AppendCode(QChar c, qsizetype n, bool afterHour, const QDateTime& when,
                     const QLocale& locale, QString& out) {
    const QDate date = when.date();
    const QTime time = when.time();
    // Codes that take at most two letters split longer runs: "hhh" at 9 o'clock gives "09" and
    // then "9".
    const auto twoAtMost = std::min<qsizetype>(n, 2);
    const auto number = [&](int value, qsizetype used, int width) {
        out += used == 1 ? QString::number(value) : Padded(value, width);
        return used;
    };
    switch (c.unicode()) {
    case u'd':
        out += DayCodeText(std::min<qsizetype>(n, 6), date, locale);
        return std::min<qsizetype>(n, 6);
    case u'm': {
        const auto used = std::min<qsizetype>(n, 4);
        // Only runs of one or two mean minutes after an hour; "mmm" there is still the short month
        // name.
        if (afterHour && used <= 2)
            return number(time.minute(), used, 2);
        if (used <= 2)
            return number(date.month(), used, 2);
        out +=
            locale.monthName(date.month(), used == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        return used;
    }
    case u'y':
        // The whole run is used: "yyy" also gives four digits, and 2005 with "yy" gives "05".
        out += n <= 2 ? Padded(date.year() % 100, 2) : Padded(date.year(), 4);
        return n;
    case u'h':
        return number(time.hour(), twoAtMost, 2);
    case u'n':
        return number(time.minute(), twoAtMost, 2);
    case u's':
        return number(time.second(), twoAtMost, 2);
    case u'z':
        // Three or more z give zero-padded milliseconds and use three letters; one or two use one
        // letter at a time, so "zz" at 7 ms gives "77".
        return number(time.msec(), n >= 3 ? 3 : 1, 3);
    case u't':
        out += locale.toString(time, twoAtMost == 1 ? QLocale::ShortFormat : QLocale::LongFormat);
        return twoAtMost;
    case u'c':
        out += locale.toString(date, QLocale::ShortFormat);
        // A midnight time is left out, so a date-only value gives just the short date.
        if (time != QTime(0, 0))
            out += QLatin1Char(' ') + locale.toString(time, QLocale::LongFormat);
        return 1;
    default:
        return 0;
    }
}

} // namespace

QString FormatDateTime(const QString& format, const QDateTime& when, const QLocale& locale) {
    QString out;
    bool afterHour = false; // "m" right after an hour code means minutes
    qsizetype i = 0;
    while (i < format.size()) {
        // Codes are matched in lower case, but a letter that is no code is copied with its own
        // case.
        const QChar c = format[i].toLower();
        // Either quote character opens a literal that ends at the same character; without a
        // closing quote the rest is copied, and afterHour stays as it was.
        if (format[i] == QLatin1Char('\'') || format[i] == QLatin1Char('"')) {
            const qsizetype end = format.indexOf(format[i], i + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            out += QStringView(format).mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const qsizetype used = AppendCode(c, RunLength(format, i, c), afterHour, when, locale, out);
        if (used == 0) { // a letter of its own
            out += format[i];
            // A space or colon keeps afterHour, so "hh:mm" and "h mm" give minutes; any other
            // literal ends it.
            if (c != QLatin1Char(' ') && c != QLatin1Char(':'))
                afterHour = false;
            ++i;
            continue;
        }
        // Any code other than h clears it: in "hh:nn:mm" the last "mm" is the month.
        afterHour = c == QLatin1Char('h');
        i += used;
    }
    return out;
}

} // namespace report
