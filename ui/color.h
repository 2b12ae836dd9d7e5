// Colours in the platform encoding: a 32-bit value whose low three bytes are
// red, green and blue, red lowest ($00BBGGRR).  System colours carry the
// high byte $FF and an index; they resolve through one fixed classic palette.
#pragma once

#include <cstdint>

namespace ui {

using TColor = std::uint32_t;

constexpr TColor RGB(unsigned r, unsigned g, unsigned b) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

constexpr TColor clSystemColor = 0xFF000000;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clNavy = 0x00800000;
constexpr TColor clPurple = 0x00800080;
constexpr TColor clGray = 0x00808080;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clWhite = 0x00FFFFFF;

// Indices of the system colours, as the platform numbers them.
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clGradientInactiveCaption = clSystemColor | 28;

// A pixel as the canvas stores it: 0x00RRGGBB.
using Pixel = std::uint32_t;

constexpr Pixel MakePixel(unsigned r, unsigned g, unsigned b) {
  return ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}
constexpr unsigned PixelR(Pixel p) {
  return (p >> 16) & 0xFF;
}
constexpr unsigned PixelG(Pixel p) {
  return (p >> 8) & 0xFF;
}
constexpr unsigned PixelB(Pixel p) {
  return p & 0xFF;
}

// Resolves a colour (plain or system) to the pixel it paints.
Pixel ColorToPixel(TColor color);

}  // namespace ui
