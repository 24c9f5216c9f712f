// The ZIP writer, read back with libzip and checked field by field.

#include "support/DocxTestSupport.h"

#include "export/Zip.h"
#include "report/ReportError.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

using docx::TZipArchive;
using testing::ElementsAre;
using testsupport::ReadZip;
using testsupport::U16At;
using testsupport::U32At;

namespace {

// In-memory data streams with names, as the DOCX writer hands them over.
class TStreams {
public:
    // The buffer is opened read-only at position 0 and owned here. The list keeps a raw pointer,
    // which stays valid because the unique_ptr keeps the QBuffer in place when the vectors grow.
    void Add(const QString& name, const QByteArray& data) {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(data);
        buffer->open(QIODevice::ReadOnly);
        FList.emplace_back(name, buffer.get());
        FBuffers.push_back(std::move(buffer));
    }
    // Names and devices in the order they were added, in the form SaveToStreamFromList takes.
    const std::vector<std::pair<QString, QIODevice*>>& List() const { return FList; }
    // Gives a test the device behind entry i, so it can move the position or close the device
    // before saving.
    QBuffer& Buffer(std::size_t i) { return *FBuffers[i]; }

private:
    std::vector<std::unique_ptr<QBuffer>> FBuffers;
    std::vector<std::pair<QString, QIODevice*>> FList;
};

// Writes the archive into a buffer that already holds prefix, starting right after it. Offsets in
// the archive therefore count from the buffer's start, not from the archive's first byte.
QByteArray Save(TZipArchive& zip, const TStreams& streams, const QByteArray& prefix = {}) {
    QByteArray out = prefix;
    QBuffer buffer(&out);
    buffer.open(QIODevice::ReadWrite);
    buffer.seek(prefix.size());
    zip.SaveToStreamFromList(buffer, streams.List());
    return out;
}

// Repeats the seven letters a to g, so the bytes compress well and can be made again for
// comparison; a size of 10 gives "abcdefgabc".
QByteArray Pattern(int size) {
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>('a' + i % 7));
    return bytes;
}

// The fixed seed makes every call with the same size return the same bytes, so read-back data can
// be compared with a fresh call. Random bytes barely compress.
QByteArray Noise(int size) {
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(42);
    for (char& c : bytes)
        c = static_cast<char>(generator.bounded(256));
    return bytes;
}

// A fixed local date at the given time of day, so the DOS date and time fields in the archive are
// known.
QDateTime At(int hour, int minute, int second, int ms = 0) {
    return QDateTime(QDate(2020, 1, 3), QTime(hour, minute, second, ms), Qt::LocalTime);
}

// A device of a given size that reads zeros and forgets what it is given,
// so an entry passes 4 GiB without 4 GiB of memory.
class THugeDevice : public QIODevice {
public:
    explicit THugeDevice(qint64 size) : FSize(size) {}
    qint64 size() const override { return FSize; }
    bool isSequential() const override { return false; }

protected:
    // Each read fills the whole request with zeros and reports all of it as read. The device keeps
    // no data, so its size costs no memory.
    qint64 readData(char* data, qint64 maxSize) override {
        std::fill_n(data, maxSize, '\0');
        return maxSize;
    }
    // Writes are accepted and discarded.
    qint64 writeData(const char*, qint64 maxSize) override { return maxSize; }

private:
    qint64 FSize;
};

} // namespace

TEST(Zip, EmptyListWritesOnlyTheEndRecordAtTheStreamsPosition) {
    // The test runs with and without leading bytes to show that the end record lands wherever the
    // stream was positioned.
    for (const QByteArray& prefix : {QByteArray(), QByteArray("leading bytes")}) {
        TZipArchive zip;
        const QByteArray out = Save(zip, TStreams(), prefix);
        // An empty list produces only the 22-byte end-of-central-directory record, with no local
        // or central headers.
        ASSERT_EQ(out.size(), prefix.size() + 22);
        const qsizetype end = prefix.size();
        EXPECT_EQ(U32At(out, end), 0x06054B50u);
        EXPECT_EQ(U16At(out, end + 8), 0);    // entries on this disk
        EXPECT_EQ(U16At(out, end + 10), 0);   // entries in all
        EXPECT_EQ(U32At(out, end + 12), 0u);  // directory size
        // The directory offset is the stream position where the archive began: 0, or 13 after
        // "leading bytes".
        EXPECT_EQ(U32At(out, end + 16), end); // directory offset
        EXPECT_EQ(U16At(out, end + 20), 0);   // comment length
    }
    TZipArchive zip;
    // libzip opens the empty archive and lists no entries.
    const auto contents = ReadZip(Save(zip, TStreams()));
    EXPECT_TRUE(contents.Opened) << contents.Error;
    EXPECT_TRUE(contents.Entries.empty());
}

TEST(Zip, StoresUpTo128BytesAndDeflatesAbove) {
    struct Case {
        int size;
        int method;
    } cases[] = {{0, 0},   {1, 0},     {128, 0},
                 {129, 8}, {20000, 8}, {700000, 8}}; // the last spans chunks
    // The boundary is 128 bytes: a 128-byte entry is stored as method 0, and a 129-byte one is
    // deflated as method 8.
    TStreams streams;
    for (const Case& c : cases)
        streams.Add(QStringLiteral("part%1.xml").arg(c.size), Pattern(c.size));
    streams.Add(QStringLiteral("noise.bin"), Noise(600000)); // grows when deflated
    TZipArchive zip;
    const auto contents = ReadZip(Save(zip, streams));
    ASSERT_TRUE(contents.Opened) << contents.Error;
    ASSERT_TRUE(contents.Error.empty()) << contents.Error;
    ASSERT_EQ(contents.Entries.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& entry = contents.Entries[i];
        SCOPED_TRACE(entry.Name);
        EXPECT_EQ(entry.Method, cases[i].method);
        EXPECT_EQ(entry.Size, static_cast<std::uint64_t>(cases[i].size));
        // Stored entries keep their size, and Pattern data always shrink when deflated.
        if (cases[i].method == 0)
            EXPECT_EQ(entry.CompressedSize, entry.Size);
        else
            EXPECT_LT(entry.CompressedSize, entry.Size);
        EXPECT_EQ(entry.Data, Pattern(cases[i].size));
    }
    const auto& noise = contents.Entries.back();
    EXPECT_EQ(noise.Method, 8);
    // Deflate is kept even when it grows the data: the noise entry is still method 8, with a
    // compressed size above its size.
    EXPECT_GT(noise.CompressedSize, noise.Size);
    EXPECT_EQ(noise.Data, Noise(600000));
}

TEST(Zip, ChecksumIsTheStandardCrc32) {
    TStreams streams;
    streams.Add(QStringLiteral("check"), QByteArray("123456789"));
    // An empty entry's CRC is 0.
    streams.Add(QStringLiteral("empty"), QByteArray());
    TZipArchive zip;
    const auto contents = ReadZip(Save(zip, streams));
    ASSERT_TRUE(contents.Opened) << contents.Error;
    EXPECT_EQ(contents.Entries[0].Crc, 0xCBF43926u); // the CRC-32 check value
    EXPECT_EQ(contents.Entries[1].Crc, 0u);
}

TEST(Zip, EntryNamesLoseTheRootFolderAndUseSlashes) {
    struct Case {
        const char* root;
        const char* name;
        const char* entry;
    } cases[] = {
        {"/tmp/pkg/", "/tmp/pkg/word\\document.xml", "word/document.xml"},
        {"/tmp/pkg/", "/tmp/pkg/[Content_Types].xml", "[Content_Types].xml"},
        {"/tmp/PKG/", "/tmp/pkg/a.xml", "/tmp/pkg/a.xml"}, // letter case matters
        {"R/", "R/a/R/b", "a/R/b"},                        // the first occurrence only
        {"", "dir\\sub\\x.xml", "dir/sub/x.xml"},
    };
    // The root folder is removed only where it matches exactly, letter case included, and only its
    // first occurrence, so an inner "R/" stays. Backslashes become slashes whether or not the root
    // matched.
    for (const Case& c : cases) {
        TZipArchive zip;
        zip.RootFolder = c.root;
        TStreams streams;
        streams.Add(QString::fromLatin1(c.name), QByteArray("x"));
        const auto contents = ReadZip(Save(zip, streams));
        ASSERT_TRUE(contents.Opened) << contents.Error;
        EXPECT_THAT(contents.Names(), ElementsAre(c.entry)) << c.name;
    }
}

TEST(Zip, KeepsListOrderAndCountsOffsetsFromTheStreamsStart) {
    TStreams streams;
    streams.Add(QStringLiteral("z.xml"), Pattern(300));
    streams.Add(QStringLiteral("a.xml"), Pattern(10));
    streams.Add(QStringLiteral("m/n.xml"), Pattern(1000));
    // The 100 leading bytes shift every offset; the records must still point at absolute positions
    // in the buffer.
    const QByteArray prefix(100, '#');
    TZipArchive zip;
    const QByteArray out = Save(zip, streams, prefix);
    EXPECT_TRUE(out.startsWith(prefix));

    const auto contents = ReadZip(out);
    ASSERT_TRUE(contents.Opened) << contents.Error;
    EXPECT_TRUE(contents.Error.empty()) << contents.Error;
    EXPECT_THAT(contents.Names(), ElementsAre("z.xml", "a.xml", "m/n.xml"));
    EXPECT_EQ(contents.Entries[2].Data, Pattern(1000));

    // Walk the records: each central header points at its local header.
    const qsizetype end = out.size() - 22;
    // The end record is the last 22 bytes because the archive carries no comment.
    ASSERT_EQ(U32At(out, end), 0x06054B50u);
    EXPECT_EQ(U16At(out, end + 10), 3);
    // The directory offset is at +16 and its size at +12; the directory must end exactly where the
    // end record starts.
    qsizetype central = U32At(out, end + 16);
    EXPECT_EQ(central + U32At(out, end + 12), end);
    // The first local header sits right after the prefix, at 100.
    qsizetype expectedLocal = prefix.size();
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(U32At(out, central), 0x02014B50u);
        // Offset 42 of a central header holds the offset of its local header.
        const qsizetype local = U32At(out, central + 42);
        EXPECT_EQ(local, expectedLocal);
        ASSERT_EQ(U32At(out, local), 0x04034B50u);
        // Flags, method, time, date, CRC and sizes as in the local header.
        EXPECT_EQ(out.mid(central + 8, 20), out.mid(local + 6, 20));
        const qsizetype nameLength = U16At(out, local + 26);
        // The next local header follows this one's 30 fixed bytes, its name and its compressed
        // data (size at offset 18). For z.xml that is 100 + 30 + 5 + the deflated size of 300
        // pattern bytes.
        expectedLocal = local + 30 + nameLength + U32At(out, local + 18);
        // A central header is 46 fixed bytes plus the name, whose length is at offset 28; no extra
        // field or comment is expected.
        central += 46 + U16At(out, central + 28);
    }
    // After the last entry's data the central directory starts at once, with nothing in between.
    EXPECT_EQ(expectedLocal, U32At(out, end + 16));
}

TEST(Zip, ReadsEachStreamFromItsStartAndLeavesItOpen) {
    TStreams streams;
    streams.Add(QStringLiteral("a"), Pattern(500));
    // The position is moved to the end, yet all 500 bytes must come back, so the archive reads
    // each stream from offset 0.
    streams.Buffer(0).seek(500);
    TZipArchive zip;
    const auto contents = ReadZip(Save(zip, streams));
    ASSERT_TRUE(contents.Opened) << contents.Error;
    EXPECT_EQ(contents.Entries[0].Data, Pattern(500));
    EXPECT_TRUE(streams.Buffer(0).isOpen());
}

TEST(Zip, DosTimeAndDateFields) {
    // DOS time is hour*2048 + minute*32 + second/2, so 9 seconds becomes 4: 28672 + 480 + 4.
    EXPECT_EQ(docx::DosTime(QTime(14, 15, 9)), 14 * 2048 + 15 * 32 + 4);
    // DOS date is (year − 1980)*512 + month*32 + day. A year before 1980 gives the same value as
    // the earliest DOS date, as the last line shows.
    EXPECT_EQ(docx::DosDate(QDate(2020, 1, 3)), 40 * 512 + 1 * 32 + 3);
    EXPECT_EQ(docx::DosTime(QTime(23, 59, 59)), 23 * 2048 + 59 * 32 + 29);
    EXPECT_EQ(docx::DosDate(QDate(1975, 6, 1)), docx::DosDate(QDate(1980, 1, 1)));
}

TEST(Zip, EveryEntryReadsTheClockInTwoSecondSteps) {
    const QDateTime times[] = {At(14, 15, 8, 100), At(14, 15, 9, 900), At(14, 15, 10, 0)};
    int reading = 0;
    TZipArchive zip;
    // Each call returns the next of the three times, so reading counts how often the clock was
    // read: once per entry.
    zip.Now = [&] { return times[reading++]; };
    TStreams streams;
    for (int i = 0; i < 3; ++i)
        streams.Add(QStringLiteral("e%1").arg(i), Pattern(10));
    const QByteArray out = Save(zip, streams);
    EXPECT_EQ(reading, 3);

    std::vector<std::uint16_t> dosTimes;
    // Each local header here is 30 bytes plus a two-character name and 10 stored bytes (10 is at
    // most 128, so they are not deflated), which gives the step of 42. The loop stops at the first
    // central header.
    for (qsizetype at = 0; U32At(out, at) == 0x04034B50u; at += 30 + 2 + 10) {
        dosTimes.push_back(U16At(out, at + 10));
        EXPECT_EQ(U16At(out, at + 12), docx::DosDate(QDate(2020, 1, 3)));
    }
    ASSERT_EQ(dosTimes.size(), 3u);
    // 8.1 s and 9.9 s both halve to 4 in DOS time, because milliseconds and the odd second are
    // dropped; 10 s gives 5.
    EXPECT_EQ(dosTimes[0], dosTimes[1]);
    EXPECT_EQ(dosTimes[2], dosTimes[1] + 1);

    const auto contents = ReadZip(out);
    ASSERT_TRUE(contents.Opened) << contents.Error;
    // Read back, the DOS field gives whole even seconds, so 8.1 s comes back as 8 s.
    EXPECT_EQ(contents.Entries[0].ModificationTime, At(14, 15, 8).toSecsSinceEpoch());
    EXPECT_EQ(contents.Entries[2].ModificationTime, At(14, 15, 10).toSecsSinceEpoch());
}

TEST(Zip, RefusesANameTooLongBeforeWriting) {
    QBuffer small;
    small.setData(QByteArray("x"));
    small.open(QIODevice::ReadOnly);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    TZipArchive zip;
    try {
        // The second name has 70000 characters, more than the 65535 that a 16-bit name length can
        // hold.
        zip.SaveToStreamFromList(
            buffer, {{QStringLiteral("ok"), &small}, {QString(70000, QLatin1Char('n')), &small}});
        ADD_FAILURE() << "no error";
    } catch (const report::TReportError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("too long"));
    }
    // The names are checked over the whole list before any byte goes out, so even the valid first
    // entry is not written.
    EXPECT_TRUE(out.isEmpty());
}

namespace {

// What Python's zipfile reads of the archive in `path`: a line "name size
// compressed-size crc" per entry, then "bad" and the first entry whose data
// do not match their CRC (None when all do).
QString PythonReads(const QString& path) {
    // Runs python3 with the archive path as argv[1]. testzip reads every entry and returns the
    // first whose CRC does not match, or None.
    const testsupport::TRun run =
        testsupport::Execute(QStringLiteral("python3"),
                             {QStringLiteral("-c"),
                              QStringLiteral("import sys, zipfile\n"
                                             "z = zipfile.ZipFile(sys.argv[1])\n"
                                             "for i in z.infolist():\n"
                                             "    print(i.filename, i.file_size, "
                                             "i.compress_size, format(i.CRC, '08x'))\n"
                                             "print('bad', z.testzip())\n"),
                              path},
                             600000);
    // A non-zero exit adds the "failed: " prefix, so checks for "bad None" fail and print what
    // Python reported.
    return run.ExitCode == 0 ? run.Output : QStringLiteral("failed: ") + run.Output;
}

QString PythonReads(const QByteArray& archive) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    QFile file(path);
    // The temporary folder and its file are removed when this returns, after Python has read them.
    if (!file.open(QIODevice::WriteOnly) || file.write(archive) != archive.size())
        return QStringLiteral("cannot write ") + path;
    file.close();
    return PythonReads(path);
}

} // namespace

// With the ZIP64 threshold lowered, sizes and offsets from it up go into
// ZIP64 records; libzip and Python's zipfile read every entry back whole.
TEST(Zip, Zip64RecordsHoldWhatPassesTheThreshold) {
    const struct {
        qint64 threshold;
        bool firstWide; // the first entry's 20 bytes reach it
    } cases[] = {{0, true}, {200, false}, {5000, false}};
    // A threshold of 0 makes every size and offset wide. With 200 or 5000, the first entry's
    // 20-byte sizes stay below the threshold, but later sizes or offsets pass it.
    for (const auto& [threshold, firstWide] : cases) {
        SCOPED_TRACE(threshold);
        TStreams streams;
        streams.Add(QStringLiteral("small"), Pattern(20));
        streams.Add(QStringLiteral("noise"), Noise(3000)); // compressed size above its size
        streams.Add(QStringLiteral("big"), Pattern(90000));
        streams.Add(QStringLiteral("last"), Pattern(10));
        TZipArchive zip;
        zip.Zip64From = threshold;
        const QByteArray out = Save(zip, streams);
        const auto contents = ReadZip(out);
        ASSERT_TRUE(contents.Opened) << contents.Error;
        EXPECT_TRUE(contents.Error.empty()) << contents.Error;
        ASSERT_EQ(contents.Entries.size(), 4u);
        EXPECT_EQ(contents.Entries[1].Data, Noise(3000));
        EXPECT_EQ(contents.Entries[2].Data, Pattern(90000));
        EXPECT_EQ(contents.Entries[3].Data, Pattern(10));
        const QString python = PythonReads(out);
        EXPECT_TRUE(python.endsWith(QStringLiteral("bad None\n"))) << python.toStdString();
        // Python prints the full size, so the big entry's true size comes through whichever
        // records hold it.
        EXPECT_TRUE(python.contains(QStringLiteral("big 90000 "))) << python.toStdString();

        // The first local header carries ZIP64 sizes only when its sizes
        // reach the threshold; the end record stays classic, its figures
        // far below the format's limits.
        EXPECT_EQ(U32At(out, 18), firstWide ? 0xFFFFFFFFu : 20u); // compressed size
        // 0xFFFFFFFF in the 32-bit compressed-size field means the value lives in the ZIP64 extra
        // field. That field's 20 bytes are a 2-byte id, a 2-byte length and two 8-byte sizes.
        EXPECT_EQ(U16At(out, 28), firstWide ? 20 : 0);            // extra field length
        if (firstWide) {
            // The extra field starts after the 30-byte fixed header and the 5-byte name.
            EXPECT_EQ(U16At(out, 30 + 5), 0x0001); // the ZIP64 field's id after "small"
        }
        const qsizetype end = out.size() - 22;
        // A ZIP64 end locator would fill the 20 bytes before the end record; its signature must
        // not appear there.
        EXPECT_NE(U32At(out, end - 20), 0x07064B50u);
    }
}

// More than 65,535 entries: the classic count says 0xFFFF, the ZIP64 end
// record the true number.
TEST(Zip, MoreThan65535EntriesGetAZip64EndRecord) {
    QBuffer small;
    small.setData(QByteArray("x"));
    small.open(QIODevice::ReadOnly);
    std::vector<std::pair<QString, QIODevice*>> list;
    // Creates 65537 one-byte entries, all read from the same device, which the archive reads from
    // its start each time.
    for (int i = 0; i < 65537; ++i)
        list.emplace_back(QStringLiteral("e%1").arg(i), &small);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    TZipArchive zip;
    zip.SaveToStreamFromList(buffer, list);
    // The classic end record's total count sits 12 bytes before the end (offset 10 of 22) and
    // stops at 0xFFFF.
    EXPECT_EQ(U16At(out, out.size() - 12), 0xFFFF);
    const auto contents = ReadZip(out);
    ASSERT_TRUE(contents.Opened) << contents.Error;
    EXPECT_EQ(contents.Entries.size(), 65537u);
    const QString python = PythonReads(out);
    // The last entry, e65536, is listed with its size, its compressed size (equal, since one byte
    // is stored) and its CRC.
    EXPECT_TRUE(python.contains(QStringLiteral("\ne65536 1 1 8cdc1683\n")))
        << python.right(300).toStdString();
    EXPECT_TRUE(python.endsWith(QStringLiteral("bad None\n")));
}

// A real entry of more than 4 GiB (zeros, read from a device that holds
// none of them), written to a file and read back by Python's zipfile,
// which checks the CRC of all of it.
TEST(Zip, AnEntryOfMoreThan4GiBIsWrittenWithZip64Sizes) {
    // 0x100000001 bytes is one byte over 4 GiB, so no 32-bit size field can hold this entry.
    THugeDevice huge(0x100000001LL);
    huge.open(QIODevice::ReadOnly);
    TStreams streams;
    streams.Add(QStringLiteral("first"), Pattern(300));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.zip"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    TZipArchive zip;
    zip.SaveToStreamFromList(
        file, {streams.List()[0], {QStringLiteral("huge"), &huge}, streams.List()[0]});
    file.close();
    // Zeros deflate to a small fraction of their size, so the file stays under 20 MiB while the
    // entry is over 4 GiB.
    EXPECT_LT(file.size(), 20 * 1024 * 1024);
    const QString python = PythonReads(path);
    // 4294967297 is the device's size written in decimal.
    EXPECT_TRUE(python.contains(QStringLiteral("\nhuge 4294967297 "))) << python.toStdString();
    EXPECT_TRUE(python.endsWith(QStringLiteral("bad None\n"))) << python.toStdString();
}

// An archive that begins 4 GiB into a (sparse) file: every offset, and the
// directory's, goes into ZIP64 records, which Python's zipfile follows.
TEST(Zip, OffsetsBeyond4GiBGoIntoZip64Records) {
    TStreams streams;
    streams.Add(QStringLiteral("first"), Pattern(300));
    streams.Add(QStringLiteral("second"), Noise(1000));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("far.zip"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Seeking past the end leaves a 4 GiB gap that the file system may keep sparse, so the first
    // local header lands at 0x100000000.
    ASSERT_TRUE(file.seek(0x100000000LL));
    TZipArchive zip;
    zip.SaveToStreamFromList(file, streams.List());
    file.close();
    const QString python = PythonReads(path);
    // Python finds the first entry at its true offset, which it can only read from the ZIP64
    // records.
    EXPECT_TRUE(python.startsWith(QStringLiteral("first 300 "))) << python.toStdString();
    EXPECT_TRUE(python.contains(QStringLiteral("\nsecond 1000 "))) << python.toStdString();
    EXPECT_TRUE(python.endsWith(QStringLiteral("bad None\n"))) << python.toStdString();
}

TEST(Zip, StreamErrorsAreReportedAsReportErrors) {
    TStreams streams;
    streams.Add(QStringLiteral("a"), Pattern(10));
    {
        QByteArray out;
        QBuffer readOnly(&out);
        readOnly.open(QIODevice::ReadOnly);
        TZipArchive zip;
        // An output opened read-only cannot take the archive, and the failed write comes back as a
        // report error.
        EXPECT_THROW(zip.SaveToStreamFromList(readOnly, streams.List()), report::TReportError);
    }
    {
        // Closing the input makes it unreadable, and that failure also comes back as a report
        // error.
        streams.Buffer(0).close();
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        TZipArchive zip;
        EXPECT_THROW(zip.SaveToStreamFromList(buffer, streams.List()), report::TReportError);
    }
}

namespace {

// Raw deflate data of `data` at zlib level `level`, as the archive stores it.
QByteArray RawDeflate(const QByteArray& data, int level) {
    z_stream z{};
    // Negative window bits give raw deflate with no zlib header or checksum, the form a ZIP entry
    // stores under method 8.
    deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The output is sized by deflateBound, so a single Z_FINISH call completes the stream, and
    // total_out gives the length actually used.
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(data.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

docx::TDeflatedData Deflated(const QByteArray& data, int level) {
    // The fields are, in order, the CRC-32 of the plain data, its size, and its raw deflate bytes
    // at the given level.
    return {static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.constData()),
                                             static_cast<uInt>(data.size()))),
            data.size(), RawDeflate(data, level)};
}

} // namespace

TEST(Zip, DataDeflatedBeforeAreTakenOnlyForAStreamOfTheirSizeAnEmptyOneOrTheirOwn) {
    // Data deflated at the fastest level differ in size from what the
    // archive makes itself, so the entry shows which were taken.
    const QByteArray data = Noise(3000) + Pattern(40000);
    // If both levels gave the same size, the compressed size could not show which deflate data the
    // entry holds.
    ASSERT_NE(RawDeflate(data, 1).size(), RawDeflate(data, Z_DEFAULT_COMPRESSION).size());
    struct Case {
        const char* what;
        QByteArray stream;
        int method;
        qsizetype compressedSize;
        QByteArray entry;
        bool inStream = false; // the stream holds the deflate data
    } cases[] = {
        {"taken", data, 8, RawDeflate(data, 1).size(), data},
        // An empty stream only holds the entry's place: the data are
        // nowhere else.
        {"taken for an empty stream", {}, 8, RawDeflate(data, 1).size(), data},
        {"stream of another size", data + "tail", 8,
         RawDeflate(data + "tail", Z_DEFAULT_COMPRESSION).size(), data + "tail"},
        {"stream small enough to be stored", data.left(100), 0, 100, data.left(100)},
        // The stream holds the deflate data themselves (a spill file).
        {"copied from the stream", RawDeflate(data, 1), 8, RawDeflate(data, 1).size(), data, true},
    };
    // Deflate data registered under the entry's name are used when the stream's size equals
    // theirs, when the stream is empty, or when InStream is set. Otherwise the archive deflates
    // the stream itself at the default level, or stores it when it has at most 128 bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TStreams streams;
        streams.Add(QStringLiteral("doc/word/document.xml"), c.stream);
        TZipArchive zip;
        docx::TDeflatedData deflated = Deflated(data, 1);
        if (c.inStream) {
            // With InStream set, the stream's own bytes are taken as the deflate data, while the
            // CRC and plain size still come from the record.
            deflated.Data.clear();
            deflated.InStream = true;
        }
        zip.Deflated.emplace_back(QStringLiteral("doc/word/document.xml"), deflated);
        const auto contents = ReadZip(Save(zip, streams));
        ASSERT_TRUE(contents.Opened) << contents.Error;
        ASSERT_EQ(contents.Entries.size(), 1u);
        EXPECT_EQ(contents.Entries[0].Method, c.method);
        // The compressed size shows whose deflate data went in: level 1 for the data registered
        // beforehand, the default level when the archive made its own.
        EXPECT_EQ(contents.Entries[0].CompressedSize, static_cast<std::uint64_t>(c.compressedSize));
        EXPECT_EQ(contents.Entries[0].Data, c.entry); // libzip checks the CRC too
    }
}
