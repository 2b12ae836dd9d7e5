// A browser page's rules for the SDL back end (desktop_rules.h): the page
// is the desktop, the canvas the window.
#pragma once

#include <memory>

#include "ui/backends/sdl/desktop_rules.h"

namespace ui::web {

std::unique_ptr<DesktopRules> MakeDesktopRules();

}  // namespace ui::web
