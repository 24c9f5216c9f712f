#include "report/Colors.h"

#include <array>

namespace report {

namespace {
// The classic desktop scheme, by system colour index (0x00BBGGRR).
constexpr std::array<std::uint32_t, 31> SystemColors = {
    0xC8D0D4, // scroll bar
    0xA56E3A, // background
    0x6A240A, // active caption
    0x808080, // inactive caption
    0xC8D0D4, // menu
    0xFFFFFF, // window
    0x000000, // window frame
    0x000000, // menu text
    0x000000, // window text
    0xFFFFFF, // caption text
    0xC8D0D4, // active border
    0xC8D0D4, // inactive border
    0x808080, // application workspace
    0x6A240A, // highlight
    0xFFFFFF, // highlight text
    0xC8D0D4, // button face
    0x808080, // button shadow
    0x808080, // grey text
    0x000000, // button text
    0xC8D0D4, // inactive caption text
    0xFFFFFF, // button highlight
    0x404040, // 3D dark shadow
    0xC8D0D4, // 3D light
    0x000000, // info text
    0xE1FFFF, // info background
    0xB5B5B5, // hot light
    0xF0CAA6, // gradient active caption
    0xC0C0C0, // gradient inactive caption
    0x6A240A, // menu highlight
    0xC8D0D4, // menu bar
    0x000000,
};
} // namespace

std::uint32_t ColorToRGB(TColor color) {
    auto bits = static_cast<std::uint32_t>(color);
    if (bits & 0x80000000u) {
        std::uint32_t index = bits & 0xFF;
        return index < SystemColors.size() ? SystemColors[index] : 0;
    }
    return bits & 0x00FFFFFFu;
}

QColor ToQColor(TColor color) {
    if (color == clNone)
        return Qt::transparent;
    std::uint32_t rgb = ColorToRGB(color);
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

} // namespace report
