/*
 * Writes a ZIP archive to a stream from a list of named data streams. For each stream,
 * SaveToStreamFromList calls WriteEntry. WriteEntry has PackData store, deflate or take
 * pre-deflated bytes into FFileData or FStoredStream, then writes the local header and data. The
 * central header it returns is kept in FCentralHeaders until the central directory and end records
 * follow. ZIP64 fields are added only where a size, offset or count passes its limit, and each
 * record is built little-endian in a TRecord and written in one call.
 */
#include "export/Zip.h"

#include "report/FileErrors.h"
#include "report/OutputFile.h"
#include "report/ReportError.h"

#include <algorithm>
#include <zlib.h>

namespace docx {

using report::TReportError;

namespace {

[[noreturn]] void Fail(const QString& message) {
    throw TReportError(message.toStdString());
}

// Little-endian field writer for the fixed-layout records.
class TRecord {
public:
    // Low byte first: 0x1234 becomes the bytes 0x34, 0x12; U32 and U64 build on U16 the same way.
    void U16(std::uint16_t v) {
        FBytes.append(static_cast<char>(v & 0xFF));
        FBytes.append(static_cast<char>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v & 0xFFFF));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void U64(std::uint64_t v) {
        U32(static_cast<std::uint32_t>(v & 0xFFFFFFFF));
        U32(static_cast<std::uint32_t>(v >> 32));
    }
    void Bytes(const QByteArray& b) { FBytes.append(b); }
    const QByteArray& Written() const { return FBytes; }
    void SaveTo(QIODevice& stream) const {
        if (!report::WriteAll(stream, FBytes))
            Fail(report::WriteFaultMessage(stream));
    }

private:
    QByteArray FBytes;
};

std::uint16_t NameLength(const QByteArray& name) {
    return static_cast<std::uint16_t>(name.size());
}

// The version a reader needs for an entry: 4.5 with ZIP64 records.
constexpr std::uint16_t Zip64Version = 45;

// The ZIP64 extended information field holding `values` in the order the
// format gives (original size, compressed size, header offset); empty when
// there are none.
QByteArray Zip64Extra(const std::vector<std::uint64_t>& values) {
    if (values.empty())
        return {};
    TRecord r;
    // Header ID 1 marks the ZIP64 field; its data size is eight bytes per value, so two values
    // give 16.
    r.U16(0x0001);
    r.U16(static_cast<std::uint16_t>(values.size() * 8));
    for (std::uint64_t value : values)
        r.U64(value);
    return r.Written();
}

void WriteEntryFields(TRecord& r, const TZipEntryFields& f) {
    r.U16(f.GeneralPurpose);
    r.U16(f.CompressionMethod);
    r.U16(f.LastModFileTime);
    r.U16(f.LastModFileDate);
    r.U32(f.Crc32);
    r.U32(f.CompressedSize);
    r.U32(f.UnCompressedSize);
}

// Bytes read from a data stream at a time, and the least free room the
// compressor is given for its output.
constexpr qint64 ChunkSize = qint64{256} * 1024;

} // namespace

void TZipLocalFileHeader::SaveToStream(QIODevice& stream) const {
    TRecord r;
    r.U32(LocalFileHeaderSignature);
    r.U16(Version);
    WriteEntryFields(r, *this);
    r.U16(NameLength(FileName));
    r.U16(NameLength(ExtraField));
    r.Bytes(FileName);
    r.Bytes(ExtraField);
    r.SaveTo(stream);
}

void TZipFileHeader::SaveToStream(QIODevice& stream) const {
    TRecord r;
    r.U32(CentralFileHeaderSignature);
    r.U16(VersionMadeBy);
    r.U16(VersionNeeded);
    WriteEntryFields(r, *this);
    r.U16(NameLength(FileName));
    r.U16(NameLength(ExtraField));
    r.U16(0); // FileCommentLength
    r.U16(DiskNumberStart);
    r.U16(InternalFileAttribute);
    r.U32(ExternalFileAttribute);
    r.U32(RelativeOffsetLocalHeader);
    r.Bytes(FileName);
    r.Bytes(ExtraField);
    r.SaveTo(stream);
}

void TZip64CentralDirectory::SaveToStream(QIODevice& stream) const {
    TRecord r;
    r.U32(0x06064B50);
    // 44 counts the fields after this one: two versions (4), two disk numbers (8) and four 64-bit
    // values (32).
    r.U64(44); // the size of the rest of the record
    r.U16(Zip64Version);
    r.U16(Zip64Version);
    r.U32(0); // this disk
    r.U32(0); // the disk of the directory
    r.U64(TotalOfEntries);
    r.U64(TotalOfEntries);
    r.U64(SizeOfCentralDir);
    r.U64(OffsetStartingDiskDir);
    // The locator, which readers find just before the classic end record.
    r.U32(0x07064B50);
    r.U32(0); // the disk of the ZIP64 record
    r.U64(OffsetOfRecord);
    r.U32(1); // disks in all
    r.SaveTo(stream);
}

void TZipCentralDirectory::SaveToStream(QIODevice& stream) const {
    TRecord r;
    r.U32(EndOfChentralDirSignature);
    r.U16(NumberOfTheDisk);
    r.U16(NumberOfTheDiskStartCentralDir);
    r.U16(TotalOfEntriesCentralDirOnDisk);
    r.U16(TotalOfEntriesCentralDir);
    r.U32(SizeOfCentralDir);
    r.U32(OffsetStartingDiskDir);
    r.U16(CommentLength);
    r.SaveTo(stream);
}

std::uint16_t DosTime(const QTime& time) {
    // Hours go in bits 11 to 15, minutes in 5 to 10 and halved seconds in 0 to 4: 13:45:30 gives
    // 13*2048 + 45*32 + 15 = 28079, and odd seconds round down.
    return static_cast<std::uint16_t>(time.hour() * 2048 + time.minute() * 32 + time.second() / 2);
}

std::uint16_t DosDate(const QDate& date) {
    if (date.year() < 1980)
        return 1 * 32 + 1; // 1980-01-01
    if (date.year() > 2107)
        return static_cast<std::uint16_t>(127 * 512 + 12 * 32 + 31); // 2107-12-31
    // The year is an offset from 1980 in bits 9 to 15 (0 to 127), the month is in bits 5 to 8 and
    // the day in 0 to 4, hence the clamping of other years.
    return static_cast<std::uint16_t>((date.year() - 1980) * 512 + date.month() * 32 + date.day());
}

std::uint32_t UpdateCrc32(std::uint32_t crc, const char* data, qint64 size) {
    // Starting from 0, each call folds one more block into the running CRC, so chunked data gives
    // the same result as reading it whole.
    return static_cast<std::uint32_t>(
        crc32_z(crc, reinterpret_cast<const Bytef*>(data), static_cast<z_size_t>(size)));
}

TRawDeflater::TRawDeflater(const QString& name, QByteArray& out, QIODevice* sink)
    : FName(name), FOut(out), FSink(sink), FStream(std::make_unique<z_stream>()) {
    FOut.resize(0);
    // Negative window bits select raw deflate with no zlib header or trailer, the form ZIP stores
    // under method 8.
    if (deflateInit2(FStream.get(), Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        // Resetting FStream keeps the destructor from calling deflateEnd on a stream that never
        // started.
        FStream.reset();
        Fail(QStringLiteral("Cannot start the compressor for %1").arg(name));
    }
}

TRawDeflater::~TRawDeflater() {
    if (FStream)
        deflateEnd(FStream.get());
}

void TRawDeflater::Add(const char* data, qint64 size, bool last) {
    z_stream& z = *FStream;
    // zlib counts its input in 32-bit pieces.
    constexpr qint64 MaxPiece = 1 << 30;
    do {
        // avail_in is an unsigned int, so input is handed over in pieces of at most 2^30 bytes; an
        // empty last call still runs once and finishes the stream.
        const qint64 piece = std::min(size, MaxPiece);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z.avail_in = static_cast<uInt>(piece);
        data += piece;
        size -= piece;
        // Only the final piece of the last call finishes the stream; all earlier input goes in
        // unflushed, so everything forms one deflate stream.
        const int flush = last && size == 0 ? Z_FINISH : Z_NO_FLUSH;
        // Deflate the whole piece (and at the end everything left), growing
        // the output whenever less than a chunk is free.
        int result = Z_OK;
        do {
            const auto used = static_cast<qsizetype>(z.total_out - FSunk);
            // used is the output not yet passed to the sink. At least ChunkSize must stay free:
            // with 300 KiB used in a 512 KiB buffer, 212 KiB are free, so the buffer grows to
            // max(1024, 556) = 1024 KiB.
            if (FOut.size() - used < ChunkSize)
                FOut.resize(std::max<qsizetype>(2 * FOut.size(), used + ChunkSize));
            z.next_out = reinterpret_cast<Bytef*>(FOut.data() + used);
            z.avail_out = static_cast<uInt>(FOut.size() - used);
            result = deflate(&z, flush);
            // Z_BUF_ERROR only means no progress was possible this round; the loop gives more room
            // and calls again.
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
                Fail(QStringLiteral("Cannot compress %1").arg(FName));
        } while (z.avail_in > 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    } while (size > 0);
    const auto produced = static_cast<qsizetype>(z.total_out - FSunk);
    // With a sink, the compressed bytes go out after each call and FSunk moves to total_out, so
    // the next call fills FOut from its start again.
    if (FSink && produced > 0) {
        if (!report::WriteAll(*FSink, FOut.constData(), produced))
            Fail(report::WriteFaultMessage(*FSink));
        FSunk = static_cast<qint64>(z.total_out);
    }
    if (last)
        FOut.resize(FSink ? 0 : produced);
}

TZipArchive::TZipArchive() = default;

std::vector<std::pair<QString, TDeflatedData>>::iterator
TZipArchive::FindDeflated(const QString& name, qint64 size) {
    return std::find_if(Deflated.begin(), Deflated.end(), [&](const auto& entry) {
        // A record matches by name when it reads from the entry's own stream, when the data
        // stream's size is 0, or when the sizes agree.
        return entry.first == name &&
               (entry.second.InStream || size == 0 || entry.second.Size == size);
    });
}

qint64 TZipArchive::PackData(QIODevice& data, const QString& name, TZipLocalFileHeader& header) {
    auto readError = [&] {
        Fail(QStringLiteral("Cannot read %1: %2").arg(name, data.errorString()));
    };
    // Each stream is read from its start, whatever position earlier use left it at.
    if (!data.isOpen() || !data.seek(0))
        readError();
    qint64 size = data.size();
    std::uint32_t crc = 0;

    FStoredStream = nullptr;
    const auto deflated = FindDeflated(name, size);
    if (deflated != Deflated.end()) {
        crc = deflated->second.Crc32;
        if (deflated->second.InStream)
            FStoredStream = &data;
        size = deflated->second.Size;
        FFileData = std::move(deflated->second.Data);
        // A record serves one entry only; a later entry of the same name is packed from its data
        // unless another record of that name remains.
        Deflated.erase(deflated);
        header.CompressionMethod = 8;
    } else if (size <= ZipStoredLimit) {
        FFileData.resize(size);
        if (size > 0 && data.read(FFileData.data(), size) != size)
            readError();
        crc = UpdateCrc32(0, FFileData.constData(), FFileData.size());
        header.CompressionMethod = 0;
    } else {
        TRawDeflater deflater(name, FFileData);
        FChunk.resize(ChunkSize);
        qint64 read = 0;
        do {
            // Reads at most the bytes still expected; a read giving 0 or less before size bytes
            // have arrived fails instead of looping.
            const qint64 n = data.read(FChunk.data(), std::min(ChunkSize, size - read));
            if (n <= 0)
                readError();
            read += n;
            crc = UpdateCrc32(crc, FChunk.constData(), n);
            // The chunk that reaches size finishes the deflater; the CRC is taken over the
            // uncompressed bytes, as ZIP requires.
            deflater.Add(FChunk.constData(), n, read == size);
        } while (read < size);
        header.CompressionMethod = 8;
    }
    header.Crc32 = crc;
    return size;
}

void TZipArchive::CopyStoredStream(QIODevice& to, const QString& name) {
    FChunk.resize(ChunkSize);
    // Copies from the stream's current position, the start after PackData's seek, until a read
    // returns 0.
    for (qint64 n; (n = FStoredStream->read(FChunk.data(), ChunkSize)) != 0;) {
        if (n < 0)
            Fail(QStringLiteral("Cannot read %1: %2").arg(name, FStoredStream->errorString()));
        if (!report::WriteAll(to, FChunk.constData(), n))
            Fail(report::WriteFaultMessage(to));
    }
}
TZipArchive::~TZipArchive() = default;

QByteArray TZipArchive::EntryName(const QString& name) const {
    QByteArray bytes = name.toLocal8Bit();
    if (!RootFolder.isEmpty()) {
        // The first occurrence of RootFolder is removed wherever it stands, before backslashes
        // become slashes, so it must use the name's own separators.
        const qsizetype at = bytes.indexOf(RootFolder);
        if (at >= 0)
            bytes.remove(at, RootFolder.size());
    }
    bytes.replace('\\', '/');
    return bytes;
}

bool TZipArchive::NeedsZip64(std::uint64_t value) const {
    return value >= static_cast<std::uint64_t>(Zip64From);
}

std::uint32_t TZipArchive::Field32(std::uint64_t value) const {
    // 0xFFFFFFFF tells readers that the real value is in the ZIP64 extra field.
    return NeedsZip64(value) ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
}

std::unique_ptr<TZipFileHeader> TZipArchive::WriteEntry(QIODevice& stream, const QString& name,
                                                        QIODevice& data, std::uint64_t& position) {
    const std::uint64_t offset = position;
    TZipLocalFileHeader header;
    header.FileName = EntryName(name);
    const auto size = static_cast<std::uint64_t>(PackData(data, name, header));
    // The stored bytes: in FFileData, or the whole of the entry's own stream.
    const auto packed =
        static_cast<std::uint64_t>(FStoredStream ? FStoredStream->size() : FFileData.size());
    const QDateTime now = Now();
    header.LastModFileTime = DosTime(now.time());
    header.LastModFileDate = DosDate(now.date());
    header.UnCompressedSize = static_cast<std::uint32_t>(size);
    header.CompressedSize = static_cast<std::uint32_t>(packed);
    // Once either size does not fit, the local header carries both.
    if (NeedsZip64(size) || NeedsZip64(packed)) {
        header.ExtraField = Zip64Extra({size, packed});
        header.UnCompressedSize = header.CompressedSize = 0xFFFFFFFFu;
        header.Version = Zip64Version;
    }
    header.SaveToStream(stream);
    if (FStoredStream)
        CopyStoredStream(stream, name);
    else if (!report::WriteAll(stream, FFileData))
        Fail(report::WriteFaultMessage(stream));
    // 30 is the fixed part of the local header: signature 4, version 2, the seven entry fields 20
    // and two lengths 4.
    position +=
        30 + static_cast<std::uint64_t>(header.FileName.size() + header.ExtraField.size()) + packed;

    auto central = std::make_unique<TZipFileHeader>();
    // Copies the shared entry fields, including any 0xFFFFFFFF size markers, so the central header
    // agrees with the local one.
    static_cast<TZipEntryFields&>(*central) = header;
    central->FileName = header.FileName;
    central->RelativeOffsetLocalHeader = Field32(offset);
    std::vector<std::uint64_t> wide;
    // The central ZIP64 field lists both sizes when the local header did, then the offset when it
    // is too large, in the format's order.
    if (!header.ExtraField.isEmpty())
        wide = {size, packed};
    if (NeedsZip64(offset))
        wide.push_back(offset);
    central->ExtraField = Zip64Extra(wide);
    if (!wide.empty())
        central->VersionNeeded = central->VersionMadeBy = Zip64Version;
    return central;
}

void TZipArchive::WriteEnd(QIODevice& stream, std::uint64_t start, std::uint64_t size) const {
    const auto entries = static_cast<std::uint64_t>(FCentralHeaders.size());
    // Only past the format's own limits: some readers (LibreOffice 7.4) take
    // the classic end record alone.
    const auto limit = static_cast<std::uint64_t>(ZipMaxSize);
    if (entries >= static_cast<std::uint64_t>(ZipMaxEntries) || start >= limit || size >= limit) {
        TZip64CentralDirectory wide;
        wide.TotalOfEntries = entries;
        wide.SizeOfCentralDir = size;
        wide.OffsetStartingDiskDir = start;
        // The ZIP64 record is written right after the central directory, so it starts at start
        // plus size.
        wide.OffsetOfRecord = start + size;
        wide.SaveToStream(stream);
    }
    TZipCentralDirectory end;
    end.TotalOfEntriesCentralDirOnDisk =
        static_cast<std::uint16_t>(std::min<std::uint64_t>(entries, ZipMaxEntries));
    end.TotalOfEntriesCentralDir = end.TotalOfEntriesCentralDirOnDisk;
    end.OffsetStartingDiskDir = static_cast<std::uint32_t>(std::min(start, limit));
    end.SizeOfCentralDir = static_cast<std::uint32_t>(std::min(size, limit));
    end.SaveToStream(stream);
}

void TZipArchive::SaveToStreamFromList(
    QIODevice& stream, const std::vector<std::pair<QString, QIODevice*>>& fileStreams) {
    // Cleared here as well, so headers left by a run that threw do not reappear.
    FCentralHeaders.clear();
    // Refuse what the format cannot hold before anything is written.
    for (const auto& [name, data] : fileStreams)
        if (EntryName(name).size() > 0xFFFF)
            Fail(QStringLiteral("The entry name %1 is too long for a ZIP archive").arg(name));

    // Offsets count from the stream's current position when it can report one, and from 0 on a
    // sequential stream.
    std::uint64_t position = stream.isSequential() ? 0 : static_cast<std::uint64_t>(stream.pos());
    for (const auto& [name, data] : fileStreams)
        FCentralHeaders.push_back(WriteEntry(stream, name, *data, position));
    const std::uint64_t start = position;
    for (const auto& central : FCentralHeaders) {
        central->SaveToStream(stream);
        position +=
            46 + static_cast<std::uint64_t>(central->FileName.size() + central->ExtraField.size());
    }
    WriteEnd(stream, start, position - start);
    FCentralHeaders.clear();
    // Releases the buffers, which can hold a whole compressed entry.
    FFileData = QByteArray();
    FChunk = QByteArray();
}

} // namespace docx
