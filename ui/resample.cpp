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

// The taps of the output columns side by side, so the loops over a row
// read each in turn.
struct ColumnTaps {
  explicit ColumnTaps(const std::vector<Tap>& taps) {
    for (const Tap& t : taps) {
      first.push_back(t.first);
      second.push_back(t.second);
      weight.push_back(t.weight);
      sixteenths.push_back(static_cast<std::uint32_t>(t.weight * 16));
    }
  }
  std::size_t size() const { return first.size(); }
  std::vector<int> first;
  std::vector<int> second;
  std::vector<double> weight;
  std::vector<std::uint32_t> sixteenths;
};

void ResampleInDoubles(const Bitmap& source, const ColumnTaps& columns,
                       const std::vector<Tap>& rows, Bitmap& out) {
  const std::size_t count = columns.size();
  // Red, then green, then blue of each output column, blended across.
  auto blend = [&](int y, std::vector<double>& row) {
    const Pixel* line = &source.pixels[static_cast<std::size_t>(y) * source.width];
    for (std::size_t i = 0; i < count; ++i) {
      const double wx = columns.weight[i];
      const Pixel p0 = line[columns.first[i]], p1 = line[columns.second[i]];
      row[i] = PixelR(p0) * (1 - wx) + PixelR(p1) * wx;
      row[count + i] = PixelG(p0) * (1 - wx) + PixelG(p1) * wx;
      row[2 * count + i] = PixelB(p0) * (1 - wx) + PixelB(p1) * wx;
    }
  };
  AcrossRows<std::vector<double>, decltype(blend)> across(3 * count, blend);
  std::vector<Pixel> line(count);
  for (const Tap& row : rows) {
    const double* top = across.Get(row.first).data();
    const double* bottom = across.Get(row.second).data();
    const double wy = row.weight;
    for (std::size_t i = 0; i < count; ++i) {
      line[i] = MakePixel(RoundHalfUp(top[i] * (1 - wy) + bottom[i] * wy),
                          RoundHalfUp(top[count + i] * (1 - wy) + bottom[count + i] * wy),
                          RoundHalfUp(top[2 * count + i] * (1 - wy) + bottom[2 * count + i] * wy));
    }
    out.pixels.insert(out.pixels.end(), line.begin(), line.end());
  }
}

// The same in sixteenths, each channel in 16 bits: a channel blended
// across holds at most 255 * 16, blended down at most 255 * 16 * 16 + 128,
// so the loops down a row work on many columns at once.  A row blended
// across keeps red, then green, then blue of each output column.
void ResampleInSixteenths(const Bitmap& source, const ColumnTaps& columns,
                          const std::vector<Tap>& rows, Bitmap& out) {
  const std::size_t count = columns.size();
  auto blend = [&](int y, std::vector<std::uint16_t>& row) {
    const Pixel* line = &source.pixels[static_cast<std::size_t>(y) * source.width];
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t wx = columns.sixteenths[i];
      const Pixel p0 = line[columns.first[i]], p1 = line[columns.second[i]];
      // Red and blue side by side in one word, each lane within 16 bits.
      const std::uint32_t rb = (p0 & 0xFF00FFu) * (16 - wx) + (p1 & 0xFF00FFu) * wx;
      row[i] = static_cast<std::uint16_t>(rb >> 16);
      row[count + i] = static_cast<std::uint16_t>(PixelG(p0) * (16 - wx) + PixelG(p1) * wx);
      row[2 * count + i] = static_cast<std::uint16_t>(rb);
    }
  };
  AcrossRows<std::vector<std::uint16_t>, decltype(blend)> across(3 * count, blend);
  std::vector<Pixel> line(count);
  for (const Tap& row : rows) {
    const std::uint16_t* top = across.Get(row.first).data();
    const std::uint16_t* bottom = across.Get(row.second).data();
    const auto down = static_cast<std::uint16_t>(row.weight * 16);
    const auto up = static_cast<std::uint16_t>(16 - down);
    auto mix = [&](std::size_t at) {
      return static_cast<std::uint16_t>(top[at] * up + bottom[at] * down + 0x80u) >> 8;
    };
    for (std::size_t i = 0; i < count; ++i) {
      line[i] = MakePixel(mix(i), mix(count + i), mix(2 * count + i));
    }
    out.pixels.insert(out.pixels.end(), line.begin(), line.end());
  }
}

// A greyscale picture blended as one channel, in the same steps as each
// channel above: the greys come out as a colour picture's would.
void GreyInDoubles(const Bitmap& source, const ColumnTaps& columns, const std::vector<Tap>& rows,
                   Bitmap& out) {
  const std::size_t count = columns.size();
  auto blend = [&](int y, std::vector<double>& row) {
    const std::uint8_t* line = &source.grey[static_cast<std::size_t>(y) * source.width];
    for (std::size_t i = 0; i < count; ++i) {
      const double wx = columns.weight[i];
      row[i] = line[columns.first[i]] * (1 - wx) + line[columns.second[i]] * wx;
    }
  };
  AcrossRows<std::vector<double>, decltype(blend)> across(count, blend);
  for (const Tap& row : rows) {
    const double* top = across.Get(row.first).data();
    const double* bottom = across.Get(row.second).data();
    const double wy = row.weight;
    for (std::size_t i = 0; i < count; ++i) {
      out.grey.push_back(
          static_cast<std::uint8_t>(RoundHalfUp(top[i] * (1 - wy) + bottom[i] * wy)));
    }
  }
}

void GreyInSixteenths(const Bitmap& source, const ColumnTaps& columns, const std::vector<Tap>& rows,
                      Bitmap& out) {
  const std::size_t count = columns.size();
  auto blend = [&](int y, std::vector<std::uint16_t>& row) {
    const std::uint8_t* line = &source.grey[static_cast<std::size_t>(y) * source.width];
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t wx = columns.sixteenths[i];
      row[i] = static_cast<std::uint16_t>(line[columns.first[i]] * (16 - wx) +
                                          line[columns.second[i]] * wx);
    }
  };
  AcrossRows<std::vector<std::uint16_t>, decltype(blend)> across(count, blend);
  for (const Tap& row : rows) {
    const std::uint16_t* top = across.Get(row.first).data();
    const std::uint16_t* bottom = across.Get(row.second).data();
    const auto down = static_cast<std::uint16_t>(row.weight * 16);
    const auto up = static_cast<std::uint16_t>(16 - down);
    for (std::size_t i = 0; i < count; ++i) {
      out.grey.push_back(static_cast<std::uint8_t>(
          static_cast<std::uint16_t>(top[i] * up + bottom[i] * down + 0x80u) >> 8));
    }
  }
}

}  // namespace

Bitmap Resample(const Bitmap& source, int width, int height) {
  Bitmap out;
  out.width = width;
  out.height = height;
  if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0) {
    out.pixels.resize(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0));
    return out;
  }
  const std::vector<Tap> columns = Taps(source.width, width);
  const std::vector<Tap> rows = Taps(source.height, height);
  const ColumnTaps across(columns);
  const bool sixteenths = InSixteenths(columns) && InSixteenths(rows);
  // Filled a row at a time, each row written once; grey stays grey.
  if (source.Grey()) {
    out.grey.reserve(static_cast<std::size_t>(width) * height);
    if (sixteenths) {
      GreyInSixteenths(source, across, rows, out);
    } else {
      GreyInDoubles(source, across, rows, out);
    }
    return out;
  }
  out.pixels.reserve(static_cast<std::size_t>(width) * height);
  if (sixteenths) {
    ResampleInSixteenths(source, across, rows, out);
  } else {
    ResampleInDoubles(source, across, rows, out);
  }
  return out;
}

}  // namespace ui
