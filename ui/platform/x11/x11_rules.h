// The X11 desktop's rules for the SDL back end (desktop_rules.h), over the
// functions of x11_desktop.h.
#pragma once

#include <memory>

#include "ui/backends/sdl/desktop_rules.h"

namespace ui::x11 {

std::unique_ptr<DesktopRules> MakeDesktopRules();
// Whether an X display is named (DISPLAY): XWayland's too, SDL's own
// choice there, and pixel for pixel the same window.
bool DisplayNamed();

}  // namespace ui::x11
