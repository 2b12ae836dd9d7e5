// The SDL back end on X11: the rules of x11_desktop.h applied to the X
// window under SDL's.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
// SDL's window-system header brings Xlib's macros, which clash with the
// layer's names.
#undef None
#undef Status
#undef Expose

#include <cstdlib>

#include "ui/sdl_desktop.h"
#include "ui/x11_desktop.h"

namespace ui {
namespace {

bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}

x11::XWindowRef XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

}  // namespace

struct SdlDesktop::State {
  // The X window under SDL's, kept to watch the states the window manager
  // sets on it.
  x11::XWindowRef window;
};

SdlDesktop::SdlDesktop() : state_(std::make_unique<State>()) {}
SdlDesktop::~SdlDesktop() = default;

bool SdlDesktop::BeforeVideo(const WindowSpec& spec, std::string& error) {
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_PING, "1");
  x11::PrepareEnvironment(spec.wm_class);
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
  return true;
}

double SdlDesktop::Scale(SDL_Window* window) {
  if (_XDisplay* display = XWindowOf(window).display) return x11::DesktopScale(display);
  return 1.0;
}

bool SdlDesktop::OwnIcon() const {
  return false;
}

void SdlDesktop::Apply(SDL_Window* window, const WindowSpec& spec) {
  const x11::XWindowRef x = XWindowOf(window);
  if (x.display == nullptr) return;
  x11::ApplyWindowRules(x, spec.title, spec.icon_name, spec.minimize_box);
  // SDL already listens for property changes on its window.
  state_->window = x;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void SdlDesktop::Watch(const SDL_SysWMmsg& msg) {
  if (msg.subsystem == SDL_SYSWM_X11) x11::DeclineStates(state_->window, msg.msg.x11.event);
}

}  // namespace ui
