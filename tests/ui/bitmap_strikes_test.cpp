// A face that carries bitmap strikes (Wine's Tahoma has 1-bit ones at 8-16
// px) draws the same antialiased outlines at those sizes as the same face
// with its strikes taken away: never the strike's packed bits read as
// coverage.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ui/fonts/font_engine.h"
#include "ui/utf8.h"

namespace {

constexpr const char* kStruckFace = "/usr/share/wine/fonts/tahoma.ttf";

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The same file with the strike tables' tags in its table directory
// renamed, so FreeType sees no strikes (it ignores unknown tables).
std::vector<unsigned char> WithoutStrikes(std::vector<unsigned char> file) {
  const std::size_t tables = (std::size_t{file[4]} << 8) | file[5];
  int renamed = 0;
  for (std::size_t i = 0; i < tables; ++i) {
    unsigned char* tag = &file[12 + 16 * i];
    for (const char* strike : {"EBLC", "EBDT", "EBSC"}) {
      if (std::memcmp(tag, strike, 4) == 0) {
        tag[0] = 'x';
        ++renamed;
      }
    }
  }
  EXPECT_GE(renamed, 2) << "the face carries no strikes";
  return file;
}

class Library {
 public:
  Library() { FT_Init_FreeType(&library_); }
  ~Library() { FT_Done_FreeType(library_); }
  void* get() const { return library_; }

 private:
  FT_Library library_ = nullptr;
};

TEST(BitmapStrikes, StruckSizesDrawTheOutlines) {
  const std::vector<unsigned char> struck = ReadFile(kStruckFace);
  ASSERT_GT(struck.size(), 1000u) << kStruckFace << " is missing (fonts-wine)";
  const std::vector<unsigned char> outlines = WithoutStrikes(struck);
  const Library library;
  const std::u32string text = ui::DecodeUtf8("Лабораторная работа № 8, Q1 D C R");
  for (int pixels : {11, 12, 13, 16}) {
    SCOPED_TRACE(std::to_string(pixels) + " px");
    ui::SizedFace with(library.get(), "tahoma", 0, pixels, false, false, struck);
    ui::SizedFace without(library.get(), "tahoma", 0, pixels, false, false, outlines);
    ASSERT_FALSE(with.Empty());
    ASSERT_FALSE(without.Empty());
    int grey = 0;
    for (char32_t c : text) {
      const ui::Glyph& a = with.GlyphFor(c);
      const ui::Glyph& b = without.GlyphFor(c);
      EXPECT_EQ(a.advance, b.advance) << static_cast<unsigned>(c);
      EXPECT_EQ(a.width, b.width) << static_cast<unsigned>(c);
      EXPECT_EQ(a.height, b.height) << static_cast<unsigned>(c);
      EXPECT_EQ(a.coverage, b.coverage) << static_cast<unsigned>(c);
      grey += static_cast<int>(std::count_if(a.coverage.begin(), a.coverage.end(),
                                             [](std::uint8_t v) { return v > 0 && v < 255; }));
    }
    EXPECT_GT(grey, 0) << "antialiased edges";
  }
}

}  // namespace
