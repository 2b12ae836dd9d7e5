// The desktops of a Linux build: X wherever an X display is named (XWayland
// too), else Wayland.
#include "ui/backends/sdl/desktop_rules.h"
#include "ui/platform/wayland/wayland_rules.h"
#include "ui/platform/x11/x11_rules.h"

namespace ui {

std::span<const Desktop> KnownDesktops() {
  static constexpr Desktop kDesktops[] = {
      {"x11", x11::DisplayNamed, x11::MakeDesktopRules},
      {"wayland", wayland::DisplayNamed, wayland::MakeDesktopRules},
  };
  return kDesktops;
}

}  // namespace ui
