#include "ui/resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ui {
namespace {

// Where one output column (or row) samples the source: the two source
// columns and the weight of the second.
struct Tap {
  int first;
  int second;
  double weight;
};

std::vector<Tap> Taps(int source_size, int size) {
  std::vector<Tap> taps(static_cast<std::size_t>(size));
  const double step = static_cast<double>(source_size) / size;
  for (int i = 0; i < size; ++i) {
    const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, source_size - 1.0);
    const int first = static_cast<int>(at);
    taps[static_cast<std::size_t>(i)] = {first, std::min(first + 1, source_size - 1), at - first};
  }
  return taps;
}

// Every weight a whole number of sixteenths (as at scales 2 and 4): then
// each blend is exact in sixteenths, and whole-number arithmetic gives the
// very same result as the blend in doubles, much faster.
bool InSixteenths(const std::vector<Tap>& taps) {
  return std::all_of(taps.begin(), taps.end(), [](const Tap& t) {
    const double sixteenths = t.weight * 16;
    return sixteenths == std::floor(sixteenths);
  });
}

// lround for a value that is not negative.
unsigned RoundHalfUp(double v) {
  const auto whole = static_cast<unsigned>(v);
  return whole + (v - whole >= 0.5 ? 1u : 0u);
}

void ResampleInDoubles(const Bitmap& source, const std::vector<Tap>& columns,
                       const std::vector<Tap>& rows, Bitmap& out) {
  Pixel* dst = out.pixels.data();
  for (const Tap& row : rows) {
    const Pixel* upper = &source.pixels[static_cast<std::size_t>(row.first) * source.width];
    const Pixel* lower = &source.pixels[static_cast<std::size_t>(row.second) * source.width];
    const double wy = row.weight;
    for (const Tap& column : columns) {
      const double wx = column.weight;
      const Pixel p00 = upper[column.first], p10 = upper[column.second];
      const Pixel p01 = lower[column.first], p11 = lower[column.second];
      auto channel = [&](unsigned (*get)(Pixel)) {
        const double top = get(p00) * (1 - wx) + get(p10) * wx;
        const double bottom = get(p01) * (1 - wx) + get(p11) * wx;
        return RoundHalfUp(top * (1 - wy) + bottom * wy);
      };
      *dst++ = MakePixel(channel(PixelR), channel(PixelG), channel(PixelB));
    }
  }
}

// The same in sixteenths, red and blue side by side in one word: each lane
// holds at most 255 * 16 * 16 + 128, which fits its 16 bits.
void ResampleInSixteenths(const Bitmap& source, const std::vector<Tap>& columns,
                          const std::vector<Tap>& rows, Bitmap& out) {
  std::vector<std::uint32_t> weights(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    weights[i] = static_cast<std::uint32_t>(columns[i].weight * 16);
  }
  Pixel* dst = out.pixels.data();
  for (const Tap& row : rows) {
    const Pixel* upper = &source.pixels[static_cast<std::size_t>(row.first) * source.width];
    const Pixel* lower = &source.pixels[static_cast<std::size_t>(row.second) * source.width];
    const auto wy = static_cast<std::uint32_t>(row.weight * 16);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::uint32_t wx = weights[i];
      const Pixel p00 = upper[columns[i].first], p10 = upper[columns[i].second];
      const Pixel p01 = lower[columns[i].first], p11 = lower[columns[i].second];
      const std::uint32_t top_rb = (p00 & 0xFF00FFu) * (16 - wx) + (p10 & 0xFF00FFu) * wx;
      const std::uint32_t bottom_rb = (p01 & 0xFF00FFu) * (16 - wx) + (p11 & 0xFF00FFu) * wx;
      const std::uint32_t top_g = PixelG(p00) * (16 - wx) + PixelG(p10) * wx;
      const std::uint32_t bottom_g = PixelG(p01) * (16 - wx) + PixelG(p11) * wx;
      const std::uint32_t rb = top_rb * (16 - wy) + bottom_rb * wy + 0x00800080u;
      const std::uint32_t g = top_g * (16 - wy) + bottom_g * wy + 0x80u;
      *dst++ = ((rb >> 8) & 0x00FF00FFu) | ((g >> 8) << 8);
    }
  }
}

}  // namespace

Bitmap Resample(const Bitmap& source, int width, int height) {
  Bitmap out;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<std::size_t>(width) * height);
  if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0) return out;
  const std::vector<Tap> columns = Taps(source.width, width);
  const std::vector<Tap> rows = Taps(source.height, height);
  if (InSixteenths(columns) && InSixteenths(rows)) {
    ResampleInSixteenths(source, columns, rows, out);
  } else {
    ResampleInDoubles(source, columns, rows, out);
  }
  return out;
}

}  // namespace ui
