// The transport of exports: the staging folder, its streams and their
// order, and the output file that is written whole or not at all.

#include "report/IOTransport.h"
#include "report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using report::TFilterAccess;
using report::TIOTransport;
using report::TIOTransportFile;
using testing::ElementsAre;

namespace {

QStringList EntriesOf(const QString& folder) {
    // Leaves out "." and "..", so an empty folder gives an empty list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A marker instead of empty bytes, so a file that cannot be read cannot pass as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// TempFilter makes a staging transport in a new folder directly inside TempDir. Close removes that
// folder with its subfolders and files, even a stream that is still open.
TEST(IOTransport, TempFilterIsAFreshFolderDeletedOnClose) {
    QTemporaryDir parent;
    TIOTransport transport;
    transport.TempDir = parent.path();
    TIOTransport& staging = transport.TempFilter();
    // Asking again gives the same staging transport, not a second folder.
    EXPECT_EQ(&staging, &transport.TempFilter());
    const QString folder = staging.BasePath;
    EXPECT_EQ(QFileInfo(folder).absolutePath(), QFileInfo(parent.path()).absoluteFilePath());
    EXPECT_TRUE(EntriesOf(folder).isEmpty());

    staging.CreateContainer(QStringLiteral("word"));
    staging.CreateContainer(QStringLiteral("word/media"));
    // Left open on purpose: Close must remove the folder anyway.
    QIODevice* open = staging.GetStream(folder + QStringLiteral("/word/media/a.bin"));
    open->write("kept open");
    transport.Close();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(EntriesOf(parent.path()).isEmpty());
}

// A TempDir that does not exist is not created; it is a TReportError.
TEST(IOTransport, TempFilterInAMissingFolderIsAReportError) {
    QTemporaryDir parent;
    TIOTransport transport;
    transport.TempDir = parent.filePath(QStringLiteral("missing"));
    EXPECT_THROW(transport.TempFilter(), report::TReportError);
}

// Asking for a path again returns the same device, emptied, so "first try" is lost. FreeStream
// closes the device but keeps both the file and the device object. LoadClosedStreams in read mode
// reopens only the closed devices, for reading from the start.
TEST(IOTransport, StreamsAreKeptClosedAndReopenedForReading) {
    QTemporaryDir dir;
    TIOTransport transport;
    transport.BasePath = dir.path();
    const QString a = dir.filePath(QStringLiteral("a.xml"));
    const QString b = dir.filePath(QStringLiteral("b.xml"));

    QIODevice* first = transport.GetStream(a);
    first->write("first try");
    EXPECT_EQ(transport.GetStream(a), first); // asked again: same stream, started afresh
    first->write("<a/>");
    transport.FreeStream(first);
    EXPECT_FALSE(first->isOpen());
    EXPECT_EQ(ReadAll(a), QByteArray("<a/>"));

    QIODevice* second = transport.GetStream(b);
    second->write("<b>");

    // Read access must be set before reloading, or the closed streams are not reopened for
    // reading.
    transport.FilterAccess = TFilterAccess::faRead;
    transport.LoadClosedStreams();
    EXPECT_TRUE(first->isReadable());
    EXPECT_EQ(first->readAll(), QByteArray("<a/>"));
    EXPECT_TRUE(second->isWritable()); // still open as it was
    second->write("</b>");
    // The open stream is open for both writing and reading, so after a seek its whole contents can
    // be read back.
    EXPECT_TRUE(second->seek(0));
    EXPECT_EQ(second->readAll(), QByteArray("<b></b>"));
}

// Containers are made before the streams inside them. Names are compared after folding to lower
// case: "[" (0x5B) < "_" (0x5F) < "d", so "[Content_Types].xml" comes before "_rels" and then
// "docProps". Digits compare as characters, so image10 and Image11 come before image2.
TEST(IOTransport, StreamNamesAreOrderedIgnoringLetterCase) {
    QTemporaryDir dir;
    TIOTransport transport;
    transport.BasePath = dir.path();
    for (const char* folder : {"_rels", "docProps", "word", "word/_rels", "word/media"})
        transport.CreateContainer(QString::fromLatin1(folder));
    const char* names[] = {"word/styles.xml",
                           "word/media/image2.png",
                           "[Content_Types].xml",
                           "docProps/core.xml",
                           "word/_rels/document.xml.rels",
                           "word/settings.xml",
                           "word/media/image10.png",
                           "word/fontTable.xml",
                           "word/document.xml",
                           "_rels/.rels",
                           "docProps/app.xml",
                           "word/media/image1.png",
                           "word/media/Image11.png"};
    for (const char* name : names)
        transport.FreeStream(transport.GetStream(dir.filePath(QString::fromLatin1(name))));
    QStringList ordered;
    for (const auto& [path, stream] : transport.CopyStreamsNames()) {
        ordered << QDir(dir.path()).relativeFilePath(path);
        EXPECT_NE(stream, nullptr);
    }
    EXPECT_THAT(ordered,
                ElementsAre("[Content_Types].xml", "_rels/.rels", "docProps/app.xml",
                            "docProps/core.xml", "word/_rels/document.xml.rels",
                            "word/document.xml", "word/fontTable.xml", "word/media/image1.png",
                            "word/media/image10.png", "word/media/Image11.png",
                            "word/media/image2.png", "word/settings.xml", "word/styles.xml"));
}

// A stream in a missing folder throws with the file's name in the text. CreateContainer makes no
// missing parents. Reloading fails when a freed stream's file has been removed.
TEST(IOTransport, FailuresNameTheFile) {
    QTemporaryDir dir;
    TIOTransport transport;
    transport.BasePath = dir.path();
    try {
        transport.GetStream(dir.filePath(QStringLiteral("missing/part.xml")));
        ADD_FAILURE() << "no error";
    } catch (const report::TReportError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("part.xml"));
    }
    EXPECT_THROW(transport.CreateContainer(QStringLiteral("missing/child")), report::TReportError);

    QIODevice* vanishing = transport.GetStream(dir.filePath(QStringLiteral("gone.xml")));
    transport.FreeStream(vanishing);
    QFile::remove(dir.filePath(QStringLiteral("gone.xml")));
    transport.FilterAccess = TFilterAccess::faRead;
    EXPECT_THROW(transport.LoadClosedStreams(), report::TReportError);
}

// The output stream does not touch the target until DoFilterSave. Freeing the stream or destroying
// the transport without saving keeps the old contents and leaves nothing else in the folder.
TEST(IOTransportFile, TheTargetChangesOnlyWhenTheOutputIsSaved) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.docx"));
    {
        QFile existing(target);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("old");
    }
    {
        TIOTransportFile transport;
        QIODevice* output = transport.GetStream(target);
        output->write("half a package");
        EXPECT_EQ(ReadAll(target), QByteArray("old"));
        transport.FreeStream(output); // never saved
    }
    EXPECT_EQ(ReadAll(target), QByteArray("old"));
    {
        TIOTransportFile transport;
        transport.GetStream(target)->write("also never saved");
    } // closed without saving
    EXPECT_EQ(ReadAll(target), QByteArray("old"));
    EXPECT_THAT(EntriesOf(dir.path()), ElementsAre("out.docx"));

    TIOTransportFile transport;
    QIODevice* output = transport.GetStream(target);
    output->write("new");
    // Saved before the stream is freed; the target shows "new" only after this.
    transport.DoFilterSave(output);
    transport.FreeStream(output);
    EXPECT_EQ(ReadAll(target), QByteArray("new"));
    EXPECT_THAT(EntriesOf(dir.path()), ElementsAre("out.docx"));
}
