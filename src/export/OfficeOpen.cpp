/*
 * Text helpers for writing Office Open packages. Format fills a printf-like pattern from a typed
 * argument list and throws std::invalid_argument on any mismatch between conversions and
 * arguments. Text reaches a stream as UTF-8 or in the system encoding through WriteTextToStream,
 * which TWriter uses for a stream it may own, and a failed write raises TReportError. The
 * remaining functions convert colours to RGB numbers or hex digits, make strings fit for XML,
 * convert local times to UTC and create package folders.
 */
#include "export/OfficeOpen.h"

#include "report/Colors.h"
#include "report/FileErrors.h"
#include "report/IOTransport.h"
#include "report/OutputFile.h"
#include "report/ReportError.h"

#include <QStringEncoder>
#include <cstring>
#include <stdexcept>

namespace docx {

namespace {

// Decimal output keeps the sign. For hex, a negative value within 32-bit range gives its 32-bit
// pattern, for example -1 with 'X' gives "FFFFFFFF", while a value below INT32_MIN gives 16
// digits.
QString Digits(std::int64_t value, char conversion) {
    if (conversion == 'd')
        return QString::number(value);
    // Negative 32-bit values print as their 32-bit two's complement.
    const std::uint64_t bits = value < 0 && value >= INT32_MIN
                                   ? static_cast<std::uint64_t>(static_cast<std::uint32_t>(
                                         static_cast<std::int32_t>(value)))
                                   : static_cast<std::uint64_t>(value);
    QString text = QString::number(bits, 16);
    return conversion == 'X' ? text.toUpper() : text;
}

} // namespace

QString Format(const char* fmt, std::initializer_list<TFormatArg> f) {
    QString out;
    out.reserve(static_cast<qsizetype>(std::strlen(fmt)) + 16);
    auto arg = f.begin();
    for (const char* p = fmt; *p; ++p) {
        if (*p != '%') {
            // The literal text up to the next conversion, in one piece.
            const char* end = p;
            while (*end && *end != '%')
                ++end;
            out.append(QLatin1StringView(p, end - p));
            // Backs up by one because the loop's ++p then lands on the '%' or on the terminator.
            p = end - 1;
            continue;
        }
        ++p;
        // "%%" writes one percent sign and consumes no argument.
        if (*p == '%') {
            out.append(QLatin1Char('%'));
            continue;
        }
        int precision = 0;
        // Only a ".digits" precision is understood, with no width or flags. For example, "%.4d"
        // with 42 gives "0042".
        if (*p == '.') {
            for (++p; *p >= '0' && *p <= '9'; ++p)
                precision = precision * 10 + (*p - '0');
        }
        const char conversion = *p;
        // Arguments are consumed one per conversion, in order. A pattern that ends right after '%'
        // reaches here with conversion '\0' and throws, either here or as an unknown conversion.
        if (arg == f.end())
            throw std::invalid_argument(std::string("Format: too few arguments for ") + fmt);
        if (conversion == 's') {
            // Types are never converted: a number given to %s, or text given to %d, throws.
            if (arg->IsInteger())
                throw std::invalid_argument(std::string("Format: %s given a number in ") + fmt);
            out.append(arg->Text());
        } else if (conversion == 'd' || conversion == 'x' || conversion == 'X') {
            if (!arg->IsInteger())
                throw std::invalid_argument(std::string("Format: number expected in ") + fmt);
            QString digits = Digits(arg->Integer(), conversion);
            // The sign is removed before padding and put back after it, so -5 with "%.3d" gives
            // "-005". Only 'd' output can carry a sign.
            const bool negative = digits.startsWith(QLatin1Char('-'));
            if (negative)
                digits.remove(0, 1);
            if (digits.size() < precision)
                digits.prepend(QString(precision - digits.size(), QLatin1Char('0')));
            if (negative)
                digits.prepend(QLatin1Char('-'));
            out.append(digits);
        } else {
            throw std::invalid_argument(std::string("Format: unknown conversion in ") + fmt);
        }
        ++arg;
    }
    // Arguments left over after the pattern ends also throw.
    if (arg != f.end())
        throw std::invalid_argument(std::string("Format: too many arguments for ") + fmt);
    return out;
}

void AppendInteger(QString& out, std::int64_t value) {
    // 24 characters hold the longest value: 19 digits plus a sign for INT64_MIN.
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    // Works on the magnitude as unsigned, so that the smallest value too
    // has one.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // The do-while writes "0" for zero.
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--p = '-';
    out += QLatin1StringView(p, end - p);
}

void WriteTextToStream(QIODevice& stream, const QString& text, bool ucs) {
    // Empty text writes nothing and cannot fail.
    if (text.isEmpty())
        return;
    // The bytes of a write go through a buffer kept from write to write, so
    // that the large writes of page tables do not each pay for fresh memory.
    thread_local QByteArray bytes;
    thread_local QStringEncoder utf8(QStringEncoder::Utf8);
    thread_local QStringEncoder system(QStringEncoder::System);
    QStringEncoder& encoder = ucs ? utf8 : system;
    // requiredSpace is an upper bound; the real length is returned by appendToBuffer, and only
    // that many bytes are written.
    bytes.resize(encoder.requiredSpace(text.size()));
    const qsizetype size = encoder.appendToBuffer(bytes.data(), text) - bytes.data();
    // Clears any partial state left in the thread-shared encoder so it cannot carry into the next
    // text.
    encoder.resetState();
    if (report::WriteAll(stream, bytes.constData(), size))
        return;
    throw report::TReportError(report::WriteFaultMessage(stream).toStdString());
}

// With own set, the destructor deletes the stream.
TWriter::TWriter(QIODevice* stream, bool own) : FStream(stream), FOwn(own) {}

TWriter::~TWriter() {
    if (FOwn)
        delete FStream;
}

void TWriter::Write(const QString& s, bool ucs) {
    WriteTextToStream(*FStream, s, ucs);
}

void TWriter::Write(const QStringList& a, bool ucs) {
    // The pieces are joined without separators and go out in one encoding and one write.
    WriteTextToStream(*FStream, a.join(QString()), ucs);
}

int RGBFromColor(report::TColor color) {
    const std::uint32_t bgr = report::ColorToRGB(color); // system colours resolved
    // ColorToRGB packs red in the low byte; the result is repacked as 0xRRGGBB. For example,
    // 0x0000FF becomes 0xFF0000.
    const std::uint32_t red = bgr & 0xFF, green = (bgr >> 8) & 0xFF, blue = (bgr >> 16) & 0xFF;
    return static_cast<int>(red << 16 | green << 8 | blue);
}

QString HexDigitsFromColor(report::TColor color) {
    // Takes the raw colour value without resolving system colours. Bytes are read low to high, two
    // lowercase digits each, so 0x0000FF gives "ff0000".
    const auto bits = static_cast<std::uint32_t>(color);
    QString out;
    for (int shift : {0, 8, 16}) {
        const std::uint32_t byte = (bits >> shift) & 0xFF;
        out.append(QString::number(byte >> 4, 16));
        out.append(QString::number(byte & 0xF, 16));
    }
    return out;
}

namespace {

// Characters XML 1.0 can carry at all: tab, line feed, carriage return and
// everything from the blank up, without lone surrogates, U+FFFE and U+FFFF.
bool XmlCanHold(const QString& text, qsizetype i) {
    const char16_t c = text[i].unicode();
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c == 0xFFFE || c == 0xFFFF)
        return false;
    // Surrogates are kept only as complete pairs.
    if (QChar::isHighSurrogate(c))
        return i + 1 < text.size() && text[i + 1].isLowSurrogate();
    if (QChar::isLowSurrogate(c))
        return i > 0 && text[i - 1].isHighSurrogate();
    return true;
}

} // namespace

QString EscapeXMLText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        if (XmlCanHold(text, i))
            out.append(text[i]);
    // Disallowed characters are dropped first; '&' is replaced before the other characters so the
    // entities added afterwards are not escaped again. The apostrophe is left as is.
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

QDateTime LocalTimeToUTC(const QDateTime& local) {
    // The date and time are taken as local time whatever time spec the input carries, so a value
    // already in UTC is shifted as if it were local.
    return QDateTime(local.date(), local.time(), Qt::LocalTime).toUTC();
}

void CreatePackageFolders(report::TIOTransport& transport, const QStringList& folders) {
    // Creates one container per entry, in list order.
    for (const QString& folder : folders)
        transport.CreateContainer(folder);
}

} // namespace docx
