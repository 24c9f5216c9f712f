#include "export/ImageConverter.h"

#include "export/ExportMatrix.h"
#include "report/FileErrors.h"
#include "report/LineView.h"
#include "report/OutputFile.h"
#include "report/ReportError.h"
#include "report/ScopeGuard.h"
#include "report/View.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <array>
#include <cmath>
#include <zlib.h>

namespace docx {

using namespace report;

namespace {

// Rounds halves to even, as the picture sizes are rounded.
double RoundEven(double value) {
    return std::nearbyint(value);
}

void DrawSwallowingErrors(const TView& view, QPainter& painter, double scaleX, double scaleY,
                          double offsetX, double offsetY) {
    try {
        view.Draw(painter, scaleX, scaleY, offsetX, offsetY);
    } catch (...) {
        // The picture keeps whatever was drawn.
    }
}

// The horizontal (or vertical) distance by which the drawn area starts
// before the object: none when it starts at the object or has its size,
// all of the growth when it ends at the object's end, else half of it.
double DrawnAreaOffset(double drawnSize, double size, double start, double realStart,
                       double realEnd) {
    if (drawnSize == size || start == realStart)
        return 0;
    if (start + size == realEnd)
        return drawnSize - size;
    return (drawnSize - size) / 2;
}

QImage NewBitmap(int width, int height, QRgb background) {
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        throw TReportError(QStringLiteral("Cannot make a picture of %1 × %2 pixels")
                               .arg(width)
                               .arg(height)
                               .toStdString());
    image.fill(background);
    return image;
}

QImage RenderMetafile(const TMetafile& metafile, QRgb background) {
    QImage image = NewBitmap(metafile.Width * PicturePixelsPerUnit,
                             metafile.Height * PicturePixelsPerUnit, background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(PicturePixelsPerUnit, PicturePixelsPerUnit);
    painter.drawPicture(0, 0, metafile.Picture);
    painter.end();
    // Told only now: a picture is drawn scaled by the resolution of the
    // image it is drawn on.
    const int dotsPerMeter =
        static_cast<int>(std::lround(UnitsPerInch * PicturePixelsPerUnit / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// The drawing as it shows on white paper, with the key colour wherever
// nothing was drawn, for a format whose only transparency is one colour.
// Edges drawn with partial coverage are blended with white, not with the
// key colour, which would give them a coloured fringe.
QImage RenderOnKeyColour(const TMetafile& metafile, QRgb key) {
    QImage image = RenderMetafile(metafile, qRgb(255, 255, 255));
    const QImage onKey = RenderMetafile(metafile, key);
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto* keyLine = reinterpret_cast<const QRgb*>(onKey.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == white && keyLine[x] == key)
                line[x] = key;
    }
    return image;
}

QByteArray Encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        throw TReportError(QStringLiteral("Cannot encode a %1 picture: %2")
                               .arg(QLatin1String(format), writer.errorString())
                               .toStdString());
    return bytes;
}

void WriteAll(QIODevice& stream, const QByteArray& bytes) {
    if (!report::WriteAll(stream, bytes))
        throw TReportError(report::WriteFaultMessage(stream).toStdString());
}

void AppendBigEndian32(QByteArray& out, quint32 value) {
    out.append(static_cast<char>(value >> 24));
    out.append(static_cast<char>(value >> 16));
    out.append(static_cast<char>(value >> 8));
    out.append(static_cast<char>(value));
}

// The image encoder writes opaque truecolour PNGs without a transparent
// colour; the key colour is declared transparent by a tRNS chunk inserted
// right after IHDR, which keeps the image truecolour (colour type 2) as it
// is meant to be rather than adding an alpha channel.
QByteArray AddTransparentColour(const QByteArray& png, QRgb key) {
    constexpr qsizetype HeaderEnd = 8 + 4 + 4 + 13 + 4; // signature and IHDR
    if (png.size() < HeaderEnd || png.mid(12, 4) != "IHDR" || png.at(8 + 8 + 9) != 2)
        throw TReportError("The PNG encoder did not write a truecolour image");
    QByteArray chunk;
    AppendBigEndian32(chunk, 6);
    chunk.append("tRNS");
    for (int sample : {qRed(key), qGreen(key), qBlue(key)}) {
        chunk.append('\0');
        chunk.append(static_cast<char>(sample));
    }
    const auto* typeAndData = reinterpret_cast<const Bytef*>(chunk.constData() + 4);
    AppendBigEndian32(chunk, static_cast<quint32>(crc32(crc32(0, nullptr, 0), typeAndData, 10)));
    QByteArray result = png;
    result.insert(HeaderEnd, chunk);
    return result;
}

// LZW coder of GIF image data: variable code width from 9 to 12 bits, a
// clear code when the table is full, codes packed from the least
// significant bit, data sub-blocks of at most 254 bytes. The string table
// is an open-addressing hash of (prefix code, next pixel).
class TGifLzwCoder {
public:
    explicit TGifLzwCoder(QByteArray& out) : FOut(out) {}

    // `pixel(i)` gives the palette index of pixel i of `count`.
    template <class PixelAt> void Encode(qsizetype count, PixelAt pixel) {
        ClearTable();
        Output(ClearCode);
        if (count > 0) {
            int prefix = pixel(0);
            for (qsizetype p = 1; p < count; ++p) {
                const int c = pixel(p);
                const int key = (c << MaxBits) + prefix;
                int i = (c << HashShift) ^ prefix;
                if (FHashKeys[static_cast<std::size_t>(i)] == key) {
                    prefix = FCodes[static_cast<std::size_t>(i)];
                    continue;
                }
                if (FHashKeys[static_cast<std::size_t>(i)] >= 0) {
                    const int step = i == 0 ? 1 : HashSize - i;
                    bool found = false;
                    do {
                        i -= step;
                        if (i < 0)
                            i += HashSize;
                        if (FHashKeys[static_cast<std::size_t>(i)] == key) {
                            found = true;
                            break;
                        }
                    } while (FHashKeys[static_cast<std::size_t>(i)] >= 0);
                    if (found) {
                        prefix = FCodes[static_cast<std::size_t>(i)];
                        continue;
                    }
                }
                Output(prefix);
                prefix = c;
                if (FFreeCode < MaxCodeCount) {
                    FCodes[static_cast<std::size_t>(i)] = static_cast<quint16>(FFreeCode++);
                    FHashKeys[static_cast<std::size_t>(i)] = key;
                } else {
                    ClearTable();
                    FClearPending = true;
                    Output(ClearCode);
                }
            }
            Output(prefix);
        }
        Output(EndCode);
    }

private:
    static constexpr int MaxBits = 12;
    static constexpr int MaxCodeCount = 1 << MaxBits; // 4096
    static constexpr int HashSize = 5003;
    static constexpr int HashShift = 4; // spreads a pixel over the table
    static constexpr int ClearCode = 256;
    static constexpr int EndCode = 257;
    static constexpr int FirstFreeCode = 258;

    void ClearTable() {
        FHashKeys.fill(-1);
        FFreeCode = FirstFreeCode;
    }

    void Output(int code) {
        FBits |= static_cast<quint32>(code) << FBitCount;
        FBitCount += FCodeWidth;
        while (FBitCount >= 8) {
            PutByte(static_cast<quint8>(FBits & 0xFF));
            FBits >>= 8;
            FBitCount -= 8;
        }
        // The width grows once the next free code no longer fits.
        if (FClearPending) {
            FCodeWidth = 9;
            FMaxCode = (1 << FCodeWidth) - 1;
            FClearPending = false;
        } else if (FFreeCode > FMaxCode && FCodeWidth < MaxBits) {
            ++FCodeWidth;
            FMaxCode = FCodeWidth == MaxBits ? MaxCodeCount : (1 << FCodeWidth) - 1;
        }
        if (code == EndCode) {
            while (FBitCount > 0) {
                PutByte(static_cast<quint8>(FBits & 0xFF));
                FBits >>= 8;
                FBitCount -= 8;
            }
            FlushBlock();
        }
    }

    void PutByte(quint8 byte) {
        FBlock[FBlockSize++] = byte;
        if (FBlockSize >= 254)
            FlushBlock();
    }

    void FlushBlock() {
        if (FBlockSize == 0)
            return;
        FOut.append(static_cast<char>(FBlockSize));
        FOut.append(reinterpret_cast<const char*>(FBlock.data()), FBlockSize);
        FBlockSize = 0;
    }

    QByteArray& FOut;
    std::array<int, HashSize> FHashKeys{};
    std::array<quint16, HashSize> FCodes{};
    std::array<quint8, 256> FBlock{};
    int FBlockSize = 0;
    quint32 FBits = 0;
    int FBitCount = 0;
    int FCodeWidth = 9;
    int FMaxCode = (1 << 9) - 1;
    int FFreeCode = FirstFreeCode;
    bool FClearPending = false;
};

void AppendLittleEndian16(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

} // namespace

// ---- pictures of matrix objects ------------------------------------------

void TIEMObject::UnloadImage() {
    if (FImage) {
        if (FImage->width() != 0 && FImage->height() != 0 && FImageIndex == -1)
            FImageIndex = FPictureCache->AddPicture(*FImage);
        FImage.reset();
        FIsMetaFile = false;
    } else if (FMetafile) {
        if (!FMetafile->IsEmpty() && FImageIndex == -1)
            FImageIndex = FPictureCache->AddPicture(*FMetafile);
        FMetafile.reset();
    }
}

QImage* TIEMObject::GetImage() {
    if (!FImage && !FIsMetaFile) {
        auto image = std::make_unique<QImage>();
        try {
            FPictureCache->GetPicture(*image, FImageIndex);
        } catch (...) {
            *image = QImage();
        }
        FImage = std::move(image);
    }
    return FImage.get();
}

const TMetafile& TIEMObject::GetMetafile() {
    if (FShared)
        return *FShared;
    // Text objects have no picture: nothing to make or load.
    static const TMetafile None;
    if (!FMetafile && FImageIndex < 1)
        return None;
    if (!FMetafile) {
        auto metafile = std::make_unique<TMetafile>();
        try {
            FPictureCache->GetPicture(*metafile, FImageIndex);
        } catch (...) {
            *metafile = TMetafile();
        }
        FMetafile = std::move(metafile);
    }
    return *FMetafile;
}

void TIEMObject::MovePictureTo(TIEMObject& piece) {
    piece.FImage = std::move(FImage);
    piece.FMetafile = std::move(FMetafile);
    piece.FImageIndex = FImageIndex;
    piece.FIsMetaFile = FIsMetaFile;
    piece.FShared = std::move(FShared);
    piece.FSharedIndex = FSharedIndex;
    FImageIndex = -1;
    FIsMetaFile = true;
    FShared.reset();
    FSharedIndex = -1;
}

namespace {

// Where a view's picture is drawn from: the size of the area it draws in and
// that area's top left on the page.
struct TPictureArea {
    double Width = 0, Height = 0;
    double Left = 0, Top = 0;
};

// Places the object over the area the view draws in, which may reach past
// its bounds (a frame's width, a negative size), and returns that area.
TPictureArea PlacePicture(TIEMObject& m, const TView& view) {
    const QRectF real = view.GetRealBounds();
    double dx = real.right() - real.left(), dy = real.bottom() - real.top();
    const double absLeft = view.GetAbsLeft(), absTop = view.GetAbsTop();
    const double offX = DrawnAreaOffset(dx, view.Width, absLeft, real.left(), real.right());
    const double offY = DrawnAreaOffset(dy, view.Height, absTop, real.top(), real.bottom());
    double pL = absLeft - offX, pT = absTop - offY;
    m.Left -= offX;
    m.Top -= offY;
    if (RoundEven(dx) == 0)
        dx = 1;
    if (dx < 0) {
        dx = -dx;
        m.Left -= dx;
        pL -= dx;
    }
    if (RoundEven(dy) == 0)
        dy = 1;
    if (dy < 0) {
        dy = -dy;
        m.Top -= dy;
        pT -= dy;
    }
    m.Width = dx;
    m.Height = dy;
    return {dx, dy, pL, pT};
}

// The view drawn into a metafile of the area's size.
std::unique_ptr<TMetafile> DrawMetafile(TView& view, const TPictureArea& area) {
    auto metafile = std::make_unique<TMetafile>();
    metafile->Width = static_cast<int>(RoundEven(area.Width));
    metafile->Height = static_cast<int>(RoundEven(area.Height));
    {
        QPainter painter(&metafile->Picture);
        DrawSwallowingErrors(view, painter, 1, 1, -area.Left, -area.Top);
    }
    metafile->Picture.setBoundingRect(QRect(0, 0, metafile->Width, metafile->Height));
    return metafile;
}

// The view drawn into a white bitmap; content finer than the page keeps its
// own resolution.
std::unique_ptr<QImage> DrawBitmap(TView& view, const TPictureArea& area) {
    double scaleX = 1, scaleY = 1;
    view.GetScaleFactor(scaleX, scaleY);
    scaleX = scaleX > 0 ? std::min(scaleX, 1.0) : 1.0;
    scaleY = scaleY > 0 ? std::min(scaleY, 1.0) : 1.0;
    auto image = std::make_unique<QImage>(
        NewBitmap(static_cast<int>(RoundEven(area.Width / scaleX)) + 1,
                  static_cast<int>(RoundEven(area.Height / scaleY)) + 1, qRgb(255, 255, 255)));
    {
        QPainter painter(image.get());
        DrawSwallowingErrors(view, painter, 1 / scaleX, 1 / scaleY, -area.Left / scaleX,
                             -area.Top / scaleY);
    }
    return image;
}

} // namespace

void DrawViewAsPicture(TIEMObject& m, TView& view, bool emfPictures, TSharedPictures* shared) {
    // The view's frame is restored when drawing ends, also after an error.
    const TFrame savedFrame = view.Frame;
    const report::TScopeGuard restoreFrame([&]() noexcept { view.Frame = savedFrame; });
    const bool frameWidthRemoved = view.Frame.Typ != 0 && view.Frame.Width > 0;
    if (frameWidthRemoved)
        view.Frame.SetWidth(0);
    const bool isLine = dynamic_cast<const TCustomLineView*>(&view) != nullptr;
    m.IsText = false;
    m.IsRichText = false;
    const TPictureArea area = PlacePicture(m, view);

    // A line is its frame: it is drawn with its width.
    if (isLine && frameWidthRemoved)
        view.Frame = savedFrame;
    if (!emfPictures) {
        m.FImage = DrawBitmap(view, area);
    } else {
        // A line equal to one drawn before takes that one's shared picture.
        const TFigureKey key{&typeid(view),
                             view.Width,
                             view.Height,
                             view.Frame,
                             view.GetAbsLeft() - area.Left,
                             view.GetAbsTop() - area.Top};
        const int known = shared && isLine ? shared->Find(key) : -1;
        if (known >= 0) {
            m.FShared = shared->Picture(known);
            m.FSharedIndex = known;
            return;
        }
        auto metafile = DrawMetafile(view, area);
        if (shared && isLine && !metafile->IsEmpty() &&
            shared->Count() < TSharedPictures::MaxFigures) {
            m.FSharedIndex = shared->Add(key, std::move(*metafile));
            m.FShared = shared->Picture(m.FSharedIndex);
            return;
        }
        m.FMetafile = std::move(metafile);
    }
    view.Frame = savedFrame;
    m.UnloadImage();
}

// ---- writing pictures ----------------------------------------------------

void SaveMetafileAs(const TMetafile& metafile, QIODevice& stream, TPictureType type) {
    switch (type) {
    case TPictureType::gpPNG:
        WriteAll(stream,
                 AddTransparentColour(Encode(RenderOnKeyColour(metafile, PictureKeyColor), "png"),
                                      PictureKeyColor));
        break;
    case TPictureType::gpBMP:
        WriteAll(stream, Encode(RenderMetafile(metafile, PictureKeyColor), "bmp"));
        break;
    case TPictureType::gpEMF:
    case TPictureType::gpWMF:
        throw TReportError("EMF and WMF pictures cannot be written on this system");
    case TPictureType::gpJPG:
        WriteAll(stream, Encode(RenderMetafile(metafile, qRgb(255, 255, 255)), "jpeg"));
        break;
    case TPictureType::gpGIF:
        WriteGif(stream, RenderMetafile(metafile, qRgb(255, 255, 255)));
        break;
    }
}

void WriteGif(QIODevice& stream, const QImage& bitmap) {
    if (bitmap.width() > 0xFFFF || bitmap.height() > 0xFFFF)
        throw TReportError("A GIF picture is at most 65535 pixels wide and high");
    const QImage image =
        bitmap.isNull()
            ? QImage()
            : bitmap.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8);
    const int width = image.width(), height = image.height();
    QByteArray out;
    out.append("GIF89a");
    AppendLittleEndian16(out, width);
    AppendLittleEndian16(out, height);
    out.append(char(0xE7)); // global colour table of 256 entries, 8-bit resolution
    out.append('\0');       // background colour index
    out.append('\0');       // pixel aspect
    const QList<QRgb> palette = image.colorTable();
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : 0;
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    out.append("\x21\xF9\x04\x00\x00\x00\x00\x00", 8); // graphic control, no transparency
    out.append("\x21\xFE\x0ATallowick2\x00", 14);      // comment naming the generator
    out.append(',');
    AppendLittleEndian16(out, 0);
    AppendLittleEndian16(out, 0);
    AppendLittleEndian16(out, width);
    AppendLittleEndian16(out, height);
    out.append('\0'); // no local colour table, not interlaced
    out.append('\x08');
    TGifLzwCoder coder(out);
    coder.Encode(qsizetype(width) * height,
                 [&](qsizetype p) { return int(image.constScanLine(int(p / width))[p % width]); });
    out.append('\0');
    out.append(';');
    WriteAll(stream, out);
}

} // namespace docx
