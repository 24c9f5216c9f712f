// The DOCX writer fed prepared pages of random objects: memos with any text,
// tags, fonts, frames, fills, rotations and links, lines, shapes, pictures,
// on pages of any paper size. Every export must succeed and give a package
// that a ZIP reader other than ours opens, with every XML part well-formed.
#include "FuzzInput.h"
#include "export/ExportDOCX.h"
#include "report/LineView.h"
#include "report/MemoView.h"
#include "report/PictureView.h"
#include "report/PreparedPages.h"
#include "report/ShapeView.h"
#include "support/DocxTestSupport.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace report;

// Made once in LLVMFuzzerInitialize and shared by every run as the export's TempDir. It must exist
// before the first LLVMFuzzerTestOneInput, because that function dereferences it.
std::unique_ptr<QTemporaryDir> staging;

// Int(0, 5) has six outcomes: 0 gives clNone, 1 gives clBtnFace, and 2 to 5 (four of six) read
// three more bytes as red, green and blue. On spent input, Int returns 0, so the colour is clNone.
TColor Color(fuzz::TInput& input) {
    switch (input.Int(0, 5)) {
    case 0:
        return clNone;
    case 1:
        return clBtnFace;
    default:
        return MakeColor(input.Byte(), input.Byte(), input.Byte());
    }
}

// Every field takes its bytes from the input in this fixed order, so reordering or adding steps
// changes what each stored input builds. Left and top may start up to 40 outside the page, and
// width or height may be 0.
void Place(fuzz::TInput& input, TView& view) {
    view.Left = input.Real(-40, 820);
    view.Top = input.Real(-40, 1160);
    view.Width = input.Real(0, 800);
    view.Height = input.Real(0, 600);
    view.FillColor = Color(input);
    view.BrushStyle = static_cast<TBrushStyle>(input.Int(0, 7));
    view.Frame.Typ = static_cast<TFrameTypes>(input.Int(0, 15));
    view.Frame.SetWidth(input.Real(0, 8));
    view.Frame.SetColor(Color(input));
    view.Frame.SetStyle(static_cast<TFrameStyle>(input.Int(0, 2)));
    // True for one value in eight.
    view.Frame.DropShadow = input.Int(0, 7) == 0;
    // Switches between a Latin and a CJK font name, so both kinds of text are exercised.
    view.Font.Name = input.Flag() ? QStringLiteral("Arial") : QStringLiteral("宋体");
    view.Font.Size = input.Int(1, 72);
    view.Font.Style = static_cast<TFontStyles>(input.Int(0, 15));
    view.Font.Color = Color(input);
    // One view in eight gets a link of up to 24 bytes, which may be invalid UTF-8.
    if (input.Int(0, 7) == 0)
        view.URL = input.Text(24);
}

// Int(0, 5) picks the kind: 0 to 2 make a memo (half the draws), 3 a line, 4 a shape, and 5 a
// picture. Each kind first takes the common fields from Place, then its own.
void AddObject(fuzz::TInput& input, TView& page) {
    switch (input.Int(0, 5)) {
    case 0:
    case 1:
    case 2: {
        auto* memo = page.Add<TMemoView>();
        Place(input, *memo);
        memo->AllowHTMLTags = input.Flag();
        memo->WordWrap = input.Flag();
        memo->HAlign = static_cast<THAlign>(input.Int(0, 3));
        memo->VAlign = static_cast<TVAlign>(input.Int(0, 2));
        // One of 0, 90, 180 or 270.
        memo->Rotation = 90 * input.Int(0, 3);
        memo->SetText(input.Text(80));
        break;
    }
    case 3: {
        auto* line = page.Add<TLineView>();
        Place(input, *line);
        // Clears one of the two dimensions Place drew, so the line is either vertical (zero width)
        // or horizontal (zero height).
        if (input.Flag())
            line->Width = 0;
        else
            line->Height = 0;
        line->Frame.Typ = ftLeft;
        break;
    }
    case 4: {
        auto* shape = page.Add<TShapeView>();
        Place(input, *shape);
        // Seven shape kinds, 0 to 6.
        shape->Shape = static_cast<TShapeKind>(input.Int(0, 6));
        break;
    }
    default: {
        auto* picture = page.Add<TPictureView>();
        Place(input, *picture);
        // Both sides range from 1 to 24 pixels, so the image is never empty.
        QImage image(input.Int(1, 24), input.Int(1, 24), QImage::Format_ARGB32);
        // Multiplying by 0x10001 repeats the 16-bit value in both halves of the 32-bit 0xAARRGGBB
        // value. For example, 0x1234 gives 0x12341234, which is alpha 0x12, red 0x34, green 0x12
        // and blue 0x34. Fills can therefore be fully or partly transparent.
        image.fill(QColor::fromRgba(static_cast<QRgb>(input.Int(0, 0xFFFF) * 0x10001u)));
        picture->Picture = image;
        picture->Stretched = input.Flag();
        break;
    }
    }
}

} // namespace

// The offscreen platform has to be set before QGuiApplication is built. The function-local static
// keeps the application alive for the rest of the process.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> application =
        std::make_unique<QGuiApplication>(*argc, *argv);
    staging = std::make_unique<QTemporaryDir>();
    return 0;
}

// Builds one to three pages. On spent input every draw returns its low bound: one page, no
// objects, and an empty name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::TInput input(data, size);
    TPreparedPages pages;
    const int pageCount = input.Int(1, 3);
    for (int i = 0; i < pageCount; ++i) {
        // Each page takes two values from 50 to 600 and four from 0 to 30 before its objects are
        // drawn.
        auto page = testsupport::MakePage(input.Int(50, 600), input.Int(50, 600), input.Int(0, 30),
                                          input.Int(0, 30), input.Int(0, 30), input.Int(0, 30));
        const int objects = input.Int(0, 12);
        // Stops adding objects once the input runs out. The page is still appended, with whatever
        // objects it has.
        for (int j = 0; j < objects && !input.Empty(); ++j)
            AddObject(input, *page);
        pages.Append(std::move(page));
    }

    // The package is written into memory, so no output file is made.
    QByteArray bytes;
    QBuffer output(&bytes);
    output.open(QIODevice::WriteOnly);
    docx::TDOCXExport filter;
    filter.ShowDialog = false;
    filter.Stream = &output;
    // Each input decides whether the file cache is used.
    filter.UseFileCache = input.Flag();
    QStringList errors;
    TExportReportInfo info;
    info.Name = input.Text(16);
    // A false return or any entry in the error list counts as a failed export.
    info.EngineOptions.SilentMode = TSilentMode::simSilent;
    info.EngineOptions.TempDir = staging->path();
    info.Errors = &errors;
    if (!filter.Export(pages, info) || !errors.isEmpty())
        fuzz::Fault("the export failed");

    // The package must open without error and contain the three named parts.
    const testsupport::TZipContents package = testsupport::ReadZip(bytes);
    if (!package.Opened || !package.Error.empty())
        fuzz::Fault("the package does not open");
    for (const char* part : {"[Content_Types].xml", "word/document.xml", "word/styles.xml"})
        if (!package.Find(part))
            fuzz::Fault("a part is missing");
    for (const testsupport::TZipEntry& entry : package.Entries) {
        // Only entries ending in .xml or .rels are parsed. Other entries, such as pictures, are
        // not checked.
        const bool xml = entry.Name.ends_with(".xml") || entry.Name.ends_with(".rels");
        if (xml && !testsupport::XmlError(entry.Data).isEmpty())
            fuzz::Fault("a part is not well-formed XML");
    }
    // Reached only when every check passed.
    return 0;
}
