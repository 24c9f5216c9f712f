/*
 * Keeps a list of named file streams for a report filter, in read or write mode. GetStream opens
 * or reopens a device for a path, FreeStream flushes and closes it or discards an unsaved save
 * file, LoadClosedStreams reopens closed ones for reading, and CopyStreamsNames lists them in name
 * order. TempFilter creates on demand a child transport in a temporary folder that Close removes
 * after closing the child. TIOTransportFile gets its write devices from NewOutputDevice and
 * commits them in DoFilterSave. Failures are thrown as TReportError.
 */
#include "report/IOTransport.h"

#include "report/FileErrors.h"
#include "report/OutputFile.h"
#include "report/ReportError.h"
#include "report/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>

namespace report {

namespace {

[[noreturn]] void Fail(const QString& message) {
    // toStdString gives UTF-8, so the Chinese messages survive in the exception text.
    throw TReportError(message.toStdString());
}

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

TIOTransport::TIOTransport() = default;

TIOTransport::~TIOTransport() {
    Close();
}

void TIOTransport::CreateContainer(const QString& name) {
    const QString path = BasePath + QLatin1Char('/') + name;
    // mkdir also fails on a folder that exists; an existing folder is accepted, anything else
    // throws.
    if (!QDir(BasePath).mkdir(name) && !QFileInfo(path).isDir())
        Fail(QStringLiteral("无法建立文件夹“%1”。").arg(Native(path)));
}

TIOTransport::TEntry* TIOTransport::FindEntry(const QString& path) {
    // Paths are compared exactly and case-sensitively.
    auto it = std::find_if(FEntries.begin(), FEntries.end(),
                           [&](const TEntry& e) { return e.Path == path; });
    return it == FEntries.end() ? nullptr : &*it;
}

TIOTransport::TEntry* TIOTransport::FindEntry(const QIODevice* stream) {
    auto it = std::find_if(FEntries.begin(), FEntries.end(),
                           [&](const TEntry& e) { return e.Device.get() == stream; });
    return it == FEntries.end() ? nullptr : &*it;
}

std::unique_ptr<QFileDevice> TIOTransport::NewWriteDevice(const QString& path) {
    return std::make_unique<QFile>(path);
}

bool TIOTransport::OpenForWrite(QFileDevice& device) {
    // A path asked for again starts afresh under the same stream.
    // Read access too: a stream left open is read back when it is packed.
    if (device.isOpen())
        device.close();
    return device.open(QIODevice::ReadWrite | QIODevice::Truncate);
}

QIODevice* TIOTransport::GetStream(const QString& path) {
    TEntry* entry = FindEntry(path);
    if (FilterAccess == TFilterAccess::faRead) {
        if (!entry) {
            // In read mode each path gets one device, opened read-only once; later calls return it
            // as it is, without rewinding.
            FEntries.push_back({path, std::make_unique<QFile>(path)});
            entry = &FEntries.back();
        }
        if (!entry->Device->isOpen() && !entry->Device->open(QIODevice::ReadOnly))
            Fail(QStringLiteral("无法读取文件“%1”（%2）。")
                     .arg(Native(path), entry->Device->errorString()));
        return entry->Device.get();
    }
    if (!entry) {
        // NewWriteDevice is virtual so a subclass chooses the device; every call passes through
        // OpenForWrite, so asking for a path again truncates the same device.
        FEntries.push_back({path, NewWriteDevice(path)});
        entry = &FEntries.back();
    }
    if (!OpenForWrite(*entry->Device))
        Fail(FileFaultMessage(TFileFault::ffCannotCreate, path, entry->Device->errorString()));
    return entry->Device.get();
}

void TIOTransport::FreeStream(QIODevice* stream) {
    TEntry* entry = FindEntry(stream);
    // Unknown or already closed streams are ignored, so a second FreeStream on a stream does
    // nothing.
    if (!entry || !entry->Device->isOpen())
        return;
    QFileDevice& device = *entry->Device;
    if (auto* save = qobject_cast<QSaveFile*>(&device)) {
        // An output freed before it was saved is discarded.
        save->cancelWriting();
        // The entry is removed so a later GetStream for the path starts with a new device.
        FEntries.erase(FEntries.begin() + (entry - FEntries.data()));
        return;
    }
    errno = 0;
    // A read-only device needs no flush; the failure text is taken before close so that it
    // describes the flush.
    const bool flushed = !device.isWritable() || device.flush();
    const QString error = flushed ? QString() : WriteFailure(device);
    device.close();
    if (!flushed)
        Fail(FileFaultMessage(TFileFault::ffCannotWrite, entry->Path, error));
}

void TIOTransport::LoadClosedStreams() {
    for (TEntry& entry : FEntries) {
        if (entry.Device->isOpen())
            continue;
        // Devices closed by FreeStream are opened read-only so they can be read back when packed.
        if (!entry.Device->open(QIODevice::ReadOnly))
            Fail(QStringLiteral("无法读取文件“%1”（%2）。")
                     .arg(Native(entry.Path), entry.Device->errorString()));
    }
}

TNamedStreams TIOTransport::CopyStreamsNames() const {
    TNamedStreams list;
    list.reserve(FEntries.size());
    for (const TEntry& entry : FEntries)
        list.emplace_back(entry.Path, entry.Device.get());
    // Lower-cased names are compared and the sort is stable, so names that differ only in case
    // keep the order they were added in.
    std::stable_sort(list.begin(), list.end(), [](const TNamedStream& a, const TNamedStream& b) {
        return a.first.toLower() < b.first.toLower();
    });
    return list;
}

void TIOTransport::DoFilterSave(QIODevice* /*stream*/) {}

TIOTransport& TIOTransport::TempFilter() {
    if (!FTempFilter) {
        const QString parent = TemporaryFolder(TempDir);
        auto folder =
            std::make_unique<QTemporaryDir>(parent + QStringLiteral("/tallowick-export-XXXXXX"));
        if (!folder->isValid())
            Fail(QStringLiteral("无法在“%1”中建立临时文件夹（%2）。")
                     .arg(Native(parent), folder->errorString()));
        // The child gets the new folder as its base and the same TempDir; the folder itself
        // belongs to this transport.
        FTempFilter = std::make_unique<TIOTransport>();
        FTempFilter->BasePath = folder->path();
        FTempFilter->TempDir = TempDir;
        FTempFolder = std::move(folder);
    }
    return *FTempFilter;
}

void TIOTransport::Close() noexcept {
    // Output devices not saved are discarded by their destructors.
    for (TEntry& entry : FEntries)
        if (entry.Device->isOpen() && !qobject_cast<QSaveFile*>(entry.Device.get()))
            entry.Device->close();
    FEntries.clear();
    // The child is closed before the folder is removed, so its devices are closed first.
    if (FTempFilter) {
        FTempFilter->Close();
        FTempFilter.reset();
    }
    if (FTempFolder) {
        FTempFolder->remove();
        FTempFolder.reset();
    }
}

std::unique_ptr<QFileDevice> TIOTransportFile::NewWriteDevice(const QString& path) {
    return NewOutputDevice(path);
}

bool TIOTransportFile::OpenForWrite(QFileDevice& device) {
    // A save file asked for again drops what it held and starts afresh.
    if (auto* save = qobject_cast<QSaveFile*>(&device); save && save->isOpen()) {
        // Commit after cancelWriting closes the save file without replacing its target, so it can
        // be opened again.
        save->cancelWriting();
        save->commit();
    }
    return OpenOutput(device, Stopped);
}

void TIOTransportFile::DoFilterSave(QIODevice* stream) {
    auto* output = qobject_cast<QFileDevice*>(stream);
    // Streams that are no file device, or were already freed or closed, are skipped.
    if (!output || !output->isOpen())
        return;
    if (!CommitOutput(*output))
        Fail(
            FileFaultMessage(TFileFault::ffCannotWrite, output->fileName(), WriteFailure(*output)));
}

} // namespace report
