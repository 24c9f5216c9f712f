#include "worksheets/ClassList.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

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

TClassList ReadClassListFile(const QString& fileName) {
    QFile file(fileName);
    const auto cannotRead = [&] {
        return Refused(QStringLiteral("无法读取名单文件“%1”：%2")
                           .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    };
    if (!file.open(QIODevice::ReadOnly))
        return cannotRead();
    // One byte past the bound tells a list that is too long (or endless, as
    // /dev/zero) without reading more of it.
    QByteArray text;
    while (text.size() <= MaxClassListBytes) {
        const QByteArray chunk = file.read(MaxClassListBytes + 1 - text.size());
        if (chunk.isEmpty())
            break;
        text += chunk;
    }
    if (file.error() != QFileDevice::NoError)
        return cannotRead();
    if (text.size() > MaxClassListBytes)
        return Refused(
            QStringLiteral("名单文件“%1”超过%2 KB：一个班最多%3个姓名，每个姓名最多%4个字！")
                .arg(QDir::toNativeSeparators(fileName))
                .arg(MaxClassListBytes / 1024)
                .arg(MaxClassSize)
                .arg(MaxNameLength));
    return ReadClassList(text);
}

} // namespace worksheets
