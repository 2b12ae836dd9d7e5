#include "ui/sdl_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#undef None
#undef Status
#undef Expose
#endif

namespace ui {
namespace {

bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}

}  // namespace

double ScaleFromXResources(const std::string& resources) {
  // Split by hand: a string stream would link the C++ locale machinery,
  // and map its pages at start, for one key.
  constexpr std::string_view key = "Xft.dpi:";
  std::string_view rest = resources;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (line.substr(0, key.size()) != key) continue;
    const double dpi = std::atof(std::string(line.substr(key.size())).c_str());
    // Whole quarter steps, as desktops offer them; nothing below 1.
    if (dpi > 96.0 && dpi < 96.0 * 8) return std::max(1.0, std::round(dpi / 96.0 * 4) / 4);
    return 1.0;
  }
  return 1.0;
}

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (video_) SDL_Quit();
}

double SdlBackend::ReadDesktopScale() {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
    const char* resources = XResourceManagerString(info.info.x11.display);
    if (resources != nullptr) return ScaleFromXResources(resources);
  }
#endif
  return 1.0;
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// ICCCM text for WM_NAME and WM_ICON_NAME: STRING where Latin-1 will do,
// else COMPOUND_TEXT, which older taskbars and pagers decode.  SDL writes
// WM_NAME as raw UTF-8 typed STRING, which they show as mojibake.
void SetLegacyText(Display* display, Window window, Atom property, const std::string& utf8) {
  XTextProperty text;
  char* list = const_cast<char*>(utf8.c_str());
  if (Xutf8TextListToTextProperty(display, &list, 1, XStdICCTextStyle, &text) != Success) return;
  XSetTextProperty(display, window, &text, property);
  XFree(text.value);
}

// States a fixed-size window does not take.  openbox offers full screen to
// every normal window whatever its hints, and full screen would take away
// the frame, the title and the close box.
constexpr const char* kDeclinedStates[] = {
    "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"};

std::vector<Atom> WindowStates(Display* display, Window window, Atom net_wm_state) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<Atom> states;
  if (XGetWindowProperty(display, window, net_wm_state, 0, 64, False, XA_ATOM, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    if (type == XA_ATOM && format == 32) {
      const auto* atoms = reinterpret_cast<const Atom*>(data);
      states.assign(atoms, atoms + count);
    }
    XFree(data);
  }
  return states;
}

// Asks the window manager to take a state off the window (EWMH: a client
// message to the root window, action 0 = remove, source 1 = application).
void RemoveState(Display* display, Window window, Atom net_wm_state, Atom state) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = net_wm_state;
  message.xclient.format = 32;
  message.xclient.data.l[0] = 0;
  message.xclient.data.l[1] = static_cast<long>(state);
  message.xclient.data.l[3] = 1;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &message);
}

}  // namespace
#endif

void SdlBackend::SetDesktopProperties(const WindowSpec& spec) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window window = info.info.x11.window;
  SetLegacyText(display, window, XA_WM_NAME, spec.title);
  // The taskbar shows the application's title, not the window's caption.
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom net_icon_name = XInternAtom(display, "_NET_WM_ICON_NAME", False);
  XChangeProperty(display, window, net_icon_name, utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(spec.icon_name.data()),
                  static_cast<int>(spec.icon_name.size()));
  SetLegacyText(display, window, XA_WM_ICON_NAME, spec.icon_name);
  // Fixed size: no resize and no maximise, said so to the window manager.
  struct {
    unsigned long flags, functions, decorations;
    long input_mode;
    unsigned long status;
  } motif = {1 | 2, 0, 0, 0, 0};
  constexpr unsigned long kMove = 4, kMinimize = 8, kClose = 32;
  constexpr unsigned long kBorder = 2, kTitle = 8, kMenu = 16, kMinimizeBox = 32;
  motif.functions = kMove | kClose | (spec.minimize_box ? kMinimize : 0);
  motif.decorations = kBorder | kTitle | kMenu | (spec.minimize_box ? kMinimizeBox : 0);
  const Atom motif_atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, window, motif_atom, motif_atom, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&motif), 5);
  XFlush(display);
  // SDL already listens for property changes on its window.
  x_display_ = display;
  x_window_ = window;
  net_wm_state_ = XInternAtom(display, "_NET_WM_STATE", False);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
  (void)spec;
#endif
}

void SdlBackend::WatchWindowState(const SDL_SysWMmsg& msg) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (msg.subsystem != SDL_SYSWM_X11 || x_display_ == nullptr) return;
  const XEvent& event = msg.msg.x11.event;
  if (event.type != PropertyNotify || event.xproperty.window != x_window_ ||
      event.xproperty.atom != net_wm_state_ || event.xproperty.state != PropertyNewValue) {
    return;
  }
  auto* display = static_cast<Display*>(x_display_);
  const std::vector<Atom> states = WindowStates(display, x_window_, net_wm_state_);
  bool asked = false;
  for (const char* name : kDeclinedStates) {
    const Atom state = XInternAtom(display, name, False);
    if (std::find(states.begin(), states.end(), state) == states.end()) continue;
    RemoveState(display, x_window_, net_wm_state_, state);
    asked = true;
  }
  if (asked) XFlush(display);
#else
  (void)msg;
#endif
}

bool SdlBackend::Open(const WindowSpec& spec, std::string& error) {
  // A software surface: the OpenGL path costs ~90 MiB and ~150 ms here.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_PING, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (!spec.wm_class.empty()) setenv("SDL_VIDEO_X11_WMCLASS", spec.wm_class.c_str(), 0);
  // Nothing here takes typed text, so the input method's compose table is
  // never consulted; parsing the locale's one is most of SDL_Init's time and
  // half a MiB.  Key presses still arrive unchanged.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  // Without a desktop SDL would fall back to an invisible off-screen
  // driver and the program would wait forever for clicks that never come.
  const char* forced = std::getenv("SDL_VIDEODRIVER");
  const bool has_display = IsSet(std::getenv("DISPLAY"));
  const bool has_wayland = IsSet(std::getenv("WAYLAND_DISPLAY"));
  if (forced == nullptr && !has_display && !has_wayland) {
    error = "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
  // Only the desktops that are there: probing an absent one prints noise.
  if (forced == nullptr && !has_wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  video_ = true;
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (forced == nullptr && (driver == "offscreen" || driver == "dummy")) {
    error = "cannot open a window: no display could be reached";
    return false;
  }
  window_ = SDL_CreateWindow(spec.title.c_str(), spec.position.x, spec.position.y, spec.size.cx,
                             spec.size.cy, SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  scale_ = ReadDesktopScale();
  if (scale_ != 1.0) {
    SDL_SetWindowSize(window_, static_cast<int>(std::lround(spec.size.cx * scale_)),
                      static_cast<int>(std::lround(spec.size.cy * scale_)));
  }
  if (spec.icon != nullptr && spec.icon->width > 0) {
    std::vector<Uint32> argb(spec.icon->pixels.size());
    for (std::size_t i = 0; i < argb.size(); ++i) argb[i] = 0xFF000000u | spec.icon->pixels[i];
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), spec.icon->width, spec.icon->height, 32,
                                           spec.icon->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon != nullptr) {
      SDL_SetWindowIcon(window_, icon);
      SDL_FreeSurface(icon);
    }
  }
  // The first surface request may recreate the X window: ask for it before
  // setting anything on the window directly.
  if (SDL_GetWindowSurface(window_) == nullptr) {
    error = std::string("cannot open a window surface: ") + SDL_GetError();
    return false;
  }
  SetDesktopProperties(spec);
  SDL_ShowWindow(window_);
  return true;
}

Pixel* SdlBackend::Framebuffer(int width, int height) {
  if (window_ == nullptr) return nullptr;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  // The canvas's own layout: 0x00RRGGBB, rows without padding.
  if (surface == nullptr || SDL_MUSTLOCK(surface) ||
      surface->format->format != SDL_PIXELFORMAT_RGB888 || surface->w != width ||
      surface->h != height || surface->pitch != width * static_cast<int>(sizeof(Pixel))) {
    return nullptr;
  }
  return static_cast<Pixel*>(surface->pixels);
}

void SdlBackend::Present(const Canvas& canvas, const std::vector<TRect>& rects) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || rects.empty()) return;
  std::vector<SDL_Rect> updates;
  const TRect bounds{0, 0, std::min(surface->w, canvas.Width()),
                     std::min(surface->h, canvas.Height())};
  // A canvas drawn straight into the surface has nothing to copy.
  const bool in_place = canvas.Data() == surface->pixels;
  SDL_LockSurface(surface);
  for (const TRect& area : rects) {
    const TRect r = area.Intersection(bounds);
    if (r.Empty()) continue;
    if (!in_place) {
      const Pixel* src = canvas.Data() + static_cast<std::size_t>(r.top) * canvas.Width() + r.left;
      auto* dst = static_cast<Uint8*>(surface->pixels) + r.top * surface->pitch +
                  r.left * surface->format->BytesPerPixel;
      SDL_ConvertPixels(r.Width(), r.Height(), SDL_PIXELFORMAT_RGB888, src,
                        canvas.Width() * static_cast<int>(sizeof(Pixel)), surface->format->format,
                        dst, surface->pitch);
    }
    updates.push_back({r.left, r.top, r.Width(), r.Height()});
  }
  SDL_UnlockSurface(surface);
  if (!updates.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, updates.data(), static_cast<int>(updates.size()));
  }
}

bool SdlBackend::WaitEvent(InputEvent& out) {
  SDL_Event e;
  while (SDL_WaitEvent(&e) == 1) {
    switch (e.type) {
      case SDL_QUIT:
        out = {};
        out.kind = InputEvent::Kind::Close;
        return true;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          out = {};
          out.kind = InputEvent::Kind::Close;
          return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          out = {};
          out.kind = InputEvent::Kind::Expose;
          return true;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        out = {};
        out.kind =
            e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
        out.x = e.button.x;
        out.y = e.button.y;
        out.clicks = e.button.clicks;
        if (e.button.button == SDL_BUTTON_LEFT) {
          out.button = MouseButton::Left;
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
          out.button = MouseButton::Right;
        } else if (e.button.button == SDL_BUTTON_MIDDLE) {
          out.button = MouseButton::Middle;
        } else {
          break;  // extra buttons mean nothing here
        }
        return true;
      }
      case SDL_MOUSEMOTION:
        out = {};
        out.kind = InputEvent::Kind::MouseMove;
        out.x = e.motion.x;
        out.y = e.motion.y;
        return true;
      case SDL_SYSWMEVENT:
        if (e.syswm.msg != nullptr) WatchWindowState(*e.syswm.msg);
        break;
      case SDL_KEYDOWN:
        out = {};
        out.kind = InputEvent::Kind::KeyDown;
        out.key = e.key.keysym.sym == SDLK_ESCAPE ? Key::Escape : Key::Other;
        return true;
      default:
        break;
    }
  }
  return false;
}

}  // namespace ui
