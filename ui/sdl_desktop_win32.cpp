// The SDL back end on Windows: per-monitor DPI awareness, the scale from the
// monitor's dpi, and the rules of win32_desktop.h on SDL's window.
#include "ui/desktop_scale.h"
#include "ui/sdl_desktop.h"
#include "ui/win32_desktop.h"

// Last: SDL's window-system header brings <windows.h>, whose macros (RGB,
// the charsets) clash with the layer's names.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace ui {

struct SdlDesktop::State {};

SdlDesktop::SdlDesktop() = default;
SdlDesktop::~SdlDesktop() = default;

bool SdlDesktop::BeforeVideo(const WindowSpec& /*spec*/, std::string& /*error*/) {
  // The monitor's own dpi, unscaled by the system, and SDL's coordinates
  // in pixels: the program scales itself, with crisp text.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "0");
  return true;
}

double SdlDesktop::Scale(SDL_Window* window) {
  float dpi = 0;
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) return 1.0;
  return ScaleForDpi(dpi);
}

bool SdlDesktop::OwnIcon() const {
  return true;
}

void SdlDesktop::Apply(SDL_Window* window, const WindowSpec& spec) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return;
  win32::ApplyWindowRules(info.info.win.window, spec.position, spec.minimize_box);
}

void SdlDesktop::Watch(const SDL_SysWMmsg& /*msg*/) {}

}  // namespace ui
