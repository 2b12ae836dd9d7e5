// The floor under every toolkit: a raw Xlib program that opens a window the
// size of the lab window and puts one plain frame from its own memory on it
// whenever it is exposed.  It names its process (_NET_WM_PID), as the probe
// finds windows by it.
//   lab8_xlib_window [RRGGBB [WIDTH HEIGHT]]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  const unsigned long rgb = argc > 1 ? std::strtoul(argv[1], nullptr, 16) : 0x3C8C5Au;
  const int width = argc > 3 ? std::atoi(argv[2]) : 792;
  const int height = argc > 3 ? std::atoi(argv[3]) : 566;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  if (DefaultDepth(display, screen) != 24) return 1;
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), 327, 174,
                          static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, 0);
  const long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  XStoreName(display, window, "xlib window");
  Atom close = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &close, 1);
  XSelectInput(display, window, ExposureMask | StructureNotifyMask);
  std::vector<unsigned int> frame(static_cast<std::size_t>(width) * height,
                                  static_cast<unsigned int>(rgb));
  XImage* image =
      XCreateImage(display, visual, 24, ZPixmap, 0, reinterpret_cast<char*>(frame.data()),
                   static_cast<unsigned>(width), static_cast<unsigned>(height), 32, width * 4);
  const GC gc = XCreateGC(display, window, 0, nullptr);
  XMapWindow(display, window);
  for (;;) {
    XEvent e;
    XNextEvent(display, &e);
    if (e.type == Expose && e.xexpose.count == 0) {
      XPutImage(display, window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
                static_cast<unsigned>(height));
      XFlush(display);
    } else if (e.type == ClientMessage && static_cast<Atom>(e.xclient.data.l[0]) == close) {
      break;
    }
  }
  image->data = nullptr;  // the frame is the vector's
  XDestroyImage(image);
  XFreeGC(display, gc);
  XCloseDisplay(display);
  return 0;
}
