// The Windows font source under Wine, whose GDI lists this machine's fonts:
// the face named, or the nearest in width when it is missing, handed over
// as the very file FreeType reads on Linux.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ui/fonts/font_engine.h"
#include "ui/fonts/font_source.h"

namespace {

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Case {
  const char* family;
  bool bold, italic;
  const char* face;  // the PostScript name chosen
  const char* file;  // the host's file it must be, byte for byte
};

// "Arial Narrow" is not among Wine's faces (GDI substitutes plain Arial,
// 15-20 % wider): its metric clone is the nearest in width.
TEST(GdiFontSource, NamedFacesAndTheNearestInWidthAsWholeFiles) {
  const Case cases[] = {
      {"Arial", false, false, "LiberationSans", "liberation/LiberationSans-Regular.ttf"},
      {"Arial", true, false, "LiberationSans-Bold", "liberation/LiberationSans-Bold.ttf"},
      {"Arial Narrow", true, false, "LiberationSansNarrow-Bold",
       "liberation/LiberationSansNarrow-Bold.ttf"},
      {"Arial Narrow", true, true, "LiberationSansNarrow-BoldItalic",
       "liberation/LiberationSansNarrow-BoldItalic.ttf"},
  };
  auto source = ui::MakeSystemFontSource();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
    const ui::FontFile found = source->Find(c.family, c.bold, c.italic);
    EXPECT_EQ(found.file, c.face);
    EXPECT_EQ(found.real_bold, c.bold);
    EXPECT_EQ(found.real_italic, c.italic);
    const std::vector<unsigned char> host =
        ReadFile(std::string("/usr/share/fonts/truetype/") + c.file);
    ASSERT_FALSE(host.empty()) << c.file << " is not installed";
    EXPECT_TRUE(std::equal(found.bytes.begin(), found.bytes.end(), host.begin(), host.end()))
        << found.bytes.size() << " bytes from GDI, " << host.size() << " in the file";
  }
}

// A face no system has still gives a face, never nothing; a bold request of
// a face without a bold cut says so, and the engine emboldens it.
TEST(GdiFontSource, MissingFacesFallBackToTheSystemsSubstitute) {
  auto source = ui::MakeSystemFontSource();
  const ui::FontFile missing = source->Find("No Such Face", false, false);
  EXPECT_FALSE(missing.file.empty());
  EXPECT_GT(missing.bytes.size(), 1000u);

  ui::FontEngine fonts;
  ui::TFont font;
  font.Name = "No Such Face";
  font.Height = 16;
  EXPECT_GT(fonts.TextExtent(font, "Лабораторная работа").cx, 100);
  font.Name = "MS Sans Serif";  // a bitmap face on Windows: FreeType gets Arial
  EXPECT_EQ(fonts.Resolve(font.Name, false, false).file, "LiberationSans");
}

}  // namespace
