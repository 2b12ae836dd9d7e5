#include "ui/sdl_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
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

double ScaleFromXResources(const std::string& resources) {
  std::istringstream lines(resources);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string key = "Xft.dpi:";
    if (line.compare(0, key.size(), key) != 0) continue;
    const double dpi = std::atof(line.c_str() + key.size());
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

void SdlBackend::SetDesktopProperties(const WindowSpec& spec) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window window = info.info.x11.window;
  // The taskbar shows the application's title, not the window's caption.
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom net_icon_name = XInternAtom(display, "_NET_WM_ICON_NAME", False);
  XChangeProperty(display, window, net_icon_name, utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(spec.icon_name.data()),
                  static_cast<int>(spec.icon_name.size()));
  XTextProperty text;
  char* name = const_cast<char*>(spec.icon_name.c_str());
  if (Xutf8TextListToTextProperty(display, &name, 1, XUTF8StringStyle, &text) == Success) {
    XSetWMIconName(display, window, &text);
    XFree(text.value);
  }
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
#else
  (void)spec;
#endif
}

bool SdlBackend::Open(const WindowSpec& spec, std::string& error) {
  // A software surface: the OpenGL path costs ~90 MiB and ~150 ms here.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_PING, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (!spec.wm_class.empty()) setenv("SDL_VIDEO_X11_WMCLASS", spec.wm_class.c_str(), 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: no display (") + SDL_GetError() + ")";
    return false;
  }
  video_ = true;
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
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        argb.data(), spec.icon->width, spec.icon->height, 32, spec.icon->width * 4,
        SDL_PIXELFORMAT_ARGB8888);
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

void SdlBackend::Present(const Canvas& canvas, const std::vector<TRect>& rects) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || rects.empty()) return;
  std::vector<SDL_Rect> updates;
  const TRect bounds{0, 0, std::min(surface->w, canvas.Width()), std::min(surface->h, canvas.Height())};
  SDL_LockSurface(surface);
  for (const TRect& area : rects) {
    const TRect r = area.Intersection(bounds);
    if (r.Empty()) continue;
    const Pixel* src = canvas.Data() + static_cast<std::size_t>(r.top) * canvas.Width() + r.left;
    auto* dst = static_cast<Uint8*>(surface->pixels) + r.top * surface->pitch +
                r.left * surface->format->BytesPerPixel;
    SDL_ConvertPixels(r.Width(), r.Height(), SDL_PIXELFORMAT_RGB888, src,
                      canvas.Width() * static_cast<int>(sizeof(Pixel)), surface->format->format,
                      dst, surface->pitch);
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
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown
                                                  : InputEvent::Kind::MouseUp;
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
