/*
 * Turns each picture into a stream of a kind byte, its sizes and then its pixel or picture data,
 * and stores these streams for TPictureCache. Without the file cache each entry holds its stream.
 * With it, streams are appended to one temporary file made on the first write, and an entry keeps
 * the offset and size. A stream equal to a recent small one is not written again; its entry reuses
 * that offset. Loading goes from the number to the stream, then through the checks of the matching
 * deserialiser.
 */
#include "report/PictureCache.h"

#include "report/OutputFile.h"
#include "report/ReportError.h"
#include "report/TempFolder.h"

#include <QDataStream>
#include <QDir>
#include <QIODevice>
#include <QTemporaryFile>
#include <cstring>

namespace report {

namespace {

// Each stream starts with a kind byte so that a picture is never loaded
// into a holder of the other kind.
constexpr quint8 BitmapKind = 'B';
constexpr quint8 MetafileKind = 'M';

QByteArray SerialiseImage(const QImage& image) {
    QByteArray stream;
    QDataStream out(&stream, QIODevice::WriteOnly);
    out << BitmapKind << qint32(image.format()) << qint32(image.width()) << qint32(image.height())
        << qint64(image.bytesPerLine()) << image.colorTable() << qint32(image.dotsPerMeterX())
        << qint32(image.dotsPerMeterY());
    out.writeRawData(reinterpret_cast<const char*>(image.constBits()),
                     static_cast<int>(image.sizeInBytes()));
    return stream;
}

bool DeserialiseImage(const QByteArray& stream, QImage& image) {
    QDataStream in(stream);
    quint8 kind = 0;
    qint32 format = 0, width = 0, height = 0, dpmX = 0, dpmY = 0;
    qint64 bytesPerLine = 0;
    QList<QRgb> colors;
    in >> kind >> format >> width >> height >> bytesPerLine >> colors >> dpmX >> dpmY;
    // Every header value is checked before an image is made from it, so a damaged or foreign
    // stream gives false instead of an invalid image.
    if (in.status() != QDataStream::Ok || kind != BitmapKind || format <= QImage::Format_Invalid ||
        format >= QImage::NImageFormats || width <= 0 || height <= 0)
        return false;
    QImage loaded(width, height, static_cast<QImage::Format>(format));
    // The pixels are copied raw, so the row length must match the one they were written with;
    // otherwise every row would shift.
    if (loaded.isNull() || loaded.bytesPerLine() != bytesPerLine)
        return false;
    // A stream cut short of the pixel bytes is refused.
    if (in.readRawData(reinterpret_cast<char*>(loaded.bits()),
                       static_cast<int>(loaded.sizeInBytes())) != loaded.sizeInBytes())
        return false;
    loaded.setColorTable(colors);
    loaded.setDotsPerMeterX(dpmX);
    loaded.setDotsPerMeterY(dpmY);
    image = std::move(loaded);
    return true;
}

QByteArray SerialiseMetafile(const TMetafile& metafile) {
    QByteArray stream;
    QDataStream out(&stream, QIODevice::WriteOnly);
    out << MetafileKind << qint32(metafile.Width) << qint32(metafile.Height)
        << QByteArray(metafile.Picture.data(), metafile.Picture.size());
    return stream;
}

bool DeserialiseMetafile(const QByteArray& stream, TMetafile& metafile) {
    QDataStream in(stream);
    quint8 kind = 0;
    qint32 width = 0, height = 0;
    QByteArray data;
    in >> kind >> width >> height >> data;
    if (in.status() != QDataStream::Ok || kind != MetafileKind || width <= 0 || height <= 0)
        return false;
    // Filled in place: a picture object is costly to make and destroy, and
    // a page loads many.
    metafile.Picture.setData(data.constData(), static_cast<uint>(data.size()));
    metafile.Width = width;
    metafile.Height = height;
    return true;
}

} // namespace

TPictureCache::TPictureCache(bool useFileCache, QString tempDir)
    : FUseFileCache(useFileCache), FTempDir(std::move(tempDir)) {}

TPictureCache::~TPictureCache() {
    Clear();
}

int TPictureCache::AddPicture(const QImage& picture) {
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return -1;
    return AddStream(SerialiseImage(picture));
}

int TPictureCache::AddPicture(const TMetafile& picture) {
    if (picture.IsEmpty())
        return -1;
    return AddStream(SerialiseMetafile(picture));
}

bool TPictureCache::GetPicture(QImage& picture, int index) const {
    // Emptied first because the deserialiser assigns only on success, so a failed load leaves an
    // empty image.
    picture = QImage();
    return DeserialiseImage(Stream(index), picture);
}

bool TPictureCache::GetPicture(TMetafile& picture, int index) const {
    if (DeserialiseMetafile(Stream(index), picture))
        return true;
    // Also reached for a bitmap stream, whose kind byte the metafile check refuses.
    picture = TMetafile();
    return false;
}

int TPictureCache::AddStream(const QByteArray& stream) {
    // Only small streams are kept in memory, to find repeated pictures
    // and to load them.
    constexpr qsizetype RecentMaxSize = qsizetype{64} * 1024;
    TEntry entry;
    entry.Size = stream.size();
    if (!FUseFileCache) {
        entry.Data = stream;
        FEntries.push_back(std::move(entry));
        return Count();
    }
    // Use also makes the match the newest, so a figure repeated on every page stays in the list.
    // Example: A is stored at offset 0 with 100 bytes, then B at 100, then A again. The third
    // entry points at offset 0, and the file stays 200 bytes long.
    if (const auto* same = FRecent.Use([&](const auto& kept) { return kept.second == stream; })) {
        entry.Offset = same->first;
        FEntries.push_back(std::move(entry));
        return Count();
    }
    // The file is made by the first stream that needs writing, also after Clear has removed the
    // previous one.
    if (!FFile) {
        const QString dir = TemporaryFolder(FTempDir);
        auto file = std::make_unique<QTemporaryFile>(
            QDir(dir).filePath(QStringLiteral("tallowick-pictures-XXXXXX.tmp")));
        if (!file->open())
            throw TReportError(QStringLiteral("Cannot create a temporary picture file in %1: %2")
                                   .arg(QDir::toNativeSeparators(dir), file->errorString())
                                   .toStdString());
        // A named file, so that the store's disk use shows in TempDir; it
        // is removed with the QTemporaryFile.
        file->fileName();
        FFile = std::move(file);
        FFileEnd = 0;
    }
    entry.Offset = FFileEnd;
    // Stream seeks and reads, leaving the position elsewhere, so the end is sought again before
    // writing.
    if ((FFile->pos() != FFileEnd && !FFile->seek(FFileEnd)) || !WriteAll(*FFile, stream))
        throw TReportError(
            QStringLiteral("Cannot write the temporary picture file %1: %2")
                .arg(QDir::toNativeSeparators(FFile->fileName()), FFile->errorString())
                .toStdString());
    FFileEnd += stream.size();
    // Larger streams are read back from the file each time and are never matched against a new,
    // equal picture.
    if (stream.size() <= RecentMaxSize)
        FRecent.Add({entry.Offset, stream});
    FEntries.push_back(std::move(entry));
    return Count();
}

const QByteArray* TPictureCache::Recent(qint64 offset) const {
    const auto* kept = FRecent.Find([&](const auto& k) { return k.first == offset; });
    return kept ? &kept->second : nullptr;
}

QByteArray TPictureCache::Stream(int index) const {
    // Numbers start at 1, as AddStream returns them.
    if (index < 1 || index > Count())
        return {};
    const TEntry& entry = FEntries[static_cast<std::size_t>(index - 1)];
    if (!FUseFileCache)
        return entry.Data;
    if (const QByteArray* kept = Recent(entry.Offset))
        return *kept;
    // This moves the file position, which is why AddStream seeks back to FFileEnd.
    if (!FFile || !FFile->seek(entry.Offset))
        return {};
    QByteArray stream = FFile->read(entry.Size);
    // A short read gives an empty stream, which both deserialisers refuse.
    return stream.size() == entry.Size ? stream : QByteArray();
}

void TPictureCache::Clear() {
    FEntries.clear();
    FRecent.Clear();
    // With FFile gone, the next add makes a new file and writes from offset 0.
    FFileEnd = 0;
    FFile.reset(); // QTemporaryFile removes its file
}

QString TPictureCache::FileName() const {
    return FFile ? FFile->fileName() : QString();
}

} // namespace report
