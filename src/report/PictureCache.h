// The picture store: numbers pictures from 1 in the order they are stored
// and keeps each as its own serialised stream, in memory or, with the file
// cache on, in one temporary file that Clear and destruction remove. It lets
// a page with many pictures hold only the one in use. A picture equal to one
// of the few stored last is written to the file only once, and those few are
// loaded from memory: a page's repeated figures cost no disk traffic.
#pragma once

#include "report/Metafile.h"
#include "report/RecentList.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class QTemporaryFile;

namespace report {

class TPictureCache {
public:
    // `tempDir` is where the file cache lives; empty means the system's
    // temporary folder.
    explicit TPictureCache(bool useFileCache = false, QString tempDir = {});
    ~TPictureCache();
    TPictureCache(const TPictureCache&) = delete;
    TPictureCache& operator=(const TPictureCache&) = delete;

    bool UseFileCache() const { return FUseFileCache; }
    QString TempDir() const { return FTempDir; }

    // Stores a copy of a picture that is not empty and returns its number
    // (the count after storing); an empty picture is not stored and gives
    // -1. Raises TReportError when the file cache cannot be written.
    int AddPicture(const QImage& picture);
    int AddPicture(const TMetafile& picture);

    // Loads picture `index` into `picture`. For a number outside 1 … Count,
    // a stream that cannot be read, or a stored picture of the other kind,
    // `picture` is left empty and the result is false; nothing is raised.
    bool GetPicture(QImage& picture, int index) const;
    bool GetPicture(TMetafile& picture, int index) const;

    // Forgets every picture and removes the temporary file.
    void Clear();
    int Count() const { return static_cast<int>(FEntries.size()); }
    // The temporary file holding the streams; empty while there is none.
    QString FileName() const;

private:
    struct TEntry {
        QByteArray Data; // the stream itself, without the file cache
        qint64 Offset = 0;
        qint64 Size = 0;
    };
    int AddStream(const QByteArray& stream);
    QByteArray Stream(int index) const;
    // The stream kept in memory that starts at `offset` in the file, or null.
    const QByteArray* Recent(qint64 offset) const;

    bool FUseFileCache;
    QString FTempDir;
    std::vector<TEntry> FEntries;
    std::unique_ptr<QTemporaryFile> FFile;
    qint64 FFileEnd = 0; // where the next stream goes in the file
    // The small streams written to the file last, with their offsets.
    TRecentList<std::pair<qint64, QByteArray>, 8> FRecent;
};

} // namespace report
