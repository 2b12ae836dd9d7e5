// A scaled window's pictures are resampled once and kept; the resampler's
// whole-number path for weights in sixteenths (scale 2) must give exactly
// what the bilinear blend in doubles gives, as must its general path, both
// blending each source row across once and reusing it for the rows below;
// a greyscale picture, kept a byte a pixel, exactly the greys its colour
// twin gives.
#include "ui/resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "ui/bitmap.h"

namespace {

// The blend computed directly for every output pixel, as a canvas first
// drew scaled pictures.
ui::Bitmap Reference(const ui::Bitmap& b, int width, int height) {
  ui::Bitmap out{width, height, std::vector<ui::Pixel>(static_cast<std::size_t>(width) * height)};
  const double sx = static_cast<double>(b.width) / width;
  const double sy = static_cast<double>(b.height) / height;
  for (int py = 0; py < height; ++py) {
    const double fy = std::clamp((py + 0.5) * sy - 0.5, 0.0, b.height - 1.0);
    const int y0 = static_cast<int>(fy);
    const int y1 = std::min(y0 + 1, b.height - 1);
    const double wy = fy - y0;
    for (int px = 0; px < width; ++px) {
      const double fx = std::clamp((px + 0.5) * sx - 0.5, 0.0, b.width - 1.0);
      const int x0 = static_cast<int>(fx);
      const int x1 = std::min(x0 + 1, b.width - 1);
      const double wx = fx - x0;
      const ui::Pixel p00 = b.At(x0, y0), p10 = b.At(x1, y0);
      const ui::Pixel p01 = b.At(x0, y1), p11 = b.At(x1, y1);
      auto channel = [&](unsigned (*get)(ui::Pixel)) {
        const double top = get(p00) * (1 - wx) + get(p10) * wx;
        const double bottom = get(p01) * (1 - wx) + get(p11) * wx;
        return static_cast<unsigned>(std::lround(top * (1 - wy) + bottom * wy));
      };
      out.pixels[static_cast<std::size_t>(py) * width + px] =
          ui::MakePixel(channel(ui::PixelR), channel(ui::PixelG), channel(ui::PixelB));
    }
  }
  return out;
}

// Noise, with runs of black and white so the rounding at the ends shows.
ui::Bitmap Picture(int width, int height) {
  std::mt19937 random(width * 1000 + height);
  ui::Bitmap b{width, height, std::vector<ui::Pixel>(static_cast<std::size_t>(width) * height)};
  for (std::size_t i = 0; i < b.pixels.size(); ++i) {
    const unsigned kind = (i / 7) % 3;
    b.pixels[i] = kind == 0 ? random() & 0xFFFFFFu : kind == 1 ? 0xFFFFFFu : 0u;
  }
  return b;
}

struct Case {
  int width, height, to_width, to_height;
};

// The same noise in greys, and its twin in colour pixels.
ui::Bitmap GreyPicture(int width, int height) {
  ui::Bitmap b = Picture(width, height);
  for (const ui::Pixel p : b.pixels) b.grey.push_back(static_cast<std::uint8_t>(ui::PixelG(p)));
  b.pixels.clear();
  return b;
}

ui::Bitmap InColour(const ui::Bitmap& grey) {
  ui::Bitmap b{grey.width, grey.height, {}};
  for (const std::uint8_t g : grey.grey) b.pixels.push_back(ui::MakePixel(g, g, g));
  return b;
}

TEST(Resample, GivesTheBilinearBlendExactlyAtEveryScale) {
  const Case cases[] = {
      {313, 278, 626, 556},  // the worksheet at scale 2: the whole-number path
      {40, 40, 80, 80},      // the emblem at scale 2
      {40, 40, 160, 160},    // scale 4
      {40, 40, 20, 20},      // halved
      {313, 278, 470, 417},  // scale 1.5: the path in doubles
      {40, 40, 50, 50},      // scale 1.25
      {40, 40, 120, 120},    // scale 3
      {313, 278, 939, 834},  // the worksheet at scale 3
      {313, 278, 548, 487},  // scale 1.75
      {40, 40, 70, 70},      // the emblem at scale 1.75
      {41, 37, 72, 65},      // odd sizes, a little under 1.75
      {33, 29, 41, 36},      // odd sizes, scale 1.25 rounded
      {1, 1, 3, 2},          // a single pixel
      {7, 3, 14, 9},         // twice as wide, three times as high
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.width << "x" << c.height << " to " << c.to_width << "x" << c.to_height);
    const ui::Bitmap picture = Picture(c.width, c.height);
    const ui::Bitmap got = ui::Resample(picture, c.to_width, c.to_height);
    const ui::Bitmap want = Reference(picture, c.to_width, c.to_height);
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    const auto differ = std::mismatch(got.pixels.begin(), got.pixels.end(), want.pixels.begin());
    EXPECT_EQ(differ.first, got.pixels.end())
        << "first wrong pixel at " << (differ.first - got.pixels.begin());
  }
}

TEST(Resample, KeepsGreysGreyAndGivesTheirColourTwinsPixels) {
  const Case cases[] = {
      {313, 278, 626, 556},  // the worksheet at scale 2: in sixteenths
      {313, 278, 470, 417},  // scale 1.5: in doubles
      {313, 278, 548, 487},  // scale 1.75
      {41, 37, 72, 65},      // odd sizes
      {1, 1, 3, 2},          // a single pixel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.width << "x" << c.height << " to " << c.to_width << "x" << c.to_height);
    const ui::Bitmap grey = GreyPicture(c.width, c.height);
    const ui::Bitmap got = ui::Resample(grey, c.to_width, c.to_height);
    const ui::Bitmap want = ui::Resample(InColour(grey), c.to_width, c.to_height);
    ASSERT_TRUE(got.pixels.empty()) << "a byte a pixel";
    ASSERT_EQ(got.grey.size(), want.pixels.size());
    int wrong = 0;
    for (int y = 0; y < c.to_height; ++y) {
      for (int x = 0; x < c.to_width; ++x) wrong += got.At(x, y) != want.At(x, y);
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
