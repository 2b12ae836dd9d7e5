// The Windows desktop's rules for the program's window, beside the SDL back
// end: a fixed frame without maximise, at the designed place, with the
// program's own icons, declining maximise and full screen, and a hidden
// application window that owns it and carries the taskbar button under the
// application's title; and the letters typed into it as the layout types
// them; its WM_GETOBJECT passed on to the accessibility bridge that asks
// for it (object_requests.h).  Free functions over a window handle, so the back end stays SDL and
// nothing else.
#pragma once

#include <functional>

#include "ui/events.h"
#include "ui/geometry.h"

struct HWND__;
struct HICON__;

namespace ui::win32 {

// The frame's top-left at `frame_position`, no resize or maximise (and no
// minimise unless `minimize_box`), and a watch that keeps it so.  With an
// `application_title` (UTF-8), the window is owned by a zero-size
// application window of that title: the taskbar button is the owner's, and
// activating, minimising, restoring or closing it acts on `window`.  The
// small icon from the program's resources (the big one is its class's)
// waits for a timer: it comes after the first frame.
void ApplyWindowRules(HWND__* window, TPoint frame_position, bool minimize_box,
                      const char* application_title);

// A letter key's virtual key is Latin whatever the layout (and under Wine a
// Cyrillic layout's letter keys have none SDL knows); the letter the layout
// types follows in the window's character messages (WM_CHAR, and WM_SYSCHAR
// while Alt is held).  From now on each letter typed into `window` (whose
// rules are applied) goes to `typed` as a Character key press in lower
// case, with the modifiers then held.
void DeliverTypedLetters(HWND__* window, std::function<void(const InputEvent&)> typed);

// The program's icon in its resources (app/windows/lab8.rc.in).
inline constexpr int kProgramIconResource = 1;

// The program's icon from its resources at the system's size for big or
// small icons.
enum class IconSize { Big, Small };
HICON__* ProgramIcon(IconSize size);

}  // namespace ui::win32
