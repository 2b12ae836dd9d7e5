#include "ui/sdl_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
// SDL's window-system header brings Xlib's macros, which clash with the
// layer's names.
#undef None
#undef Status
#undef Expose

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ui {
namespace {

bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}

}  // namespace

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (video_) SDL_Quit();
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

x11::XWindowRef XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

}  // namespace
#endif

double SdlBackend::ReadDesktopScale() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (_XDisplay* display = XWindowOf(window_).display) return x11::DesktopScale(display);
#endif
  return 1.0;
}

void SdlBackend::SetDesktopProperties(const WindowSpec& spec) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const x11::XWindowRef x = XWindowOf(window_);
  if (x.display == nullptr) return;
  x11::ApplyWindowRules(x, spec.title, spec.icon_name, spec.minimize_box);
  // SDL already listens for property changes on its window.
  x_window_ = x;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
  (void)spec;
#endif
}

void SdlBackend::WatchWindowState(const SDL_SysWMmsg& msg) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (msg.subsystem == SDL_SYSWM_X11) x11::DeclineStates(x_window_, msg.msg.x11.event);
#else
  (void)msg;
#endif
}

void SdlBackend::PrepareEnvironment(const WindowSpec& spec) {
  if (environment_prepared_) return;
  environment_prepared_ = true;
#if defined(SDL_VIDEO_DRIVER_X11)
  x11::PrepareEnvironment(spec.wm_class);
#else
  (void)spec;
#endif
}

bool SdlBackend::Open(const WindowSpec& spec, std::string& error) {
  PrepareEnvironment(spec);
  // A software surface: the OpenGL path costs ~90 MiB and ~150 ms here.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_PING, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A desktop program leaves the screen saver and the screen lock to the
  // desktop; SDL's default, made for games, holds them off while the window
  // is open (and asks the session bus to, which costs the start ~4 ms).
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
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
