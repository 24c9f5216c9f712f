#include "export/Zip.h"

#include "report/OutputFile.h"
#include "report/ReportError.h"

#include <algorithm>
#include <zlib.h>

namespace docx {

using report::ReportError;

namespace {

[[noreturn]] void Fail(const QString& message) {
    throw ReportError(message.toStdString());
}

// Little-endian field writer for the fixed-layout records.
class TRecord {
public:
    void U16(std::uint16_t v) {
        FBytes.append(static_cast<char>(v & 0xFF));
        FBytes.append(static_cast<char>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v & 0xFFFF));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void Bytes(const QByteArray& b) { FBytes.append(b); }
    void SaveTo(QIODevice& stream) const {
        if (!report::WriteAll(stream, FBytes))
            Fail(QStringLiteral("Cannot write the archive: %1").arg(stream.errorString()));
    }

private:
    QByteArray FBytes;
};

std::uint16_t NameLength(const QByteArray& name) {
    return static_cast<std::uint16_t>(name.size());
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
constexpr qint64 ChunkSize = 256 * 1024;

} // namespace

void TZipLocalFileHeader::SaveToStream(QIODevice& stream) const {
    TRecord r;
    r.U32(LocalFileHeaderSignature);
    r.U16(Version);
    WriteEntryFields(r, *this);
    r.U16(NameLength(FileName));
    r.U16(0); // ExtraFieldLength
    r.Bytes(FileName);
    r.SaveTo(stream);
}

void TZipFileHeader::SaveToStream(QIODevice& stream) const {
    TRecord r;
    r.U32(CentralFileHeaderSignature);
    r.U16(VersionMadeBy);
    r.U16(VersionNeeded);
    WriteEntryFields(r, *this);
    r.U16(NameLength(FileName));
    r.U16(0); // ExtraFieldLength
    r.U16(0); // FileCommentLength
    r.U16(DiskNumberStart);
    r.U16(InternalFileAttribute);
    r.U32(ExternalFileAttribute);
    r.U32(RelativeOffsetLocalHeader);
    r.Bytes(FileName);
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
    return static_cast<std::uint16_t>(time.hour() * 2048 + time.minute() * 32 + time.second() / 2);
}

std::uint16_t DosDate(const QDate& date) {
    if (date.year() < 1980)
        return 1 * 32 + 1; // 1980-01-01
    if (date.year() > 2107)
        return static_cast<std::uint16_t>(127 * 512 + 12 * 32 + 31); // 2107-12-31
    return static_cast<std::uint16_t>((date.year() - 1980) * 512 + date.month() * 32 + date.day());
}

std::uint32_t UpdateCrc32(std::uint32_t crc, const char* data, qint64 size) {
    return static_cast<std::uint32_t>(
        crc32_z(crc, reinterpret_cast<const Bytef*>(data), static_cast<z_size_t>(size)));
}

TRawDeflater::TRawDeflater(const QString& name, QByteArray& out, QIODevice* sink)
    : FName(name), FOut(out), FSink(sink), FStream(std::make_unique<z_stream>()) {
    FOut.resize(0);
    if (deflateInit2(FStream.get(), Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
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
        const qint64 piece = std::min(size, MaxPiece);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z.avail_in = static_cast<uInt>(piece);
        data += piece;
        size -= piece;
        const int flush = last && size == 0 ? Z_FINISH : Z_NO_FLUSH;
        // Deflate the whole piece (and at the end everything left), growing
        // the output whenever less than a chunk is free.
        int result = Z_OK;
        do {
            const auto used = static_cast<qsizetype>(z.total_out - FSunk);
            if (FOut.size() - used < ChunkSize)
                FOut.resize(std::max<qsizetype>(2 * FOut.size(), used + ChunkSize));
            z.next_out = reinterpret_cast<Bytef*>(FOut.data() + used);
            z.avail_out = static_cast<uInt>(FOut.size() - used);
            result = deflate(&z, flush);
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
                Fail(QStringLiteral("Cannot compress %1").arg(FName));
            if (z.total_out >= static_cast<uLong>(ZipMaxSize))
                Fail(QStringLiteral("%1 compresses to 4 GiB or more, too large for a ZIP archive")
                         .arg(FName));
        } while (z.avail_in > 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    } while (size > 0);
    const auto produced = static_cast<qsizetype>(z.total_out - FSunk);
    if (FSink && produced > 0) {
        if (!report::WriteAll(*FSink, FOut.constData(), produced))
            Fail(QStringLiteral("Cannot write %1: %2").arg(FName, FSink->errorString()));
        FSunk = static_cast<qint64>(z.total_out);
    }
    if (last)
        FOut.resize(FSink ? 0 : produced);
}

TZipArchive::TZipArchive() = default;

std::vector<std::pair<QString, TDeflatedData>>::iterator
TZipArchive::FindDeflated(const QString& name, qint64 size) {
    return std::find_if(Deflated.begin(), Deflated.end(), [&](const auto& entry) {
        return entry.first == name &&
               (entry.second.InStream || size == 0 || entry.second.Size == size);
    });
}

void TZipArchive::PackData(QIODevice& data, const QString& name, TZipLocalFileHeader& header) {
    auto readError = [&] {
        Fail(QStringLiteral("Cannot read %1: %2").arg(name, data.errorString()));
    };
    if (!data.isOpen() || !data.seek(0))
        readError();
    qint64 size = data.size();
    std::uint32_t crc = 0;

    FStoredStream = nullptr;
    const auto deflated = FindDeflated(name, size);
    if (deflated != Deflated.end()) {
        crc = deflated->second.Crc32;
        header.CompressedSize = static_cast<std::uint32_t>(size);
        if (deflated->second.InStream)
            FStoredStream = &data;
        size = deflated->second.Size;
        FFileData = std::move(deflated->second.Data);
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
            const qint64 n = data.read(FChunk.data(), std::min(ChunkSize, size - read));
            if (n <= 0)
                readError();
            read += n;
            crc = UpdateCrc32(crc, FChunk.constData(), n);
            deflater.Add(FChunk.constData(), n, read == size);
        } while (read < size);
        header.CompressionMethod = 8;
    }
    header.Crc32 = crc;
    if (!FStoredStream)
        header.CompressedSize = static_cast<std::uint32_t>(FFileData.size());
    header.UnCompressedSize = static_cast<std::uint32_t>(size);
}

void TZipArchive::CopyStoredStream(QIODevice& to, const QString& name) {
    FChunk.resize(ChunkSize);
    for (qint64 n; (n = FStoredStream->read(FChunk.data(), ChunkSize)) != 0;) {
        if (n < 0)
            Fail(QStringLiteral("Cannot read %1: %2").arg(name, FStoredStream->errorString()));
        if (!report::WriteAll(to, FChunk.constData(), n))
            Fail(QStringLiteral("Cannot write the archive: %1").arg(to.errorString()));
    }
}
TZipArchive::~TZipArchive() = default;

QByteArray TZipArchive::EntryName(const QString& name) const {
    QByteArray bytes = name.toLocal8Bit();
    if (!RootFolder.isEmpty()) {
        const qsizetype at = bytes.indexOf(RootFolder);
        if (at >= 0)
            bytes.remove(at, RootFolder.size());
    }
    bytes.replace('\\', '/');
    return bytes;
}

void TZipArchive::SaveToStreamFromList(
    QIODevice& Stream, const std::vector<std::pair<QString, QIODevice*>>& FileStreams) {
    FCentralHeaders.clear();

    // Refuse what the format cannot hold before anything is written.
    if (static_cast<qint64>(FileStreams.size()) > ZipMaxEntries)
        Fail(QStringLiteral("A ZIP archive holds at most %1 entries; %2 were given")
                 .arg(ZipMaxEntries)
                 .arg(FileStreams.size()));
    for (const auto& [name, data] : FileStreams) {
        if (EntryName(name).size() > 0xFFFF)
            Fail(QStringLiteral("The entry name %1 is too long for a ZIP archive").arg(name));
        const auto deflated = FindDeflated(name, data->size());
        const qint64 size = deflated != Deflated.end()
                                ? std::max(deflated->second.Size, data->size())
                                : data->size();
        if (size >= ZipMaxSize)
            Fail(QStringLiteral("%1 is 4 GiB or larger, too large for a ZIP archive").arg(name));
    }

    qint64 position = Stream.isSequential() ? 0 : Stream.pos();
    auto checkOffset = [](qint64 offset) {
        if (offset >= ZipMaxSize)
            Fail(QStringLiteral("The archive reaches 4 GiB, too large for a ZIP archive"));
        return static_cast<std::uint32_t>(offset);
    };

    for (const auto& [name, data] : FileStreams) {
        TZipLocalFile entry;
        TZipLocalFileHeader& header = entry.LocalFileHeader;
        header.FileName = EntryName(name);
        PackData(*data, name, header);
        entry.Offset = checkOffset(position);
        const QDateTime now = Now();
        header.LastModFileTime = DosTime(now.time());
        header.LastModFileDate = DosDate(now.date());

        header.SaveToStream(Stream);
        if (FStoredStream)
            CopyStoredStream(Stream, name);
        else if (!report::WriteAll(Stream, FFileData))
            Fail(QStringLiteral("Cannot write the archive: %1").arg(Stream.errorString()));
        position += 30 + header.FileName.size() + header.CompressedSize;

        auto central = std::make_unique<TZipFileHeader>();
        static_cast<TZipEntryFields&>(*central) = header;
        central->RelativeOffsetLocalHeader = entry.Offset;
        central->FileName = header.FileName;
        central->FileName.replace('\\', '/');
        FCentralHeaders.push_back(std::move(central));
    }

    const qint64 start = position;
    for (const auto& central : FCentralHeaders) {
        central->SaveToStream(Stream);
        position += 46 + central->FileName.size();
    }
    TZipCentralDirectory end;
    end.TotalOfEntriesCentralDirOnDisk = static_cast<std::uint16_t>(FCentralHeaders.size());
    end.TotalOfEntriesCentralDir = end.TotalOfEntriesCentralDirOnDisk;
    end.OffsetStartingDiskDir = checkOffset(start);
    end.SizeOfCentralDir = checkOffset(position - start);
    end.SaveToStream(Stream);
    FCentralHeaders.clear();
    FFileData = QByteArray();
    FChunk = QByteArray();
}

} // namespace docx
