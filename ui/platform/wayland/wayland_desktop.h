// The Wayland desktop's rules beside the SDL back end: where the
// compositor's socket is, said in one line when it is not there.
#pragma once

#include <string>

namespace ui::wayland {

// Empty when the compositor's socket exists where libwayland looks for it
// (WAYLAND_DISPLAY, "wayland-0" when unset, under XDG_RUNTIME_DIR unless it
// is a path); otherwise why no window can open, in one line.
std::string DescribeUnreachableCompositor();

}  // namespace ui::wayland
