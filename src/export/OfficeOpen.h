// The XML fragment writer of the DOCX parts and the value encoders that
// fragments are built with: colours in hexadecimal, XML escaping, local
// time to UTC, and the package folders of the staging transport.
//
// "System code page" writes: text written with UCS false goes through
// QString::toLocal8Bit(), the 8-bit encoding of the user's locale (the
// ANSI code page on Windows; UTF-8 on Linux, where Qt takes the locale's
// encoding to be UTF-8). Fragments written this way are ASCII, whose bytes
// are the same in every such encoding; text that may leave ASCII (names,
// descriptions, link targets) is written with UCS true.
#pragma once

#include "report/ReportTypes.h"

#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace report {
class TIOTransport;
}

namespace docx {

// One argument of a formatted write: an integer or a text.
class TFormatArg {
public:
    template <std::integral T>
    requires(!std::same_as<T, bool>) TFormatArg(T value)
        : FInteger(static_cast<std::int64_t>(value)), FIsInteger(true) {}
    TFormatArg(const QString& text) : FText(text) {}
    TFormatArg(const char* text) : FText(QString::fromUtf8(text)) {}

    bool IsInteger() const { return FIsInteger; }
    std::int64_t Integer() const { return FInteger; }
    const QString& Text() const { return FText; }

private:
    std::int64_t FInteger = 0;
    QString FText;
    bool FIsInteger = false;
};

// Formats by the rules of every DOCX fragment: %d a signed decimal integer
// without grouping or leading zeros, %s a text unchanged, %x lower-case
// hexadecimal without leading zeros, %X upper case; a precision (%.6X)
// pads with leading zeros to at least that many digits; %% is a percent
// sign. A conversion that does not match its argument, or a missing or
// extra argument, raises std::invalid_argument.
QString Format(const char* fmt, std::initializer_list<TFormatArg> f);

// Appends the decimal digits of `value` (with "-" when negative), as %d
// of Format writes them.
void AppendInteger(QString& out, std::int64_t value);

// The single place where text becomes bytes: UTF-8 without a byte-order
// mark when UCS is true, the system code page otherwise. An empty text
// writes nothing. A failed write raises TReportError.
void WriteTextToStream(QIODevice& stream, const QString& text, bool ucs);

// Writes text fragments straight into a part stream; keeps no buffer.
class TWriter {
public:
    // With Own true the writer destroys the stream when it is destroyed.
    TWriter(QIODevice* stream, bool own);
    ~TWriter();
    TWriter(const TWriter&) = delete;
    TWriter& operator=(const TWriter&) = delete;

    void Write(const QString& s, bool ucs);
    // Every string in order, as one write; empty strings add nothing.
    void Write(const QStringList& a, bool ucs);
    // Formats (see Format) and writes in the system code page.
    template <class... Args>
    requires(sizeof...(Args) > 0 &&
             !(sizeof...(Args) == 1 && (std::is_same_v<std::decay_t<Args>, bool> &&
                                        ...))) void Write(const char* fmt, const Args&... f) {
        Write(Format(fmt, {TFormatArg(f)...}), false);
    }

private:
    QIODevice* FStream;
    bool FOwn;
};

// The colour as 0xRRGGBB; a system colour is first looked up in the
// system colour table. Bits 24 to 31 are ignored.
int RGBFromColor(report::TColor color);

// Six lower-case hexadecimal digits, red first, of the colour value as it
// is (no system-colour lookup); bits 24 to 31 are ignored.
QString HexDigitsFromColor(report::TColor color);

// Replaces, in this order, "&", the double quote, "<" and ">" by their
// entity references; the apostrophe stays. Characters that XML cannot
// carry even as references (control characters other than tab, line feed
// and carriage return, lone surrogates, U+FFFE, U+FFFF) are dropped, so
// that any text placed with it leaves the part well-formed.
QString EscapeXMLText(const QString& text);

// The same instant in UTC, reading the date and time of `local` as the
// local wall clock; milliseconds pass through.
QDateTime LocalTimeToUTC(const QDateTime& local);

// Creates the folders in list order in the transport's base path; parents
// must come before their children. Raises TReportError on failure.
void CreatePackageFolders(report::TIOTransport& transport, const QStringList& folders);

} // namespace docx
