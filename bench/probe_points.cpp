// Prints where and in what colour the finished lab window can be told from
// outside: surface pixels (menu bar included) as X,Y,RRGGBB, one a line.
//   1. the black border of the register's frame (Shape1, client 120, 200);
//   2. the darkest pixel of the worksheet picture (client x 404-716,
//      y 121-398), which only the decoded picture puts there;
//   3. the window's button-face colour inside the frame (client 140, 130),
//      so a window not yet painted (black or white) cannot pass for it.
#include <cstdio>

#include "bench/headless_lab.h"
#include "ui/color.h"

namespace {

void Print(const bench::HeadlessLab& lab, int client_x, int client_y, int bar) {
  const ui::Pixel p = lab.ClientPixel(client_x, client_y);
  std::printf("%d,%d,%02X%02X%02X\n", client_x, client_y + bar, ui::PixelR(p), ui::PixelG(p),
              ui::PixelB(p));
}

}  // namespace

int main() {
  bench::HeadlessLab lab;
  if (!lab.Show()) {
    std::fprintf(stderr, "probe_points: the lab window does not show\n");
    return 1;
  }
  const int bar = lab.Form().MenuBarHeight();
  int dark_x = 404;
  int dark_y = 121;
  unsigned darkest = 3 * 255 + 1;
  for (int y = 121; y <= 398; ++y) {
    for (int x = 404; x <= 716; ++x) {
      const ui::Pixel p = lab.ClientPixel(x, y);
      const unsigned sum = ui::PixelR(p) + ui::PixelG(p) + ui::PixelB(p);
      if (sum < darkest) {
        darkest = sum;
        dark_x = x;
        dark_y = y;
      }
    }
  }
  Print(lab, 120, 200, bar);
  Print(lab, dark_x, dark_y, bar);
  Print(lab, 140, 130, bar);
  return 0;
}
