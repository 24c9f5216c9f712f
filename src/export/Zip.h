// The ZIP writer of DOCX packages: one entry per named stream, in list
// order, stored when small and raw-deflated otherwise, then the central
// directory and the end record. One disk, no encryption, no data
// descriptors, no comments; ZIP64 records only where a size, an offset or
// the number of entries does not fit the classic fields: LibreOffice 7.4
// refuses any directory entry that holds ZIP64 values and reads only the
// classic end record, so below 4 GiB a document must have none.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "report/DocumentTime.h"

struct z_stream_s;

namespace docx {

// The fields that the local and the central header of an entry share, in
// the order both write them.
struct TZipEntryFields {
    std::uint16_t GeneralPurpose = 0;
    std::uint16_t CompressionMethod = 0; // 0 stored, 8 deflated
    std::uint16_t LastModFileTime = 0;
    std::uint16_t LastModFileDate = 0;
    std::uint32_t Crc32 = 0;
    std::uint32_t CompressedSize = 0;
    std::uint32_t UnCompressedSize = 0;
};

// The local file header that precedes an entry's stored bytes.
struct TZipLocalFileHeader : TZipEntryFields {
    std::uint32_t LocalFileHeaderSignature = 0x04034B50;
    std::uint16_t Version = 20;
    QByteArray FileName;   // 8-bit, "/" as separator; its length is FileNameLength
    QByteArray ExtraField; // the ZIP64 sizes when they do not fit; else empty

    void SaveToStream(QIODevice& stream) const;
};

// One entry while it is written; its stored bytes are in the archive's
// data buffer.
struct TZipLocalFile {
    TZipLocalFileHeader LocalFileHeader;
    std::uint64_t Offset{0}; // where the local header begins
};

// The central directory header of one entry; the shared fields are copied
// from the local header.
struct TZipFileHeader : TZipEntryFields {
    std::uint32_t CentralFileHeaderSignature = 0x02014B50;
    std::uint16_t VersionMadeBy = 20;
    std::uint16_t VersionNeeded = 20;
    std::uint16_t DiskNumberStart = 0;
    std::uint16_t InternalFileAttribute = 0;
    std::uint32_t ExternalFileAttribute = 0;
    std::uint32_t RelativeOffsetLocalHeader = 0;
    QByteArray FileName;
    QByteArray ExtraField; // the ZIP64 values that do not fit; else empty

    void SaveToStream(QIODevice& stream) const;
};

// The end of central directory record.
struct TZipCentralDirectory {
    std::uint32_t EndOfChentralDirSignature = 0x06054B50;
    std::uint16_t NumberOfTheDisk = 0;
    std::uint16_t NumberOfTheDiskStartCentralDir = 0;
    std::uint16_t TotalOfEntriesCentralDirOnDisk = 0;
    std::uint16_t TotalOfEntriesCentralDir = 0;
    std::uint32_t SizeOfCentralDir = 0;
    std::uint32_t OffsetStartingDiskDir = 0;
    std::uint16_t CommentLength = 0;

    void SaveToStream(QIODevice& stream) const;
};

// The ZIP64 end of central directory record and its locator, written before
// the classic end record when the directory's figures do not fit it.
struct TZip64CentralDirectory {
    std::uint64_t TotalOfEntries = 0;
    std::uint64_t SizeOfCentralDir = 0;
    std::uint64_t OffsetStartingDiskDir = 0;
    std::uint64_t OffsetOfRecord = 0; // where this record begins

    void SaveToStream(QIODevice& stream) const;
};

// Entries up to this size are stored; larger ones are deflated.
inline constexpr qint64 ZipStoredLimit = 128;
// The classic fields' limits: more entries, and sizes and offsets from
// ZipMaxSize up, are written in ZIP64 records.
inline constexpr qint64 ZipMaxEntries = 65535;
inline constexpr qint64 ZipMaxSize = 0xFFFFFFFFLL;

// An entry's data as the archive stores them when deflated: the CRC-32 and
// size of the original bytes and their raw deflate data, in Data or, with
// InStream, in the entry's own stream (a spill file), copied from there.
struct TDeflatedData {
    std::uint32_t Crc32 = 0;
    qint64 Size = 0;
    QByteArray Data;
    bool InStream = false;
};

// The CRC-32 of the ZIP format, continued over `size` more bytes; 0 starts
// it.
std::uint32_t UpdateCrc32(std::uint32_t crc, const char* data, qint64 size);

// Raw deflate at zlib's default level, the bytes zlib's own stream format
// carries between its 2-byte header and its checksum. Failures raise
// TReportError naming the entry.
class TRawDeflater {
public:
    // `out` receives the deflate data; its memory is reused as it is. With
    // a `sink`, the data go on to it after every call, `out` keeping only
    // the room for one call's output.
    TRawDeflater(const QString& name, QByteArray& out, QIODevice* sink = nullptr);
    ~TRawDeflater();
    TRawDeflater(const TRawDeflater&) = delete;
    TRawDeflater& operator=(const TRawDeflater&) = delete;

    // Compresses the next bytes; `last` ends the data.
    void Add(const char* data, qint64 size, bool last);

private:
    QString FName;
    QByteArray& FOut;
    QIODevice* FSink;
    qint64 FSunk = 0; // bytes passed on to the sink
    std::unique_ptr<z_stream_s> FStream;
};

// MS-DOS time and date of a wall-clock time (seconds in two-second steps,
// rounded down; years outside 1980 to 2107 are clamped to that range).
std::uint16_t DosTime(const QTime& time);
std::uint16_t DosDate(const QDate& date);

// The archive writer.
class TZipArchive {
public:
    TZipArchive();
    ~TZipArchive();

    // Removed (first occurrence, letter case significant) from every entry
    // name before "\" becomes "/".
    QByteArray RootFolder;
    // Entries whose data were deflated while they were written, by list
    // name. They are taken instead of reading and compressing the stream
    // again when the stream still has the size they were made from, or is
    // empty: a stream kept only to give the entry its place in the list; or
    // when the stream holds the deflate data itself (InStream), which are
    // then copied from it a chunk at a time.
    std::vector<std::pair<QString, TDeflatedData>> Deflated;
    // The wall clock (SOURCE_DATE_EPOCH's time when it is set); read anew
    // for every entry.
    std::function<QDateTime()> Now = report::DocumentTime;
    // Entry sizes and offsets from this value up go into ZIP64 extra
    // fields; lowered only to try those fields on small archives. The end
    // record turns ZIP64 only past the format's own limits.
    qint64 Zip64From = ZipMaxSize;

    // Writes the archive of `FileStreams` into `Stream` at its current
    // position. Each data stream is read whole from its start, then left
    // open where it is. Raises TReportError when a stream cannot be read or
    // written, and, before writing anything, when an entry name is too long
    // for the format.
    void SaveToStreamFromList(QIODevice& stream,
                              const std::vector<std::pair<QString, QIODevice*>>& fileStreams);

    // The entry name of a list name: 8-bit, RootFolder removed, "/" only.
    QByteArray EntryName(const QString& name) const;

private:
    // The data deflated before for the stream `name` of `size` bytes; none
    // when there are none or they belong to other bytes.
    std::vector<std::pair<QString, TDeflatedData>>::iterator FindDeflated(const QString& name,
                                                                          qint64 size);
    // Reads the data stream from its start in chunks, computing its CRC and
    // its stored bytes into FFileData; fills the header's data fields.
    qint64 PackData(QIODevice& data, const QString& name, TZipLocalFileHeader& header);
    // Copies FStoredStream, from where PackData left it, to `to`.
    void CopyStoredStream(QIODevice& to, const QString& name);
    // Writes the local header and the data of one entry at `position`,
    // advancing it past them; returns the entry's central header.
    std::unique_ptr<TZipFileHeader> WriteEntry(QIODevice& stream, const QString& name,
                                               QIODevice& data, std::uint64_t& position);
    // Writes the end records of a directory of `size` bytes at `start`.
    void WriteEnd(QIODevice& stream, std::uint64_t start, std::uint64_t size) const;
    // The value as its 32-bit field holds it: 0xFFFFFFFF when it goes into
    // a ZIP64 record.
    std::uint32_t Field32(std::uint64_t value) const;
    bool NeedsZip64(std::uint64_t value) const;

    std::vector<std::unique_ptr<TZipFileHeader>> FCentralHeaders;
    // The stream whose bytes are the stored bytes of the entry being
    // written; none when they are in FFileData.
    QIODevice* FStoredStream = nullptr;
    // The stored bytes of the entry being written and the chunk read from
    // its stream, kept from entry to entry so that no entry pays for fresh
    // memory; only the compressed data of one entry is held at a time.
    QByteArray FFileData;
    QByteArray FChunk;
};

} // namespace docx
