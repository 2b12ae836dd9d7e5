#include "ui/platform/x11/x11_rules.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "ui/platform/x11/x11_desktop.h"
#include "ui/platform/x11/x11_monitors.h"
#include "ui/process.h"

namespace ui::x11 {
namespace {

XWindowRef XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

class X11Rules : public DesktopRules {
 public:
  DesktopTraits Traits() const override {
    return {.exposes_new_windows = true, .settles_after_mapping = true};
  }

  void PrepareEnvironment(const WindowSpec& spec) override {
    // The compose file is xkbcommon's on Wayland, where /dev/null is an
    // error: set for X alone.
    x11::PrepareEnvironment(spec.wm_class);
  }

  bool BeforeVideo(std::string& /*error*/) override {
    // A software surface: the OpenGL path costs ~90 MiB and ~150 ms here.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    InstallErrorHandlers();
    return true;
  }

  void WindowMade(SDL_Window* window) override { first_ = XWindowOf(window); }

  void GatherFacts(SDL_Window* window, PlacementRequest& facts) override {
    const XWindowRef x = XWindowOf(window);
    if (x.display == nullptr) return;
    facts.scale_wish = DesktopScale(x.display);
    // The panels' struts, on the display the window opens on.
    const TRect work = WorkArea(x.display);
    if (!work.Intersection(facts.work_area).Empty()) {
      facts.work_area = work.Intersection(facts.work_area);
    }
    // SDL's RandR is off (its queries cost ten round trips): the screen is
    // one display to SDL, the monitors come from here.
    facts.monitors = Monitors(x.display);
  }

  FrameExtents Frame(SDL_Window* window) override {
    if (const XWindowRef x = XWindowOf(window); x.display != nullptr) {
      return RequestFrameExtents(x);
    }
    return {};
  }

  WindowEvents ApplyWindowRules(SDL_Window* window, const WindowSpec& spec,
                                std::function<void(const InputEvent&)> /*post*/) override {
    const XWindowRef x = XWindowOf(window);
    // The first surface request may have made the X window anew.
    if (first_.window != x.window) LetGo(first_.window);
    if (x.display == nullptr) return {};
    x11::ApplyWindowRules(x, spec.title, spec.icon_name, spec.minimize_box);
    // SDL already listens for property changes on its window.  Its X
    // events are taken as SDL makes them, never queued: a queued one, made
    // while SDL waits, sends SDL's wake-up message to the server, whose
    // arrival is one more X event; over a slow link that never ends.
    x_window_ = x;
    return {.system_events = true};
  }

  void TakeSystemEvent(const SDL_SysWMmsg& message) override {
    if (message.subsystem != SDL_SYSWM_X11) return;
    const XEvent& event = message.msg.x11.event;
    DeclineStates(x_window_, event);
    if (DesktopKey key = KeyOf(event); key.keysym != 0) {
      // Bounded: keys SDL made no event of (a release of a key pressed
      // elsewhere) are dropped by the next of the other kind.
      if (heard_keys_.size() >= 32) heard_keys_.pop_front();
      heard_keys_.push_back({event.type == KeyRelease, std::move(key)});
    }
  }

  DesktopKey TakeHeardKey(bool release) override {
    while (!heard_keys_.empty()) {
      HeardKey heard = std::move(heard_keys_.front());
      heard_keys_.pop_front();
      if (heard.release == release) return std::move(heard.key);
    }
    return {};
  }

  void WindowClosing() override { LetGo(x_window_.window); }

  std::string DescribeFailure(StartStep step, const std::string& sdl_reason) override {
    switch (step) {
      case StartStep::Video:
        // SDL says only that the driver is not available; the display is
        // the usual reason, and the one the user can act on.
        if (process::NearMemoryLimit()) return sdl_reason;
        return DescribeUnreachableDisplay(std::getenv("DISPLAY"));
      case StartStep::Surface:
        if (first_.display != nullptr &&
            std::strcmp(SDL_GetError(), "Unknown window pixel format") == 0) {
          return "cannot open a window: the screen's colour depth of " +
                 std::to_string(ScreenDepth(first_.display)) +
                 " bits is not supported (15, 16 and 24 bits are)";
        }
        return sdl_reason;
      case StartStep::Window:
        break;
    }
    return sdl_reason;
  }

 private:
  // The X window as SDL first made it, and the one whose states are
  // watched once the rules are applied.
  XWindowRef first_;
  XWindowRef x_window_;
  // X's own names of the keys SDL has yet to deliver, in order (heard
  // before SDL makes its key events of them); a key event takes the first
  // of its kind.
  struct HeardKey {
    bool release;
    DesktopKey key;
  };
  std::deque<HeardKey> heard_keys_;
};

}  // namespace

std::unique_ptr<DesktopRules> MakeDesktopRules() {
  return std::make_unique<X11Rules>();
}

bool DisplayNamed() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

}  // namespace ui::x11
