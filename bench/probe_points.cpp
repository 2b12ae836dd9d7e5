// Prints where and in what colour the finished lab window can be told from
// outside: surface pixels (menu bar included) as X,Y,RRGGBB, one a line.
//   1. the black border of the register's frame (Shape1's left edge, 80 px
//      down);
//   2. the darkest pixel in the worksheet picture's box, which only the
//      decoded picture puts there;
//   3. the window's button-face colour inside the frame (20 px in, 10 down),
//      so a window not yet painted (black or white) cannot pass for it.
#include <cstdio>

#include "bench/headless_lab.h"
#include "panel/panel_items.h"
#include "sheet/sheet_items.h"
#include "ui/color.h"

namespace {

constexpr auto kShape1 = ui::HandleTo<ui::TShape>(panel::kItems, "Shape1");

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
  const ui::ItemSpec& frame = kShape1.Spec();
  const ui::ItemSpec& picture = sheet::kImage1.Spec();
  int dark_x = picture.left;
  int dark_y = picture.top;
  unsigned darkest = 3 * 255 + 1;
  for (int y = picture.top; y < picture.top + picture.height; ++y) {
    for (int x = picture.left; x < picture.left + picture.width; ++x) {
      const ui::Pixel p = lab.ClientPixel(x, y);
      const unsigned sum = ui::PixelR(p) + ui::PixelG(p) + ui::PixelB(p);
      if (sum < darkest) {
        darkest = sum;
        dark_x = x;
        dark_y = y;
      }
    }
  }
  Print(lab, frame.left, frame.top + 80, bar);
  Print(lab, dark_x, dark_y, bar);
  Print(lab, frame.left + 20, frame.top + 10, bar);
  return 0;
}
