// The XML fragment writer and the value encoders.

#include "support/DocxTestSupport.h"

#include "export/OfficeOpen.h"
#include "report/IOTransport.h"
#include "report/ReportError.h"

#include <QBuffer>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace docx;

namespace {

struct TBufferStream {
    QByteArray Bytes;
    // Declared after Bytes, so Bytes already exists when the buffer is built to write into it.
    QBuffer Buffer{&Bytes};
    TBufferStream() { Buffer.open(QIODevice::WriteOnly); }
};

} // namespace

TEST(Writer, EmptyWritesLeaveTheStreamUnchanged) {
    TBufferStream out;
    TWriter w(&out.Buffer, false);
    // Null strings write nothing, whichever the flag is, and so do lists of them.
    w.Write(QString(), true);
    w.Write(QString(), false);
    w.Write(QStringList{QString(), QString()}, false);
    EXPECT_TRUE(out.Bytes.isEmpty());
}

TEST(Writer, WritesUtf8WithoutByteOrderMarkAndAsciiUnchanged) {
    TBufferStream out;
    TWriter w(&out.Buffer, false);
    w.Write(QStringLiteral("数学"), true);
    // The UTF-8 bytes of the two characters, with no byte order mark before them.
    EXPECT_EQ(out.Bytes, QByteArray("\xE6\x95\xB0\xE5\xAD\xA6"));
    out.Bytes.clear();
    // Clearing the array leaves the buffer position at 6; seeking back to 0 makes the next write
    // start the array again.
    out.Buffer.seek(0);
    w.Write(
        QStringList{QStringLiteral("<a>"), QString(), QStringLiteral("b"), QStringLiteral("</a>")},
        false);
    EXPECT_EQ(out.Bytes, QByteArray("<a>b</a>"));
}

TEST(Writer, FormattedWrites) {
    TBufferStream out;
    TWriter w(&out.Buffer, false);
    w.Write("<w:gridCol w:w=\"%d\"/>", 46);
    // %.6X pads to six uppercase hex digits.
    w.Write("<w:shd w:fill=\"#%.6X\"/>", 0xFF0000);
    EXPECT_EQ(out.Bytes, QByteArray("<w:gridCol w:w=\"46\"/><w:shd w:fill=\"#FF0000\"/>"));
}

TEST(Writer, OwnershipOfTheStream) {
    QPointer<QBuffer> kept = new QBuffer;
    kept->open(QIODevice::WriteOnly);
    { TWriter w(kept, false); }
    ASSERT_FALSE(kept.isNull());
    EXPECT_TRUE(kept->isOpen());
    EXPECT_EQ(kept->write("still usable"), 12);
    // The test owns this buffer and has to delete it itself.
    delete kept.data();

    QPointer<QBuffer> owned = new QBuffer;
    { TWriter w(owned, true); }
    EXPECT_TRUE(owned.isNull());
}

TEST(Writer, AFailedWriteRaisesAReportError) {
    QByteArray bytes;
    QBuffer readOnly(&bytes);
    // Writes to a read-only buffer fail, and the writer turns the failure into TReportError.
    readOnly.open(QIODevice::ReadOnly);
    TWriter w(&readOnly, false);
    EXPECT_THROW(w.Write(QStringLiteral("<x/>"), false), report::TReportError);
}

TEST(Format, FollowsTheFragmentRules) {
    struct Case {
        const char* fmt;
        std::vector<TFormatArg> args;
        const char* expected;
    };
    // %d accepts 64-bit values; %x of −1 gives the 32-bit ffffffff; %.6X pads to six digits but
    // keeps a seventh; %s inserts text without escaping it; %% gives a literal percent sign.
    const std::vector<Case> cases = {
        {"%d", {-15}, "-15"},
        {"%d", {std::int64_t{5000000000}}, "5000000000"},
        {"%d", {0}, "0"},
        {"%x", {255}, "ff"},
        {"%x", {-1}, "ffffffff"},
        {"%.6X", {0xFF0000}, "FF0000"},
        {"%.6X", {255}, "0000FF"},
        {"%.6X", {0x1234567}, "1234567"},
        {"%s|%s", {"a&b", QStringLiteral("数")}, "a&b|数"},
        {"100%% of %d", {7}, "100% of 7"},
        {"w=\"%d\" h=\"%d\"", {11926, 16867}, "w=\"11926\" h=\"16867\""},
    };
    for (const Case& c : cases) {
        QString got;
        // Format takes a braced list, so the arguments are spelled out for each count; every case
        // has one or two.
        switch (c.args.size()) {
        case 1:
            got = Format(c.fmt, {c.args[0]});
            break;
        case 2:
            got = Format(c.fmt, {c.args[0], c.args[1]});
            break;
        }
        EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.fmt;
    }
}

TEST(Format, RejectsMismatchedArguments) {
    // Wrong argument type, too few or too many arguments, or an unknown conversion each raise
    // std::invalid_argument.
    EXPECT_THROW(Format("%d", {"text"}), std::invalid_argument);
    EXPECT_THROW(Format("%s", {3}), std::invalid_argument);
    EXPECT_THROW(Format("%d %d", {3}), std::invalid_argument);
    EXPECT_THROW(Format("%d", {3, 4}), std::invalid_argument);
    EXPECT_THROW(Format("%q", {3}), std::invalid_argument);
}

TEST(Colours, RgbAndHexDigits) {
    struct Case {
        report::TColor color;
        int rgb;
        const char* hex;
    } cases[] = {
        {0x0000FF, 0xFF0000, "ff0000"}, // pure red
        {0xFF0000, 0x0000FF, "0000ff"}, // pure blue
        {0x102030, 0x302010, "302010"}, // red 0x30, green 0x20, blue 0x10
        {report::clBlack, 0x000000, "000000"},
        {report::clNone, 0xFFFFFF, "ffffff"},    // no colour prints as white
        {0x12345678, 0x785634, "785634"},        // bits 24 to 31 ignored
        {report::clBtnFace, 0xD4D0C8, "0f0000"}, // a system colour: looked up only by RGB
        {report::clWindowText, 0x000000, "080000"},
    };
    for (const Case& c : cases) {
        // A colour holds red in its low byte, so converting it swaps the bytes into 0xRRGGBB; the
        // hex form uses lowercase digits.
        EXPECT_EQ(RGBFromColor(c.color), c.rgb) << std::hex << c.color;
        EXPECT_EQ(HexDigitsFromColor(c.color), QString::fromLatin1(c.hex)) << std::hex << c.color;
    }
    // Passing the converted value to %.6X gives the same digits in uppercase.
    EXPECT_EQ(Format("%.6X", {RGBFromColor(0x0000FF)}), QStringLiteral("FF0000"));
}

TEST(Escape, ReplacesTheFourCharactersOnce) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"&<\"", "&amp;&lt;&quot;"},
        {"it's", "it's"},
        {"&amp;", "&amp;amp;"},
        {"a > b", "a &gt; b"},
        {"Tom & Jerry <1>", "Tom &amp; Jerry &lt;1&gt;"},
        {"数学", "数学"},
        {"", ""},
        {"tab\there\r\nnext", "tab\there\r\nnext"},
        {"bell\x07 nul\x01", "bell nul"}, // characters XML cannot hold are dropped
    };
    // Only &, <, > and " are replaced; an apostrophe stays, existing entities are escaped again,
    // and tab, CR and LF are kept.
    for (const Case& c : cases)
        EXPECT_EQ(EscapeXMLText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(LocalTime, ConvertsToUtcInAnyZone) {
    struct Case {
        const char* zone;
        QDateTime local;
        QDateTime utc;
    };
    const Case cases[] = {
        {"CST-8", QDateTime(QDate(2020, 1, 3), QTime(14, 15, 9, 250)),
         QDateTime(QDate(2020, 1, 3), QTime(6, 15, 9, 250), Qt::UTC)},
        {"CST-8", QDateTime(QDate(2020, 1, 3), QTime(3, 0, 0)),
         QDateTime(QDate(2020, 1, 2), QTime(19, 0, 0), Qt::UTC)},
        {"EST5EDT,M3.2.0,M11.1.0", QDateTime(QDate(2020, 1, 3), QTime(12, 0, 0)),
         QDateTime(QDate(2020, 1, 3), QTime(17, 0, 0), Qt::UTC)},
        {"UTC0", QDateTime(QDate(2020, 1, 3), QTime(12, 0, 0)),
         QDateTime(QDate(2020, 1, 3), QTime(12, 0, 0), Qt::UTC)},
    };
    for (const Case& c : cases) {
        // Sets the process time zone for this case, given as a POSIX TZ string.
        testsupport::TTimeZone zone(c.zone);
        // CST-8 is UTC+8, so 14:15:09.250 becomes 06:15:09.250 and 03:00 moves back to 19:00 on
        // the day before; EST5EDT has no daylight time in January, so noon becomes 17:00.
        const QDateTime got = LocalTimeToUTC(c.local);
        EXPECT_EQ(got.timeSpec(), Qt::UTC);
        EXPECT_EQ(got.date(), c.utc.date()) << c.zone;
        EXPECT_EQ(got.time(), c.utc.time()) << c.zone;
    }
}

TEST(PackageFolders, AreCreatedInOrderParentsFirst) {
    QTemporaryDir dir;
    report::TIOTransport transport;
    transport.BasePath = dir.path();
    // Folders are created in the order listed, so word must come before word/theme.
    CreatePackageFolders(
        transport, {QStringLiteral("word"), QStringLiteral("word/theme"), QStringLiteral("_rels")});
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("word/theme"))).exists());
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("_rels"))).exists());
    // A path whose parent folders do not exist raises TReportError.
    EXPECT_THROW(CreatePackageFolders(transport, {QStringLiteral("docProps/missing/child")}),
                 report::TReportError);
}
