// The desktops of a Linux build: X wherever an X display is named (XWayland
// too), else Wayland.
#include "ui/desktop_rules.h"
#include "ui/wayland_rules.h"
#include "ui/x11_rules.h"

namespace ui {

std::span<const Desktop> KnownDesktops() {
  static constexpr Desktop kDesktops[] = {
      {"x11", x11::DisplayNamed, x11::MakeDesktopRules},
      {"wayland", wayland::DisplayNamed, wayland::MakeDesktopRules},
  };
  return kDesktops;
}

}  // namespace ui
