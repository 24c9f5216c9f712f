// The ZIP writer, read back with libzip and checked field by field.

#include "support/DocxTestSupport.h"

#include "export/Zip.h"
#include "report/ReportError.h"

#include <QBuffer>
#include <QRandomGenerator>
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
    void Add(const QString& name, const QByteArray& data) {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(data);
        buffer->open(QIODevice::ReadOnly);
        FList.emplace_back(name, buffer.get());
        FBuffers.push_back(std::move(buffer));
    }
    const std::vector<std::pair<QString, QIODevice*>>& List() const { return FList; }
    QBuffer& Buffer(std::size_t i) { return *FBuffers[i]; }

private:
    std::vector<std::unique_ptr<QBuffer>> FBuffers;
    std::vector<std::pair<QString, QIODevice*>> FList;
};

QByteArray Save(TZipArchive& zip, const TStreams& streams, const QByteArray& prefix = {}) {
    QByteArray out = prefix;
    QBuffer buffer(&out);
    buffer.open(QIODevice::ReadWrite);
    buffer.seek(prefix.size());
    zip.SaveToStreamFromList(buffer, streams.List());
    return out;
}

QByteArray Pattern(int size) {
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>('a' + i % 7));
    return bytes;
}

QByteArray Noise(int size) {
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(42);
    for (char& c : bytes)
        c = static_cast<char>(generator.bounded(256));
    return bytes;
}

QDateTime At(int hour, int minute, int second, int ms = 0) {
    return QDateTime(QDate(2020, 1, 3), QTime(hour, minute, second, ms), Qt::LocalTime);
}

// A device of a given size that reads zeros and forgets what it is given,
// so the format's 4 GiB limits can be reached without 4 GiB of memory.
class THugeDevice : public QIODevice {
public:
    explicit THugeDevice(qint64 size) : FSize(size) {}
    qint64 size() const override { return FSize; }
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        std::fill_n(data, maxSize, '\0');
        return maxSize;
    }
    qint64 writeData(const char*, qint64 maxSize) override { return maxSize; }

private:
    qint64 FSize;
};

} // namespace

TEST(Zip, EmptyListWritesOnlyTheEndRecordAtTheStreamsPosition) {
    for (const QByteArray& prefix : {QByteArray(), QByteArray("leading bytes")}) {
        TZipArchive zip;
        const QByteArray out = Save(zip, TStreams(), prefix);
        ASSERT_EQ(out.size(), prefix.size() + 22);
        const qsizetype end = prefix.size();
        EXPECT_EQ(U32At(out, end), 0x06054B50u);
        EXPECT_EQ(U16At(out, end + 8), 0);    // entries on this disk
        EXPECT_EQ(U16At(out, end + 10), 0);   // entries in all
        EXPECT_EQ(U32At(out, end + 12), 0u);  // directory size
        EXPECT_EQ(U32At(out, end + 16), end); // directory offset
        EXPECT_EQ(U16At(out, end + 20), 0);   // comment length
    }
    TZipArchive zip;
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
        if (cases[i].method == 0)
            EXPECT_EQ(entry.CompressedSize, entry.Size);
        else
            EXPECT_LT(entry.CompressedSize, entry.Size);
        EXPECT_EQ(entry.Data, Pattern(cases[i].size));
    }
    const auto& noise = contents.Entries.back();
    EXPECT_EQ(noise.Method, 8);
    EXPECT_GT(noise.CompressedSize, noise.Size);
    EXPECT_EQ(noise.Data, Noise(600000));
}

TEST(Zip, ChecksumIsTheStandardCrc32) {
    TStreams streams;
    streams.Add(QStringLiteral("check"), QByteArray("123456789"));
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
    ASSERT_EQ(U32At(out, end), 0x06054B50u);
    EXPECT_EQ(U16At(out, end + 10), 3);
    qsizetype central = U32At(out, end + 16);
    EXPECT_EQ(central + U32At(out, end + 12), end);
    qsizetype expectedLocal = prefix.size();
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(U32At(out, central), 0x02014B50u);
        const qsizetype local = U32At(out, central + 42);
        EXPECT_EQ(local, expectedLocal);
        ASSERT_EQ(U32At(out, local), 0x04034B50u);
        // Flags, method, time, date, CRC and sizes as in the local header.
        EXPECT_EQ(out.mid(central + 8, 20), out.mid(local + 6, 20));
        const qsizetype nameLength = U16At(out, local + 26);
        expectedLocal = local + 30 + nameLength + U32At(out, local + 18);
        central += 46 + U16At(out, central + 28);
    }
    EXPECT_EQ(expectedLocal, U32At(out, end + 16));
}

TEST(Zip, ReadsEachStreamFromItsStartAndLeavesItOpen) {
    TStreams streams;
    streams.Add(QStringLiteral("a"), Pattern(500));
    streams.Buffer(0).seek(500);
    TZipArchive zip;
    const auto contents = ReadZip(Save(zip, streams));
    ASSERT_TRUE(contents.Opened) << contents.Error;
    EXPECT_EQ(contents.Entries[0].Data, Pattern(500));
    EXPECT_TRUE(streams.Buffer(0).isOpen());
}

TEST(Zip, DosTimeAndDateFields) {
    EXPECT_EQ(docx::DosTime(QTime(14, 15, 9)), 14 * 2048 + 15 * 32 + 4);
    EXPECT_EQ(docx::DosDate(QDate(2020, 1, 3)), 40 * 512 + 1 * 32 + 3);
    EXPECT_EQ(docx::DosTime(QTime(23, 59, 59)), 23 * 2048 + 59 * 32 + 29);
    EXPECT_EQ(docx::DosDate(QDate(1975, 6, 1)), docx::DosDate(QDate(1980, 1, 1)));
}

TEST(Zip, EveryEntryReadsTheClockInTwoSecondSteps) {
    const QDateTime times[] = {At(14, 15, 8, 100), At(14, 15, 9, 900), At(14, 15, 10, 0)};
    int reading = 0;
    TZipArchive zip;
    zip.Now = [&] { return times[reading++]; };
    TStreams streams;
    for (int i = 0; i < 3; ++i)
        streams.Add(QStringLiteral("e%1").arg(i), Pattern(10));
    const QByteArray out = Save(zip, streams);
    EXPECT_EQ(reading, 3);

    std::vector<std::uint16_t> dosTimes;
    for (qsizetype at = 0; U32At(out, at) == 0x04034B50u; at += 30 + 2 + 10) {
        dosTimes.push_back(U16At(out, at + 10));
        EXPECT_EQ(U16At(out, at + 12), docx::DosDate(QDate(2020, 1, 3)));
    }
    ASSERT_EQ(dosTimes.size(), 3u);
    EXPECT_EQ(dosTimes[0], dosTimes[1]);
    EXPECT_EQ(dosTimes[2], dosTimes[1] + 1);

    const auto contents = ReadZip(out);
    ASSERT_TRUE(contents.Opened) << contents.Error;
    EXPECT_EQ(contents.Entries[0].ModificationTime, At(14, 15, 8).toSecsSinceEpoch());
    EXPECT_EQ(contents.Entries[2].ModificationTime, At(14, 15, 10).toSecsSinceEpoch());
}

TEST(Zip, RefusesWhatTheFormatCannotHoldBeforeWriting) {
    QBuffer small;
    small.setData(QByteArray("x"));
    small.open(QIODevice::ReadOnly);
    THugeDevice huge(0x100000000LL);
    huge.open(QIODevice::ReadOnly);

    struct Case {
        const char* what;
        std::vector<std::pair<QString, QIODevice*>> list;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"too many entries",
         std::vector<std::pair<QString, QIODevice*>>(65536, {QStringLiteral("x"), &small}),
         "at most 65535 entries"},
        {"a 4 GiB stream",
         {{QStringLiteral("ok"), &small}, {QStringLiteral("big"), &huge}},
         "4 GiB"},
        {"a name too long", {{QString(70000, QLatin1Char('n')), &small}}, "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        TZipArchive zip;
        try {
            zip.SaveToStreamFromList(buffer, c.list);
            ADD_FAILURE() << "no error";
        } catch (const report::ReportError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.message));
        }
        EXPECT_TRUE(out.isEmpty());
    }
    // 65,535 entries are still accepted.
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    TZipArchive zip;
    zip.Now = [] { return At(8, 0, 0); };
    zip.SaveToStreamFromList(
        buffer, std::vector<std::pair<QString, QIODevice*>>(65535, {QStringLiteral("x"), &small}));
    EXPECT_EQ(U16At(out, out.size() - 12), 65535);
}

TEST(Zip, RefusesAnOffsetOf4GiB) {
    THugeDevice output(0x200000000LL);
    output.open(QIODevice::WriteOnly);
    output.seek(0xFFFFFFF0LL); // the second entry would begin beyond 4 GiB
    TStreams streams;
    streams.Add(QStringLiteral("first"), Pattern(10));
    streams.Add(QStringLiteral("second"), Pattern(10));
    TZipArchive zip;
    EXPECT_THROW(zip.SaveToStreamFromList(output, streams.List()), report::ReportError);
}

TEST(Zip, StreamErrorsAreReportedAsReportErrors) {
    TStreams streams;
    streams.Add(QStringLiteral("a"), Pattern(10));
    {
        QByteArray out;
        QBuffer readOnly(&out);
        readOnly.open(QIODevice::ReadOnly);
        TZipArchive zip;
        EXPECT_THROW(zip.SaveToStreamFromList(readOnly, streams.List()), report::ReportError);
    }
    {
        streams.Buffer(0).close();
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        TZipArchive zip;
        EXPECT_THROW(zip.SaveToStreamFromList(buffer, streams.List()), report::ReportError);
    }
}

namespace {

// Raw deflate data of `data` at zlib level `level`, as the archive stores it.
QByteArray RawDeflate(const QByteArray& data, int level) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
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
    return {static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.constData()),
                                             static_cast<uInt>(data.size()))),
            data.size(), RawDeflate(data, level)};
}

} // namespace

TEST(Zip, DataDeflatedBeforeAreTakenOnlyForAStreamOfTheirSizeAnEmptyOneOrTheirOwn) {
    // Data deflated at the fastest level differ in size from what the
    // archive makes itself, so the entry shows which were taken.
    const QByteArray data = Noise(3000) + Pattern(40000);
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TStreams streams;
        streams.Add(QStringLiteral("doc/word/document.xml"), c.stream);
        TZipArchive zip;
        docx::TDeflatedData deflated = Deflated(data, 1);
        if (c.inStream) {
            deflated.Data.clear();
            deflated.InStream = true;
        }
        zip.Deflated.emplace_back(QStringLiteral("doc/word/document.xml"), deflated);
        const auto contents = ReadZip(Save(zip, streams));
        ASSERT_TRUE(contents.Opened) << contents.Error;
        ASSERT_EQ(contents.Entries.size(), 1u);
        EXPECT_EQ(contents.Entries[0].Method, c.method);
        EXPECT_EQ(contents.Entries[0].CompressedSize, static_cast<std::uint64_t>(c.compressedSize));
        EXPECT_EQ(contents.Entries[0].Data, c.entry); // libzip checks the CRC too
    }
}
