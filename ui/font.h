// A font as controls describe it: face name, em height in pixels, style,
// charset and colour.  Faces are found and rasterised by FontEngine.
#pragma once

#include <string>

#include "ui/color.h"

namespace ui {

enum TFontCharset : int { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, RUSSIAN_CHARSET = 204 };

struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = 11;  // em height in pixels, without internal leading
  bool Bold = false;
  bool Italic = false;
  int Charset = DEFAULT_CHARSET;
  TColor Color = clWindowText;
  friend bool operator==(const TFont&, const TFont&) = default;
};

}  // namespace ui
