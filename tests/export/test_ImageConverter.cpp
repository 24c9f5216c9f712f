// Pictures of the export matrix: drawing page objects as pictures, the
// formats SaveMetafileAs writes, and our GIF encoder read back by Qt's own
// GIF decoder.
#include "export/ImageConverter.h"

#include "export/ExportMatrix.h"
#include "report/PictureView.h"
#include "report/ReportError.h"
#include "support/MatrixTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QRandomGenerator>
#include <functional>

using namespace report;
using namespace docx;
using testsupport::Line;
using testsupport::View;

namespace {

class ImageConverterTest : public ::testing::Test {
protected:
    // Painting into pictures and decoding images need the GUI application object, so it is created
    // once for the whole suite before any test runs.
    static void SetUpTestSuite() { testsupport::EnsureGuiApplication(); }
};

// A view whose drawing reaches 5 units beyond its rectangle on every side.
class TWideView : public TView {
public:
    // Widens the reported bounds by 5 units on each side, so the size grows by 10; for a view at
    // 10, 10 sized 100 × 50 the real bounds are 5, 5, 110 × 60, as the first test expects.
    QRectF GetRealBounds() const override {
        return {GetAbsLeft() - 5, GetAbsTop() - 5, Width + 10, Height + 10};
    }
    // Fills all of the widened bounds, so every pixel of the picture is black; units are turned
    // into device coordinates by multiplying by the scale and then adding the offset.
    void Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX,
              double offsetY) const override {
        const QRectF r = GetRealBounds();
        canvas.fillRect(QRectF(r.left() * scaleX + offsetX, r.top() * scaleY + offsetY,
                               r.width() * scaleX, r.height() * scaleY),
                        Qt::black);
    }
};

// A view that fails halfway through drawing itself.
class TFailingView : public TView {
public:
    // Paints a small square at the view's top-left corner and then throws, so a test can check
    // that the part painted before the error is kept; the 4 × 4 size is not multiplied by the
    // scale.
    void Draw(QPainter& canvas, double scaleX, double scaleY, double offsetX,
              double offsetY) const override {
        canvas.fillRect(
            QRectF(GetAbsLeft() * scaleX + offsetX, GetAbsTop() * scaleY + offsetY, 4, 4),
            Qt::black);
        throw TReportError("broken picture");
    }
};

// Runs SaveMetafileAs into an in-memory buffer and returns the bytes it wrote; any exception
// thrown by the save reaches the caller.
QByteArray Save(const TMetafile& metafile, TPictureType type) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    SaveMetafileAs(metafile, buffer, type);
    return bytes;
}

// Runs WriteGif into an in-memory buffer and returns the encoded file.
QByteArray Gif(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteGif(buffer, image);
    return bytes;
}

// The picture object of a matrix holding one page object.
struct Placed {
    // Owns the matrix, which must stay alive as long as Object is used; the unique_ptr keeps the
    // matrix at one address when a Placed is moved.
    std::unique_ptr<TIEMatrix> Matrix;
    // Not owned; it points into Matrix.
    TIEMObject* Object;
};

// The emf flag chooses picture mode, while false gives the bitmap mode tested further down; the
// one added view becomes object id 0.
Placed Place(TView& view, bool emf = true) {
    Placed p{std::make_unique<TIEMatrix>(), nullptr};
    p.Matrix->EMFPictures = emf;
    p.Matrix->AddObject(view);
    p.Object = p.Matrix->GetObjectById(0);
    return p;
}

// Paints a 3 × 3 black square at 2, 2 and leaves the rest of the picture untouched, and the size
// fields are set apart from the painting; the saving tests expect the square around unit 3, 3 and
// background elsewhere.
TMetafile BlackSquareMetafile(int width, int height) {
    TMetafile m;
    m.Width = width;
    m.Height = height;
    QPainter painter(&m.Picture);
    painter.fillRect(QRect(2, 2, 3, 3), Qt::black);
    painter.end();
    return m;
}

} // namespace

TEST_F(ImageConverterTest, PictureObjectsGrowToTheDrawnArea) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TView>()> make;
        double left, top, width, height;
        int metaWidth, metaHeight;
    };
    // The line has a negative width, so its left is 81.6 − 18.9 = 62.7 and its width is 18.9; the
    // picture size rounds up to 19 × 38. A width of 0.3 would round to 0, and the expected values
    // show it becomes 1 for both the object and the picture.
    const Case cases[] = {
        {"diagonal line running down to the left", [] { return Line(81.6, 31.6, -18.9, 37.8); },
         81.6 - 18.9, 31.6, 18.9, 37.8, 19, 38},
        {"drawing beyond the rectangle", [] { return View<TWideView>(10, 10, 100, 50); }, 5, 5, 110,
         60, 110, 60},
        {"real width rounding to 0", [] { return View<TPictureView>(10, 10, 0.3, 20); }, 10, 10, 1,
         20, 1, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = c.make();
        Placed p = Place(*view);
        EXPECT_FALSE(p.Object->IsText);
        EXPECT_NEAR(p.Object->Left, c.left, 1e-9);
        EXPECT_NEAR(p.Object->Top, c.top, 1e-9);
        EXPECT_NEAR(p.Object->Width, c.width, 1e-9);
        EXPECT_NEAR(p.Object->Height, c.height, 1e-9);
        // Drawn once and moved into the store at once.
        EXPECT_FALSE(p.Object->HoldsMetafile());
        // The picture is expected at index 1 of the page's image store, not kept in the object.
        EXPECT_EQ(p.Object->ImageIndex(), 1);
        const TMetafile& m = p.Object->GetMetafile();
        EXPECT_EQ(m.Width, c.metaWidth);
        EXPECT_EQ(m.Height, c.metaHeight);
    }
}

// Equal lines share a single picture: the lines keyed 0, 0, 1 and 2 are the two equal ones, the
// mirrored one and the thicker one, while the shape that is not a line gets −1 and is not shared.
TEST_F(ImageConverterTest, EqualLinesShareOnePictureDrawnForTheFirst) {
    TSharedPictures shared;
    TIEMatrix matrix;
    matrix.EMFPictures = true;
    matrix.SharedPictures = &shared;
    // Two equal figures at different places (one with a link), a mirrored
    // one, a thicker one, and a shape that is not a line.
    std::vector<std::unique_ptr<TView>> views;
    views.push_back(Line(81.6, 31.6, -18.9, 37.8));
    views.push_back(Line(281.3, 131.9, -18.9, 37.8));
    views.back()->URL = QStringLiteral("http://example.com/");
    views.push_back(Line(100, 31.6, 18.9, 37.8));
    views.push_back(Line(300, 31.6, 18.9, 37.8));
    views.back()->Frame.SetWidth(2);
    views.push_back(View<TWideView>(10, 10, 100, 50));
    for (auto& view : views)
        matrix.AddObject(*view);
    std::vector<int> figures;
    for (int i = 0; i < matrix.GetObjectsCount(); ++i)
        figures.push_back(matrix.GetObjectById(i)->SharedPicture());
    EXPECT_EQ(figures, (std::vector<int>{0, 0, 1, 2, -1}));
    EXPECT_EQ(shared.Count(), 3);
    // The shared picture is the one the first line drew, placed alike.
    TIEMObject& second = *matrix.GetObjectById(1);
    // Compares addresses, so the second line must use the stored shared picture itself and not a
    // copy of it.
    EXPECT_EQ(&second.GetMetafile(), shared.Picture(0).get());
    EXPECT_EQ(second.GetMetafile().Width, 19);
    EXPECT_NEAR(second.Left, 281.3 - 18.9, 1e-9);
    EXPECT_EQ(second.ImageIndex(), -1); // nothing went into the page's store
    // A piece cut from a shared figure takes the figure along.
    TIEMObject piece(&matrix.PictureCache());
    // Moving the picture moves the shared figure index as well, and leaves the source with no
    // figure (−1) and an empty picture of width 0.
    second.MovePictureTo(piece);
    EXPECT_EQ(piece.SharedPicture(), 0);
    EXPECT_EQ(second.SharedPicture(), -1);
    EXPECT_EQ(second.GetMetafile().Width, 0);
}

TEST_F(ImageConverterTest, DiagonalLineIsDrawnCornerToCornerOnATransparentPng) {
    auto line = Line(81.6, 31.6, -18.9, 37.8);
    Placed p = Place(*line);
    const QByteArray png = Save(p.Object->GetMetafile(), TPictureType::gpPNG);

    // Truecolour, 8 bits, with the key colour named transparent.
    ASSERT_GT(png.size(), 33);
    // Following the PNG layout, the first chunk type starts at byte 12 after the signature and
    // length; bytes 24 and 25 are its bit depth and colour type.
    EXPECT_EQ(png.mid(12, 4), "IHDR");
    EXPECT_EQ(static_cast<quint8>(png[24]), 8);
    EXPECT_EQ(static_cast<quint8>(png[25]), 2);
    const qsizetype trns = png.indexOf("tRNS");
    ASSERT_GT(trns, 0);
    EXPECT_LT(trns, png.indexOf("IDAT"));
    // A truecolour tRNS chunk has length 6, three 16-bit samples that name the key colour; the
    // same colour is checked again on the decoded corner pixel below.
    EXPECT_EQ(png.mid(trns - 4, 4 + 4 + 6), QByteArray("\0\0\0\x06tRNS\0\x56\0\x34\0\x12", 14));

    // 19 × 38 units at print resolution.
    const int k = PicturePixelsPerUnit;
    const QImage image = QImage::fromData(png, "PNG");
    ASSERT_EQ(image.size(), QSize(19 * k, 38 * k));
    // 300 dots per inch is 300 / 0.0254 ≈ 11811 dots per metre.
    EXPECT_GE(image.dotsPerMeterX(), 11811); // at least 300 dots per inch
    ASSERT_TRUE(image.hasAlphaChannel());
    const QColor corner = image.pixelColor(0, 0);
    EXPECT_EQ(corner.alpha(), 0);
    EXPECT_EQ(qRgb(corner.red(), corner.green(), corner.blue()), qRgb(0x56, 0x34, 0x12));
    EXPECT_EQ(image.pixelColor(19 * k - 1, 38 * k - 1).alpha(), 0);
    // The line runs from the top-right to the bottom-left corner (in units).
    auto darkNear = [&](int x, int y) {
        for (int dy = -k; dy <= k; ++dy)
            for (int dx = -k; dx <= k; ++dx) {
                const QColor c = image.pixelColor(std::clamp(x * k + dx, 0, image.width() - 1),
                                                  std::clamp(y * k + dy, 0, image.height() - 1));
                if (c.alpha() == 255 && c.lightness() < 100)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(darkNear(19, 0));
    // The line from 19, 0 to 0, 38 crosses y = 19 at x = 9.5, so unit 9 lies next to it; 2, 2 and
    // 17, 36 lie far from it.
    EXPECT_TRUE(darkNear(9, 19));
    EXPECT_TRUE(darkNear(0, 38));
    EXPECT_FALSE(darkNear(2, 2));
    EXPECT_FALSE(darkNear(17, 36));
    // The smoothed edges of the black line are greys, as on white paper,
    // not blends with the key colour.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 255) {
                EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue())
                    << x << ", " << y << ": " << c.name().toStdString();
            }
        }
}

TEST_F(ImageConverterTest, BitmapModeKeepsTheResolutionOfFinePictures) {
    TPictureView picture;
    picture.Width = 100;
    picture.Height = 50;
    picture.Picture = QImage(200, 100, QImage::Format_RGB32);
    picture.Picture.fill(Qt::red);
    // Bitmap mode: until Prepare runs, the object holds neither an image nor a metafile.
    Placed p = Place(picture, false);
    EXPECT_FALSE(p.Object->HoldsImage());
    EXPECT_FALSE(p.Object->IsMetaFile());
    EXPECT_EQ(p.Object->ImageIndex(), 1);
    p.Matrix->Prepare();
    TIEMObject* o = p.Matrix->GetObject(0, 0);
    ASSERT_EQ(o, p.Object);
    const QImage* image = o->GetImage();
    ASSERT_NE(image, nullptr);
    // The source has 2 pixels per unit, and the bitmap keeps that: 100 × 50 units gives 201 × 101
    // pixels, and the centre pixel stays red.
    EXPECT_EQ(image->size(), QSize(201, 101));
    EXPECT_EQ(image->pixel(100, 50), qRgb(255, 0, 0));
    EXPECT_TRUE(o->HoldsImage());
    // Fetching an object again makes it let go of the image it was holding, while the picture
    // cache still keeps one entry.
    p.Matrix->GetObject(0, 0);
    EXPECT_FALSE(o->HoldsImage());
    EXPECT_EQ(p.Matrix->PictureCache().Count(), 1);
}

TEST_F(ImageConverterTest, FramesAreLeftOutOfPicturesAndRestored) {
    TPictureView framed;
    framed.Width = 20;
    framed.Height = 20;
    framed.Frame.Typ = ftAll;
    framed.Frame.SetWidth(2);
    const TFrame before = framed.Frame;
    Placed p = Place(framed);
    // The frame is taken away only while drawing and must match the saved copy afterwards.
    EXPECT_EQ(framed.Frame, before);
    const int k = PicturePixelsPerUnit;
    const QImage image = QImage::fromData(Save(p.Object->GetMetafile(), TPictureType::gpPNG));
    ASSERT_EQ(image.size(), QSize(20, 20) * k);
    // Every pixel of the top row and the left column must be transparent, so the width-2 frame was
    // not drawn into the picture.
    for (int i = 0; i < 20 * k; ++i) {
        EXPECT_EQ(image.pixelColor(i, 0).alpha(), 0);
        EXPECT_EQ(image.pixelColor(0, i).alpha(), 0);
    }

    // A line is its frame and keeps its width while drawn.
    auto line = Line(0, 0, 20, 20);
    line->Frame.Typ = ftAll;
    line->Frame.SetWidth(4);
    const TFrame lineFrame = line->Frame;
    Placed q = Place(*line);
    EXPECT_EQ(line->Frame, lineFrame);
    const QImage drawn = QImage::fromData(Save(q.Object->GetMetafile(), TPictureType::gpPNG));
    // With width 4 the stroke reaches 2 units each side of y = x: 11, 9 lies √2 ≈ 1.4 units away
    // and is opaque, while 14, 6 lies 8/√2 ≈ 5.7 away and is transparent.
    EXPECT_EQ(drawn.pixelColor(10 * k, 10 * k).alpha(), 255);
    EXPECT_EQ(drawn.pixelColor(11 * k, 9 * k).alpha(), 255);
    EXPECT_EQ(drawn.pixelColor(14 * k, 6 * k).alpha(), 0);
}

TEST_F(ImageConverterTest, ErrorsWhileDrawingAreSwallowedAndKeepWhatWasDrawn) {
    TFailingView failing;
    failing.Width = 10;
    failing.Height = 10;
    // Place must not throw, even though the view's Draw throws.
    Placed p = Place(failing);
    const int k = PicturePixelsPerUnit;
    const QImage image = QImage::fromData(Save(p.Object->GetMetafile(), TPictureType::gpPNG));
    ASSERT_EQ(image.size(), QSize(10, 10) * k);
    // Painted before the throw, so it survives; the rest of the picture stays transparent.
    EXPECT_EQ(image.pixel(1 * k, 1 * k), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixelColor(8 * k, 8 * k).alpha(), 0);
}

TEST_F(ImageConverterTest, SavesEachRasterFormatAtPrintResolution) {
    const TMetafile metafile = BlackSquareMetafile(19, 38);
    struct Case {
        TPictureType type;
        const char* format;
        QRgb background; // of untouched pixels, ignoring alpha
        int tolerance;   // JPEG is lossy
    };
    // PNG and BMP fill untouched pixels with the key colour, while JPEG and GIF fill them with
    // white; only JPEG gets a tolerance.
    const Case cases[] = {
        {TPictureType::gpPNG, "PNG", qRgb(0x56, 0x34, 0x12), 0},
        {TPictureType::gpBMP, "BMP", qRgb(0x56, 0x34, 0x12), 0},
        {TPictureType::gpJPG, "JPEG", qRgb(255, 255, 255), 8},
        {TPictureType::gpGIF, "GIF", qRgb(255, 255, 255), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const QByteArray bytes = Save(metafile, c.type);
        const int k = PicturePixelsPerUnit;
        const QImage image = QImage::fromData(bytes, c.format);
        ASSERT_EQ(image.size(), QSize(19, 38) * k);
        // Unit 10, 30 lies far from the square at 2..5, so it shows the background.
        const QRgb corner = image.pixel(10 * k, 30 * k);
        EXPECT_NEAR(qRed(corner), qRed(c.background), c.tolerance);
        EXPECT_NEAR(qGreen(corner), qGreen(c.background), c.tolerance);
        EXPECT_NEAR(qBlue(corner), qBlue(c.background), c.tolerance);
        // Inside the square: the grey must be at most 32 for JPEG and exactly 0 for the lossless
        // formats.
        EXPECT_LE(qGray(image.pixel(3 * k, 3 * k)), c.tolerance * 4);
    }
    // The bitmap file holds 24 bits per pixel.
    const QByteArray bmp = Save(metafile, TPictureType::gpBMP);
    EXPECT_EQ(bmp.left(2), "BM");
    // Byte 28 is the bits-per-pixel field: 14 bytes of file header plus 14 into the info header.
    EXPECT_EQ(static_cast<quint8>(bmp[28]), 24);
}

TEST_F(ImageConverterTest, MetafileFormatsAreRefusedClearly) {
    const TMetafile metafile = BlackSquareMetafile(10, 10);
    for (TPictureType type : {TPictureType::gpEMF, TPictureType::gpWMF}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Metafile formats are refused with TReportError before any byte reaches the stream.
        EXPECT_THROW(SaveMetafileAs(metafile, buffer, type), TReportError);
        EXPECT_TRUE(bytes.isEmpty());
    }
}

TEST_F(ImageConverterTest, OneWhitePixelGifByteForByte) {
    QImage white(1, 1, QImage::Format_RGB32);
    white.fill(Qt::white);
    // Header of 13 bytes, then a 768-byte palette with white first and zeros after it, then an
    // 8-byte extension, a 14-byte comment and a 10-byte image descriptor.
    QByteArray expected("GIF89a\x01\x00\x01\x00\xE7\x00\x00", 13);
    expected += QByteArray("\xFF\xFF\xFF", 3) + QByteArray(255 * 3, '\0');
    expected += QByteArray("\x21\xF9\x04\x00\x00\x00\x00\x00", 8);
    expected += QByteArray("\x21\xFE\x0ATallowick2\x00", 14);
    expected += QByteArray("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
    // Minimum code size 8, then one sub-block with the 9-bit codes 256, 0
    // (the white palette entry) and 257, then the terminator and trailer.
    expected += QByteArray("\x08\x04\x00\x01\x04\x04\x00\x3B", 8);
    const QByteArray gif = Gif(white);
    // 13 + 768 + 8 + 14 + 10 + 8 = 821.
    EXPECT_EQ(gif.size(), 821);
    EXPECT_EQ(gif.toHex(), expected.toHex());
}

TEST_F(ImageConverterTest, GifsReadBackPixelForPixel) {
    // A fixed seed keeps the random images the same on every run.
    QRandomGenerator random(20240611);
    auto randomImage = [&](int w, int h, int colours) {
        QList<QRgb> palette;
        for (int i = 0; i < colours; ++i)
            palette << qRgb(i, (i * 37) & 0xFF, 255 - i);
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, palette[random.bounded(colours)]);
        return image;
    };
    QImage gradient(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            gradient.setPixel(x, y, qRgb((x / 4) * 16 + y / 4, x / 4, 255 - y / 4));
    // A single colour over 600 × 3 = 1800 pixels.
    QImage run(600, 3, QImage::Format_RGB32);
    run.fill(qRgb(10, 20, 30));
    QImage stripes(257, 31, QImage::Format_RGB32);
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 257; ++x)
            stripes.setPixel(x, y, (x / 3 + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 0));
    struct Case {
        const char* name;
        QImage image;
    };
    const Case cases[] = {
        {"3 × 2, six colours", randomImage(3, 2, 6)},
        {"gradient of 256 colours", gradient},
        {"one long run", run},
        {"stripes", stripes},
        // Random pixels fill the 4096-code table many times over, so the
        // coder writes clear codes and restarts at 9 bits.
        {"random, 200 colours", randomImage(300, 200, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray gif = Gif(c.image);
        const QImage decoded = QImage::fromData(gif, "GIF");
        ASSERT_EQ(decoded.size(), c.image.size());
        int wrong = 0;
        for (int y = 0; y < c.image.height(); ++y)
            for (int x = 0; x < c.image.width(); ++x)
                wrong += (decoded.pixel(x, y) & 0xFFFFFF) != (c.image.pixel(x, y) & 0xFFFFFF);
        EXPECT_EQ(wrong, 0);
    }
    // 1800 equal pixels take well under 100 bytes of codes.
    EXPECT_LT(Gif(run).size(), 6 + 7 + 768 + 8 + 14 + 10 + 1 + 100);
}
