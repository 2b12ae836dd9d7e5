// The streamed writes go a cache line at a time between an ordinary head and
// tail: at every start within a line and every length they must write
// exactly the pixels asked for, no more.
#include "ui/pixel_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr ui::Pixel kGuard = 0xDEADBEu;
constexpr int kSlack = 40;  // guard pixels on either side

// A row starting `offset` pixels past a cache line, with guards around.
struct GuardedRow {
  explicit GuardedRow(int offset, int count) : pixels(kSlack * 2 + 64 + count + kSlack, kGuard) {
    const auto base = reinterpret_cast<std::uintptr_t>(pixels.data() + kSlack);
    const int to_line = static_cast<int>((64 - base % 64) % 64 / sizeof(ui::Pixel));
    start = kSlack + to_line + offset;
  }
  ui::Pixel* Row() { return pixels.data() + start; }
  std::vector<ui::Pixel> pixels;
  int start = 0;
};

TEST(PixelRows, StreamedWritesCoverExactlyTheirRun) {
  for (int offset = 0; offset < 16; ++offset) {
    for (const int count : {0, 1, 15, 16, 31, 32, 33, 47, 64, 100, 129, 792, 1584}) {
      SCOPED_TRACE(testing::Message() << "offset " << offset << ", " << count << " pixels");
      std::vector<ui::Pixel> source(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) source[static_cast<std::size_t>(i)] = 0x10000u * i + 7u * i;
      // Every level in turn, 0 and 255 among them.
      std::vector<std::uint8_t> greys(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) greys[static_cast<std::size_t>(i)] = (i * 37 + offset) & 0xFF;
      GuardedRow filled(offset, count);
      GuardedRow copied(offset, count);
      GuardedRow grey(offset, count);
      ui::StreamFill(filled.Row(), count, 0x123456u);
      ui::StreamCopy(copied.Row(), source.data(), count);
      ui::StreamGrey(grey.Row(), greys.data(), count);
      ui::EndStreaming();
      auto expect = [&](const GuardedRow& row, auto want, const char* what) {
        for (int i = 0; i < static_cast<int>(row.pixels.size()); ++i) {
          const int at = i - row.start;
          const bool inside = at >= 0 && at < count;
          ASSERT_EQ(row.pixels[static_cast<std::size_t>(i)], inside ? want(at) : kGuard)
              << what << ", pixel " << at;
        }
      };
      expect(
          filled, [](int) { return 0x123456u; }, "fill");
      expect(
          copied, [&](int at) { return source[static_cast<std::size_t>(at)]; }, "copy");
      expect(
          grey,
          [&](int at) {
            const unsigned g = greys[static_cast<std::size_t>(at)];
            return ui::MakePixel(g, g, g);
          },
          "greys");
    }
  }
}

}  // namespace
