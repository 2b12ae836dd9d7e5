// Prints where and in what colour the finished lab window can be told from
// outside: device pixels of its surface (menu bar included) as X,Y,RRGGBB,
// one a line, for a window at the given scale (default 1).
//   1. the black border of the register's frame (Shape1, client 120, 200);
//   2. the darkest pixel of the worksheet picture (client x 404-716,
//      y 121-398), which only the decoded picture puts there;
//   3. the window's button-face colour inside the frame (client 140, 130),
//      so a window not yet painted (black or white) cannot pass for it.
//   lab8_probe_points [SCALE]
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bench/headless_lab.h"
#include "ui/color.h"

namespace {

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
  bench::HeadlessLab lab(scale);
  if (scale <= 0 || !lab.Show()) {
    std::fprintf(stderr, "probe_points: the lab window does not show\n");
    return 1;
  }
  const int bar = lab.Form().MenuBarHeight();
  int dark_x = Device(404, scale);
  int dark_y = Device(121 + bar, scale);
  unsigned darkest = 3 * 255 + 1;
  for (int y = Device(121 + bar, scale); y <= Device(398 + bar, scale); ++y) {
    for (int x = Device(404, scale); x <= Device(716, scale); ++x) {
      const ui::Pixel p = lab.Screen().ScreenAt(x, y);
      const unsigned sum = ui::PixelR(p) + ui::PixelG(p) + ui::PixelB(p);
      if (sum < darkest) {
        darkest = sum;
        dark_x = x;
        dark_y = y;
      }
    }
  }
  Print(lab, Device(120, scale), Device(200 + bar, scale));
  Print(lab, dark_x, dark_y);
  Print(lab, Device(140, scale), Device(130 + bar, scale));
  return 0;
}
