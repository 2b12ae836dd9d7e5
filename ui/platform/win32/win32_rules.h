// The Windows desktop's rules for the SDL back end (desktop_rules.h), over
// the functions of win32_desktop.h.
#pragma once

#include <memory>

#include "ui/backends/sdl/desktop_rules.h"

namespace ui::win32 {

std::unique_ptr<DesktopRules> MakeDesktopRules();

}  // namespace ui::win32
