// Prints where and in what colour the finished lab window can be told from
// outside: device pixels of its surface (menu bar included) as X,Y,RRGGBB,
// one a line, for a window at the given scale (default 1).
//   1. the black border of the register's frame (Shape1's left edge, 80 px
//      down);
//   2. the darkest pixel in the worksheet picture's box, which only the
//      decoded picture puts there;
//   3. the window's button-face colour inside the frame (20 px in, 10 down),
//      so a window not yet painted (black or white) cannot pass for it.
//   lab8_probe_points [SCALE]
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bench/headless_lab.h"
#include "panel/panel_items.h"
#include "sheet/sheet_items.h"
#include "ui/color.h"

namespace {

constexpr auto kShape1 = ui::HandleTo<ui::TShape>(panel::kItems, "Shape1");

// The device pixel under the middle of a design pixel.
int Device(int design, double scale) {
  return static_cast<int>(std::floor((design + 0.5) * scale));
}

void Print(const bench::HeadlessLab& lab, int x, int y) {
  const ui::Pixel p = lab.Screen().ScreenAt(x, y);
  std::printf("%d,%d,%02X%02X%02X\n", x, y, ui::PixelR(p), ui::PixelG(p), ui::PixelB(p));
}

}  // namespace

int main(int argc, char** argv) {
  const double scale = argc > 1 ? std::atof(argv[1]) : 1.0;
  if (scale <= 0) {
    std::fprintf(stderr, "usage: lab8_probe_points [SCALE]\n");
    return 2;
  }
  bench::HeadlessLab lab(scale);
  if (!lab.Show()) {
    std::fprintf(stderr, "probe_points: the lab window does not show\n");
    return 1;
  }
  const int bar = lab.Form().MenuBarHeight();
  const ui::ItemSpec& frame = kShape1.Spec();
  const ui::ItemSpec& picture = sheet::kImage1.Spec();
  int dark_x = Device(picture.left, scale);
  int dark_y = Device(picture.top + bar, scale);
  unsigned darkest = 3 * 255 + 1;
  for (int y = Device(picture.top + bar, scale);
       y < Device(picture.top + picture.height + bar, scale); ++y) {
    for (int x = Device(picture.left, scale); x < Device(picture.left + picture.width, scale);
         ++x) {
      const ui::Pixel p = lab.Screen().ScreenAt(x, y);
      const unsigned sum = ui::PixelR(p) + ui::PixelG(p) + ui::PixelB(p);
      if (sum < darkest) {
        darkest = sum;
        dark_x = x;
        dark_y = y;
      }
    }
  }
  Print(lab, Device(frame.left, scale), Device(frame.top + 80 + bar, scale));
  Print(lab, dark_x, dark_y);
  Print(lab, Device(frame.left + 20, scale), Device(frame.top + 10 + bar, scale));
  return 0;
}
