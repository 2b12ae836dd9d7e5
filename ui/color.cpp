#include "ui/color.h"

#include <array>

namespace ui {
namespace {

// The classic desktop palette, by system colour index.
constexpr std::array<Pixel, 31> kSystemPalette = {
    MakePixel(212, 208, 200),  // 0 scroll bar
    MakePixel(58, 110, 165),   // 1 background
    MakePixel(10, 36, 106),    // 2 active caption
    MakePixel(128, 128, 128),  // 3 inactive caption
    MakePixel(212, 208, 200),  // 4 menu
    MakePixel(255, 255, 255),  // 5 window
    MakePixel(0, 0, 0),        // 6 window frame
    MakePixel(0, 0, 0),        // 7 menu text
    MakePixel(0, 0, 0),        // 8 window text
    MakePixel(255, 255, 255),  // 9 caption text
    MakePixel(212, 208, 200),  // 10 active border
    MakePixel(212, 208, 200),  // 11 inactive border
    MakePixel(128, 128, 128),  // 12 app workspace
    MakePixel(10, 36, 106),    // 13 highlight
    MakePixel(255, 255, 255),  // 14 highlight text
    MakePixel(212, 208, 200),  // 15 button face
    MakePixel(128, 128, 128),  // 16 button shadow
    MakePixel(128, 128, 128),  // 17 grey text
    MakePixel(0, 0, 0),        // 18 button text
    MakePixel(212, 208, 200),  // 19 inactive caption text
    MakePixel(255, 255, 255),  // 20 button highlight
    MakePixel(64, 64, 64),     // 21 3-D dark shadow
    MakePixel(212, 208, 200),  // 22 3-D light
    MakePixel(0, 0, 0),        // 23 info text
    MakePixel(255, 255, 225),  // 24 info background
    MakePixel(181, 181, 181),  // 25 (unused)
    MakePixel(0, 0, 128),      // 26 hot light
    MakePixel(166, 202, 240),  // 27 gradient active caption
    MakePixel(192, 192, 192),  // 28 gradient inactive caption
    MakePixel(49, 106, 197),   // 29 menu highlight
    MakePixel(236, 233, 216),  // 30 menu bar
};

}  // namespace

Pixel ColorToPixel(TColor color) {
  if ((color & 0xFF000000) == clSystemColor) {
    const unsigned index = color & 0xFF;
    return index < kSystemPalette.size() ? kSystemPalette[index] : MakePixel(0, 0, 0);
  }
  return MakePixel(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

}  // namespace ui
