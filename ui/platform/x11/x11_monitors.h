// The monitors of the X screen, for placing the window on one of them.
#pragma once

#include <vector>

#include "ui/geometry.h"

struct _XDisplay;

namespace ui::x11 {

// The screen's monitors as Xinerama lists them (X servers with RandR list
// its primary output first), in pixels of the root window; none where the
// screen is one monitor or the server has no Xinerama.  One round trip once
// the extension is known (asking for it is one more, the first time).
std::vector<TRect> Monitors(_XDisplay* display);

}  // namespace ui::x11
