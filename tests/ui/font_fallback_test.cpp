// A machine without the metric-compatible faces (fonts-liberation): the
// distribution's matching rules are there, but the only fonts are DejaVu.
// Every text must still show, in the nearest sans face, on one line, inside
// the window.  Its own executable: fontconfig reads its configuration once
// per process, so FONTCONFIG_FILE is set before anything initialises it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "app/window_layout.h"
#include "tests/support/lab_window.h"
#include "ui/color.h"
#include "ui/layout.h"
#include "ui/text_control.h"

namespace {

namespace fs = std::filesystem;
using testing_support::LabWindow;
using testing_support::LevelAt;
using testing_support::ShownLevel;

constexpr const char* kOnlyFonts = "/usr/share/fonts/truetype/dejavu";

// Writes the configuration into a fresh directory and points fontconfig at
// it, before the first test builds a window.
class LiberationHidden : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lab8-fonts-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    const fs::path config = dir_ / "fonts.conf";
    std::ofstream out(config);
    out << "<?xml version=\"1.0\"?>\n"
           "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
           "<fontconfig>\n"
           "  <dir>"
        << kOnlyFonts
        << "</dir>\n"
           "  <cachedir>"
        << (dir_ / "cache").string()
        << "</cachedir>\n"
           // The matching rules (aliases such as sans-serif) but none of the
           // system's font directories: conf.d names no directories.
           "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
           "</fontconfig>\n";
    ASSERT_TRUE(out.good());
    out.close();
    ASSERT_EQ(setenv("FONTCONFIG_FILE", config.c_str(), 1), 0);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }

 private:
  fs::path dir_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new LiberationHidden);

struct Face {
  const char* family;
  bool bold, italic;
};

TEST(FontFallback, EveryFaceFallsToDejaVuSans) {
  ASSERT_TRUE(fs::exists(kOnlyFonts)) << "fonts-dejavu-core is not installed";
  LabWindow window;
  const Face faces[] = {{"Arial", true, false},
                        {"Arial Narrow", true, true},
                        {"MS Sans Serif", false, false},
                        {"MS Sans Serif", true, false}};
  for (const Face& f : faces) {
    const ui::FontEngine::Resolved& resolved =
        window.App().Fonts().Resolve(f.family, f.bold, f.italic);
    const std::string& file = resolved.file;
    SCOPED_TRACE(std::string(f.family) + " -> " + file);
    EXPECT_EQ(fs::path(file).parent_path(), fs::path(kOnlyFonts));
    const std::string name = fs::path(file).filename().string();
    EXPECT_EQ(name.rfind("DejaVuSans", 0), 0u);  // not Serif, not Math
    EXPECT_EQ(name.find("Mono"), std::string::npos);
    // The face's own bold and slanted cuts, not synthesised ones.
    EXPECT_EQ(resolved.real_bold, f.bold);
    EXPECT_EQ(resolved.real_italic, f.italic);
  }
}

int Distance(ui::Pixel a, ui::Pixel b) {
  auto d = [](unsigned x, unsigned y) {
    return std::abs(static_cast<int>(x) - static_cast<int>(y));
  };
  return std::max({d(ui::PixelR(a), ui::PixelR(b)), d(ui::PixelG(a), ui::PixelG(b)),
                   d(ui::PixelB(a), ui::PixelB(b))});
}

std::size_t VisibleCharacters(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) != 0x80 && c != ' ') ++n;  // lead bytes that are not spaces
  }
  return n;
}

TEST(FontFallback, EveryTextShowsOnOneLineInsideTheWindow) {
  LabWindow window;
  const ui::TForm& form = window.Form();
  int texts = 0;
  for (std::span<const ui::ItemSpec> items : app::kTables) {
    for (const ui::ItemSpec& spec : items) {
      if (spec.kind != ui::ItemKind::StaticText && spec.kind != ui::ItemKind::Label) continue;
      const std::string name(spec.name);
      SCOPED_TRACE(name);
      const auto* control = form.Find<ui::TTextControl>(name);
      ASSERT_NE(control, nullptr);
      const ui::TRect box = control->BoundsRect();
      ++texts;
      EXPECT_GE(box.left, 0);
      EXPECT_LE(box.right, 792) << "wider than the window: " << box.Width();
      // One line: the box is one line of the font high, never two.
      EXPECT_LT(box.Height(), 2 * spec.font.height);

      // Ink of the text's colour inside its box, some for every character;
      // right-aligned text (the footer) starts inside its strip, not cut.
      const ui::Pixel ink = ui::ColorToPixel(spec.font.color);
      int inked = 0;
      int leftmost = box.right;
      for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
          if (Distance(window.ClientPixel(x, y), ink) > 40) continue;
          ++inked;
          leftmost = std::min(leftmost, x);
        }
      }
      EXPECT_GE(inked, 4 * static_cast<int>(VisibleCharacters(control->Caption())));
      if (spec.alignment == ui::TAlignment::taRightJustify) {
        EXPECT_GT(leftmost, box.left + 1);
      }
    }
  }
  EXPECT_EQ(texts, 8 + 14 + 12);  // 8 indicators, 14 sheet texts, 12 panel letters
}

TEST(FontFallback, IndicatorsStillShowABlueZero) {
  LabWindow window;
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(LevelAt(window, window.StageBox(k)), ShownLevel::Zero) << "Q" << k;
  }
  EXPECT_EQ(LevelAt(window, {58, 150, 79, 171}), ShownLevel::Zero);  // D
}

}  // namespace
