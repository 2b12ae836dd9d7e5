// The window at the desktop's scale: the layout scales with it, the text is
// rendered from the outlines at the scaled size (so its edges stay as sharp
// as at 96 dpi), and the scale itself comes from the Xft.dpi resource.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "app/window_layout.h"
#include "tests/support/lab_window.h"
#include "ui/color.h"
#include "ui/desktop_scale.h"
#include "ui/layout.h"
#include "ui/text_control.h"

namespace {

using testing_support::LabWindow;
using testing_support::LevelAt;
using testing_support::ShownLevel;

// The Xft.dpi resource's value as Xlib's resource lookup returns it (the
// desktop suite checks the lookup itself against a real RESOURCE_MANAGER).
TEST(DesktopScale, ReadFromTheXftDpiResource) {
  struct Case {
    const char* dpi;
    double scale;
  };
  const Case cases[] = {
      {"144", 1.5},     {"192", 2.0}, {"96", 1.0},     {"120", 1.25},
      {"150", 1.5},  // the nearest quarter step
      {"72", 1.0},   // never smaller than designed
      {"garbage", 1.0}, {"", 1.0},    {"100000", 1.0}, {nullptr, 1.0},  // no such resource
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ui::ScaleFromDpi(c.dpi), c.scale) << '"' << (c.dpi ? c.dpi : "(none)") << '"';
  }
}

// Device pixels of the screen, menu bar included.
struct Expected {
  double scale;
  int width, height;          // the whole surface
  int frame_left, frame_pen;  // Shape1's left border: first column, width
  int frame_top;              // Shape1's top border: first row
  int indicator_left;         // Q1 to Q8: the sunken edge's left column
  int indicator_top;          // Q1's top row
  int indicator_pitch;        // rows from one indicator to the next
};

void PrintTo(const Expected& e, std::ostream* os) {
  *os << "scale " << e.scale;
}

class ScaledWindow : public ::testing::TestWithParam<Expected> {};

bool IsBlack(ui::Pixel p) {
  return ui::PixelR(p) < 40 && ui::PixelG(p) < 40 && ui::PixelB(p) < 40;
}

TEST_P(ScaledWindow, LayoutScalesWithTheDesktop) {
  const Expected& e = GetParam();
  LabWindow window(e.scale);
  const ui::HeadlessBackend& screen = window.Screen();
  ASSERT_EQ(screen.Width(), e.width);
  ASSERT_EQ(screen.Height(), e.height);

  // Shape1, the register's outer frame: a black pen 2 design pixels wide.
  const int mid_row = static_cast<int>((300 + 20) * e.scale);
  EXPECT_FALSE(IsBlack(screen.ScreenAt(e.frame_left - 1, mid_row)));
  for (int i = 0; i < e.frame_pen; ++i) {
    EXPECT_TRUE(IsBlack(screen.ScreenAt(e.frame_left + i, mid_row))) << "column " << i;
  }
  EXPECT_FALSE(IsBlack(screen.ScreenAt(e.frame_left + e.frame_pen, mid_row)));
  const int mid_column = static_cast<int>(140 * e.scale);
  EXPECT_FALSE(IsBlack(screen.ScreenAt(mid_column, e.frame_top - 1)));
  for (int i = 0; i < e.frame_pen; ++i) {
    EXPECT_TRUE(IsBlack(screen.ScreenAt(mid_column, e.frame_top + i))) << "row " << i;
  }
  EXPECT_FALSE(IsBlack(screen.ScreenAt(mid_column, e.frame_top + e.frame_pen)));

  // The indicators: a sunken edge (shadow at the left) at the scaled place,
  // a blue "0" inside.
  const ui::Pixel shadow = ui::ColorToPixel(ui::clBtnShadow);
  for (int k = 1; k <= 8; ++k) {
    const int row = e.indicator_top + (k - 1) * e.indicator_pitch + e.indicator_pitch / 4;
    EXPECT_NE(screen.ScreenAt(e.indicator_left - 1, row), shadow) << "Q" << k;
    EXPECT_EQ(screen.ScreenAt(e.indicator_left, row), shadow) << "Q" << k;
    EXPECT_EQ(LevelAt(window, window.StageBox(k)), ShownLevel::Zero) << "Q" << k;
  }
  EXPECT_EQ(screen.ScreenAt(e.indicator_left, e.indicator_top - 1),
            ui::ColorToPixel(ui::clBtnFace));
}

TEST_P(ScaledWindow, ClicksLandOnTheScaledButtons) {
  LabWindow window(GetParam().scale);
  window.Click(testing_support::kD);  // D
  window.Click(testing_support::kC);  // C: a rising edge
  EXPECT_EQ(LevelAt(window, {58, 150, 79, 171}), ShownLevel::One);
  EXPECT_EQ(LevelAt(window, window.StageBox(1)), ShownLevel::One);
  EXPECT_EQ(LevelAt(window, window.StageBox(2)), ShownLevel::Zero);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledWindow,
                         ::testing::Values(Expected{1.0, 792, 566, 120, 2, 140, 304, 162, 32},
                                           Expected{1.5, 1188, 849, 180, 3, 210, 456, 243, 48},
                                           Expected{2.0, 1584, 1132, 240, 4, 280, 608, 324, 64}),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                           return "x" + std::to_string(static_cast<int>(info.param.scale * 100));
                         });

// --- sharpness -----------------------------------------------------------------

// A box of device pixels cut from the screen.
struct Patch {
  int width = 0, height = 0;
  std::vector<ui::Pixel> pixels;
  ui::Pixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Patch Cut(const LabWindow& window, ui::TRect client, double scale) {
  const int menu = window.MenuBarHeight();
  const int left = static_cast<int>(std::lround(client.left * scale));
  const int top = static_cast<int>(std::lround((client.top + menu) * scale));
  Patch p;
  p.width = static_cast<int>(std::lround(client.Width() * scale));
  p.height = static_cast<int>(std::lround(client.Height() * scale));
  auto& screen = const_cast<LabWindow&>(window).Screen();
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) p.pixels.push_back(screen.ScreenAt(left + x, top + y));
  }
  return p;
}

// The scale-1 patch blown up as a picture is: bilinear, pixel centres aligned.
Patch Stretch(const Patch& src, double scale) {
  Patch p;
  p.width = static_cast<int>(std::lround(src.width * scale));
  p.height = static_cast<int>(std::lround(src.height * scale));
  for (int y = 0; y < p.height; ++y) {
    const double fy = std::clamp((y + 0.5) / scale - 0.5, 0.0, src.height - 1.0);
    const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, src.height - 1);
    for (int x = 0; x < p.width; ++x) {
      const double fx = std::clamp((x + 0.5) / scale - 0.5, 0.0, src.width - 1.0);
      const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, src.width - 1);
      const double wx = fx - x0, wy = fy - y0;
      auto mix = [&](unsigned (*get)(ui::Pixel)) {
        const double top = get(src.At(x0, y0)) * (1 - wx) + get(src.At(x1, y0)) * wx;
        const double bottom = get(src.At(x0, y1)) * (1 - wx) + get(src.At(x1, y1)) * wx;
        return static_cast<unsigned>(std::lround(top * (1 - wy) + bottom * wy));
      };
      p.pixels.push_back(ui::MakePixel(mix(ui::PixelR), mix(ui::PixelG), mix(ui::PixelB)));
    }
  }
  return p;
}

int Distance(ui::Pixel a, ui::Pixel b) {
  return std::max({std::abs(static_cast<int>(ui::PixelR(a)) - static_cast<int>(ui::PixelR(b))),
                   std::abs(static_cast<int>(ui::PixelG(a)) - static_cast<int>(ui::PixelG(b))),
                   std::abs(static_cast<int>(ui::PixelB(a)) - static_cast<int>(ui::PixelB(b)))});
}

// How text ink splits into pixels fully covered and pixels at its edges,
// and how wide the inked span is.
struct Ink {
  int full = 0;
  int partial = 0;
  int left = 1 << 30, right = -1;
  double EdgeShare() const { return static_cast<double>(partial) / (full + partial); }
  int Span() const { return right - left + 1; }
};

Ink MeasureInk(const Patch& p, ui::TColor ink_color) {
  const ui::Pixel ink = ui::ColorToPixel(ink_color);
  const ui::Pixel face = ui::ColorToPixel(ui::clBtnFace);
  constexpr int kNear = 24;
  Ink m;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const ui::Pixel px = p.At(x, y);
      if (Distance(px, face) <= kNear) continue;
      (Distance(px, ink) <= kNear ? m.full : m.partial)++;
      m.left = std::min(m.left, x);
      m.right = std::max(m.right, x);
    }
  }
  return m;
}

struct TextBox {
  const char* name;
  ui::TRect box;
  ui::TColor color;
};

// Texts on the plain window background, in two sizes.
const TextBox kTexts[] = {
    {"StaticText5", ui::TRect::FromSize(288, 0, 214, 20), ui::clNavy},
    {"StaticText1", ui::TRect::FromSize(224, 23, 375, 20), ui::clPurple},
    {"StaticText2", ui::TRect::FromSize(8, 48, 327, 16), ui::clBlue},
};

TEST(ScaledText, EdgesStayAsSharpAsAtTheDesignedSize) {
  LabWindow base(1.0);
  for (double scale : {1.5, 2.0}) {
    LabWindow scaled(scale);
    for (const TextBox& t : kTexts) {
      SCOPED_TRACE(std::string(t.name) + " at x" + std::to_string(scale));
      const Patch at_one = Cut(base, t.box, 1.0);
      const Ink one = MeasureInk(at_one, t.color);
      const Ink sharp = MeasureInk(Cut(scaled, t.box, scale), t.color);
      const Ink stretched = MeasureInk(Stretch(at_one, scale), t.color);
      ASSERT_GT(one.full, 50);
      // Rendered at the scaled size, the antialiased rim stays one device
      // pixel wide, so its share of the ink is no larger than at scale 1...
      EXPECT_LE(sharp.EdgeShare(), one.EdgeShare() * 1.1)
          << sharp.partial << " edge, " << sharp.full << " full; at scale 1 " << one.partial << ", "
          << one.full;
      // ...while a scale-1 render blown up smears every edge over more pixels.
      EXPECT_GT(stretched.EdgeShare(), one.EdgeShare() * 1.3);
      // And it is the same text at the scaled size, not a smaller one.
      EXPECT_NEAR(sharp.Span(), one.Span() * scale, one.Span() * scale * 0.04);
    }
  }
}

// Device columns at the right end of a text's box that show none of its
// ink (rows clear of the boxes that overlap it from below).
int FreeColumnsAtRight(const LabWindow& window, const ui::TRect& box, ui::TColor color,
                       double scale) {
  const Patch p = Cut(window, {box.left, box.top, box.right, box.bottom - 4}, scale);
  const ui::Pixel ink = ui::ColorToPixel(color);
  for (int x = p.width - 1; x >= 0; --x) {
    for (int y = 0; y < p.height; ++y) {
      if (Distance(p.At(x, y), ink) < 100) return p.width - 1 - x;
    }
  }
  return p.width;
}

TEST(ScaledText, NoTextIsCutByItsBox) {
  // Hinted advances do not grow in step with the size (at 12 px they are
  // narrower than the outlines' by up to 8 px a line), so a line rendered
  // at the scaled size must still be laid out to the design's width.
  LabWindow base(1.0);
  for (double scale : {1.5, 2.0}) {
    LabWindow scaled(scale);
    for (std::span<const ui::ItemSpec> items : app::kTables) {
      for (const ui::ItemSpec& spec : items) {
        if (spec.kind != ui::ItemKind::StaticText && spec.kind != ui::ItemKind::Label) continue;
        if (spec.border != ui::TStaticBorderStyle::sbsNone) continue;  // indicators: centred
        const std::string name(spec.name);
        SCOPED_TRACE(name + " at x" + std::to_string(scale));
        const ui::TRect box = base.Form().Find<ui::TTextControl>(name)->BoundsRect();
        const int at_one = FreeColumnsAtRight(base, box, spec.font.color, 1.0);
        // Labels are exactly their advances wide; at a larger size their last
        // glyph's outline may reach a device pixel past the scaled advance.
        if (at_one < 2) continue;
        EXPECT_GE(FreeColumnsAtRight(scaled, box, spec.font.color, scale), 1)
            << "free at scale 1: " << at_one;
      }
    }
  }
}

}  // namespace

// The form fills its colour only where no opaque control paints: every
// control must cover each device pixel of the part it calls opaque (the
// whole box, or a decoded picture's place), at every scale, down and up, or
// the form's frames show holes.
TEST(ScaledWindow, OpaqueControlsCoverTheirWholeBox) {
  const ui::Pixel kHole = ui::MakePixel(255, 0, 255);
  for (const double scale : {1.0, 1.25, 1.5, 2.0}) {
    LabWindow window(scale);
    window.Press(testing_support::kD.x, testing_support::kD.y);  // a button held down too
    int pictures = 0;
    for (const auto& component : window.Form().Components()) {
      auto* control = dynamic_cast<ui::TControl*>(component.get());
      if (control == nullptr || control->OpaqueRect().Empty()) continue;
      SCOPED_TRACE(testing::Message() << control->Name() << " at scale " << scale);
      if (!control->Opaque()) ++pictures;
      ui::Canvas canvas(window.App().Fonts(), window.Screen().Width(), window.Screen().Height(),
                        scale);
      canvas.FillRect({0, 0, canvas.Width(), canvas.Height()}, ui::RGB(255, 0, 255));
      canvas.SetOrigin({0, window.MenuBarHeight()});
      const ui::TRect box = canvas.ToDevice(control->OpaqueRect());
      canvas.SetDeviceClip(box);
      control->Paint(canvas);
      int holes = 0;
      for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) holes += canvas.At(x, y) == kHole;
      }
      EXPECT_EQ(holes, 0);
    }
    EXPECT_EQ(pictures, 2) << "each decoded picture's place is opaque at scale " << scale;
  }
}
