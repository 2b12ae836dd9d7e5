#include "ui/backends/sdl/sdl_backend.h"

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
#include <utility>
#include <vector>

#include "ui/backends/sdl/sdl_keys.h"
#include "ui/process.h"
#include "ui/program_name.h"

namespace ui {
namespace {

bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}

// Called on the signal watcher's thread; SDL's queue takes events from any.
void PushQuit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

// An SDL timer's callback: destroys the window it is given, once.
Uint32 DestroyWindowLater(Uint32 /*interval*/, void* window) {
  SDL_DestroyWindow(static_cast<SDL_Window*>(window));
  return 0;
}

// Whether SDL already holds further events: the frame for them follows.
bool EventsWaiting() {
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

// SDL's reason, unless memory ran out, which is said the same way wherever.
std::string Reason(const char* what) {
  const char* reason = SDL_GetError();
  if (std::strcmp(reason, "Out of memory") == 0 || process::NearMemoryLimit()) {
    return std::string(what) + ": out of memory";
  }
  // SDL leaves it empty in places (a Wayland window's surface, for one).
  return std::string(what) + ": " + (IsSet(reason) ? reason : "SDL gives no reason");
}

// The video driver: the one SDL_VIDEODRIVER names; else the first desktop
// of the build's that is there.  Empty when there is no display at all.
std::string ChooseVideoDriver() {
  const char* forced = std::getenv("SDL_VIDEODRIVER");
  if (IsSet(forced)) return forced;
  for (const Desktop& desktop : KnownDesktops()) {
    if (desktop.there()) return desktop.driver;
  }
  return "";
}

}  // namespace

// What the process takes after this point until the window is up:
// measured 3.9 MiB here (SDL's X11 libraries, its buffers, the fonts, the
// surface); the rest is room for other builds of the libraries.
constexpr std::size_t kStartNeed = 6u << 20;

SdlBackend::SdlBackend() {
  process::EnsureRoomToStart(kStartNeed);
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
  process::CloseOnStopSignal(nullptr);
  if (window_ == nullptr) return;
  rules_->WindowClosing();
  SDL_Window* const window = std::exchange(window_, nullptr);
  // Where the desktop calls back, a close handed on comes from inside one
  // of SDL's event callbacks, which reads the window's data again once the
  // event is handled: the window goes after that callback has returned.
  if (handing_on_ && SDL_AddTimer(0, DestroyWindowLater, window) != 0) return;
  SDL_DestroyWindow(window);
}

void SdlBackend::TakeRulesOf(const std::string& driver) {
  if (rules_ != nullptr && driver == rules_driver_) return;
  rules_driver_ = driver;
  rules_ = nullptr;
  for (const Desktop& desktop : KnownDesktops()) {
    if (driver == desktop.driver) rules_ = desktop.rules();
  }
  if (rules_ == nullptr) rules_ = std::make_unique<DesktopRules>();
  traits_ = rules_->Traits();
}

int SdlBackend::TakeSystemEvents(void* self, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
  if (event->syswm.msg != nullptr) {
    static_cast<SdlBackend*>(self)->rules_->TakeSystemEvent(*event->syswm.msg);
  }
  return 0;
}

PlacementRequest SdlBackend::DesktopFacts(const WindowSpec& spec) {
  PlacementRequest r;
  r.design = spec.size;
  r.designed = spec.position;
  r.scale_wish = 1.0;
  r.device_per_unit = device_per_unit_;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(display, &bounds) == 0) {
    r.work_area = TRect::FromSize(bounds.x, bounds.y, bounds.w, bounds.h);
  }
  rules_->GatherFacts(window_, r);
  // The user's wish stands in for the desktop's, capped all the same.
  if (spec.scale > 0) r.scale_wish = spec.scale;
  return r;
}

FrameExtents SdlBackend::Frame() {
  return rules_->Frame(window_);
}

void SdlBackend::Resize(TSize size) {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w != size.cx || h != size.cy) SDL_SetWindowSize(window_, size.cx, size.cy);
}

void SdlBackend::Place(const WindowSpec& spec, const Placement& placement) {
  Resize(placement.window);
  if (traits_.places_windows || placement.frame_origin == spec.position) return;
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
  process::WatchStopSignals();
  TakeRulesOf(ChooseVideoDriver());
  rules_->PrepareEnvironment(spec);
  // Until the start is over: SDL_Init connects to the session bus.
  no_bus_.emplace();
}

void SdlBackend::ReleaseEnvironment() {
  no_bus_.reset();
}

bool SdlBackend::Open(const WindowSpec& spec, std::string& error) {
  spec_ = spec;
  const bool prepared_by_caller = environment_prepared_;
  PrepareEnvironment(spec);
  // The watcher takes the stop signals; SDL's own handlers would only
  // leave a quit event that nobody reads while the window is being made.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const std::string driver_wanted = rules_driver_;
  const bool forced = IsSet(std::getenv("SDL_VIDEODRIVER"));
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_PING, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Screen modes matter to full-screen programs only: asking RandR for
  // them costs ten round trips at start.
  SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
  // A desktop program lets the screen saver and the screen lock be (SDL's
  // default, for games, suspends them), and saves two round trips.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Without a desktop SDL would fall back to an invisible off-screen
  // driver and the program would wait forever for clicks that never come.
  if (driver_wanted.empty()) {
    error = "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
  if (!rules_->BeforeVideo(error)) return false;
  // Only the desktop chosen: probing an absent one prints noise.
  if (!forced) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver_wanted.c_str());
  const int started = SDL_Init(SDL_INIT_VIDEO);
  // The environment is given back now, unless the caller prepared it: then
  // the caller does, once its other threads have ended (the environment may
  // not change beside one).
  if (!prepared_by_caller) ReleaseEnvironment();
  if (started != 0) {
    error = Reason("cannot open a window");
    if (!forced) error = rules_->DescribeFailure(StartStep::Video, error);
    return false;
  }
  video_ = true;
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!forced && (driver == "offscreen" || driver == "dummy")) {
    error = "cannot open a window: no display could be reached";
    return false;
  }
  // The rules of the driver SDL runs (where SDL_VIDEODRIVER named several).
  TakeRulesOf(driver);
  exposed_ = !traits_.exposes_new_windows;
  // Without a software surface the window's size is in desktop units and
  // its pixels are the output's: drawn at those, it stays crisp on a
  // scaled output.  It is made shown there (the desktop's rules say why).
  const Uint32 flags = traits_.software_surface ? SDL_WINDOW_HIDDEN : SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow(spec.title.c_str(), spec.position.x, spec.position.y, spec.size.cx,
                             spec.size.cy, flags);
  if (window_ == nullptr) {
    error = rules_->DescribeFailure(StartStep::Window, Reason("cannot open a window"));
    return false;
  }
  if (spec.icon != nullptr && spec.icon->width > 0 && !traits_.icons_from_resources) {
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
  rules_->WindowMade(window_);
  if (!traits_.software_surface) {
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
  if (traits_.software_surface && SDL_GetWindowSurface(window_) == nullptr) {
    // The first surface request may recreate the window: the rules are
    // applied to the window once its surface exists.
    error = rules_->DescribeFailure(StartStep::Surface, Reason("cannot open a window surface"));
    return false;
  }
  if (!traits_.software_surface && !output_.Open(window_, placement.device, error)) return false;
  const WindowEvents events =
      rules_->ApplyWindowRules(window_, spec, [this](const InputEvent& event) { Post(event); });
  letters_ = events.letters;
  if (events.system_events) {
    SDL_SetEventFilter(TakeSystemEvents, this);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
  SDL_ShowWindow(window_);
  const Uint32 posted = SDL_RegisterEvents(1);
  if (posted != static_cast<Uint32>(-1)) posted_type_ = posted;
  // Where the window stands now; the desktop reports every later move.
  InputEvent origin;
  origin.kind = InputEvent::Kind::Moved;
  SDL_GetWindowPosition(window_, &origin.x, &origin.y);
  Post(origin);
  // The window is up: a stop signal now closes it as its close box does.
  process::CloseOnStopSignal(PushQuit);
  return true;
}

bool SdlBackend::Post(const InputEvent& event) {
  const unsigned type = posted_type_;
  if (type == 0) return false;
  SDL_Event e{};
  e.type = type;
  e.user.data1 = new InputEvent(event);
  // 0 is an event SDL's filter took: where the desktop calls back, HandOn
  // has handled it, and freed the copy, before SDL_PushEvent returns.
  if (SDL_PushEvent(&e) >= 0) return true;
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
  // What waits before the first frame is the new window's own news (shown,
  // moved, focused): unless that news can still move the window, the frame
  // goes at once, and whatever the news change follows as a frame of its own.
  const bool at_once = !frame_sent_ && !traits_.settles_after_mapping;
  if (exposed_ && (at_once || !EventsWaiting())) SendHeldFrame();
}

void SdlBackend::SendHeldFrame() {
  if (held_.empty()) return;
  frame_sent_ = true;
  SDL_UpdateWindowSurfaceRects(window_, held_.data(), static_cast<int>(held_.size()));
  held_.clear();
}

bool SdlBackend::Rescale() {
  if (traits_.software_surface || !output_.IsOpen()) return false;
  int units = 0;
  int pixels = 0;
  SDL_GetWindowSize(window_, &units, nullptr);
  SDL_GetWindowSizeInPixels(window_, &pixels, nullptr);
  if (units <= 0 || pixels <= 0) return false;
  const double device_per_unit = static_cast<double>(pixels) / units;
  if (std::abs(device_per_unit - device_per_unit_) < 1e-9) return false;
  // The scale is chosen as at start, for the output the window is on now.
  device_per_unit_ = device_per_unit;
  return ChooseScaleAnew();
}

bool SdlBackend::ChooseScaleAnew() {
  PlacementRequest facts = DesktopFacts(spec_);
  facts.frame = Frame();
  const Placement placement = PlaceWindow(facts);
  if (output_.IsOpen()) {
    std::string error;
    if (!output_.Resize(placement.device, error)) {
      SayLine("the window stays at its old scale: %s", error.c_str());
      return false;
    }
  } else if (placement.scale == scale_) {
    return false;
  }
  scale_ = placement.scale;
  resizing_ = true;
  Resize(placement.window);
  resizing_ = false;
  return true;
}

void SdlBackend::ResendFrame() {
  // The desktop's frame is drawn as its events are read (a focus change
  // comes with the frame's own change): read them all first.
  SDL_PumpEvents();
  if (EventsWaiting()) return;
  frame_to_resend_ = false;
  if (output_.IsOpen()) output_.Redraw();
}

bool SdlBackend::WaitEvent(InputEvent& out) {
  SDL_Event e;
  for (;;) {
    // Whatever was held back goes out before the program waits.
    if (exposed_ && !EventsWaiting()) SendHeldFrame();
    if (frame_to_resend_) ResendFrame();
    if (SDL_WaitEvent(&e) != 1) return false;
    if (Translate(e, out)) return true;
  }
}

bool SdlBackend::HandEventsTo(std::function<void(const InputEvent&)> handle) {
  if (!traits_.calls_back || window_ == nullptr) return false;
  handle_ = std::move(handle);
  // What came before is handed on first, then each event as SDL has it.
  SDL_Event e;
  InputEvent event;
  while (SDL_PollEvent(&e) == 1) {
    if (Translate(e, event)) to_hand_on_.push_back(event);
  }
  SDL_SetEventFilter(HandOn, this);
  SDL_Event none{};
  none.type = SDL_FIRSTEVENT;
  HandOn(this, &none);
  rules_->ReturnToDesktop();
  return true;
}

int SdlBackend::HandOn(void* self, SDL_Event* event) {
  auto& backend = *static_cast<SdlBackend*>(self);
  InputEvent translated;
  if (backend.Translate(*event, translated)) backend.to_hand_on_.push_back(translated);
  // An event the handling brings about waits for the one before it.
  if (backend.handing_on_) return 0;
  backend.handing_on_ = true;
  while (!backend.to_hand_on_.empty()) {
    const InputEvent next = backend.to_hand_on_.front();
    backend.to_hand_on_.pop_front();
    backend.handle_(next);
  }
  backend.handing_on_ = false;
  if (backend.window_ != nullptr && backend.exposed_) backend.SendHeldFrame();
  return 0;
}

bool SdlBackend::Translate(const SDL_Event& e, InputEvent& out) {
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
        frame_to_resend_ = traits_.frame_drawn_on_focus;
        out = {};
        out.kind = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? InputEvent::Kind::Activate
                                                                  : InputEvent::Kind::Deactivate;
        return true;
      }
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && resizing_) return false;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && Rescale()) {
        out = {};
        out.kind = InputEvent::Kind::Rescaled;
        return true;
      }
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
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
      out.desktop_key = rules_->TakeHeardKey(e.type == SDL_KEYUP);
      return true;
    default:
      if (e.type == posted_type_ && e.type != 0) {
        const std::unique_ptr<InputEvent> posted(static_cast<InputEvent*>(e.user.data1));
        out = *posted;
        // The desktop's rules say its wish for the scale may have changed.
        if (out.kind == InputEvent::Kind::Rescaled) return ChooseScaleAnew();
        return true;
      }
      break;
  }
  return false;
}

}  // namespace ui
