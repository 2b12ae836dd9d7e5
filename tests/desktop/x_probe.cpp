// Small X clients for the desktop suites:
//   x_probe panel top|bottom PIXELS   a dock window across the screen's edge
//                                     that reserves a strut, as a panel does;
//                                     runs until killed
//   x_probe saver                     the screen saver's state: on, off or
//                                     disabled (MIT-SCREEN-SAVER)
//   x_probe saver-after SECONDS       the screen saver starts after so many
//                                     idle seconds (0: never)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void SetCardinals(Display* display, Window window, const char* name, const long* values,
                  int count) {
  XChangeProperty(display, window, XInternAtom(display, name, False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(values), count);
}

int Panel(Display* display, bool top, int thickness) {
  const int screen = DefaultScreen(display);
  const int width = DisplayWidth(display, screen);
  const int height = DisplayHeight(display, screen);
  const int y = top ? 0 : height - thickness;
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display, screen);
  const Window panel =
      XCreateWindow(display, RootWindow(display, screen), 0, y, width, thickness, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWBackPixel, &attributes);
  const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
  // left, right, top, bottom, then the start and end of each along its edge.
  long partial[12] = {};
  partial[top ? 2 : 3] = thickness;
  partial[top ? 8 : 10] = 0;
  partial[top ? 9 : 11] = width - 1;
  SetCardinals(display, panel, "_NET_WM_STRUT_PARTIAL", partial, 12);
  SetCardinals(display, panel, "_NET_WM_STRUT", partial, 4);
  // A window manager still starting may miss the map: until it manages
  // the panel (WM_STATE), map it again.
  const Atom wm_state = XInternAtom(display, "WM_STATE", False);
  for (int tries = 0; tries < 50; ++tries) {
    XMapWindow(display, panel);
    XSync(display, False);
    for (int wait = 0; wait < 10; ++wait) {
      usleep(20000);
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      XGetWindowProperty(display, panel, wm_state, 0, 2, False, wm_state, &type, &format, &count,
                         &after, &data);
      if (data != nullptr) XFree(data);
      if (count > 0) {
        for (;;) pause();
      }
    }
    XUnmapWindow(display, panel);
    XSync(display, False);
  }
  std::fprintf(stderr, "x_probe: no window manager took the panel\n");
  return 1;
}

int Saver(Display* display) {
  int event_base = 0;
  int error_base = 0;
  if (!XScreenSaverQueryExtension(display, &event_base, &error_base)) {
    std::puts("unsupported");
    return 1;
  }
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  XScreenSaverQueryInfo(display, DefaultRootWindow(display), info);
  std::puts(info->state == ScreenSaverOn    ? "on"
            : info->state == ScreenSaverOff ? "off"
                                            : "disabled");
  XFree(info);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_probe: cannot open the display\n");
    return 1;
  }
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "panel" && argc == 4) {
    return Panel(display, std::string(argv[2]) == "top", std::atoi(argv[3]));
  }
  if (what == "saver") return Saver(display);
  if (what == "saver-after" && argc == 3) {
    XSetScreenSaver(display, std::atoi(argv[2]), 0, DefaultBlanking, DefaultExposures);
    XCloseDisplay(display);
    return 0;
  }
  std::fprintf(stderr, "usage: x_probe panel top|bottom PIXELS | saver | saver-after SECONDS\n");
  return 2;
}
