// A decoded picture: rows of 0x00RRGGBB pixels, top row first.  A
// greyscale picture keeps one byte a pixel instead, a quarter of the
// memory, and shows as the same greys.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/color.h"

namespace ui {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;       // width * height, empty when grey
  std::vector<std::uint8_t> grey;  // width * height levels of a greyscale picture

  bool Grey() const { return !grey.empty(); }
  Pixel At(int x, int y) const {
    const std::size_t i = static_cast<std::size_t>(y) * width + x;
    return Grey() ? MakePixel(grey[i], grey[i], grey[i]) : pixels[i];
  }
};

}  // namespace ui
