// The deflating stream of the large package part: every byte reaches the
// part's own stream in order, the deflated data inflate to the same bytes
// with the right CRC, and failures end as ReportErrors without hanging.

#include "export/DeflateStream.h"
#include "report/ReportError.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <zlib.h>

using docx::TDeflatedData;
using docx::TDeflateStream;

namespace {

QByteArray Inflate(const QByteArray& raw, qsizetype size) {
    QByteArray out(size, '\0');
    z_stream z{};
    inflateInit2(&z, -MAX_WBITS);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&z, Z_FINISH);
    const bool whole = result == Z_STREAM_END && z.total_out == static_cast<uLong>(size);
    inflateEnd(&z);
    return whole ? out : QByteArray("inflate failed");
}

std::uint32_t Crc(const QByteArray& data) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.constData()), static_cast<uInt>(data.size())));
}

// Text of the kind page tables are made of, with some variation.
QByteArray Text(int size, int seed) {
    QRandomGenerator generator(static_cast<quint32>(seed));
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += "<w:tc><w:tcW w:w=\"" + QByteArray::number(generator.bounded(5000)) + "\"/>";
    bytes.truncate(size);
    return bytes;
}

// A device that takes `limit` bytes and then fails.
class TFullDevice : public QIODevice {
public:
    explicit TFullDevice(qint64 limit) : FLimit(limit) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        if (FTaken + size > FLimit) {
            setErrorString(QStringLiteral("disk full"));
            return -1;
        }
        FTaken += size;
        return size;
    }

private:
    qint64 FLimit;
    qint64 FTaken = 0;
};

} // namespace

TEST(DeflateStream, EveryByteReachesTheTargetAndInflatesBack) {
    // Write sizes around the chunk the stream hands over (256 KiB): many
    // small writes, writes that straddle a chunk, one write larger than a
    // chunk, and nothing at all.
    struct Case {
        const char* what;
        std::vector<int> writes;
    } cases[] = {
        {"nothing", {}},
        {"one small write", {10}},
        {"many small writes", std::vector<int>(5000, 137)},
        {"writes straddling chunks", {200000, 100000, 262144, 1, 262143}},
        {"one write over two chunks", {600000}},
    };
    int seed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray written;
        QBuffer target;
        target.open(QIODevice::WriteOnly);
        TDeflateStream stream(target, QStringLiteral("word/document.xml"));
        for (int size : c.writes) {
            const QByteArray piece = Text(size, ++seed);
            ASSERT_EQ(stream.write(piece), size);
            written += piece;
        }
        const TDeflatedData data = stream.Finish();
        EXPECT_EQ(target.data(), written);
        EXPECT_EQ(data.Size, written.size());
        EXPECT_EQ(data.Crc32, Crc(written));
        EXPECT_EQ(Inflate(data.Data, written.size()), written);
    }
}

TEST(DeflateStream, DeflateDataSpilledAsTheyAreMadeAreKeptNowhereElse) {
    const QByteArray written = Text(900000, 3);
    QBuffer spill;
    spill.open(QIODevice::WriteOnly);
    TDeflateStream stream(QStringLiteral("word/document.xml"), &spill);
    for (qsizetype at = 0; at < written.size(); at += 100000)
        ASSERT_EQ(stream.write(written.mid(at, 100000)),
                  qMin<qsizetype>(100000, written.size() - at));
    const TDeflatedData data = stream.Finish();
    EXPECT_TRUE(data.InStream);
    EXPECT_TRUE(data.Data.isEmpty());
    EXPECT_EQ(data.Size, written.size());
    EXPECT_EQ(data.Crc32, Crc(written));
    EXPECT_EQ(Inflate(spill.data(), written.size()), written);
}

TEST(DeflateStream, AFailingTargetIsAReportErrorAndNothingHangs) {
    const QByteArray chunk = Text(100000, 7);
    // The target fails at the first hand-over, which a later write or the
    // finish reports.
    {
        TFullDevice target(1000);
        TDeflateStream stream(target, QStringLiteral("word/document.xml"));
        qint64 result = 0;
        for (int i = 0; i < 10 && result >= 0; ++i)
            result = stream.write(chunk);
        EXPECT_EQ(result, -1);
        EXPECT_TRUE(stream.errorString().contains(QStringLiteral("disk full")));
        EXPECT_TRUE(stream.errorString().contains(QStringLiteral("word/document.xml")));
    }
    {
        TFullDevice target(1000);
        TDeflateStream stream(target, QStringLiteral("word/document.xml"));
        ASSERT_EQ(stream.write(chunk), chunk.size()); // still gathered
        EXPECT_THROW(stream.Finish(), report::TReportError);
        EXPECT_EQ(stream.write(chunk), -1);
    }
}

TEST(DeflateStream, FinishesOnceAndTakesNoWritesAfter) {
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    TDeflateStream stream(target, QStringLiteral("part"));
    stream.write("abc");
    EXPECT_EQ(stream.Finish().Size, 3);
    EXPECT_EQ(stream.write("more"), -1);
    EXPECT_THROW(stream.Finish(), report::TReportError);
    EXPECT_EQ(target.data(), QByteArray("abc"));
}

TEST(DeflateStream, DroppedUnfinishedWhileTheCompressorIsBusy) {
    // Many chunks in hand when the stream goes: the destructor stops the
    // thread without waiting for the rest, and without a crash or a leak.
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    {
        TDeflateStream stream(target, QStringLiteral("part"));
        const QByteArray chunk = Text(300000, 3);
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(stream.write(chunk), chunk.size());
    }
    // Each write hands over the one before it; the last was still gathered.
    EXPECT_EQ(target.data().size(), 19 * 300000);
}
