// Pictures of the export matrix: drawing a page object that cannot be text
// into a metafile or bitmap, moving pictures between memory and the
// picture store, and writing a metafile as PNG, BMP, JPEG or GIF (with our
// own GIF encoder).
#pragma once

#include "export/SharedPictures.h"
#include "report/Metafile.h"

#include <QImage>

class QIODevice;

namespace report {
class TView;
}

namespace docx {

class TIEMObject;

// Output formats of SaveMetafileAs, in their fixed order.
enum class TPictureType { gpPNG, gpBMP, gpEMF, gpWMF, gpJPG, gpGIF };

// The background of PNG and BMP output, transparent in PNG output: red
// 0x56, green 0x34, blue 0x12.
inline constexpr QRgb PictureKeyColor = 0xFF563412;

// Pixels of a written picture per page unit: 384 dots per inch, so that
// printed pictures are as sharp as the text around them. The picture keeps
// its size on the page.
inline constexpr int PicturePixelsPerUnit = 4;

// Draws `view` as the picture of `object`, which already holds the view's
// rectangle: the object grows to the area the drawing covers, the drawing
// goes into a metafile (`emfPictures`) or a bitmap, and then into the
// picture store. A line drawn as a metafile with `shared` given takes the
// picture of an equal figure drawn before, or is drawn and kept there for
// the next ones. Errors raised while the view draws are swallowed. The
// view's frame is changed only during the call.
void DrawViewAsPicture(TIEMObject& object, report::TView& view, bool emfPictures,
                       TSharedPictures* shared = nullptr);

// Writes the metafile to `stream` in the given format, at
// PicturePixelsPerUnit pixels per page unit. PNG: truecolour
// with the key colour as background and as transparent colour, drawn edges
// blended with white (the paper) rather than with the key colour; BMP: 24-bit
// on the key colour; JPEG and GIF: on a white bitmap. EMF and WMF cannot be
// written on this system and raise TReportError, as do encoder failures.
void SaveMetafileAs(const report::TMetafile& metafile, QIODevice& stream, TPictureType type);

// Writes `bitmap` as a GIF89a image: converted to 8 bits with a palette,
// 256-entry global colour table, LZW with variable code width.
void WriteGif(QIODevice& stream, const QImage& bitmap);

} // namespace docx
