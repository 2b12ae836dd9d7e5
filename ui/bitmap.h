// A decoded picture: rows of 0x00RRGGBB pixels, top row first.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/color.h"

namespace ui {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;  // width * height

  Pixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace ui
