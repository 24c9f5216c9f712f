// A write-only stream for the large part of a package: what is written goes
// in chunks to a second thread, which takes its checksum and deflates it as
// the ZIP archive stores it, and, when the stream has a target, to that
// target too. Packing the part then needs neither reading it back nor
// compressing it after the last page, and the compression runs while the
// pages are still being written.
#pragma once

#include "export/Zip.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace docx {

class TDeflateStream : public QIODevice {
public:
    // `target` is written from the calling thread only, the second thread
    // touching nothing but its own data; `name` names the part in error
    // messages.
    TDeflateStream(QIODevice& target, const QString& name);
    // Only deflates: the bytes are kept nowhere else, and the deflate data
    // go to `spill` as they are made (written from the second thread, which
    // alone touches it until Finish) or, without one, into memory.
    explicit TDeflateStream(const QString& name, QIODevice* spill = nullptr);
    // Stops the second thread; data not yet finished are dropped.
    ~TDeflateStream() override;

    // Writes what is left to the target, waits for the compressor and
    // returns the deflated data (InStream, without the bytes, when they went
    // to the spill). Raises TReportError when the target could
    // not be written or the data not compressed. The stream takes no writes
    // after it.
    TDeflatedData Finish();

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void Run();
    // Writes the gathered bytes to the target and hands them to the second
    // thread, waiting while it has too many in hand; false, with the error
    // string set, when the target fails or the thread has failed.
    bool Hand(bool last);

    QIODevice* FTarget; // none: the bytes are only deflated
    QIODevice* FSpill;  // where the deflate data go; none: into memory
    QString FName;
    QByteArray FGathered; // bytes written since the last hand-over
    qint64 FSize = 0;     // of the bytes handed over

    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<QByteArray> FQueue;  // chunks handed over, oldest first
    std::vector<QByteArray> FSpare; // emptied chunks, their memory kept
    bool FLastHanded = false;       // the final chunk is in the queue
    bool FStop = false;             // the destructor asks the thread to end
    bool FDone = false;             // the thread has ended
    QString FError;                 // why the thread failed; empty while it has not
    TDeflatedData FResult;
    std::thread FThread;
};

} // namespace docx
