// The Windows desktop's rules for the program's window, beside the SDL back
// end: a fixed frame without maximise, at the designed place, with the
// program's own icons, declining maximise and full screen.  Free functions
// over a window handle, so the back end stays SDL and nothing else.
#pragma once

#include "ui/geometry.h"

struct HWND__;

namespace ui::win32 {

// The frame's top-left at `frame_position`, the icons from the program's
// resources, no resize or maximise (and no minimise unless
// `minimize_box`), and a watch that keeps it so.
void ApplyWindowRules(HWND__* window, TPoint frame_position, bool minimize_box);

}  // namespace ui::win32
