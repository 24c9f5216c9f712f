// The picture store: numbering, loading back unchanged, in memory and in a
// temporary file that Clear and destruction remove.
#include "report/PictureCache.h"

#include "report/ReportError.h"

#include "support/GuiTestApp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

using namespace report;

namespace {

class PictureCacheTest : public ::testing::Test {
protected:
    // Runs once before the suite's tests, giving Drawing's text painting an application to rely
    // on.
    static void SetUpTestSuite() { testsupport::EnsureGuiApplication(); }
};

QImage Bitmap(QImage::Format format, int width, int height) {
    QImage image(width, height, format);
    // The colour table is set before any pixel, because indexed pixels are indices into it.
    if (format == QImage::Format_Indexed8)
        image.setColorTable({qRgb(1, 2, 3), qRgb(200, 100, 50)});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (format == QImage::Format_Indexed8)
                image.setPixel(x, y, (x + y) % 2);
            else
                image.setPixel(x, y, qRgba(x * 7, y * 11, (x * y) & 0xFF, 200));
        }
    return image;
}

TMetafile Drawing(int width, int height) {
    TMetafile m;
    m.Width = width;
    m.Height = height;
    // The painter records a line and some text into the metafile's picture. end() finishes the
    // recording before the metafile is copied out.
    QPainter painter(&m.Picture);
    painter.drawLine(0, 0, width, height);
    painter.drawText(QPointF(2, 12), QStringLiteral("Ab"));
    painter.end();
    return m;
}

QStringList FilesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

TEST_F(PictureCacheTest, PicturesLoadBackUnchangedInMemoryAndOnDisk) {
    // The same checks run in memory and with a backing file, and they must give the same numbers
    // and contents.
    for (bool useFile : {false, true}) {
        SCOPED_TRACE(useFile);
        QTemporaryDir dir;
        TPictureCache cache(useFile, dir.path());
        const QImage images[] = {Bitmap(QImage::Format_RGB32, 13, 7),
                                 Bitmap(QImage::Format_ARGB32, 3, 300),
                                 Bitmap(QImage::Format_Indexed8, 9, 9)};
        const TMetafile drawing = Drawing(19, 38);
        // Numbers start at 1 and rise by one for each picture, whatever its kind.
        EXPECT_EQ(cache.AddPicture(images[0]), 1);
        EXPECT_EQ(cache.AddPicture(drawing), 2);
        EXPECT_EQ(cache.AddPicture(images[1]), 3);
        EXPECT_EQ(cache.AddPicture(images[2]), 4);
        EXPECT_EQ(cache.Count(), 4);

        for (int i : {1, 3, 4}) {
            QImage loaded;
            EXPECT_TRUE(cache.GetPicture(loaded, i));
            // Numbers 1, 3 and 4 belong to images 0, 1 and 2, so every number but 1 maps to i − 2.
            EXPECT_EQ(loaded, images[i == 1 ? 0 : i - 2]);
        }
        TMetafile loaded;
        EXPECT_TRUE(cache.GetPicture(loaded, 2));
        EXPECT_EQ(loaded.Width, 19);
        EXPECT_EQ(loaded.Height, 38);
        // The recorded bytes must match exactly, not just the picture's size.
        EXPECT_EQ(QByteArray(loaded.Picture.data(), loaded.Picture.size()),
                  QByteArray(drawing.Picture.data(), drawing.Picture.size()));
        // Loading twice gives the same again.
        EXPECT_TRUE(cache.GetPicture(loaded, 2));
        EXPECT_EQ(loaded.Width, 19);
        // The file mode keeps exactly one file in the folder. The memory mode creates none.
        EXPECT_EQ(FilesIn(dir.path()).size(), useFile ? 1 : 0);
    }
}

TEST_F(PictureCacheTest, RepeatedPicturesAreWrittenOnceAndAllLoadBack) {
    QTemporaryDir dir;
    TPictureCache cache(true, dir.path());
    const TMetafile figure = Drawing(30, 40);
    const QByteArray figureBytes(figure.Picture.data(), figure.Picture.size());
    EXPECT_EQ(cache.AddPicture(figure), 1);
    // The same picture added twice still gets two numbers.
    EXPECT_EQ(cache.AddPicture(figure), 2);
    // Ten other pictures push the figure out of the ones kept in memory, so
    // that its next copy is written anew and loaded from the file.
    for (int i = 0; i < 10; ++i)
        cache.AddPicture(Drawing(10 + i, 10));
    // Thirteen is the two copies of the figure, the ten others, and this third copy.
    EXPECT_EQ(cache.AddPicture(figure), 13);

    for (int index : {1, 2, 13}) {
        TMetafile loaded;
        ASSERT_TRUE(cache.GetPicture(loaded, index)) << index;
        EXPECT_EQ(loaded.Width, 30);
        EXPECT_EQ(QByteArray(loaded.Picture.data(), loaded.Picture.size()), figureBytes);
    }
    for (int i = 0; i < 10; ++i) {
        TMetafile loaded;
        ASSERT_TRUE(cache.GetPicture(loaded, 3 + i));
        EXPECT_EQ(loaded.Width, 10 + i);
    }
    // Loading the oldest pictures read the file, which wrote out what it
    // held: the figure is in it twice, not three times.
    QFile file(cache.FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count(figureBytes), 2);
}

TEST_F(PictureCacheTest, MissingNumbersEmptyPicturesAndOtherKindsLoadNothing) {
    TPictureCache cache;
    // Null images and empty metafiles are refused with −1 and are not counted.
    EXPECT_EQ(cache.AddPicture(QImage()), -1);
    EXPECT_EQ(cache.AddPicture(TMetafile()), -1);
    EXPECT_EQ(cache.Count(), 0);
    cache.AddPicture(Bitmap(QImage::Format_RGB32, 2, 2));
    cache.AddPicture(Drawing(5, 5));
    // Only 1 and 2 exist, so −1, 0 and 3 all miss. The output is filled beforehand to show that a
    // miss resets it.
    for (int index : {-1, 0, 3}) {
        QImage image = Bitmap(QImage::Format_RGB32, 1, 1);
        EXPECT_FALSE(cache.GetPicture(image, index));
        EXPECT_TRUE(image.isNull());
        TMetafile metafile = Drawing(4, 4);
        EXPECT_FALSE(cache.GetPicture(metafile, index));
        EXPECT_TRUE(metafile.IsEmpty());
    }
    QImage image;
    // Number 2 is a drawing, so loading it as an image fails. Loading number 1, a bitmap, as a
    // metafile fails too.
    EXPECT_FALSE(cache.GetPicture(image, 2));
    EXPECT_TRUE(image.isNull());
    TMetafile metafile;
    EXPECT_FALSE(cache.GetPicture(metafile, 1));
    EXPECT_TRUE(metafile.IsEmpty());
}

TEST_F(PictureCacheTest, TemporaryFileIsRemovedByClearAndDestruction) {
    QTemporaryDir dir;
    {
        TPictureCache cache(true, dir.path());
        // The file is created on the first picture, not by the constructor.
        EXPECT_TRUE(FilesIn(dir.path()).isEmpty());
        cache.AddPicture(Drawing(5, 5));
        ASSERT_EQ(FilesIn(dir.path()).size(), 1);
        EXPECT_TRUE(cache.FileName().startsWith(dir.path()));
        cache.Clear();
        EXPECT_EQ(cache.Count(), 0);
        EXPECT_TRUE(FilesIn(dir.path()).isEmpty());
        QImage image;
        EXPECT_FALSE(cache.GetPicture(image, 1));
        // Numbering starts afresh after Clear.
        EXPECT_EQ(cache.AddPicture(Drawing(6, 6)), 1);
        EXPECT_EQ(FilesIn(dir.path()).size(), 1);
    }
    // Destroying the cache removes the file created after Clear.
    EXPECT_TRUE(FilesIn(dir.path()).isEmpty());

    // Without a folder of its own the store uses the system's.
    TPictureCache system(true);
    system.AddPicture(Drawing(5, 5));
    EXPECT_EQ(QFileInfo(system.FileName()).absolutePath(),
              QFileInfo(QDir::tempPath()).absoluteFilePath());
}

TEST_F(PictureCacheTest, UnwritableFolderIsAReportError) {
    TPictureCache cache(true, QStringLiteral("/nonexistent/tallowick/pictures"));
    // The failure surfaces as a TReportError from AddPicture and leaves nothing numbered.
    EXPECT_THROW(cache.AddPicture(Drawing(5, 5)), TReportError);
    EXPECT_EQ(cache.Count(), 0);
}

TEST_F(PictureCacheTest, AMissingSystemFolderIsReportedNotReplacedByTheCurrentOne) {
    QTemporaryDir current;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current.path()));
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/nonexistent/tallowick");
    TPictureCache cache(true);
    try {
        cache.AddPicture(Drawing(5, 5));
        ADD_FAILURE() << "a picture was stored in " << cache.FileName().toStdString();
    } catch (const TReportError& error) {
        // The message must name the missing folder and the variable it came from. It is matched in
        // its localized form.
        EXPECT_NE(std::string(error.what()).find("/nonexistent/tallowick”不存在。（TMPDIR）"),
                  std::string::npos)
            << error.what();
    }
    // The variable and the folder are restored before the final check, so that later tests see the
    // environment as it was.
    qputenv("TMPDIR", tmpdir);
    QDir::setCurrent(before);
    EXPECT_TRUE(QDir(current.path()).isEmpty());
}
