// Class lists: what a list accepts, and every refusal naming its line.
#include "worksheets/ClassList.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>

using namespace worksheets;

namespace {

// Builds count lines, each the prefix and a 1-based number ending in a newline; Names(2) gives two
// lines ending in 1 and 2.
QByteArray Names(int count, const QByteArray& prefix = "学生") {
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += prefix + QByteArray::number(i) + "\n";
    return text;
}

TEST(ClassList, KeepsNamesInOrderIgnoringBlanksBomAndLineEnds) {
    // Whitespace around a name and blank lines drop out, CRLF and LF both end a line, and the
    // final line needs no newline. Spaces inside a name stay, and a repeated name is kept as a
    // second entry.
    const TClassList list = ReadClassList(
        "\xEF\xBB\xBF  张三\r\n\r\n\t李四 \n   \n\xE3\x80\x80王五\xE3\x80\x80\n张三\nAnna Schmidt");
    ASSERT_TRUE(list.Ok()) << list.Error.toStdString();
    EXPECT_EQ(list.Names,
              (QStringList{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五"),
                           QStringLiteral("张三"), QStringLiteral("Anna Schmidt")}));
}

TEST(ClassList, TakesTheLargestClassAndTheLongestNames) {
    EXPECT_EQ(ReadClassList(Names(MaxClassSize)).Names.size(), MaxClassSize);
    // 20 characters, counted as characters, not bytes or UTF-16 units.
    const QString longest = QString(19, QChar(0x738B)) + QString::fromUcs4(U"\U00020000", 1);
    const TClassList list = ReadClassList(longest.toUtf8());
    ASSERT_TRUE(list.Ok()) << list.Error.toStdString();
    EXPECT_EQ(list.Names, QStringList{longest});
}

struct TRefusal {
    const char* Case;
    QByteArray Text;
    const char* Message; // the whole message, exactly
};

TEST(ClassList, RefusesABadListNamingTheLine) {
    const TRefusal refusals[] = {
        {"not UTF-8 on line 3", "张三\n李四\n\xC0\xAF王五\n",
         "名单第3行不是UTF-8编码的文字：请把名单存成UTF-8文本！"},
        {"a GBK list", "\xD5\xC5\xC8\xFD\n",
         "名单第1行不是UTF-8编码的文字：请把名单存成UTF-8文本！"},
        {"no bytes", "", "名单是空的（第1行没有姓名）：请每行写一个学生的姓名！"},
        {"blank lines only", "\xEF\xBB\xBF \n\r\n\t\n",
         "名单是空的（第1行到第3行都没有姓名）：请每行写一个学生的姓名！"},
        {"201 names, a blank line among them", "\n" + Names(MaxClassSize + 1),
         "名单第202行是第201个姓名：一个班最多200个姓名！"},
        {"21 characters", "张三\n\n" + QString(21, QChar(0x738B)).toUtf8() + "\n",
         "名单第3行的姓名“王王王王王王王王王王王王王王王王王王王王王”超过20个字！"},
        {"a name of 100,000 characters, quoted short", QByteArray(100000, 'a') + "\n",
         "名单第1行的姓名“aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa…”超过20个字！"},
        {"a tab inside a name", "张三\n李\t四\n",
         "名单第2行有控制字符（U+0009）：姓名里不能有控制字符！"},
        {"a lone carriage return", "张\r三\n",
         "名单第1行有控制字符（U+000D）：姓名里不能有控制字符！"},
        {"a C1 control",
         "张三\nA\xC2\x85"
         "B\n",
         "名单第2行有控制字符（U+0085）：姓名里不能有控制字符！"},
        {"a NUL", QByteArray("\n\nab\0c", 6),
         "名单第3行有控制字符（U+0000）：姓名里不能有控制字符！"},
    };
    for (const TRefusal& refusal : refusals) {
        const TClassList list = ReadClassList(refusal.Text);
        EXPECT_EQ(list.Error.toStdString(), refusal.Message) << refusal.Case;
        // No refusal keeps a partial result: Names stays empty whichever line failed.
        EXPECT_TRUE(list.Names.isEmpty()) << refusal.Case;
    }
}

TEST(ClassList, ReadsAFileAndNamesOneThatCannotBeRead) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("三年级二班.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("张三\n李四\n");
    file.close();
    EXPECT_EQ(ReadClassListFile(file.fileName()).Names,
              (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));

    const TClassList missing = ReadClassListFile(dir.filePath(QStringLiteral("没有.txt")));
    // The message starts with the fixed text and the file's path; only that start is checked.
    EXPECT_TRUE(missing.Error.startsWith(QStringLiteral("无法读取名单文件“") + dir.path()))
        << missing.Error.toStdString();
    EXPECT_TRUE(missing.Names.isEmpty());
}

// A list longer than the bound is refused after reading just past it, even
// when it never ends; a list at the bound is still read.
TEST(ClassList, RefusesAFileLongerThanTheBound) {
    QTemporaryDir dir;
    const QString atBound = dir.filePath(QStringLiteral("at.txt"));
    const QString pastBound = dir.filePath(QStringLiteral("past.txt"));
    for (const auto& [path, size] :
         {std::pair{atBound, MaxClassListBytes}, std::pair{pastBound, MaxClassListBytes + 1}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each file is exactly size bytes. The two-character name is 6 bytes in UTF-8, plus its
        // newline, then come size - 8 spaces and a final newline: 7 + (size - 8) + 1. Each QFile
        // closes when it goes out of scope, before any file is read.
        file.write("张三\n" + QByteArray(size - 8, ' ') + "\n");
    }
    EXPECT_EQ(ReadClassListFile(atBound).Names, QStringList{QStringLiteral("张三")});
    const QString tooLong = QStringLiteral("超过64 KB：一个班最多200个姓名，每个姓名最多20个字！");
    EXPECT_EQ(ReadClassListFile(pastBound).Error,
              QStringLiteral("名单文件“%1”").arg(pastBound) + tooLong);
    // These devices never end, so getting the too-long error from them shows that reading stops
    // once it is past the bound.
    for (const char* endless : {"/dev/zero", "/dev/urandom"})
        EXPECT_EQ(ReadClassListFile(QLatin1String(endless)).Error,
                  QStringLiteral("名单文件“%1”").arg(QLatin1String(endless)) + tooLong);
}

} // namespace
