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
#include <memory>
#include <vector>

#include "ui/sdl_keys.h"
#if defined(_WIN32)
#include "ui/desktop_scale.h"
#include "ui/win32_desktop.h"
#include "ui/win32_process.h"
#else
#include "ui/posix_process.h"
#include "ui/wayland_desktop.h"
#endif

namespace ui {
namespace {

#if defined(_WIN32)
constexpr bool kIconsFromResources = true;
#else
constexpr bool kIconsFromResources = false;
#endif

bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}

// Called on the signal watcher's thread; SDL's queue takes events from any.
void PushQuit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

// Whether SDL already holds further events: the frame for them follows.
bool EventsWaiting() {
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

// SDL's reason, unless memory ran out, which is said the same way wherever.
std::string Reason(const char* what) {
  const char* reason = SDL_GetError();
  if (std::strcmp(reason, "Out of memory") == 0 || posix::NearMemoryLimit()) {
    return std::string(what) + ": out of memory";
  }
  // SDL leaves it empty in places (a Wayland window's surface, for one).
  return std::string(what) + ": " + (IsSet(reason) ? reason : "SDL gives no reason");
}

// The video driver: the one SDL_VIDEODRIVER names; else X11 wherever there
// is an X display (XWayland too: SDL's own choice, and pixel for pixel the
// same window); else Wayland.  Empty when there is no display at all.
std::string ChooseVideoDriver() {
  const char* forced = std::getenv("SDL_VIDEODRIVER");
  if (IsSet(forced)) return forced;
#if defined(_WIN32)
  return "windows";
#endif
  if (IsSet(std::getenv("DISPLAY"))) return "x11";
  if (IsSet(std::getenv("WAYLAND_DISPLAY"))) return "wayland";
  return "";
}

// Libdecor's title bar on Wayland (its cairo plugin draws 24 logical
// pixels); compositors that draw their own frames draw about as much.
constexpr FrameExtents kWaylandFrame{.top = 24};

}  // namespace

// What the process takes after this point until the window is up:
// measured 3.9 MiB here (SDL's X11 libraries, its buffers, the fonts, the
// surface); the rest is room for other builds of the libraries.
constexpr std::size_t kStartNeed = 6u << 20;

SdlBackend::SdlBackend() {
  posix::EnsureRoomToStart(kStartNeed);
}

SdlBackend::~SdlBackend() {
  CloseWindow();
  if (const unsigned type = posted_type_.exchange(0); type != 0) {
    // Posted events nobody took carry their copies.
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, type, type) == 1) {
      delete static_cast<InputEvent*>(e.user.data1);
    }
  }
  SDL_SetEventFilter(nullptr, nullptr);
  if (video_) SDL_Quit();
}

void SdlBackend::CloseWindow() {
  output_.Close();
  // A stop signal from here on ends the process at once.
  posix::CloseOnStopSignal(nullptr);
  if (window_ == nullptr) return;
#if defined(SDL_VIDEO_DRIVER_X11)
  x11::LetGo(x_window_.window);
#endif
  SDL_DestroyWindow(window_);
  window_ = nullptr;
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
#elif defined(SDL_VIDEO_DRIVER_WINDOWS)
  // The monitor's own dpi, by the same quarter-step rule.
  float dpi = 0;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0) {
    return ScaleForDpi(dpi);
  }
#endif
  return 1.0;
}

void SdlBackend::SetDesktopProperties(const WindowSpec& spec) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const x11::XWindowRef x = XWindowOf(window_);
  if (x.display == nullptr) return;
  x11::ApplyWindowRules(x, spec.title, spec.icon_name, spec.minimize_box);
  // SDL already listens for property changes on its window.  Its X
  // events are taken as SDL makes them, never queued: a queued one, made
  // while SDL waits, sends SDL's wake-up message to the server, whose
  // arrival is one more X event; over a slow link that never ends.
  x_window_ = x;
  SDL_SetEventFilter(TakeSystemEvents, this);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#elif defined(SDL_VIDEO_DRIVER_WINDOWS)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_WINDOWS) {
    win32::ApplyWindowRules(info.info.win.window, spec.position, spec.minimize_box,
                            spec.icon_name.c_str());
    // SDL names letter keys by their virtual keys, Latin whatever the
    // layout: the letters come from the window's messages, queued after
    // their keys' events.
    win32::DeliverTypedLetters(info.info.win.window, [this](const InputEvent& key) { Post(key); });
    letters_ = Letters::Apart;
  }
#else
  (void)spec;
#endif
}

int SdlBackend::TakeSystemEvents(void* self, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
  if (event->syswm.msg != nullptr)
    static_cast<SdlBackend*>(self)->WatchWindowState(*event->syswm.msg);
  return 0;
}

void SdlBackend::WatchWindowState(const SDL_SysWMmsg& msg) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (msg.subsystem == SDL_SYSWM_X11) {
    x11::DeclineStates(x_window_, msg.msg.x11.event);
    if (DesktopKey key = x11::KeyOf(msg.msg.x11.event); key.keysym != 0) {
      // Bounded: keys SDL made no event of (a release of a key pressed
      // elsewhere) are dropped by the next of the other kind.
      if (heard_keys_.size() >= 32) heard_keys_.pop_front();
      heard_keys_.push_back({msg.msg.x11.event.type == KeyRelease, std::move(key)});
    }
  }
#else
  (void)msg;
#endif
}

DesktopKey SdlBackend::TakeHeardKey(bool release) {
  while (!heard_keys_.empty()) {
    HeardKey heard = std::move(heard_keys_.front());
    heard_keys_.pop_front();
    if (heard.release == release) return std::move(heard.key);
  }
  return {};
}

PlacementRequest SdlBackend::DesktopFacts(const WindowSpec& spec) {
  PlacementRequest r;
  r.design = spec.size;
  r.designed = spec.position;
  r.scale_wish = ReadDesktopScale();
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(display, &bounds) == 0) {
    r.work_area = TRect::FromSize(bounds.x, bounds.y, bounds.w, bounds.h);
  }
#if defined(SDL_VIDEO_DRIVER_X11)
  if (const x11::XWindowRef x = XWindowOf(window_); x.display != nullptr) {
    // The panels' struts, on the display the window opens on.
    const TRect work = x11::WorkArea(x.display);
    if (!work.Intersection(r.work_area).Empty()) r.work_area = work.Intersection(r.work_area);
  }
#endif
  if (wayland_) {
    if (SDL_GetDisplayUsableBounds(display, &bounds) == 0) {
      r.work_area = TRect::FromSize(bounds.x, bounds.y, bounds.w, bounds.h);
    }
    // The compositor's wish is the output's scale.
    r.scale_wish = device_per_unit_;
    r.device_per_unit = device_per_unit_;
  }
  // The user's wish stands in for the desktop's, capped all the same.
  if (spec.scale > 0) r.scale_wish = spec.scale;
  return r;
}

FrameExtents SdlBackend::Frame() {
  if (wayland_) return kWaylandFrame;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (const x11::XWindowRef x = XWindowOf(window_); x.display != nullptr) {
    return x11::RequestFrameExtents(x);
  }
#endif
  return {};
}

void SdlBackend::Resize(TSize size) {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w != size.cx || h != size.cy) SDL_SetWindowSize(window_, size.cx, size.cy);
}

void SdlBackend::Place(const WindowSpec& spec, const Placement& placement) {
  Resize(placement.window);
  if (wayland_ || placement.frame_origin == spec.position) return;
  // SDL places the client area where it knows the frame, else the frame
  // itself: ask for the client at the frame's place plus what SDL knows.
  int top = 0;
  int left = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) != 0) top = left = 0;
  SDL_SetWindowPosition(window_, placement.frame_origin.x + left, placement.frame_origin.y + top);
}

int SdlBackend::ToDevice(int unit) const {
  // The middle of the device pixels a desktop unit covers.
  return static_cast<int>(std::floor((unit + 0.5) * device_per_unit_));
}

void SdlBackend::PrepareEnvironment(const WindowSpec& spec) {
  if (environment_prepared_) return;
  environment_prepared_ = true;
  posix::WatchStopSignals();
  const std::string driver_wanted = ChooseVideoDriver();
#if defined(SDL_VIDEO_DRIVER_X11)
  // The compose file is xkbcommon's on Wayland, where /dev/null is an error.
  if (driver_wanted == "x11") x11::PrepareEnvironment(spec.wm_class);
#endif
#if defined(_WIN32)
  (void)spec;
  (void)driver_wanted;
#else
  // The desktop's name for the program, as its .desktop file is named.
  if (driver_wanted == "wayland" && !spec.wm_class.empty()) {
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", spec.wm_class.c_str(), 0);
  }
#endif
  // Until the start is over: SDL_Init connects to the session bus.
  no_bus_.emplace();
}

void SdlBackend::ReleaseEnvironment() {
  no_bus_.reset();
}

bool SdlBackend::Open(const WindowSpec& spec, std::string& error) {
  const bool prepared_by_caller = environment_prepared_;
  PrepareEnvironment(spec);
  // The watcher takes SIGINT and SIGTERM; SDL's own handlers would only
  // leave a quit event that nobody reads while the window is being made.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const std::string driver_wanted = ChooseVideoDriver();
  const bool forced = IsSet(std::getenv("SDL_VIDEODRIVER"));
#if defined(_WIN32)
  // Per-monitor dpi awareness, and SDL's coordinates in pixels: the program
  // scales itself, with crisp text, as on Linux.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "0");
#endif
  if (driver_wanted == "x11" || driver_wanted == "windows") {
    // A software surface: the OpenGL path costs ~90 MiB and ~150 ms here.
    // (Wayland has no software surface: there the hint only fails it.)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_PING, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Screen modes matter to full-screen programs only: asking RandR for
  // them costs ten round trips at start.
  SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
  // A desktop program lets the screen saver and the screen lock be (SDL's
  // default, for games, suspends them), and saves two round trips.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
#if defined(SDL_VIDEO_DRIVER_X11)
  x11::InstallErrorHandlers();
#endif
  // Without a desktop SDL would fall back to an invisible off-screen
  // driver and the program would wait forever for clicks that never come.
  if (driver_wanted.empty()) {
    error = "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
#if !defined(_WIN32)
  if (driver_wanted == "wayland") {
    // libwayland's own complaint would be two lines and SDL's "not available".
    error = wayland::DescribeUnreachableCompositor();
    if (!error.empty()) return false;
  }
#endif
  // Only the desktop chosen: probing an absent one prints noise.
  [[maybe_unused]] const bool x11_only = !forced && driver_wanted == "x11";
  if (!forced) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver_wanted.c_str());
  const int started = SDL_Init(SDL_INIT_VIDEO);
  // The environment is given back now, unless the caller prepared it: then
  // the caller does, once its other threads have ended (the environment may
  // not change beside one).
  if (!prepared_by_caller) ReleaseEnvironment();
  if (started != 0) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // SDL says only that the driver is not available; the display is the
    // usual reason, and the one the user can act on.
    if (x11_only && !posix::NearMemoryLimit()) {
      error = x11::DescribeUnreachableDisplay(std::getenv("DISPLAY"));
      return false;
    }
#endif
    error = Reason("cannot open a window");
    return false;
  }
  video_ = true;
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!forced && (driver == "offscreen" || driver == "dummy")) {
    error = "cannot open a window: no display could be reached";
    return false;
  }
  // X sends every newly mapped window an Expose: a frame before it would
  // only be sent again.
  exposed_ = driver != "x11";
  wayland_ = driver == "wayland";
  // On Wayland the window's size is in logical pixels and its pixels are
  // the output's: drawn at those, it stays crisp on a scaled output.  It
  // is made shown there: SDL 2.26 gives a window made hidden no libdecor
  // frame when shown later, and a Wayland window appears only with its
  // first frame anyway.
  const Uint32 flags = wayland_ ? SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(spec.title.c_str(), spec.position.x, spec.position.y, spec.size.cx,
                             spec.size.cy, flags);
  if (window_ == nullptr) {
    error = Reason("cannot open a window");
    // SDL's Wayland windows are drawn through EGL: say so, or "EGL not
    // initialized" leaves the user guessing.
    if (wayland_) error += " (a Wayland window needs EGL and OpenGL ES: Mesa's libegl-mesa0)";
    return false;
  }
  // On Windows the icons come from the program's resources, in every size.
  if (spec.icon != nullptr && spec.icon->width > 0 && !kIconsFromResources) {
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
#if defined(SDL_VIDEO_DRIVER_X11)
  const x11::XWindowRef first = XWindowOf(window_);
#endif
  if (wayland_) {
    int units = 0;
    int pixels = 0;
    SDL_GetWindowSize(window_, &units, nullptr);
    SDL_GetWindowSizeInPixels(window_, &pixels, nullptr);
    if (units > 0 && pixels > 0) device_per_unit_ = static_cast<double>(pixels) / units;
  }
  // The size first: a window manager answers the frame request with the
  // window's size of the moment, which SDL would take for a resize back
  // (and make the surface anew).  The frame then may step the scale down.
  PlacementRequest facts = DesktopFacts(spec);
  Resize(PlaceWindow(facts).window);
  facts.frame = Frame();
  const Placement placement = PlaceWindow(facts);
  scale_ = placement.scale;
  if (OnScaleKnown) OnScaleKnown(scale_);
  // Placed before the surface is asked for, so it is made once, at the
  // window's final size.
  Place(spec, placement);
  if (!wayland_ && SDL_GetWindowSurface(window_) == nullptr) {
    // The first surface request may recreate the X window: ask for it
    // before setting anything on the window directly.
#if defined(SDL_VIDEO_DRIVER_X11)
    if (first.display != nullptr &&
        std::strcmp(SDL_GetError(), "Unknown window pixel format") == 0) {
      error = "cannot open a window: the screen's colour depth of " +
              std::to_string(x11::ScreenDepth(first.display)) +
              " bits is not supported (15, 16 and 24 bits are)";
      return false;
    }
#endif
    error = Reason("cannot open a window surface");
    return false;
  }
#if defined(SDL_VIDEO_DRIVER_X11)
  if (first.window != XWindowOf(window_).window) x11::LetGo(first.window);
#endif
  if (wayland_ && !output_.Open(window_, placement.device, error)) return false;
  SetDesktopProperties(spec);
  SDL_ShowWindow(window_);
  const Uint32 posted = SDL_RegisterEvents(1);
  if (posted != static_cast<Uint32>(-1)) posted_type_ = posted;
  // Where the window stands now; the desktop reports every later move.
  InputEvent origin;
  origin.kind = InputEvent::Kind::Moved;
  SDL_GetWindowPosition(window_, &origin.x, &origin.y);
  Post(origin);
  // The window is up: a stop signal now closes it as its close box does.
  posix::CloseOnStopSignal(PushQuit);
  return true;
}

bool SdlBackend::Post(const InputEvent& event) {
  const unsigned type = posted_type_;
  if (type == 0) return false;
  SDL_Event e{};
  e.type = type;
  e.user.data1 = new InputEvent(event);
  if (SDL_PushEvent(&e) == 1) return true;
  delete static_cast<InputEvent*>(e.user.data1);
  return false;
}

WindowPixels SdlBackend::Framebuffer(int width, int height) {
  if (window_ == nullptr || output_.IsOpen()) return {};
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  // The canvas's own layout: 0x00RRGGBB, rows without padding.
  if (surface == nullptr || SDL_MUSTLOCK(surface) ||
      surface->format->format != SDL_PIXELFORMAT_RGB888 || surface->w != width ||
      surface->h != height || surface->pitch != width * static_cast<int>(sizeof(Pixel))) {
    return {};
  }
  // SDL makes the surface anew after a resize, often in the very memory of
  // the old one; a new surface comes without the mark.
  if (surface->userdata != this) {
    surface->userdata = this;
    ++surfaces_made_;
  }
  return {static_cast<Pixel*>(surface->pixels), surfaces_made_};
}

void SdlBackend::Present(const Canvas& canvas, const std::vector<TRect>& rects) {
  if (output_.IsOpen()) {
    output_.Present(canvas, rects);
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || rects.empty()) return;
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
    // A frame sent again over one still held (the first frame and the
    // Expose that lets it out) goes out once.
    std::erase_if(held_, [&](const SDL_Rect& h) {
      return h.x >= r.left && h.y >= r.top && h.x + h.w <= r.right && h.y + h.h <= r.bottom;
    });
    held_.push_back({r.left, r.top, r.Width(), r.Height()});
  }
  SDL_UnlockSurface(surface);
  // Each frame sent costs the X connection a round trip: none before the
  // window is on screen, and none for a frame that the events already
  // waiting will change again (a click's press and release come together).
  if (exposed_ && !EventsWaiting()) SendHeldFrame();
}

void SdlBackend::SendHeldFrame() {
  if (held_.empty()) return;
  SDL_UpdateWindowSurfaceRects(window_, held_.data(), static_cast<int>(held_.size()));
  held_.clear();
}

bool SdlBackend::WaitEvent(InputEvent& out) {
  SDL_Event e;
  for (;;) {
    // Whatever was held back goes out before the program waits.
    if (exposed_ && !EventsWaiting()) SendHeldFrame();
    if (SDL_WaitEvent(&e) != 1) return false;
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
        if (e.window.event == SDL_WINDOWEVENT_MOVED) {
          out = {};
          out.kind = InputEvent::Kind::Moved;
          out.x = e.window.data1;
          out.y = e.window.data2;
          return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
            e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          out = {};
          out.kind = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? InputEvent::Kind::Activate
                                                                    : InputEvent::Kind::Deactivate;
          return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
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
        out.x = ToDevice(e.button.x);
        out.y = ToDevice(e.button.y);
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
        out.x = ToDevice(e.motion.x);
        out.y = ToDevice(e.motion.y);
        return true;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out = KeyEventFrom(e.key, letters_);
        out.desktop_key = TakeHeardKey(e.type == SDL_KEYUP);
        return true;
      default:
        if (e.type == posted_type_ && e.type != 0) {
          const std::unique_ptr<InputEvent> posted(static_cast<InputEvent*>(e.user.data1));
          out = *posted;
          return true;
        }
        break;
    }
  }
}

}  // namespace ui
