// The Wayland desktop's rules for the SDL back end (desktop_rules.h).
#pragma once

#include <memory>

#include "ui/backends/sdl/desktop_rules.h"

namespace ui::wayland {

std::unique_ptr<DesktopRules> MakeDesktopRules();
// Whether a Wayland display is named (WAYLAND_DISPLAY).
bool DisplayNamed();

}  // namespace ui::wayland
