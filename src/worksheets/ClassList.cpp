#include "worksheets/ClassList.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <optional>

namespace worksheets {

namespace {

TClassList Refused(const QString& message) {
    TClassList list;
    list.Error = message;
    return list;
}

// A name as a message quotes it: at most a few characters past the longest
// name, so that a list of one endless line is not echoed back whole.
QString ShortQuote(const QString& line) {
    constexpr int Shown = MaxNameLength + 10;
    const QList<uint> characters = line.toUcs4();
    if (characters.size() <= Shown)
        return line;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), Shown) +
           QStringLiteral("…");
}

// The first control character of a line, if any.
std::optional<char32_t> ControlCharacter(const QString& line) {
    for (const char32_t c : line.toUcs4())
        if (QChar::category(c) == QChar::Other_Control)
            return c;
    return std::nullopt;
}

struct TBoundedRead {
    QByteArray Bytes;
    int Error = 0;        // errno of the failure; 0 when none
    bool Stopped = false; // `stopped` ended the wait for data
};

// Reads at most `limit` + 1 bytes: one past the bound tells a file that is
// too long (or endless, as /dev/zero) without reading more of it. Waits for
// data with poll, asking `stopped` between waits, so that a pipe whose
// writer has not come yet does not hold the run.
TBoundedRead ReadBounded(const QString& fileName, qsizetype limit,
                         const std::function<bool()>& stopped) {
    TBoundedRead read;
    const int fd =
        ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        read.Error = errno;
        return read;
    }
    char buffer[16384];
    while (read.Bytes.size() <= limit) {
        pollfd wanted{fd, POLLIN, 0};
        if (::poll(&wanted, 1, 50) == 0) {
            read.Stopped = stopped && stopped();
            if (read.Stopped)
                break;
            continue;
        }
        const auto want = std::min<qsizetype>(sizeof buffer, limit + 1 - read.Bytes.size());
        const ssize_t n = ::read(fd, buffer, static_cast<std::size_t>(want));
        if (n > 0)
            read.Bytes.append(buffer, n);
        else if (n == 0)
            break; // the end
        else if (errno != EAGAIN && errno != EINTR) {
            read.Error = errno;
            break;
        }
    }
    ::close(fd);
    return read;
}

} // namespace

TClassList ReadClassList(const QByteArray& text) {
    QByteArrayView rest(text);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    TClassList list;
    int lineNumber = 0;
    // The end of the text ends the last line; a last newline ends it too.
    for (qsizetype from = 0; from < rest.size();) {
        qsizetype end = rest.indexOf('\n', from);
        if (end < 0)
            end = rest.size();
        ++lineNumber;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString line = decoder(rest.sliced(from, end - from));
        from = end + 1;
        if (decoder.hasError())
            return Refused(QStringLiteral("名单第%1行不是UTF-8编码的文字：请把名单存成UTF-8文本！")
                               .arg(lineNumber));
        line = line.trimmed(); // also the \r of a line that ends in \r\n
        if (line.isEmpty())
            continue;
        if (const auto control = ControlCharacter(line))
            return Refused(QStringLiteral("名单第%1行有控制字符（U+%2）：姓名里不能有控制字符！")
                               .arg(lineNumber)
                               .arg(QString::number(static_cast<uint>(*control), 16)
                                        .toUpper()
                                        .rightJustified(4, QLatin1Char('0'))));
        if (line.toUcs4().size() > MaxNameLength)
            return Refused(QStringLiteral("名单第%1行的姓名“%2”超过%3个字！")
                               .arg(lineNumber)
                               .arg(ShortQuote(line))
                               .arg(MaxNameLength));
        if (list.Names.size() == MaxClassSize)
            return Refused(QStringLiteral("名单第%1行是第%2个姓名：一个班最多%3个姓名！")
                               .arg(lineNumber)
                               .arg(MaxClassSize + 1)
                               .arg(MaxClassSize));
        list.Names << line;
    }
    if (list.Names.isEmpty())
        return Refused(
            lineNumber <= 1
                ? QStringLiteral("名单是空的（第1行没有姓名）：请每行写一个学生的姓名！")
                : QStringLiteral("名单是空的（第1行到第%1行都没有姓名）：请每行写一个学生的姓名！")
                      .arg(lineNumber));
    return list;
}

TClassList ReadClassListFile(const QString& fileName, const std::function<bool()>& stopped) {
    const TBoundedRead read = ReadBounded(fileName, MaxClassListBytes, stopped);
    if (read.Stopped)
        return Refused(QStringLiteral("stopped"));
    if (read.Error != 0)
        return Refused(QStringLiteral("无法读取名单文件“%1”：%2")
                           .arg(QDir::toNativeSeparators(fileName), qt_error_string(read.Error)));
    if (read.Bytes.size() > MaxClassListBytes)
        return Refused(
            QStringLiteral("名单文件“%1”超过%2 KB：一个班最多%3个姓名，每个姓名最多%4个字！")
                .arg(QDir::toNativeSeparators(fileName))
                .arg(MaxClassListBytes / 1024)
                .arg(MaxClassSize)
                .arg(MaxNameLength));
    return ReadClassList(read.Bytes);
}

} // namespace worksheets
