#include "ui/platform/x11/x11_monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>

namespace ui::x11 {

std::vector<TRect> Monitors(Display* display) {
  std::vector<TRect> monitors;
  // Asked first: querying the screens of a server without the extension
  // would have Xlib print a warning.
  int event_base = 0;
  int error_base = 0;
  if (display == nullptr || !XineramaQueryExtension(display, &event_base, &error_base)) {
    return monitors;
  }
  int count = 0;
  XineramaScreenInfo* screens = XineramaQueryScreens(display, &count);
  if (screens == nullptr) return monitors;
  for (int i = 0; i < count; ++i) {
    monitors.push_back(
        TRect::FromSize(screens[i].x_org, screens[i].y_org, screens[i].width, screens[i].height));
  }
  XFree(screens);
  // One monitor is the screen itself: nothing to choose between.
  if (monitors.size() < 2) monitors.clear();
  return monitors;
}

}  // namespace ui::x11
