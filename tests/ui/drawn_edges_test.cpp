// Pens and borders at every quarter step of the scale.  A design edge e lies
// at device pixel round(e * scale) (halves away from zero), so design pixel
// c covers the device span [round(c * scale), round((c + 1) * scale)).
// Every device pixel of a shape, a button or an indicator must then show
// the design pixel whose span it lies in: a 1 px pen or one ring of a border
// neither hollowed, nor widened into its neighbour, nor shifted, at any
// scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/lab_window.h"
#include "ui/color.h"
#include "ui/shape.h"
#include "ui/speed_button.h"
#include "ui/static_text.h"

namespace {

using testing_support::LabWindow;

constexpr double kScales[] = {1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 2.75, 3.0};

int DeviceEdge(int design, double scale) {
  return static_cast<int>(std::lround(design * scale));
}

// The design pixel whose device span holds `device`.
int DesignPixelOf(int device, double scale) {
  int c = static_cast<int>(std::floor(device / scale));
  while (DeviceEdge(c, scale) > device) --c;
  while (DeviceEdge(c + 1, scale) <= device) ++c;
  return c;
}

// What one design pixel of a box must show, by its ring (0 at the box's
// edge) and whether it lies on the bottom or right side of that ring;
// nothing where the box's content (a caption) may show.
using Design = std::function<std::optional<ui::TColor>(int ring, bool bottom_right)>;

Design Pen(const ui::TShape& shape) {
  const int width = shape.Pen().Width;
  const ui::TColor pen = shape.Pen().Color, brush = shape.Brush().Color;
  return [=](int ring, bool) { return ring < width ? pen : brush; };
}

// Two rings, each in its top-left and bottom-right colours, and the face's
// first ring inside them (the caption stays clear of it).
Design Border(ui::TColor outer_tl, ui::TColor outer_br, ui::TColor inner_tl, ui::TColor inner_br) {
  return [=](int ring, bool br) -> std::optional<ui::TColor> {
    if (ring == 0) return br ? outer_br : outer_tl;
    if (ring == 1) return br ? inner_br : inner_tl;
    if (ring == 2) return ui::clBtnFace;
    return std::nullopt;
  };
}

Design ButtonBorder(const ui::TSpeedButton& button) {
  if (button.DrawnPressed()) {
    return Border(ui::cl3DDkShadow, ui::clBtnHighlight, ui::clBtnShadow, ui::cl3DLight);
  }
  return Border(ui::clBtnHighlight, ui::cl3DDkShadow, ui::cl3DLight, ui::clBtnShadow);
}

Design SunkenOuter() {
  return [](int ring, bool br) -> std::optional<ui::TColor> {
    if (ring == 0) return br ? ui::clBtnHighlight : ui::clBtnShadow;
    return std::nullopt;
  };
}

bool PaintedAbove(const ui::TControl& above, const ui::TControl& below, std::size_t above_index,
                  std::size_t below_index) {
  if (above.Windowed() != below.Windowed()) return above.Windowed();
  return above_index > below_index;
}

// Every device pixel of `control`'s box, and of the design pixel just
// around it (which must show the form), against the design; pixels of
// controls painted over it, or beside it, are left out.  Returns the
// mismatches, the first few described.
std::string Mismatches(LabWindow& window, double scale, const ui::TControl& control,
                       const Design& design) {
  const int bar = window.MenuBarHeight();
  const ui::TRect box = control.BoundsRect();
  const auto& components = window.Form().Components();
  std::size_t own = 0;
  std::vector<std::pair<const ui::TControl*, std::size_t>> others;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const auto* other = dynamic_cast<const ui::TControl*>(components[i].get());
    if (other == &control) own = i;
    if (other != nullptr && other != &control) others.emplace_back(other, i);
  }
  auto hidden = [&](ui::TPoint p) {
    const bool inside = box.Contains(p);
    for (const auto& [other, index] : others) {
      if (!other->PaintRect().Contains(p)) continue;
      if (!inside || PaintedAbove(*other, control, index, own)) return true;
    }
    return false;
  };
  const ui::Pixel form = ui::ColorToPixel(window.Form().Color());
  int count = 0;
  std::ostringstream out;
  for (int y = DeviceEdge(box.top - 1 + bar, scale); y < DeviceEdge(box.bottom + 1 + bar, scale);
       ++y) {
    for (int x = DeviceEdge(box.left - 1, scale); x < DeviceEdge(box.right + 1, scale); ++x) {
      const ui::TPoint p{DesignPixelOf(x, scale), DesignPixelOf(y, scale) - bar};
      if (hidden(p)) continue;
      ui::Pixel want = form;
      if (box.Contains(p)) {
        const int ring =
            std::min({p.x - box.left, p.y - box.top, box.right - 1 - p.x, box.bottom - 1 - p.y});
        const bool br = p.x == box.right - 1 - ring || p.y == box.bottom - 1 - ring;
        const std::optional<ui::TColor> color = design(ring, br);
        if (!color) continue;
        want = ui::ColorToPixel(*color);
      }
      const ui::Pixel got = window.Screen().ScreenAt(x, y);
      if (got == want) continue;
      if (++count <= 4) {
        out << "\n  device (" << x << ", " << y << ") of design (" << p.x << ", " << p.y
            << "): " << std::hex << got << " instead of " << want << std::dec;
      }
    }
  }
  return count == 0 ? std::string() : std::to_string(count) + " pixels wrong:" + out.str();
}

template <class T>
std::vector<T*> All(LabWindow& window) {
  std::vector<T*> found;
  for (const auto& c : window.Form().Components()) {
    if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
  }
  return found;
}

class DrawnEdges : public ::testing::TestWithParam<double> {};

// The frames, their 2 px pens inside the box, and the eleven wire stubs:
// 2 px high with a 1 px pen on each side, a solid bar.
TEST_P(DrawnEdges, ShapesFillTheirPensAndBrushes) {
  LabWindow window(GetParam());
  const auto shapes = All<ui::TShape>(window);
  ASSERT_EQ(shapes.size(), 13u);
  for (const ui::TShape* shape : shapes) {
    EXPECT_EQ(Mismatches(window, GetParam(), *shape, Pen(*shape)), "") << shape->Name();
  }
}

// The buttons' two rings, raised and held down, and the indicators' sunken edge.
TEST_P(DrawnEdges, BordersFillTheirRings) {
  LabWindow window(GetParam());
  const auto buttons = All<ui::TSpeedButton>(window);
  ASSERT_EQ(buttons.size(), 3u);
  for (const ui::TPoint held : {testing_support::kD, testing_support::kC, testing_support::kR}) {
    window.Press(held.x, held.y);
    for (const ui::TSpeedButton* button : buttons) {
      EXPECT_EQ(Mismatches(window, GetParam(), *button, ButtonBorder(*button)), "")
          << button->Name() << (button->DrawnPressed() ? " held down" : " raised");
    }
    window.Release(-10, -10);  // outside: no click, the button comes up again
  }
  for (const ui::TStaticText* text : All<ui::TStaticText>(window)) {
    if (text->BorderStyle() != ui::TStaticBorderStyle::sbsSunken) continue;
    EXPECT_EQ(Mismatches(window, GetParam(), *text, SunkenOuter()), "") << text->Name();
  }
}

// A click hits what is painted where it lands: across each button's edges,
// every device pixel of its span toggles it and the pixels just beside it
// do not, at every scale.
TEST_P(DrawnEdges, ClicksHitWhatIsPaintedUnderThem) {
  const double scale = GetParam();
  LabWindow window(scale);
  const int bar = window.MenuBarHeight();
  auto click = [&](int x, int y) {
    for (const auto kind : {ui::InputEvent::Kind::MouseDown, ui::InputEvent::Kind::MouseUp}) {
      window.Send({.kind = kind, .x = x, .y = y, .button = ui::MouseButton::Left, .clicks = 1});
    }
  };
  for (ui::TSpeedButton* button : All<ui::TSpeedButton>(window)) {
    const ui::TRect box = button->BoundsRect();
    const int left = DeviceEdge(box.left, scale), right = DeviceEdge(box.right, scale);
    const int top = DeviceEdge(box.top + bar, scale), bottom = DeviceEdge(box.bottom + bar, scale);
    const int mid_x = (left + right) / 2, mid_y = (top + bottom) / 2;
    for (int x = left - 2; x < right + 2; ++x) {
      const bool was = button->Down();
      click(x, mid_y);
      EXPECT_EQ(button->Down() != was, x >= left && x < right)
          << button->Name() << " at device column " << x;
    }
    for (int y = top - 2; y < bottom + 2; ++y) {
      const bool was = button->Down();
      click(mid_x, y);
      EXPECT_EQ(button->Down() != was, y >= top && y < bottom)
          << button->Name() << " at device row " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(QuarterSteps, DrawnEdges, ::testing::ValuesIn(kScales),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return "x" + std::to_string(std::lround(info.param * 100));
                         });

}  // namespace
