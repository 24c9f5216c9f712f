#include "export/DeflateStream.h"

#include "report/FileErrors.h"
#include "report/OutputFile.h"
#include "report/ReportError.h"

#include <exception>
#include <utility>

namespace docx {

namespace {

// Bytes gathered before they are handed over, and how many chunks the
// second thread may have in hand before the writer waits for it: memory
// stays bounded however large the part grows.
constexpr qsizetype ChunkSize = qsizetype{256} * 1024;
constexpr std::size_t MaxQueued = 8;

} // namespace

TDeflateStream::TDeflateStream(QIODevice& target, const QString& name) : TDeflateStream(name) {
    FTarget = &target;
}

TDeflateStream::TDeflateStream(const QString& name, QIODevice* spill)
    : FTarget(nullptr), FSpill(spill), FName(name) {
    FGathered.reserve(ChunkSize);
    open(QIODevice::WriteOnly);
    FThread = std::thread([this] { Run(); });
}

TDeflateStream::~TDeflateStream() {
    {
        std::lock_guard lock(FLock);
        FStop = true;
    }
    FChanged.notify_all();
    if (FThread.joinable())
        FThread.join();
}

void TDeflateStream::Run() {
    QByteArray out;
    TDeflatedData result;
    QString error;
    std::uint32_t crc = 0;
    try {
        TRawDeflater deflater(FName, out, FSpill);
        for (bool last = false; !last;) {
            QByteArray chunk;
            {
                std::unique_lock lock(FLock);
                FChanged.wait(lock, [this] { return FStop || !FQueue.empty(); });
                if (FStop)
                    break;
                chunk = std::move(FQueue.front());
                FQueue.pop_front();
                last = FLastHanded && FQueue.empty();
            }
            FChanged.notify_all(); // room for the writer
            crc = UpdateCrc32(crc, chunk.constData(), chunk.size());
            deflater.Add(chunk.constData(), chunk.size(), last);
            // The chunk's memory goes back to the writer for a later chunk.
            chunk.resize(0);
            std::lock_guard lock(FLock);
            FSpare.push_back(std::move(chunk));
        }
        result.Data = std::move(out);
        result.Crc32 = crc;
        result.InStream = FSpill != nullptr;
    } catch (const std::exception& e) {
        error = QString::fromStdString(e.what());
    }
    {
        std::lock_guard lock(FLock);
        FResult = std::move(result);
        FError = error;
        FDone = true;
    }
    FChanged.notify_all();
}

bool TDeflateStream::Hand(bool last) {
    if (FTarget && !report::WriteAll(*FTarget, FGathered)) {
        setErrorString(report::WriteFaultMessage(*FTarget, FName));
        return false;
    }
    FSize += FGathered.size();
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [this] { return FQueue.size() < MaxQueued || FDone; });
    if (FDone) {
        setErrorString(FError); // the thread ends early only when it has failed
        return false;
    }
    FQueue.push_back(std::move(FGathered));
    FLastHanded = last;
    FGathered = QByteArray();
    if (!last && !FSpare.empty()) {
        FGathered = std::move(FSpare.back());
        FSpare.pop_back();
    }
    lock.unlock();
    FChanged.notify_all();
    if (!last && FGathered.capacity() < ChunkSize)
        FGathered.reserve(ChunkSize);
    return true;
}

qint64 TDeflateStream::readData(char* /*data*/, qint64 /*maxSize*/) {
    return -1; // write-only
}

qint64 TDeflateStream::writeData(const char* data, qint64 size) {
    if (FLastHanded) {
        setErrorString(QStringLiteral("%1 is already finished").arg(FName));
        return -1;
    }
    // A chunk is handed over before it would outgrow its memory.
    if (!FGathered.isEmpty() && FGathered.size() + size > ChunkSize && !Hand(false))
        return -1;
    FGathered.append(data, size);
    return size;
}

TDeflatedData TDeflateStream::Finish() {
    if (FLastHanded)
        throw report::TReportError(
            QStringLiteral("%1 is already finished").arg(FName).toStdString());
    if (!Hand(true)) {
        FLastHanded = true; // takes no more writes
        throw report::TReportError(errorString().toStdString());
    }
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [this] { return FDone; });
    if (!FError.isEmpty())
        throw report::TReportError(FError.toStdString());
    FResult.Size = FSize;
    return std::move(FResult);
}

} // namespace docx
