// The Windows desktop's rules for the program's window, beside the SDL back
// end: a fixed frame without maximise, at the designed place, with the
// program's own icons, declining maximise and full screen, and a hidden
// application window that owns it and carries the taskbar button under the
// application's title.  Free functions over a window handle, so the back
// end stays SDL and nothing else.
#pragma once

#include "ui/geometry.h"

struct HWND__;

namespace ui::win32 {

// The frame's top-left at `frame_position`, the icons from the program's
// resources, no resize or maximise (and no minimise unless
// `minimize_box`), and a watch that keeps it so.  With an
// `application_title` (UTF-8), the window is owned by a zero-size
// application window of that title: the taskbar button is the owner's, and
// activating, minimising, restoring or closing it acts on `window`.
void ApplyWindowRules(HWND__* window, TPoint frame_position, bool minimize_box,
                      const char* application_title);

// The program's icons from its resources, big and small, on `window`.
void SetProgramIcons(HWND__* window);

}  // namespace ui::win32
