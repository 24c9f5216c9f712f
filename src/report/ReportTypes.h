// Value types shared by every page object of the report engine: colours,
// fonts, frames, alignment, display formats and hyperlinks.
#pragma once

#include <QString>
#include <cstdint>

namespace report {

// A colour as 0x00BBGGRR (red in the low byte). Values with the high byte
// 0x80 name an entry of the system colour table; clNone means "no colour".
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
inline constexpr TColor clBtnFace = clSystemColor | 0x0F;
inline constexpr TColor clWindowText = clSystemColor | 0x08;
inline constexpr TColor clWindow = clSystemColor | 0x05;

constexpr TColor MakeColor(int red, int green, int blue) {
    return static_cast<TColor>((blue & 0xFF) << 16 | (green & 0xFF) << 8 | (red & 0xFF));
}

// Font styles as a bit set.
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

inline constexpr int ANSI_CHARSET = 0;
inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int OEM_CHARSET = 255;

struct TFont {
    QString Name = QStringLiteral("Arial");
    double Size = 10; // points
    TColor Color = clBlack;
    TFontStyles Style = 0;
    int Charset = DEFAULT_CHARSET;

    bool operator==(const TFont&) const = default;
};

// Frame sides as a bit set.
enum TFrameType : unsigned { ftLeft = 1, ftRight = 2, ftTop = 4, ftBottom = 8 };
using TFrameTypes = unsigned;
inline constexpr TFrameTypes ftAll = ftLeft | ftRight | ftTop | ftBottom;

enum class TFrameStyle {
    fsSolid,
    fsDash,
    fsDot,
    fsDashDot,
    fsDashDotDot,
    fsDouble,
    fsAltDot,
    fsSquare
};

struct TFrameLine {
    TColor Color = clBlack;
    TFrameStyle Style = TFrameStyle::fsSolid;
    double Width = 1; // page units

    bool operator==(const TFrameLine&) const = default;
};

struct TFrame {
    TFrameTypes Typ = 0;
    double Width = 1;
    TFrameLine LeftLine, TopLine, RightLine, BottomLine;
    bool DropShadow = false;
    double ShadowWidth = 4;
    TColor ShadowColor = clBlack;

    // Sets the width of the frame and of its four lines, as the frame's
    // own width property does.
    void SetWidth(double width) {
        Width = width;
        LeftLine.Width = TopLine.Width = RightLine.Width = BottomLine.Width = width;
    }
    // Sets the colour of all four lines.
    void SetColor(TColor color) {
        LeftLine.Color = TopLine.Color = RightLine.Color = BottomLine.Color = color;
    }
    void SetStyle(TFrameStyle style) {
        LeftLine.Style = TopLine.Style = RightLine.Style = BottomLine.Style = style;
    }

    bool operator==(const TFrame&) const = default;
};

// Brush styles: solid and clear; values above bsClear are hatch patterns.
enum class TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

enum class THAlign { haLeft, haRight, haCenter, haBlock };
enum class TVAlign { vaTop, vaBottom, vaCenter };

enum class TFormatKind { fkText, fkNumeric, fkDateTime, fkBoolean };

struct TFormat {
    TFormatKind Kind = TFormatKind::fkText;
    QString DecimalSeparator;
    QString ThousandSeparator;
    QString FormatStr;

    bool operator==(const TFormat&) const = default;
};

enum class THyperlinkKind { hkURL, hkAnchor, hkPageNumber, hkDetailReport, hkDetailPage, hkCustom };

struct THyperlink {
    THyperlinkKind Kind = THyperlinkKind::hkURL;
    QString Value;

    bool operator==(const THyperlink&) const = default;
};

// Where an object shows: on screen, on paper, in exports.
enum TVisibilityType : unsigned { vsPreview = 1, vsExport = 2, vsPrint = 4 };
using TVisibility = unsigned;
inline constexpr TVisibility vsAll = vsPreview | vsExport | vsPrint;

// Paper orientation of a page.
enum class TPrinterOrientation { poPortrait, poLandscape };

// Page units: 96 per inch.
inline constexpr double UnitsPerInch = 96.0;
inline constexpr double UnitsPerCm = 37.7953;
inline constexpr double UnitsPerMm = 96.0 / 25.4;

} // namespace report
