// Where an export filter puts its bytes: the output file, written whole or
// not at all, and a staging transport (TempFilter) that keeps the parts of a
// package as files in a fresh temporary folder until they are packed.
#pragma once

#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QFileDevice;
class QTemporaryDir;

namespace report {

enum class TFilterAccess { faRead, faWrite };

// A staged stream with the path it was created under.
using TNamedStream = std::pair<QString, QIODevice*>;
using TNamedStreams = std::vector<TNamedStream>;

// A transport keeps every stream it hands out, by path, until it is closed.
// Streams are files; paths are absolute file paths. Failures raise
// TReportError with a message that names the file.
class TIOTransport {
public:
    TIOTransport();
    virtual ~TIOTransport();
    TIOTransport(const TIOTransport&) = delete;
    TIOTransport& operator=(const TIOTransport&) = delete;

    QString FileName; // the output file of an export
    QString BasePath; // the folder the transport works in
    QString TempDir;  // where TempFilter makes its folder; empty: the system's
    TFilterAccess FilterAccess = TFilterAccess::faWrite;

    // Creates the folder BasePath/name; "/" in the name separates levels
    // and the parent must exist.
    void CreateContainer(const QString& name);

    // With write access: creates (or truncates) the file at `path` and
    // returns its open stream. With read access: opens the existing file
    // for reading. A path asked for again gets the same stream object.
    QIODevice* GetStream(const QString& path);

    // Closes the stream; the transport keeps its path (and the stream
    // object, which LoadClosedStreams can reopen).
    void FreeStream(QIODevice* stream);

    // Reopens every closed stream for reading; open streams stay as they are.
    void LoadClosedStreams();

    // Every stream with its path, ordered by path with letters folded to
    // lower case and then compared character by character in code order.
    TNamedStreams CopyStreamsNames() const;

    // Makes a finished output stream permanent; the base has nothing to do.
    virtual void DoFilterSave(QIODevice* stream);

    // The staging transport, made on first use: its BasePath is a fresh
    // empty folder in TempDir (or the system's temporary folder).
    TIOTransport& TempFilter();

    // Closes every stream, discards output not made permanent, closes the
    // staging transport and deletes its folder with everything in it.
    // Never throws; the destructor calls it.
    void Close() noexcept;

protected:
    // The device for a new stream written at `path`, not yet open.
    virtual std::unique_ptr<QFileDevice> NewWriteDevice(const QString& path);
    // Opens the device for writing.
    virtual bool OpenForWrite(QFileDevice& device);

private:
    struct TEntry {
        QString Path;
        std::unique_ptr<QFileDevice> Device;
    };
    TEntry* FindEntry(const QString& path);
    TEntry* FindEntry(const QIODevice* stream);

    std::vector<TEntry> FEntries;
    std::unique_ptr<QTemporaryDir> FTempFolder;
    std::unique_ptr<TIOTransport> FTempFilter;
};

// The transport of an export to a file: the output is written to a
// temporary file beside the target, and DoFilterSave renames it over the
// target only when it is complete; an output never saved leaves the target
// as it was. A target that is not a regular file (a pipe, a device) is
// written to directly instead, never replaced.
class TIOTransportFile : public TIOTransport {
public:
    // Asked while a named pipe waits for its reader; true ends the wait and
    // the output cannot be created.
    std::function<bool()> Stopped;

    void DoFilterSave(QIODevice* stream) override;

protected:
    std::unique_ptr<QFileDevice> NewWriteDevice(const QString& path) override;
    bool OpenForWrite(QFileDevice& device) override;
};

} // namespace report
