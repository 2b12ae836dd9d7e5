// The glyphs' memory hands out pieces one after another from blocks of its
// own: each piece aligned as asked, none overlapping another, a piece larger
// than a block whole, all of them valid until the memory goes.
#include "ui/fonts/glyph_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

TEST(GlyphMemory, HandsOutAlignedPiecesThatNeverOverlap) {
  struct Piece {
    std::size_t bytes, alignment;
  };
  // Glyphs' sizes and map nodes, a bucket array, one larger than a block.
  const Piece pieces[] = {{1, 1},   {80, 8},   {3, 1},  {48, 8},    {17, 16},
                          {640, 8}, {7, 4},    {96, 8}, {40000, 8}, {5, 1},
                          {2, 2},   {4096, 8}, {64, 8}, {16383, 1}, {33, 8}};
  ui::GlyphMemory memory;
  std::vector<std::pair<std::uint8_t*, std::size_t>> taken;
  for (int round = 0; round < 40; ++round) {
    for (const Piece& p : pieces) {
      auto* at = static_cast<std::uint8_t*>(memory.Take(p.bytes, p.alignment));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % p.alignment, 0u);
      std::memset(at, static_cast<int>(taken.size() & 0xFF), p.bytes);
      taken.emplace_back(at, p.bytes);
    }
  }
  std::sort(taken.begin(), taken.end());
  for (std::size_t i = 1; i < taken.size(); ++i) {
    ASSERT_LE(taken[i - 1].first + taken[i - 1].second, taken[i].first) << "piece " << i;
  }
}

TEST(GlyphMemory, BacksTheContainersTheGlyphsAreKeptIn) {
  ui::GlyphMemory memory;
  using Coverage = std::vector<std::uint8_t, ui::GlyphAllocator<std::uint8_t>>;
  std::unordered_map<char32_t, Coverage, std::hash<char32_t>, std::equal_to<char32_t>,
                     ui::GlyphAllocator<std::pair<const char32_t, Coverage>>>
      glyphs{ui::GlyphAllocator<std::pair<const char32_t, Coverage>>(&memory)};
  for (char32_t c = 0; c < 2000; ++c) {
    Coverage coverage{ui::GlyphAllocator<std::uint8_t>(&memory)};
    coverage.assign(c % 300, static_cast<std::uint8_t>(c));
    glyphs.emplace(c, std::move(coverage));
  }
  for (char32_t c = 0; c < 2000; ++c) {
    const Coverage& coverage = glyphs.at(c);
    ASSERT_EQ(coverage.size(), c % 300);
    ASSERT_TRUE(std::all_of(coverage.begin(), coverage.end(),
                            [c](std::uint8_t v) { return v == static_cast<std::uint8_t>(c); }));
    ASSERT_EQ(coverage.get_allocator().Memory(), &memory);
  }
  // Without a memory it is the ordinary heap's.
  Coverage plain;
  plain.assign(100, 7);
  EXPECT_EQ(plain.get_allocator().Memory(), nullptr);
}

}  // namespace
