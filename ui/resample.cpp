#include "ui/resample.h"

#include <algorithm>
#include <array>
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

// The blend is separable: each output row mixes two source rows already
// blended across.  Rows are asked for in order, so the last two blended
// are kept, and each source row is blended across once.
template <typename Row, typename BlendAcross>
class AcrossRows {
 public:
  AcrossRows(std::size_t size, BlendAcross blend) : blend_(blend) {
    for (Row& row : rows_) row.resize(size);
  }
  const Row& Get(int source_row) {
    for (std::size_t i = 0; i < 2; ++i) {
      if (index_[i] == source_row) return rows_[i];
    }
    // Replace the older one: the next rows asked for lie further down.
    const std::size_t slot = index_[0] < index_[1] ? 0 : 1;
    index_[slot] = source_row;
    blend_(source_row, rows_[slot]);
    return rows_[slot];
  }

 private:
  BlendAcross blend_;
  std::array<Row, 2> rows_;
  std::array<int, 2> index_ = {-1, -1};
};

void ResampleInDoubles(const Bitmap& source, const std::vector<Tap>& columns,
                       const std::vector<Tap>& rows, Bitmap& out) {
  // Red, green and blue of each output column, blended across.
  auto blend = [&](int y, std::vector<double>& row) {
    const Pixel* line = &source.pixels[static_cast<std::size_t>(y) * source.width];
    double* to = row.data();
    for (const Tap& column : columns) {
      const double wx = column.weight;
      const Pixel p0 = line[column.first], p1 = line[column.second];
      *to++ = PixelR(p0) * (1 - wx) + PixelR(p1) * wx;
      *to++ = PixelG(p0) * (1 - wx) + PixelG(p1) * wx;
      *to++ = PixelB(p0) * (1 - wx) + PixelB(p1) * wx;
    }
  };
  AcrossRows<std::vector<double>, decltype(blend)> across(3 * columns.size(), blend);
  Pixel* dst = out.pixels.data();
  for (const Tap& row : rows) {
    const double* top = across.Get(row.first).data();
    const double* bottom = across.Get(row.second).data();
    const double wy = row.weight;
    for (std::size_t i = 0; i < columns.size(); ++i, top += 3, bottom += 3) {
      *dst++ = MakePixel(RoundHalfUp(top[0] * (1 - wy) + bottom[0] * wy),
                         RoundHalfUp(top[1] * (1 - wy) + bottom[1] * wy),
                         RoundHalfUp(top[2] * (1 - wy) + bottom[2] * wy));
    }
  }
}

// The same in sixteenths, red and blue side by side in one word: each lane
// holds at most 255 * 16 * 16 + 128, which fits its 16 bits.  A row blended
// across keeps red and blue, then green, of each output column.
void ResampleInSixteenths(const Bitmap& source, const std::vector<Tap>& columns,
                          const std::vector<Tap>& rows, Bitmap& out) {
  auto blend = [&](int y, std::vector<std::uint32_t>& row) {
    const Pixel* line = &source.pixels[static_cast<std::size_t>(y) * source.width];
    std::uint32_t* to = row.data();
    for (const Tap& column : columns) {
      const auto wx = static_cast<std::uint32_t>(column.weight * 16);
      const Pixel p0 = line[column.first], p1 = line[column.second];
      *to++ = (p0 & 0xFF00FFu) * (16 - wx) + (p1 & 0xFF00FFu) * wx;
      *to++ = PixelG(p0) * (16 - wx) + PixelG(p1) * wx;
    }
  };
  AcrossRows<std::vector<std::uint32_t>, decltype(blend)> across(2 * columns.size(), blend);
  Pixel* dst = out.pixels.data();
  for (const Tap& row : rows) {
    const std::uint32_t* top = across.Get(row.first).data();
    const std::uint32_t* bottom = across.Get(row.second).data();
    const auto wy = static_cast<std::uint32_t>(row.weight * 16);
    const std::size_t count = columns.size();
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t rb = top[2 * i] * (16 - wy) + bottom[2 * i] * wy + 0x00800080u;
      const std::uint32_t g = top[2 * i + 1] * (16 - wy) + bottom[2 * i + 1] * wy + 0x80u;
      dst[i] = ((rb >> 8) & 0x00FF00FFu) | ((g >> 8) << 8);
    }
    dst += count;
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
