// Whatever faces a machine has, every caption keeps its designed width: a
// private fontconfig configuration (the distribution's matching rules, but
// only the font files of one set) for each set a desk may have: the faces
// the layout was measured with, DejaVu's core package alone (what a
// --no-install-recommends system keeps), all of DejaVu, Wine's own fonts,
// none at all.  Where the system lacks Arial and Liberation Sans the
// program's carried faces take their place; every caption's ink then lies
// whole inside its box, every box inside the window, no two text boxes
// overlap.  Linux only: the configuration is fontconfig's.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/window_layout.h"
#include "tests/support/lab_window.h"
#include "ui/canvas.h"
#include "ui/color.h"
#include "ui/fonts/font_families.h"
#include "ui/fonts/font_source.h"
#include "ui/layout.h"
#include "ui/menu.h"
#include "ui/static_text.h"
#include "ui/text_control.h"

namespace {

namespace fs = std::filesystem;
using testing_support::LabWindow;
using testing_support::LevelAt;
using testing_support::ShownLevel;

constexpr const char* kLiberation = "/usr/share/fonts/truetype/liberation";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kWine = "/usr/share/wine/fonts";

struct FontSet {
  const char* name;
  std::vector<std::string> files;  // each a file or a whole directory
  bool has_designed_faces;
};

std::string DejaVu(const char* file) {
  return std::string(kDejaVu) + "/" + file;
}

// fonts-dejavu-core's files.
const std::vector<std::string> kDejaVuCore = {
    DejaVu("DejaVuSans.ttf"),     DejaVu("DejaVuSans-Bold.ttf"),
    DejaVu("DejaVuSansMono.ttf"), DejaVu("DejaVuSansMono-Bold.ttf"),
    DejaVu("DejaVuSerif.ttf"),    DejaVu("DejaVuSerif-Bold.ttf"),
};

void PrintTo(const FontSet& set, std::ostream* out) {
  *out << set.name;
}

const FontSet kSets[] = {
    {"DesignedFaces", {kLiberation}, true},
    {"DejaVuCoreOnly", kDejaVuCore, false},
    {"AllOfDejaVu", {kDejaVu}, false},
    {"WinesOwnFonts", {kWine}, false},
    {"None", {}, false},
};

// A fresh directory holding the set (as links) and a configuration that
// lists only that directory, made fontconfig's current one.
class PrivateFonts {
 public:
  explicit PrivateFonts(const FontSet& set) {
    std::string pattern = (fs::temp_directory_path() / "lab8-fonts-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    dir_ = pattern;
    const fs::path fonts = dir_ / "fonts";
    fs::create_directory(fonts);
    for (const std::string& file : set.files) {
      if (!fs::exists(file)) throw std::runtime_error(file + " is not installed");
      fs::create_symlink(file, fonts / fs::path(file).filename());
    }
    const fs::path config = dir_ / "fonts.conf";
    std::ofstream out(config);
    out << "<?xml version=\"1.0\"?>\n"
           "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
           "<fontconfig>\n"
           "  <dir>"
        << fonts.string()
        << "</dir>\n"
           "  <cachedir>"
        << (dir_ / "cache").string()
        << "</cachedir>\n"
           // The matching rules (aliases such as sans-serif) but none of the
           // system's font directories: conf.d names no directories.
           "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
           "</fontconfig>\n";
    out.close();
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    // fontconfig reads its configuration once per process: read it again.
    if (FcInitReinitialize() != FcTrue) throw std::runtime_error("fontconfig");
  }
  ~PrivateFonts() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  PrivateFonts(const PrivateFonts&) = delete;
  PrivateFonts& operator=(const PrivateFonts&) = delete;

 private:
  fs::path dir_;
};

class FontSets : public ::testing::TestWithParam<FontSet> {
 protected:
  PrivateFonts fonts_{GetParam()};
};

std::string SetName(const ::testing::TestParamInfo<FontSet>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(EveryDesk, FontSets, ::testing::ValuesIn(kSets), SetName);

struct Face {
  const char* family;
  bool bold, italic;
};
// The window's faces, as its description asks for them.
constexpr Face kWindowFaces[] = {{"Arial", true, false},
                                 {"Arial Narrow", true, true},
                                 {"MS Sans Serif", false, false},
                                 {"MS Sans Serif", true, false}};

// The system's own face where it has the designed one or its clone, the
// carried one only where it has neither.
TEST_P(FontSets, EveryFaceSetsTheDesignedWidths) {
  LabWindow window;
  for (const Face& f : kWindowFaces) {
    const ui::FontEngine::Resolved& resolved =
        window.App().Fonts().Resolve(f.family, f.bold, f.italic);
    SCOPED_TRACE(std::string(f.family) + (f.bold ? " bold" : "") + (f.italic ? " italic" : "") +
                 " -> " + resolved.file);
    EXPECT_TRUE(resolved.designed_widths);
    EXPECT_EQ(resolved.real_bold, f.bold);
    EXPECT_EQ(resolved.real_italic, f.italic);
    if (GetParam().has_designed_faces) {
      EXPECT_EQ(fs::path(resolved.file).filename().string().rfind("Liberation", 0), 0u);
    } else {
      EXPECT_NE(resolved.file.find("(carried)"), std::string::npos);
    }
  }
}

int Distance(ui::Pixel a, ui::Pixel b) {
  auto d = [](unsigned x, unsigned y) {
    return std::abs(static_cast<int>(x) - static_cast<int>(y));
  };
  return std::max({d(ui::PixelR(a), ui::PixelR(b)), d(ui::PixelG(a), ui::PixelG(b)),
                   d(ui::PixelB(a), ui::PixelB(b))});
}

constexpr int kInkDistance = 40;

// The pixel most often seen in a rectangle of the window: a box's fill.
ui::Pixel Background(LabWindow& window, ui::TRect box) {
  std::map<ui::Pixel, int> seen;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) ++seen[window.ClientPixel(x, y)];
  }
  return std::max_element(seen.begin(), seen.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// Pixels of a caption's ink, drawn whole over the given fill with no clip.
int WholeInk(ui::FontEngine& fonts, const ui::TFont& font, const std::string& caption,
             ui::Pixel fill) {
  const ui::TSize extent = fonts.TextExtent(font, caption);
  constexpr int kRoom = 16;  // for overhangs beyond the advances
  ui::Canvas canvas(fonts, extent.cx + 2 * kRoom, extent.cy + 2 * kRoom);
  const ui::TRect all{0, 0, canvas.Width(), canvas.Height()};
  canvas.FillRect(all, ui::RGB(ui::PixelR(fill), ui::PixelG(fill), ui::PixelB(fill)));
  canvas.DrawText(kRoom, kRoom, caption, font, all);
  const ui::Pixel ink = ui::ColorToPixel(font.Color);
  int inked = 0;
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x)
      inked += Distance(canvas.At(x, y), ink) <= kInkDistance;
  }
  return inked;
}

int InkInside(LabWindow& window, ui::TRect box, ui::TColor color) {
  const ui::Pixel ink = ui::ColorToPixel(color);
  int inked = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      inked += Distance(window.ClientPixel(x, y), ink) <= kInkDistance;
    }
  }
  return inked;
}

// Each caption shown alone (the others emptied, so no neighbour's box
// paints over it) shows all the ink it has drawn whole and unclipped.
TEST_P(FontSets, EveryCaptionsInkLiesWholeInsideItsBoxInsideTheWindow) {
  LabWindow window;
  ui::TForm& form = window.Form();
  const ui::TRect client{0, 0, app::kForm1.client_width, app::kForm1.client_height};
  struct Caption {
    const ui::ItemSpec* spec;
    ui::TTextControl* control;
    std::string text;
  };
  std::vector<Caption> captions;
  for (std::span<const ui::ItemSpec> items : app::kTables) {
    for (const ui::ItemSpec& spec : items) {
      if (spec.kind != ui::ItemKind::StaticText && spec.kind != ui::ItemKind::Label &&
          spec.kind != ui::ItemKind::SpeedButton) {
        continue;
      }
      auto* control = form.Find<ui::TTextControl>(std::string(spec.name));
      ASSERT_NE(control, nullptr) << spec.name;
      captions.push_back({&spec, control, control->Caption()});
    }
  }
  EXPECT_EQ(captions.size(), 8u + 14 + 12 + 3);  // indicators, sheet texts, letters, buttons
  for (const Caption& c : captions) c.control->SetCaption("");
  for (const Caption& c : captions) {
    SCOPED_TRACE(std::string(c.spec->name) + " \"" + c.text + "\"");
    c.control->SetCaption(c.text);
    window.Move(2, 300);  // any event: the window paints what changed
    const ui::TRect box = c.control->BoundsRect();
    EXPECT_TRUE(box.left >= client.left && box.top >= client.top && box.right <= client.right &&
                box.bottom <= client.bottom)
        << "box " << box.left << "," << box.top << " - " << box.right << "," << box.bottom;
    if (c.spec->kind != ui::ItemKind::SpeedButton) {
      EXPECT_LT(box.Height(), 2 * c.spec->font.height) << "one line";
    }
    const int whole = WholeInk(window.App().Fonts(), c.control->Font(), c.control->Caption(),
                               Background(window, box));
    EXPECT_GT(whole, 4);
    EXPECT_EQ(InkInside(window, box, c.control->Font().Color), whole);
    c.control->SetCaption("");
  }
}

// The menu's title in the bar, and its item in the opened popup.
TEST_P(FontSets, TheMenusCaptionsInkLiesWholeInsideTheirBoxes) {
  LabWindow window;
  const ui::MenuBar* bar = window.Form().Bar();
  ASSERT_NE(bar, nullptr);
  const ui::TFont font = ui::MakeFont(ui::FontSpec{});  // the bar's
  const ui::TRect surface{0, -window.MenuBarHeight(), app::kForm1.client_width,
                          app::kForm1.client_height};
  auto inside = [&](const std::string& caption, ui::TRect box) {
    SCOPED_TRACE(caption);
    EXPECT_TRUE(box.left >= surface.left && box.top >= surface.top && box.right <= surface.right &&
                box.bottom <= surface.bottom);
    const int whole = WholeInk(window.App().Fonts(), font, caption, Background(window, box));
    EXPECT_GT(whole, 4);
    EXPECT_EQ(InkInside(window, box, font.Color), whole);
  };
  inside(std::string(app::kN1.caption), bar->TopItemRect(0));
  window.ClickSurface(18, 10);  // opens it
  inside(std::string(app::kN2.caption), bar->PopupItemRect(0));
}

TEST_P(FontSets, IndicatorsStillShowABlueZero) {
  LabWindow window;
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(LevelAt(window, window.StageBox(k)), ShownLevel::Zero) << "Q" << k;
  }
  EXPECT_EQ(LevelAt(window, {58, 150, 79, 171}), ShownLevel::Zero);  // D
}

// The system's own lookup, for a build that carries no faces: without
// Liberation it gives the nearest sans face in its own bold and slanted
// cuts, DejaVu Sans (neither Serif nor Mono).
TEST(FontFallback, TheSystemsLookupFallsToDejaVuSans) {
  const PrivateFonts fonts({"AllOfDejaVu", {kDejaVu}, false});
  auto source = ui::MakeSystemFontSource();
  for (const Face& f : kWindowFaces) {
    const std::string family = ui::SubstituteFamily(f.family);
    const ui::FontFile found = source->Find(family, f.bold, f.italic);
    SCOPED_TRACE(std::string(f.family) + " -> " + found.file);
    EXPECT_EQ(fs::canonical(found.file).parent_path(), fs::path(kDejaVu));
    const std::string name = fs::path(found.file).filename().string();
    EXPECT_EQ(name.rfind("DejaVuSans", 0), 0u);
    EXPECT_EQ(name.find("Mono"), std::string::npos);
    EXPECT_EQ(found.real_bold, f.bold);
    EXPECT_EQ(found.real_italic, f.italic);
    EXPECT_FALSE(found.designed_widths);
  }
}

}  // namespace
